// The one state of the stand-in, and its reset to how a process starts.
#include "platform/host/core/state.h"

#include "platform/host/core/controls.h"
#include "platform/host/core/font.h"
#include "platform/host/core/registry.h"
#include "platform/host/core/resources.h"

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
    s.mainWindowMade = false;
    Captured() = nullptr;
    s.procsRunning = 0;
    std::fill(std::begin(s.keyDown), std::end(s.keyDown), false);
    s.cursor = {0, 0};
    s.mouseTracked = nullptr;
    s.pressed = nullptr;
    s.programFocused = true;
    s.activeBeforeFocusLost = nullptr;
    s.minimized = false;
    s.cursorCount = 0;
    s.timers.clear();
    s.dcs.clear();
    s.gdiObjects.clear();
    s.blitCount = 0;
    s.soundCalls.clear();
    s.beeps = 0;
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
    ResetRegistry();
}
void FailNext(const std::string& call) { ++S().failNext[call]; }

}  // namespace host
