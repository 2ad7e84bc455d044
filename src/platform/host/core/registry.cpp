// The registry calls, on an in-memory tree of the current user's keys. Keys
// and value names are compared without case, as the system does; a key opened
// for reading cannot be written through, nor one opened for writing read.
#include "platform/host/core/registry.h"

#include "platform/host/host.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace host {
namespace {

struct Value {
    DWORD type = REG_NONE;
    std::vector<uint8_t> data;
};

struct OpenKey {
    std::string path;  // folded, below HKEY_CURRENT_USER; "" is the root itself
    REGSAM access = 0;
};

struct Registry {
    // Every key by its folded path, with its values by folded name.
    std::map<std::string, std::map<std::string, Value>> keys;
    std::map<HKEY, OpenKey> open;
    uintptr_t nextHandle = 0x1000;
};

Registry& R() {
    static Registry registry;
    return registry;
}

std::string Fold(const std::string& text) {
    std::string folded = text;
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

// The folded path of a key handle, or false for a handle that is not one.
bool PathOf(HKEY key, std::string* path, REGSAM* access) {
    if (key == HKEY_CURRENT_USER) {
        *path = "";
        *access = KEY_READ | KEY_WRITE;
        return true;
    }
    const auto found = R().open.find(key);
    if (found == R().open.end()) return false;
    *path = found->second.path;
    *access = found->second.access;
    return true;
}

// The path of subKey below base: backslash-separated names, none empty.
bool Below(const std::string& base, LPCSTR subKey, std::string* path) {
    std::string sub = subKey ? Fold(subKey) : "";
    if (!sub.empty() && (sub.front() == '\\' || sub.back() == '\\' || sub.find("\\\\") != std::string::npos))
        return false;
    *path = base.empty() ? sub : sub.empty() ? base : base + "\\" + sub;
    return true;
}

void MakeKey(const std::string& path) {
    for (size_t cut = path.find('\\'); cut != std::string::npos; cut = path.find('\\', cut + 1))
        R().keys[path.substr(0, cut)];
    R().keys[path];
}

HKEY NewHandle(const std::string& path, REGSAM access) {
    HKEY handle = reinterpret_cast<HKEY>(R().nextHandle);
    R().nextHandle += 0x10;
    R().open[handle] = OpenKey{path, access};
    return handle;
}

}  // namespace

namespace detail {
void ResetRegistry() {
    R().keys.clear();
    R().open.clear();
}
}  // namespace detail

void SetRegistryValue(const std::string& key, const std::string& name, DWORD type, const std::vector<uint8_t>& data) {
    const std::string path = Fold(key);
    MakeKey(path);
    R().keys[path][Fold(name)] = Value{type, data};
}

bool RegistryValue(const std::string& key, const std::string& name, DWORD* type, std::vector<uint8_t>* data) {
    const auto k = R().keys.find(Fold(key));
    if (k == R().keys.end()) return false;
    const auto v = k->second.find(Fold(name));
    if (v == k->second.end()) return false;
    if (type) *type = v->second.type;
    if (data) *data = v->second.data;
    return true;
}

int OpenRegistryKeys() { return static_cast<int>(R().open.size()); }

}  // namespace host

using namespace host;

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    std::string base, path;
    REGSAM baseAccess = 0;
    if (!PathOf(key, &base, &baseAccess)) return ERROR_INVALID_HANDLE;
    if (!Below(base, subKey, &path)) return ERROR_FILE_NOT_FOUND;
    if (!path.empty() && R().keys.find(path) == R().keys.end()) return ERROR_FILE_NOT_FOUND;
    *result = NewHandle(path, access);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, LPSECURITY_ATTRIBUTES, PHKEY result,
                     LPDWORD disposition) {
    if (!result || !subKey) return ERROR_INVALID_PARAMETER;
    std::string base, path;
    REGSAM baseAccess = 0;
    if (!PathOf(key, &base, &baseAccess)) return ERROR_INVALID_HANDLE;
    if (!Below(base, subKey, &path)) return ERROR_INVALID_PARAMETER;
    const bool existed = path.empty() || R().keys.count(path) != 0;
    if (!path.empty()) MakeKey(path);
    if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *result = NewHandle(path, access);
    return ERROR_SUCCESS;
}

// Without a buffer, only the type and the size are told; a buffer too small
// is told the size needed and ERROR_MORE_DATA, and its content is undefined.
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    std::string path;
    REGSAM access = 0;
    if (!PathOf(key, &path, &access)) return ERROR_INVALID_HANDLE;
    if (data && !dataSize) return ERROR_INVALID_PARAMETER;
    if (!(access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    const auto k = R().keys.find(path);
    if (k == R().keys.end()) return ERROR_FILE_NOT_FOUND;
    const auto v = k->second.find(Fold(valueName ? valueName : ""));
    if (v == k->second.end()) return ERROR_FILE_NOT_FOUND;
    const Value& value = v->second;
    if (type) *type = value.type;
    const DWORD size = static_cast<DWORD>(value.data.size());
    if (!dataSize) return ERROR_SUCCESS;
    const DWORD room = *dataSize;
    *dataSize = size;
    if (!data) return ERROR_SUCCESS;
    if (room < size) return ERROR_MORE_DATA;
    if (size) std::memcpy(data, value.data.data(), size);
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    std::string path;
    REGSAM access = 0;
    if (!PathOf(key, &path, &access)) return ERROR_INVALID_HANDLE;
    if (!(access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    if (dataSize && !data) return ERROR_INVALID_PARAMETER;
    MakeKey(path);
    R().keys[path][Fold(valueName ? valueName : "")] = Value{type, std::vector<uint8_t>(data, data + dataSize)};
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    if (key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
    return R().open.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey) {
    std::string base, path;
    REGSAM access = 0;
    if (!PathOf(key, &base, &access)) return ERROR_INVALID_HANDLE;
    if (!subKey || !*subKey || !Below(base, subKey, &path)) return ERROR_INVALID_PARAMETER;
    const auto found = R().keys.find(path);
    if (found == R().keys.end()) return ERROR_FILE_NOT_FOUND;
    const std::string below = path + "\\";
    const auto child = R().keys.lower_bound(below);
    if (child != R().keys.end() && child->first.compare(0, below.size(), below) == 0) return ERROR_ACCESS_DENIED;
    R().keys.erase(found);
    return ERROR_SUCCESS;
}
