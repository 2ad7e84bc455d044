// The message queue: posted messages, then the quit, paint and timer messages
// the system makes when they are due, in the system's order; the readers and
// the waits.
#include "platform/host/core/message_queue.h"

#include "platform/host/core/state.h"
#include "platform/host/core/timer.h"
#include "platform/host/core/window.h"
#include "platform/host/driver.h"

#include <algorithm>

namespace host::detail {
namespace {

bool Matches(const MSG& m, HWND filter, UINT lo, UINT hi) {
    if (filter && m.hwnd != filter) return false;
    if (lo == 0 && hi == 0) return true;
    return m.message >= lo && m.message <= hi;
}

MSG Make(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m = {};
    m.hwnd = ToHandle(w);
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = Clock();
    m.pt = S().cursor;
    return m;
}

Window* PaintPending() {
    for (auto& w : S().windows)
        if (!w->destroyed && w->visible && w->needsPaint) return w.get();
    return nullptr;
}

// The next message in the system's order: posted, quit, paint, timer.
bool Next(MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
    State& s = S();
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
        if (!Matches(*it, filter, lo, hi)) continue;
        *out = *it;
        if (remove) {
            s.queue.erase(it);
            if ((out->message == WM_KEYDOWN || out->message == WM_KEYUP) && out->wParam < 256)
                s.keyDown[out->wParam] = out->message == WM_KEYDOWN;
        }
        return true;
    }
    if (s.quitPosted && !filter) {
        *out = Make(nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0);
        if (remove) s.quitPosted = false;
        return true;
    }
    if (Window* w = PaintPending()) {
        MSG m = Make(w, WM_PAINT, 0, 0);
        if (Matches(m, filter, lo, hi)) {
            *out = m;
            return true;  // stays until the window is validated
        }
    }
    if (Timer* t = DueTimer()) {
        MSG m = Make(t->window, WM_TIMER, t->id, 0);
        if (Matches(m, filter, lo, hi)) {
            *out = m;
            if (remove) t->due = Clock() + std::max<UINT>(t->elapse, 1);
            return true;
        }
    }
    return false;
}

// A mouse move wakes only a wait that asks for moves; a message sent to a
// window during the wait (an activation, say) ends it once handled.
bool Available(DWORD wakeMask) {
    const State& s = S();
    if (s.sentWhileWaiting && (wakeMask & QS_SENDMESSAGE)) return true;
    if (wakeMask & QS_MOUSEMOVE) {
        MSG m;
        return Next(&m, nullptr, 0, 0, false);
    }
    for (const MSG& m : s.queue)
        if (m.message != WM_MOUSEMOVE) return true;
    return s.quitPosted || PaintPending() || DueTimer();
}

}  // namespace

bool MessageAvailable() { return Available(S().waiting ? S().wakeMask : QS_ALLINPUT); }

bool WaitWakesOnMouseMoves() { return !S().waiting || (S().wakeMask & QS_MOUSEMOVE) != 0; }

bool WaitForMessage(DWORD timeout, DWORD wakeMask) {
    // A wait of no time that no input can end returns at once, as on
    // Windows: the driver shows what was drawn, and reads no input.
    if (timeout == 0 && wakeMask == 0) {
        host::CurrentDriver().Present();
        return false;
    }
    if (Available(wakeMask)) return true;
    State& s = S();
    s.waiting = true;
    s.wakeMask = wakeMask;
    s.sentWhileWaiting = false;
    host::CurrentDriver().WaitForInput(timeout);
    const bool woken = Available(wakeMask);
    s.waiting = false;
    s.sentWhileWaiting = false;
    s.wakeMask = QS_ALLINPUT;
    return woken;
}

void PostMouseMove(Window* w, POINT client, POINT screen) {
    auto& queue = S().queue;
    const LPARAM at = MAKELPARAM(client.x, client.y);
    if (!queue.empty() && queue.back().message == WM_MOUSEMOVE && queue.back().hwnd == ToHandle(w)) {
        queue.back().lParam = at;
        queue.back().pt = screen;
        queue.back().time = Clock();
        return;
    }
    if (PostMessageA(ToHandle(w), WM_MOUSEMOVE, 0, at)) queue.back().pt = screen;
}

}  // namespace host::detail

using namespace host::detail;

BOOL PeekMessageA(LPMSG msg, HWND filter, UINT lo, UINT hi, UINT remove) {
    FreeDestroyedWindows();
    if (!msg) return FALSE;
    return Next(msg, filter, lo, hi, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

// Only the system keys are translated, to WM_SYSCHAR taken next: the programs
// read no WM_CHAR.
BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_SYSKEYDOWN) return FALSE;
    const WPARAM key = msg->wParam;
    const bool character =
        key == VK_RETURN || key == VK_SPACE || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
    if (!character) return FALSE;
    const WPARAM c = key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key;
    S().queue.push_front(Make(FromHandle(msg->hwnd), WM_SYSCHAR, c, msg->lParam));
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg) return 0;
    Window* w = FromHandle(msg->hwnd);
    if (!w) return 0;
    const LRESULT result = Send(w, msg->message, msg->wParam, msg->lParam);
    // A paint left unvalidated by the procedure would come back at once.
    if (msg->message == WM_PAINT && w->needsPaint) DefWindowProcA(msg->hwnd, WM_PAINT, 0, 0);
    return result;
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FromHandle(hwnd);
    if (hwnd && !w) return FALSE;
    S().queue.push_back(Make(w, message, wParam, lParam));
    return TRUE;
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Send(FromHandle(hwnd), message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    S().quitPosted = true;
    S().quitCode = exitCode;
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE*, DWORD ms, DWORD wakeMask, DWORD) {
    return WaitForMessage(ms, wakeMask) ? WAIT_OBJECT_0 + count : WAIT_TIMEOUT;
}
