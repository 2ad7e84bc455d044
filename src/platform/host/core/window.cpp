// Windows: classes, creation and destruction, place and size, visibility,
// activation and the keyboard focus, and the queries tests make of them.
#include "platform/host/core/window.h"

#include "platform/host/core/controls.h"
#include "platform/host/core/dc.h"
#include "platform/host/core/message_queue.h"
#include "platform/host/core/names.h"
#include "platform/host/core/state.h"

#include <algorithm>
#include <cstring>

namespace host::detail {

// Holds windows as objects owned by the shared state and lets callers reach them by handle,
// through FromHandle. Creation links a window into the lists before its procedure first runs, and
// later messages reach that procedure directly through Send, on the caller's stack. Size and style
// changes pass through SyncScreen, which fits the pixel buffer to the client area. Destruction
// takes a window out of the lists and clears the pointers to it, but parks the object until
// FreeDestroyedWindows finds no window procedure running.
bool IsTopLevel(const Window* w) { return !(w->style & WS_CHILD); }

namespace {

// Thickness of the frame on each side, and the caption above the client area.
void FrameOf(const Window* w, int* border, int* caption) {
    *border = 0;
    *caption = 0;
    // Child windows get no frame, whatever their border styles, so their client area is the whole
    // window.
    if (!IsTopLevel(w)) return;
    // WS_CAPTION is made of the WS_BORDER and WS_DLGFRAME bits together, so the full mask is
    // compared; one bit alone gives the thin border below.
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        *border = FRAME_BORDER;
        *caption = CAPTION_HEIGHT;
    } else if (w->style & (WS_BORDER | WS_DLGFRAME)) {
        *border = 1;
    }
}

}  // namespace

// A window already marked destroyed counts as unknown, even in the stretch of DestroyWindow where
// it is still in the list.
Window* FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    for (auto& w : S().windows)
        if (w->handle == hwnd) return w->destroyed ? nullptr : w.get();
    return nullptr;
}

void FreeDestroyedWindows() {
    State& s = S();
    // A procedure may have destroyed its own window, and Send still uses the pointer after the
    // procedure returns, so nothing is freed while one is on the stack.
    if (s.procsRunning == 0) s.destroyedWindows.clear();
}

POINT ClientOrigin(const Window* w) {
    int border, caption;
    FrameOf(w, &border, &caption);
    POINT p = {w->x + border, w->y + border + caption};
    // A child's position is relative to its parent's client area, so the origins add up along the
    // chain. A top-level window at (40, 30) with a border of 1 and no caption has its client
    // origin at (41, 31); a child at (10, 5) in it starts at (51, 36).
    if (w->parent) {
        const POINT o = ClientOrigin(w->parent);
        p.x += o.x;
        p.y += o.y;
    }
    return p;
}

// Clamped at zero, so a frame wider than the window gives an empty client area and not a negative
// size.
void ClientSize(const Window* w, int* cx, int* cy) {
    int border, caption;
    FrameOf(w, &border, &caption);
    *cx = std::max(0, w->width - 2 * border);
    *cy = std::max(0, w->height - 2 * border - caption);
}

void SyncScreen(Window* w) {
    int cx, cy;
    ClientSize(w, &cx, &cy);
    if (cx == w->screenW && cy == w->screenH) return;
    // New pixels start as zero and not drawn; the part common to both sizes is kept from the top
    // left corner.
    std::vector<uint32_t> next(static_cast<size_t>(cx) * cy, 0);
    std::vector<uint8_t> nextDrawn(next.size(), 0);
    for (int y = 0; y < std::min(cy, w->screenH); ++y)
        for (int x = 0; x < std::min(cx, w->screenW); ++x) {
            // The two buffers have different row lengths: going from 4 to 6 pixels wide, the pixel
            // at x 1, y 2 moves from index 9 to index 13.
            next[y * cx + x] = w->screen[y * w->screenW + x];
            nextDrawn[y * cx + x] = w->drawn[y * w->screenW + x];
        }
    w->screen.swap(next);
    w->drawn.swap(nextDrawn);
    w->screenW = cx;
    w->screenH = cy;
}

// Calls the window's procedure and returns its result. A null or destroyed window gets nothing and
// the answer is 0, so callers need not check first.
LRESULT Send(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!w || w->destroyed || !w->proc) return 0;
    if (S().waiting) S().sentWhileWaiting = true;
    // Counts nested calls too, as a procedure may send further messages; the count is back at zero
    // once the outermost has returned.
    ++S().procsRunning;
    const LRESULT result = w->proc(ToHandle(w), message, wParam, lParam);
    --S().procsRunning;
    if (message == WM_PAINT || message == WM_ERASEBKGND) Changed(w);
    return result;
}

