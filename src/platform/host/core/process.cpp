// The process: its command line, module path, code page and user-interface
// language, and the message boxes it shows (through the driver).
#include "platform/host/core/state.h"
#include "platform/host/driver.h"
#include "platform/host/host.h"

#include <unistd.h>
#include <cstring>

namespace host::detail {

std::string OwnPath() {
    std::string path = host::ProgramFile();
    if (path.empty()) path = "/velmora.exe";
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

}  // namespace host::detail

using namespace host::detail;

namespace host {

namespace {
ProgramFacts& Facts() {
    static ProgramFacts facts;
    return facts;
}
}  // namespace

void SetProgramFacts(const ProgramFacts& facts) { Facts() = facts; }
const ProgramFacts& CurrentProgramFacts() { return Facts(); }

std::string ProgramFile() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

void SetCommandLine(const std::string& line) { S().commandLine = line; }
void SetModulePath(const std::string& path) { S().modulePath = path; }

std::string QuoteArgument(const char* argument) {
    std::string quoted = "\"";
    size_t slashes = 0;
    for (const char* p = argument; *p; ++p) {
        if (*p == '\\') {
            ++slashes;
        } else {
            if (*p == '"') quoted.append(slashes + 1, '\\');
            slashes = 0;
        }
        quoted += *p;
    }
    quoted.append(slashes, '\\');
    return quoted + "\"";
}

void SetCodePage(UINT codePage) { S().codePage = codePage; }
void SetUiLanguage(LANGID language) { S().uiLanguage = language; }

}  // namespace host

LPSTR GetCommandLineA() { return S().commandLine.data(); }

// A page in the browser is a process of its own, with no number to ask for.
DWORD GetCurrentProcessId() {
#if defined(__wasi__)
    return 1;
#else
    return static_cast<DWORD>(getpid());
#endif
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
    host::CurrentDriver().ShowMessage(caption ? caption : "", text ? text : "");
    return IDOK;
}

// Code page 932 (Shift-JIS) lead bytes are 0x81-0x9F and 0xE0-0xFC; UTF-8 has none.
BOOL IsDBCSLeadByte(BYTE c) {
    if (S().codePage != 932) return FALSE;
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

HMODULE GetModuleHandleA(LPCSTR) { return reinterpret_cast<HMODULE>(&S()); }

DWORD GetCurrentThreadId() { return 1; }

// As on Windows since Vista: a path that does not fit is cut to size - 1 bytes
// and terminated, and the size itself is returned.
DWORD GetModuleFileNameA(HMODULE, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    const std::string& path = S().modulePath;
    const DWORD length = static_cast<DWORD>(std::min<size_t>(path.size(), size - 1));
    std::memcpy(buffer, path.data(), length);
    buffer[length] = '\0';
    return path.size() < size ? length : size;
}
