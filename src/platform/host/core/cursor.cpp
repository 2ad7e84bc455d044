// The cursor: its place, the window under it, mouse-leave tracking and its
// show count.
#include "platform/host/core/cursor.h"

#include "platform/host/core/message_queue.h"
#include "platform/host/core/state.h"
#include "platform/host/core/window.h"

namespace host::detail {

Window* TopWindowAt(POINT p) {
    auto& windows = S().windows;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        Window* w = it->get();
        if (w->destroyed || !w->visible || !IsTopLevel(w)) continue;
        const POINT o = ClientOrigin(w);
        int cx, cy;
        ClientSize(w, &cx, &cy);
        if (p.x >= o.x && p.y >= o.y && p.x < o.x + cx && p.y < o.y + cy) return w;
    }
    return nullptr;
}

void CursorOver(Window* w) {
    Window*& tracked = S().mouseTracked;
    if (!tracked || tracked == w) return;
    PostMessageA(ToHandle(tracked), WM_MOUSELEAVE, 0, 0);
    tracked = nullptr;
}

}  // namespace host::detail

using namespace host::detail;

namespace host {

void MoveCursorToClient(HWND hwnd, int x, int y) {
    Window* w = FromHandle(hwnd);
    if (!w) return;
    const POINT o = ClientOrigin(w);
    S().cursor = {o.x + x, o.y + y};
    CursorOver(TopWindowAt(S().cursor));
    int cx, cy;
    ClientSize(w, &cx, &cy);
    // The system sends a window no mouse move from outside its client area.
    if (x >= 0 && y >= 0 && x < cx && y < cy) PostMouseMove(w, POINT{x, y}, S().cursor);
}

}  // namespace host

BOOL GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    *point = S().cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    S().cursor = {x, y};
    CursorOver(TopWindowAt(S().cursor));
    return TRUE;
}

// A window not under the cursor gets its WM_MOUSELEAVE at once. One window at
// a time is tracked: the cursor is over one window at a time.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
    if (!track || track->cbSize != sizeof *track || (track->dwFlags & ~(TME_LEAVE | TME_CANCEL)) != 0) return FALSE;
    Window* w = FromHandle(track->hwndTrack);
    if (!w) return FALSE;
    State& s = S();
    if (track->dwFlags & TME_CANCEL) {
        if ((track->dwFlags & TME_LEAVE) && s.mouseTracked == w) s.mouseTracked = nullptr;
        return TRUE;
    }
    if (!(track->dwFlags & TME_LEAVE)) return TRUE;
    s.mouseTracked = w;
    CursorOver(TopWindowAt(s.cursor));
    return TRUE;
}

int ShowCursor(BOOL show) { return show ? ++S().cursorCount : --S().cursorCount; }

HCURSOR LoadCursorA(HINSTANCE, LPCSTR) {
    static int cursor;
    return reinterpret_cast<HCURSOR>(&cursor);
}