void Activate(Window* w) {
    State& s = S();
    if (s.active == w) return;
    Window* old = s.active;
    // Both the active window and the focus are changed before the messages go out, so a handler
    // that asks for them sees the new state.
    s.active = w;
    MoveFocus(w);
    if (old && !old->destroyed) Send(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(ToHandle(w)));
    if (w) Send(w, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(ToHandle(old)));
}

// A dialog's buttons show the focus and which one Enter would press, so
// every button beside the old and the new focus is repainted.
void MoveFocus(Window* w) {
    // A reference to the pointer in the shared state, so assigning to it below moves the focus
    // itself.
    Window*& focus = S().focus;
    if (focus == w) return;
    Window* const old = focus;
    focus = w;
    for (Window* changed : {old, w}) {
        // Only a window with a parent has siblings to repaint; a top-level one is passed over.
        if (!changed || changed->destroyed || !changed->parent) continue;
        for (Window* sibling : changed->parent->children)
            if (!sibling->destroyed) Invalidate(sibling);
    }
}

// Only marks the window. The painting comes with a later WM_PAINT, for which DefWindowProcA clears
// both flags and erases first.
void Invalidate(Window* w) {
    w->needsPaint = true;
    w->needsErase = true;
}

void EraseToBackground(Window* w) {
    auto it = S().classes.find(Upper(w->className.c_str()));
    // A window of a built-in class not registered here, or of a class without a background brush,
    // keeps its pixels.
    if (it == S().classes.end() || !it->second.hbrBackground) return;
    std::fill(w->screen.begin(), w->screen.end(), 0u);  // the only brush in use is black
    std::fill(w->drawn.begin(), w->drawn.end(), uint8_t(1));
    Changed(w);
}

}  // namespace host::detail

using namespace host::detail;

