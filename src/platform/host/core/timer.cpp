// The clock and the timers: the driver's milliseconds, the test's control of
// them, and the windows' timers with the moment each is due.
#include "platform/host/core/timer.h"

#include "platform/host/core/state.h"
#include "platform/host/core/window.h"
#include "platform/host/driver.h"

#include <algorithm>

namespace host::detail {

// Keeps the windows' timers in one list and tells which is due and how long a wait may last.
// SetTimer stamps a due moment from Clock(), and DueTimer and UntilNextTimer compare that moment
// with the same clock. DueTimer only picks a timer; it neither removes nor restarts it.
Timer* DueTimer() {
    const DWORD now = Clock();
    Timer* best = nullptr;
    // Signed differences keep the order right when the clock wraps: due 0xFFFFFFF0 and now 0x10
    // give 32, so the timer is due. On a tie the earlier entry stays.
    for (Timer& t : S().timers)
        if (static_cast<int32_t>(now - t.due) >= 0 && (!best || static_cast<int32_t>(t.due - best->due) < 0)) best = &t;
    return best;
}

bool HasTimer(const Window* w) {
    return std::any_of(S().timers.begin(), S().timers.end(), [w](const Timer& t) { return t.window == w; });
}

DWORD UntilNextTimer(DWORD timeout) {
    const DWORD now = Clock();
    DWORD wait = timeout;
    for (const Timer& t : S().timers) {
        // An overdue timer counts as 0, since the unsigned difference would be a huge wait.
        const DWORD until = static_cast<int32_t>(t.due - now) > 0 ? t.due - now : 0;
        wait = std::min(wait, until);
    }
    return wait;
}

}  // namespace host::detail

using namespace host::detail;

namespace host {

DWORD Now() { return S().now; }
void SetTime(DWORD ms) { S().now = ms; }
void Advance(DWORD ms) { S().now += ms; }
void SetIdleHook(IdleHook hook) { S().idleHook = std::move(hook); }
void SetTimeLimit(DWORD ms) {
    S().timeLimit = ms;
    S().timeLimitFrom = S().now;
}
bool TimedOut() { return S().timedOut; }

}  // namespace host

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC) {
    Window* w = FromHandle(hwnd);
    if (!w) return 0;
    State& s = S();
    // The same window and id restart the running timer, so a pair is listed once.
    for (Timer& t : s.timers) {
        if (t.window == w && t.id == id) {
            t.elapse = elapse;
            t.due = Clock() + elapse;
            return id;
        }
    }
    s.timers.push_back({w, id, elapse, Clock() + elapse});
    return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    Window* w = FromHandle(hwnd);
    auto& timers = S().timers;
    const auto it =
        std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == w && t.id == id; });
    // A dead handle gives a null window, which matches no timer that SetTimer stored.
    if (it == timers.end()) return FALSE;
    timers.erase(it);
    return TRUE;
}

DWORD timeGetTime() { return Clock(); }
UINT timeBeginPeriod(UINT) { return 0; }
UINT timeEndPeriod(UINT) { return 0; }
void Sleep(DWORD ms) { host::CurrentDriver().Sleep(ms); }
