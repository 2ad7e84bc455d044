// Files: the game's Windows paths read as host paths.
#include "platform/host/core/file.h"

#include "platform/host/core/state.h"

#include <sys/stat.h>
#include <cstdio>
#include <string>

namespace host::detail {

std::string HostPath(const char* path) {
    std::string p(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

namespace {

struct File {
    std::FILE* f;
};

}  // namespace

}  // namespace host::detail

using namespace host::detail;

HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD creation, DWORD, HANDLE) {
    if (!fileName || !(access & GENERIC_READ) || creation != OPEN_EXISTING) return INVALID_HANDLE_VALUE;
    const std::string path = HostPath(fileName);
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return INVALID_HANDLE_VALUE;
    std::FILE* f = std::fopen(path.c_str(), "rbe");  // e: close on exec
    if (!f) return INVALID_HANDLE_VALUE;
    return new File{f};
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED) {
    if (file == nullptr || file == INVALID_HANDLE_VALUE) return FALSE;
    auto* f = static_cast<File*>(file);
    const size_t n = std::fread(buffer, 1, toRead, f->f);
    if (read) *read = static_cast<DWORD>(n);
    return std::ferror(f->f) ? FALSE : TRUE;  // the end of the file is no error
}

BOOL CloseHandle(HANDLE file) {
    if (file == nullptr || file == INVALID_HANDLE_VALUE) return FALSE;
    auto* f = static_cast<File*>(file);
    std::fclose(f->f);
    delete f;
    return TRUE;
}

DWORD GetFileAttributesA(LPCSTR fileName) {
    struct stat st;
    if (!fileName || stat(HostPath(fileName).c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
    return S_ISDIR(st.st_mode) ? 0x10 : FILE_ATTRIBUTE_NORMAL;
}
