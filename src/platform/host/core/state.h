// The one state of the stand-in: everything host::Reset puts back.
#pragma once

#include "platform/host/core/dc.h"
#include "platform/host/core/menu.h"
#include "platform/host/core/timer.h"
#include "platform/host/core/window.h"
#include "platform/host/host.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host::detail {

// This executable's own path in Windows form (backslashes): the program
// directory is then the build folder, where the round files and the help are
// copied beside the programs.
std::string OwnPath();

struct State {
    DWORD now = 0;
    DWORD timeLimit = 600000;
    DWORD timeLimitFrom = 0;
    bool timedOut = false;
    IdleHook idleHook;
    std::string modulePath = OwnPath();
    std::string commandLine = '"' + OwnPath() + '"';
    UINT codePage = 65001;
    LANGID uiLanguage = 0x0411;  // Japanese
    UINT waveDevices = 1;
    std::map<std::string, int> failNext;

    std::vector<std::unique_ptr<Window>> windows;  // the live ones
    // Destroyed windows, unlinked from everything above, until the program
    // next asks for a message (FreeDestroyedWindows).
    std::vector<std::unique_ptr<Window>> destroyedWindows;
    // The next window's handle: counted, never reused (nor by Reset), so
    // that a destroyed window's handle names no later window.
    uintptr_t nextWindowHandle = 0x10010;
    int procsRunning = 0;  // window procedures on the stack, for FreeDestroyedWindows
    std::map<std::string, WNDCLASSEXA> classes;
    std::deque<MSG> queue;
    // While the program waits: what wakes it (QS_ flags), and whether a
    // message was sent to one of its windows meanwhile.
    bool waiting = false;
    DWORD wakeMask = QS_ALLINPUT;
    bool sentWhileWaiting = false;
    bool quitPosted = false;
    int quitCode = 0;
    Window* active = nullptr;
    Window* focus = nullptr;
    bool keyDown[256] = {};        // keys as the last message taken from the queue left them
    Window* mainWindow = nullptr;  // the first top-level window, while it lives
    bool mainWindowMade = false;
    POINT cursor = {0, 0};
    Window* mouseTracked = nullptr;  // the window that asked for WM_MOUSELEAVE
    Window* pressed = nullptr;       // the window a held button went down in: it keeps the mouse
    // While another program has the keyboard focus: no window of this one is
    // active, and the one that was is activated again when the focus comes back.
    bool programFocused = true;
    Window* activeBeforeFocusLost = nullptr;
    bool minimized = false;
    std::vector<uint32_t> composed;  // one window with its frame, reused by ComposePicture
    int cursorCount = 0;
    std::vector<Timer> timers;
    std::vector<HOOKPROC> msgFilters;    // WH_MSGFILTER hooks, the oldest first
    UINT dpi = USER_DEFAULT_SCREEN_DPI;  // the system's, and that of new windows
    bool hasDpiForWindow = true;
    RECT workArea = {0, 0, 1024, 768};  // the test driver's monitor
    std::vector<std::unique_ptr<Menu>> menus;

    std::vector<std::unique_ptr<DC>> dcs;
    std::vector<std::unique_ptr<GdiObject>> gdiObjects;
    int blitCount = 0;

    std::vector<SoundCall> soundCalls;
    int beeps = 0;  // the system's beeps (DefWindowProcA's for a key no menu has)
    std::vector<HelpCall> helpCalls;
    DialogDriver dialogDriver;

    int comInits = 0;
    DWORD comFlags = 0;
};

State& S();

// True, once, when a test asked the next call of this name to fail.
bool ConsumeFailure(const char* call);

// Keeps a new GDI object until DeleteObject.
template <class T>
T* Track(std::unique_ptr<T> object) {
    T* raw = object.get();
    S().gdiObjects.push_back(std::move(object));
    return raw;
}

}  // namespace host::detail