namespace host {

HWND MainWindow() { return ToHandle(S().mainWindow && !S().mainWindow->destroyed ? S().mainWindow : nullptr); }

std::string WindowTitle(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w ? w->title : std::string();
}

DWORD WindowStyle(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w ? w->style : 0;
}

std::string WindowClass(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w ? w->className : std::string();
}

std::vector<HWND> Children(HWND hwnd) {
    std::vector<HWND> children;
    if (Window* w = FromHandle(hwnd))
        for (Window* c : w->children)
            if (!c->destroyed) children.push_back(ToHandle(c));
    return children;
}

}  // namespace host

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
    if (!wc || !wc->lpszClassName || ConsumeFailure("RegisterClassExA")) return 0;
    const std::string name = Upper(wc->lpszClassName);
    // A second registration under the same name, whatever its case, fails and leaves the first in
    // place.
    if (S().classes.count(name)) return 0;
    S().classes[name] = *wc;
    // The count already includes the new class, so the first one gets 0xC001; 0 is kept for
    // failure.
    return static_cast<ATOM>(0xC000 + S().classes.size());
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    const std::string name = Upper(className);
    // A class stays registered while a live window uses it, because EraseToBackground looks the
    // class up again by name.
    for (auto& w : S().windows)
        if (!w->destroyed && Upper(w->className.c_str()) == name) return FALSE;
    return S().classes.erase(name) ? TRUE : FALSE;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE, LPVOID) {
    State& s = S();
    if (!className || ConsumeFailure("CreateWindowExA")) return nullptr;
    const std::string cls = Upper(className);
    WNDPROC proc = nullptr;
    // Registered classes are looked up first, so a program's own "BUTTON" takes precedence over
    // the built-in one.
    if (auto it = s.classes.find(cls); it != s.classes.end())
        proc = it->second.lpfnWndProc;
    else if (cls == "BUTTON")
        proc = DialogButtonProc;
    else if (cls == "STATIC")
        proc = StaticControlProc;
    else
        return nullptr;

    auto owned = std::make_unique<Window>();
    Window* w = owned.get();
    w->handle = reinterpret_cast<HWND>(s.nextWindowHandle);
    s.nextWindowHandle += 4;
    w->className = className;
    w->title = windowName ? windowName : "";
    w->style = style;
    w->exStyle = exStyle;
    w->proc = proc;
    Window* p = FromHandle(parent);
    if (style & WS_CHILD) {
        // A child needs a live parent. Nothing has been linked yet, so returning here simply frees
        // the new object.
        if (!p) return nullptr;
        w->parent = p;
        // For a child window the menu argument carries its control id.
        w->id = static_cast<int>(reinterpret_cast<intptr_t>(menu));
        p->children.push_back(w);
    } else {
        // For a window that is not a child, the parent argument names the owner, which may be
        // null. The owner does not shift its position, but becomes active when the window is
        // destroyed while active.
        w->owner = p;
    }
    // A window opens on its parent's or owner's monitor, else on the main one.
    w->dpi = p ? p->dpi : s.dpi;
    // CW_USEDEFAULT in x decides for both coordinates and y is then ignored; in the same way, the
    // width decides for the height.
    const bool defaultPlace = x == CW_USEDEFAULT;
    w->x = defaultPlace ? 40 : x;
    w->y = defaultPlace ? 30 : y;
    w->width = width == CW_USEDEFAULT ? 640 : width;
    w->height = width == CW_USEDEFAULT ? 480 : height;
    // Has to come before WM_CREATE, so that the handle already resolves when the procedure uses
    // it. The raw pointer stays good, as only the ownership moves.
    s.windows.push_back(std::move(owned));
    SyncScreen(w);
    // The flag stays set after that window is destroyed, so a later top-level window does not
    // become the main one until Reset.
    if (!s.mainWindowMade && IsTopLevel(w)) {
        s.mainWindow = w;
        s.mainWindowMade = true;
    }

    Send(w, WM_CREATE, 0, 0);
    if (style & WS_VISIBLE) {
        w->visible = true;
        Invalidate(w);
        Changed(w);
        // Only top-level windows become active; a visible child is just marked for painting.
        if (IsTopLevel(w)) Activate(w);
    }
    return ToHandle(w);
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    // A copy: each child leaves the list as it goes.
    const std::vector<Window*> children = w->children;
    // A handler run for one child may have destroyed another in this copy. Its object is still
    // there to be asked, since destroyed windows are parked and not freed at once.
    for (Window* child : children)
        if (!child->destroyed) DestroyWindow(ToHandle(child));
    // Both messages must go out before the destroyed mark is set, as Send drops messages to a
    // marked window and FromHandle no longer finds it.
    Send(w, WM_DESTROY, 0, 0);
    Send(w, WM_NCDESTROY, 0, 0);
    w->destroyed = true;
    w->visible = false;
    // Swapping with an empty vector gives the memory back at once, where clear would keep it
    // allocated while the window is parked.
    std::vector<uint32_t>().swap(w->screen);
    std::vector<uint8_t>().swap(w->drawn);
    w->screenW = w->screenH = 0;
    FreeOwnDC(w);
    Changed(w);
    State& s = S();
    s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(), [w](const Timer& t) { return t.window == w; }),
                   s.timers.end());
    if (s.active == w) {
        // Cleared first, so Activate sees no previous window and the owner's WM_ACTIVATE does not
        // name the one being destroyed.
        s.active = nullptr;
        if (w->owner && !w->owner->destroyed) Activate(w->owner);
    }
    // Nothing that lasts points at it any more: it can be freed.
    for (Window** p :
         {&s.focus, &s.active, &s.mainWindow, &s.mouseTracked, &s.pressed, &s.activeBeforeFocusLost, &Captured()})
        if (*p == w) *p = nullptr;
    if (w->parent) std::erase(w->parent->children, w);
    // Windows it owned live on without an owner, so that no pointer to the parked object remains
    // in them.
    for (auto& other : s.windows)
        if (other->owner == w) other->owner = nullptr;
    for (auto& dc : s.dcs)
        if (dc->window == w) dc->window = nullptr;  // a DC not released yet draws nowhere now
    if (Menu* menu = w->systemMenu)
        std::erase_if(s.menus, [menu](const std::unique_ptr<Menu>& m) { return m.get() == menu; });
    for (auto it = s.windows.begin(); it != s.windows.end(); ++it) {
        if (it->get() == w) {
            // Ownership moves to the parked list, so callers further up the stack can still read
            // the object. The loop stops right after the erase, which makes its iterator invalid.
            s.destroyedWindows.push_back(std::move(*it));
            s.windows.erase(it);
            break;
        }
    }
    return TRUE;
}

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
    Window* w = FromHandle(hwnd);
    if (!w) return 0;
    switch (message) {
    case WM_PAINT: {
        const bool erase = w->needsErase;
        // The flags are cleared before the erase message, so a handler that invalidates the window
        // again is not undone.
        w->needsPaint = false;
        w->needsErase = false;
        if (erase) Send(w, WM_ERASEBKGND, 0, 0);
        return 0;
    }
    case WM_ERASEBKGND:
        EraseToBackground(w);
        return 1;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of the command itself, so 0xF063 still counts as
        // SC_CLOSE, 0xF060. WM_CLOSE goes through the window's own procedure, which may decide not
        // to close.
        if ((wParam & 0xFFF0) == SC_CLOSE) Send(w, WM_CLOSE, 0, 0);
        return 0;
    case WM_SYSCHAR:
        // Alt+Space opens the system menu; any other key names no menu item
        // (the windows have no menu bar), which the system answers with a beep.
        if (wParam != ' ') ++S().beeps;
        return 0;
    default:
        return 0;
    }
}

BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    // The result tells whether the window was visible before, not whether the call worked.
    const BOOL was = w->visible;
    if (command == SW_HIDE) {
        w->visible = false;
        Changed(w);
        return was;
    }
    w->visible = true;
    Changed(w);
    // Only a window that was hidden needs new painting; showing a visible one again just makes it
    // active.
    if (!was) Invalidate(w);
    if (IsTopLevel(w)) Activate(w);
    return was;
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    // Paints at once through Send. A hidden window keeps its mark until it is shown and painted.
    if (w->visible && w->needsPaint) Send(w, WM_PAINT, 0, 0);
    return TRUE;
}

HWND SetFocus(HWND hwnd) {
    HWND old = ToHandle(S().focus);
    // A null or unknown handle takes the focus away from every window.
    MoveFocus(FromHandle(hwnd));
    return old;
}

HWND GetFocus() { return ToHandle(S().focus); }
HWND GetActiveWindow() { return ToHandle(S().active); }

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = FromHandle(hwnd);
    if (!w || !rect) return FALSE;
    int cx, cy;
    ClientSize(w, &cx, &cy);
    *rect = {0, 0, cx, cy};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = FromHandle(hwnd);
    if (!w || !rect) return FALSE;
    // The outer rectangle on the screen, frame included; a child's place is first shifted by its
    // parent's client origin.
    POINT o = {w->x, w->y};
    if (w->parent) {
        const POINT p = ClientOrigin(w->parent);
        o.x += p.x;
        o.y += p.y;
    }
    *rect = {o.x, o.y, o.x + w->width, o.y + w->height};
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
    Window* w = FromHandle(hwnd);
    if (!w || ConsumeFailure("SetWindowPos")) return FALSE;
    if (!(flags & SWP_NOMOVE)) {
        w->x = x;
        w->y = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        // A negative size becomes 0, so the buffer dimensions stay valid.
        w->width = std::max(0, cx);
        w->height = std::max(0, cy);
    }
    // The frame is measured from the style as it is, so a style changed by
    // SetWindowLongPtrA shows in the client size once SWP_FRAMECHANGED says so.
    if (!(flags & SWP_NOSIZE) || (flags & SWP_FRAMECHANGED)) SyncScreen(w);
    // A hidden window is not marked here, as ShowWindow marks it when it appears.
    if (w->visible) Invalidate(w);
    Changed(w);
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    Window* w = FromHandle(hwnd);
    if (!w || !point) return FALSE;
    const POINT o = ClientOrigin(w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    Window* w = FromHandle(hwnd);
    if (!w || !point) return FALSE;
    const POINT o = ClientOrigin(w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

int GetWindowTextA(HWND hwnd, LPSTR text, int maxCount) {
    Window* w = FromHandle(hwnd);
    if (!w || !text || maxCount <= 0) return 0;
    // One byte is kept for the terminator: a title "Score" with maxCount 4 gives "Sco" and returns
    // 3.
    const int n = std::min<int>(static_cast<int>(w->title.size()), maxCount - 1);
    std::memcpy(text, w->title.data(), n);
    text[n] = '\0';
    return n;
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    Window* w = FromHandle(hwnd);
    if (!w) return 0;
    if (index == GWL_STYLE) return static_cast<LONG_PTR>(w->style);
    if (index == GWL_EXSTYLE) return static_cast<LONG_PTR>(w->exStyle);
    return 0;
}

// The old value, or 0 with nothing changed. A new frame is taken at the next
// SetWindowPos with SWP_FRAMECHANGED; WS_VISIBLE neither shows nor hides.
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = FromHandle(hwnd);
    if (!w || (index != GWL_STYLE && index != GWL_EXSTYLE)) return 0;
    // A reference to the chosen field, so the assignment below changes the window itself.
    DWORD& field = index == GWL_STYLE ? w->style : w->exStyle;
    const LONG_PTR old = static_cast<LONG_PTR>(field);
    field = static_cast<DWORD>(value);
    return old;
}

BOOL IsWindow(HWND hwnd) { return FromHandle(hwnd) != nullptr; }

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w && w->enabled;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    // Read before the change, as the result tells whether the window was disabled until now.
    const BOOL wasDisabled = !w->enabled;
    w->enabled = enable != FALSE;
    return wasDisabled;
}

BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL erase) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    w->needsPaint = true;
    // With erase FALSE, an erase asked for earlier stays pending. The rectangle is not used: the
    // whole window is marked.
    if (erase) w->needsErase = true;
    return TRUE;
}
