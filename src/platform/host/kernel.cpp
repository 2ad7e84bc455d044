// Kernel, clock, files, sound and help calls of the host stand-in.
#include "driver.h"
#include "font.h"
#include "internal.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace host::detail {

// Never destroyed: the game's global objects give their bitmaps and palettes
// back after main returns, when function statics may already be gone.
State& S() {
    static State* state = new State;
    return *state;
}

bool ConsumeFailure(const char* call) {
    auto it = S().failNext.find(call);
    if (it == S().failNext.end() || it->second == 0) return false;
    --it->second;
    return true;
}

std::string OwnPath() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string("/velmora.exe");
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

namespace {

// Windows paths from the game become host paths: backslashes turn into slashes.
std::string HostPath(const char* path) {
    std::string p(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

struct File {
    std::FILE* f;
};

}  // namespace
}  // namespace host::detail

using namespace host::detail;

namespace host {

void Reset() {
    State& s = S();
    for (auto& w : s.windows) w->destroyed = true;
    s.windows.clear();
    s.destroyedWindows.clear();
    s.classes.clear();
    s.queue.clear();
    s.quitPosted = false;
    s.quitCode = 0;
    s.active = s.focus = s.mainWindow = nullptr;
    std::fill(std::begin(s.keyDown), std::end(s.keyDown), false);
    s.cursor = {0, 0};
    s.mouseTracked = nullptr;
    s.cursorCount = 0;
    s.timers.clear();
    s.dcs.clear();
    s.gdiObjects.clear();
    s.blitCount = 0;
    s.soundCalls.clear();
    s.helpCalls.clear();
    s.comInits = 0;
    s.comFlags = 0;
    s.dialogDriver = nullptr;
    s.now = 0;
    s.timeLimit = 600000;
    s.timeLimitFrom = 0;
    s.timedOut = false;
    s.idleHook = nullptr;
    s.modulePath = OwnPath();
    s.commandLine = '"' + s.modulePath + '"';
    s.codePage = 65001;
    s.uiLanguage = 0x0411;
    s.waveDevices = 1;
    s.failNext.clear();
    CloseFonts();
    s.dpi = USER_DEFAULT_SCREEN_DPI;
    s.hasDpiForWindow = true;
    s.workArea = {0, 0, 1024, 768};
    s.menus.clear();
}

DWORD Now() { return S().now; }
void SetTime(DWORD ms) { S().now = ms; }
void Advance(DWORD ms) { S().now += ms; }
void SetIdleHook(IdleHook hook) { S().idleHook = std::move(hook); }
void SetTimeLimit(DWORD ms) {
    S().timeLimit = ms;
    S().timeLimitFrom = S().now;
}
bool TimedOut() { return S().timedOut; }
void SetCommandLine(const std::string& line) { S().commandLine = line; }
void SetModulePath(const std::string& path) { S().modulePath = path; }
void SetCodePage(UINT codePage) { S().codePage = codePage; }
void SetUiLanguage(LANGID language) { S().uiLanguage = language; }
void SetWaveDevices(UINT count) { S().waveDevices = count; }
void FailNext(const std::string& call) { ++S().failNext[call]; }

const std::vector<SoundCall>& SoundCalls() { return S().soundCalls; }
void ClearSoundCalls() { S().soundCalls.clear(); }
const std::vector<HelpCall>& HelpCalls() { return S().helpCalls; }
int ComInitCount() { return S().comInits; }
DWORD ComFlags() { return S().comFlags; }
void SetDialogDriver(DialogDriver driver) { S().dialogDriver = std::move(driver); }

}  // namespace host

LPSTR GetCommandLineA() { return S().commandLine.data(); }

UINT GetACP() { return S().codePage; }

// Code page 932 (Shift-JIS) lead bytes are 0x81-0x9F and 0xE0-0xFC; UTF-8 has none.
BOOL IsDBCSLeadByte(BYTE c) {
    if (S().codePage != 932) return FALSE;
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

DWORD GetTickCount() { return Clock(); }
DWORD timeGetTime() { return Clock(); }
UINT timeBeginPeriod(UINT) { return 0; }
UINT timeEndPeriod(UINT) { return 0; }
void Sleep(DWORD ms) { host::CurrentDriver().Sleep(ms); }

HMODULE GetModuleHandleA(LPCSTR) { return reinterpret_cast<HMODULE>(&S()); }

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

HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD creation, DWORD, HANDLE) {
    if (!fileName || !(access & GENERIC_READ) || creation != OPEN_EXISTING) return INVALID_HANDLE_VALUE;
    const std::string path = HostPath(fileName);
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return INVALID_HANDLE_VALUE;
    std::FILE* f = std::fopen(path.c_str(), "rb");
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

UINT waveOutGetNumDevs() { return host::CurrentDriver().WaveDevices(); }

BOOL PlaySoundA(LPCSTR sound, HMODULE, DWORD flags) { return host::CurrentDriver().PlaySound(sound, flags); }

namespace {
bool InApartment() { return S().comInits > 0 && (S().comFlags & COINIT_APARTMENTTHREADED) != 0; }
}  // namespace

BOOL WinHelpA(HWND, LPCSTR helpFile, UINT command, ULONG_PTR) {
    S().helpCalls.push_back({"WinHelpA", helpFile ? helpFile : "", command, InApartment()});
    return TRUE;
}

// A failure is recorded like a success: the call was made, nothing opened.
HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR, LPCSTR, INT) {
    S().helpCalls.push_back(
        {std::string("ShellExecuteA ") + (operation ? operation : ""), file ? file : "", 0, InApartment()});
    // Above 32 means success; 31 is "no program to open it with".
    if (ConsumeFailure("ShellExecuteA")) return reinterpret_cast<HINSTANCE>(intptr_t{SE_ERR_FNF});
    const bool opened = file && host::CurrentDriver().OpenDocument(HostPath(file));
    return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(opened ? 33 : 31));
}

// The first successful call fixes the thread's concurrency model; a later
// call asking for the other one fails and needs no CoUninitialize.
HRESULT CoInitializeEx(LPVOID, DWORD flags) {
    const DWORD model = flags & COINIT_APARTMENTTHREADED;
    if (S().comInits > 0) {
        if ((S().comFlags & COINIT_APARTMENTTHREADED) != model) return RPC_E_CHANGED_MODE;
        ++S().comInits;
        return S_FALSE;
    }
    S().comInits = 1;
    S().comFlags = flags;
    return S_OK;
}

void CoUninitialize() {
    if (S().comInits > 0) --S().comInits;
}
