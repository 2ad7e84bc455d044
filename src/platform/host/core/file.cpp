// Files: the game's Windows paths read as host paths.
#include "platform/host/core/file.h"

#include "platform/host/core/state.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace host::detail {

// Carries out a small set of Windows file calls with the C library and POSIX. Paths from the
// caller go through HostPath, which only swaps the separators, leaving drive letters and letter
// case alone, and which must not be given null, so the callers test first. A file handle is a
// pointer to a heap File that owns a stdio stream: CreateFileA makes it, ReadFile and WriteFile
// work on it, and CloseHandle frees it, after which the handle must not be used again.
std::string HostPath(const char* path) {
    std::string p(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

namespace {

struct File {
    std::FILE* f;
    bool standard = false;  // stdout or stderr: written through, never closed
};

File stdoutFile{stdout, true};
File stderrFile{stderr, true};

}  // namespace

}  // namespace host::detail

using namespace host::detail;

HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD creation, DWORD, HANDLE) {
    if (!fileName) return INVALID_HANDLE_VALUE;
    const std::string path = HostPath(fileName);
    // Writing is served only as GENERIC_WRITE alone with CREATE_ALWAYS, which empties a file that
    // exists.
    if (access == GENERIC_WRITE && creation == CREATE_ALWAYS) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        return f ? new File{f} : INVALID_HANDLE_VALUE;
    }
    if (!(access & GENERIC_READ) || creation != OPEN_EXISTING) return INVALID_HANDLE_VALUE;
    struct stat st;
    // On Linux fopen can open a directory for reading and fail only at the first read, so anything
    // but a regular file is refused here.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return INVALID_HANDLE_VALUE;
    std::FILE* f = std::fopen(path.c_str(), "rbe");  // e: close on exec
    if (!f) return INVALID_HANDLE_VALUE;
    return new File{f};
}

// host::FailNext("WriteFile") makes the next write a short one, as a full
// disk does: half of it written, and FALSE.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED) {
    if (written) *written = 0;
    if (file == nullptr || file == INVALID_HANDLE_VALUE) return FALSE;
    auto* f = static_cast<File*>(file);
    const DWORD want = ConsumeFailure("WriteFile") ? toWrite / 2 : toWrite;
    size_t n = std::fwrite(buffer, 1, want, f->f);
    if (f->standard && std::fflush(f->f) != 0) n = 0;
    if (written) *written = static_cast<DWORD>(n);
    return n == toWrite ? TRUE : FALSE;
}

// The stream's buffer goes to the system, and the system's to the disk: what
// a full disk refuses shows here or in WriteFile, not only at the close.
BOOL FlushFileBuffers(HANDLE file) {
    if (file == nullptr || file == INVALID_HANDLE_VALUE) return FALSE;
    auto* f = static_cast<File*>(file);
    if (ConsumeFailure("FlushFileBuffers") || std::fflush(f->f) != 0) return FALSE;
    return f->standard || fsync(fileno(f->f)) == 0 ? TRUE : FALSE;
}

HANDLE GetStdHandle(DWORD which) {
    if (which == STD_OUTPUT_HANDLE) return &stdoutFile;
    if (which == STD_ERROR_HANDLE) return &stderrFile;
    return INVALID_HANDLE_VALUE;
}

BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
    if (!from || !to) return FALSE;
    struct stat st;
    // rename replaces an existing target without asking, so the refusal that goes with a missing
    // flag has to be made here.
    if (!(flags & MOVEFILE_REPLACE_EXISTING) && stat(HostPath(to).c_str(), &st) == 0) return FALSE;
    return std::rename(HostPath(from).c_str(), HostPath(to).c_str()) == 0 ? TRUE : FALSE;
}

BOOL DeleteFileA(LPCSTR fileName) { return fileName && unlink(HostPath(fileName).c_str()) == 0 ? TRUE : FALSE; }

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES) {
    // Makes one level only: a missing parent or a folder that already exists gives FALSE.
    return path && mkdir(HostPath(path).c_str(), 0700) == 0 ? TRUE : FALSE;
}

HRESULT SHGetFolderPathA(HWND, int folder, HANDLE, DWORD, LPSTR path) {
    if ((folder & ~CSIDL_FLAG_CREATE) != CSIDL_LOCAL_APPDATA || !path) return E_FAIL;
    std::string home;
    // A relative value is passed over as if unset. With only HOME=/home/u the result is
    // /home/u/.local/share.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
        home = data;
    } else if (const char* user = std::getenv("HOME"); user && user[0] == '/') {
        home = std::string(user) + "/.local/share";
    } else {
        return E_FAIL;
    }
    if (folder & CSIDL_FLAG_CREATE) {
        // Every folder on the way, as the system makes its own.
        for (size_t at = home.find('/', 1); at != std::string::npos; at = home.find('/', at + 1))
            mkdir(home.substr(0, at).c_str(), 0700);
        // The results of mkdir are ignored because most of these folders usually exist; the stat
        // below decides whether the folder is there.
        mkdir(home.c_str(), 0700);
    }
    struct stat st;
    // The caller passes no buffer size, so it must provide 260 bytes: at most 259 of text and the
    // closing zero.
    if (stat(home.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || home.size() >= 260) return E_FAIL;
    // The caller gets a Windows path; HostPath turns the separators again when it comes back.
    for (char& c : home)
        if (c == '/') c = '\\';
    std::memcpy(path, home.c_str(), home.size() + 1);
    return S_OK;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED) {
    if (file == nullptr || file == INVALID_HANDLE_VALUE) return FALSE;
    auto* f = static_cast<File*>(file);
    const size_t n = std::fread(buffer, 1, toRead, f->f);
    if (read) *read = static_cast<DWORD>(n);
    return std::ferror(f->f) ? FALSE : TRUE;  // the end of the file is no error
}

// The close writes what is still buffered: its failure is a failed write.
// host::FailNext("CloseHandle") closes the file and reports such a failure.
BOOL CloseHandle(HANDLE file) {
    if (file == nullptr || file == INVALID_HANDLE_VALUE) return FALSE;
    auto* f = static_cast<File*>(file);
    if (f->standard) return TRUE;
    const bool closed = std::fclose(f->f) == 0;
    delete f;
    return closed && !ConsumeFailure("CloseHandle") ? TRUE : FALSE;
}

DWORD GetFileAttributesA(LPCSTR fileName) {
    struct stat st;
    if (!fileName || stat(HostPath(fileName).c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
    return S_ISDIR(st.st_mode) ? 0x10 : FILE_ATTRIBUTE_NORMAL;
}
