// Resources of the host stand-in, read from the compiled resource file (.res)
// that the resource compiler makes from the program's resource script.
#include "platform/host/core/resources.h"

#include "platform/host/core/names.h"
#include "platform/host/core/state.h"
#include "platform/host/host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace host::detail {
namespace {

struct ResName {
    int id = -1;       // integer name, or -1
    std::string text;  // upper-case name otherwise
    bool operator==(const ResName& o) const { return id == o.id && text == o.text; }
};

constexpr LANGID LANGUAGE_NEUTRAL = 0x0000;
constexpr LANGID NEUTRAL_DEFAULT = 0x0400;
constexpr LANGID US_ENGLISH = 0x0409;

struct Resource {
    ResName type;
    ResName name;
    LANGID language = US_ENGLISH;  // what the resource compiler gives an untagged one
    std::vector<uint8_t> data;
};

struct Resources {
    bool loaded = false;
    std::vector<std::unique_ptr<Resource>> live;
    std::vector<std::unique_ptr<Resource>> retired;  // replaced, kept alive
};

Resources& R() {
    static Resources r;
    return r;
}

ResName FromArg(LPCSTR p) {
    ResName n;
    if (IS_INTRESOURCE(p)) {
        n.id = static_cast<int>(reinterpret_cast<ULONG_PTR>(p));
    } else if (p[0] == '#') {
        n.id = std::atoi(p + 1);
    } else {
        n.text = Upper(p);
    }
    return n;
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// An ordinal (0xFFFF then the id) or a zero-terminated UTF-16 string.
bool ReadName(const std::vector<uint8_t>& b, size_t& at, size_t end, ResName& out) {
    if (at + 2 > end) return false;
    if (U16(b, at) == 0xFFFF) {
        if (at + 4 > end) return false;
        out.id = U16(b, at + 2);
        at += 4;
        return true;
    }
    std::string s;
    while (at + 2 <= end) {
        const uint16_t c = U16(b, at);
        at += 2;
        if (c == 0) {
            out.text = Upper(s.c_str());
            return true;
        }
        s.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return false;
}

void Put(std::unique_ptr<Resource> res) {
    auto& live = R().live;
    for (auto& r : live) {
        if (r->type == res->type && r->name == res->name && r->language == res->language) {
            R().retired.push_back(std::move(r));
            r = std::move(res);
            return;
        }
    }
    live.push_back(std::move(res));
}

// Every language of one type and name goes; their data stays valid.
void RetireAll(const ResName& type, int id) {
    auto& live = R().live;
    for (auto it = live.begin(); it != live.end();) {
        if ((*it)->type == type && (*it)->name.id == id) {
            R().retired.push_back(std::move(*it));
            it = live.erase(it);
        } else {
            ++it;
        }
    }
}

// The language order of the system's resource loader for a thread whose UI
// language is `ui`: neutral, the UI language, its primary language alone, US
// English, the neutral default; failing all, the lowest language there is.
Resource* PickLanguage(const ResName& type, const ResName& name, LANGID ui) {
    const LANGID order[] = {LANGUAGE_NEUTRAL, ui, static_cast<LANGID>(ui & 0x3FF), US_ENGLISH, NEUTRAL_DEFAULT};
    Resource* lowest = nullptr;
    Resource* best = nullptr;
    size_t bestRank = std::size(order);
    for (auto& r : R().live) {
        if (!(r->type == type && r->name == name)) continue;
        if (!lowest || r->language < lowest->language) lowest = r.get();
        for (size_t rank = 0; rank < bestRank; ++rank) {
            if (r->language == order[rank]) {
                best = r.get();
                bestRank = rank;
                break;
            }
        }
    }
    return best ? best : lowest;
}

}  // namespace

void EnsureResourcesLoaded() {
    if (R().loaded) return;
    R().loaded = true;
#ifdef HOST_RES_FILE
    host::LoadResourceFile(HOST_RES_FILE);
#endif
}

}  // namespace host::detail

using namespace host::detail;

bool host::LoadResourceFile(const std::string& path) {
    R().loaded = true;
    // C stdio: the web build's C++ library has no file streams.
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    std::vector<uint8_t> b;
    uint8_t chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) b.insert(b.end(), chunk, chunk + n);
    const bool read = !std::ferror(in);
    std::fclose(in);
    return read && LoadResourceData(b.data(), b.size());
}

bool host::LoadResourceData(const uint8_t* data, size_t size) {
    R().loaded = true;
    const std::vector<uint8_t> b(data, data + size);
    size_t at = 0;
    while (at + 8 <= b.size()) {
        const uint32_t dataSize = U32(b, at);
        const uint32_t headerSize = U32(b, at + 4);
        const size_t headerEnd = at + headerSize;
        if (headerSize < 16 || headerEnd > b.size() || dataSize > b.size() - headerEnd) return false;
        auto res = std::make_unique<Resource>();
        size_t p = at + 8;
        if (!ReadName(b, p, headerEnd, res->type) || !ReadName(b, p, headerEnd, res->name)) return false;
        // After the names, on a 4-byte boundary: data version, memory flags, language.
        p = at + ((p - at + 3) & ~size_t(3));
        if (p + 8 > headerEnd) return false;
        res->language = U16(b, p + 6);
        res->data.assign(b.begin() + headerEnd, b.begin() + headerEnd + dataSize);
        // The file starts with an empty entry (type and name 0).
        if (!(res->type.id == 0 && dataSize == 0)) Put(std::move(res));
        at = (headerEnd + dataSize + 3) & ~size_t(3);
    }
    return true;
}

void host::SetResource(const std::string& type, int id, LANGID language, const std::vector<uint8_t>& data) {
    EnsureResourcesLoaded();
    auto res = std::make_unique<Resource>();
    res->type = FromArg(type.c_str());
    res->name.id = id;
    res->language = language;
    res->data = data;
    Put(std::move(res));
}

void host::SetResource(const std::string& type, int id, const std::vector<uint8_t>& data) {
    EnsureResourcesLoaded();
    RetireAll(FromArg(type.c_str()), id);
    SetResource(type, id, US_ENGLISH, data);
}

void host::RemoveResource(const std::string& type, int id) {
    EnsureResourcesLoaded();
    RetireAll(FromArg(type.c_str()), id);
}

void host::DropRetiredResources() { R().retired.clear(); }

std::vector<host::ResourceEntry> host::ResourcesOfType(const std::string& type) {
    EnsureResourcesLoaded();
    const ResName wanted = FromArg(type.c_str());
    std::vector<ResourceEntry> found;
    for (const auto& r : R().live)
        if (r->type == wanted && r->name.id >= 0) found.push_back({r->name.id, r->language});
    return found;
}

HRSRC FindResourceA(HMODULE, LPCSTR name, LPCSTR type) {
    EnsureResourcesLoaded();
    if (!name || !type) return nullptr;
    return reinterpret_cast<HRSRC>(PickLanguage(FromArg(type), FromArg(name), S().uiLanguage));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) { return resource; }

LPVOID LockResource(HGLOBAL data) {
    if (!data) return nullptr;
    return static_cast<Resource*>(data)->data.data();
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
    if (!resource) return 0;
    return static_cast<DWORD>(reinterpret_cast<Resource*>(resource)->data.size());
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    static int icon;
    if (!instance) return reinterpret_cast<HICON>(&icon);  // a system icon
    // An icon resource is a group entry (type 14) naming its images.
    return FindResourceA(instance, name, MAKEINTRESOURCEA(14)) ? reinterpret_cast<HICON>(&icon) : nullptr;
}
