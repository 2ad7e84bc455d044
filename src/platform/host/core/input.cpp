// Input as the user gives it, for tests: a click is lost on a disabled window
// and a key meant for one goes to the window with the focus.
#include "platform/host/host.h"

#include "platform/host/core/cursor.h"
#include "platform/host/core/state.h"
#include "platform/host/core/window.h"

using namespace host::detail;

namespace {

void PostKey(HWND hwnd, UINT message, WPARAM key, LPARAM lParam) {
    Window* w = FromHandle(hwnd);
    if (w && !w->enabled && S().focus) w = S().focus;
    if (w) PostMessageA(ToHandle(w), message, key, lParam);
}

}  // namespace

namespace host {

// Input, unlike a posted message, never reaches a disabled window: a click on
// it is lost and a key goes to the window that has the focus instead.
void ClickClient(HWND hwnd, int x, int y) {
    MoveCursorToClient(hwnd, x, y);
    Window* w = FromHandle(hwnd);
    if (!w || !w->enabled) return;
    PostMessageA(hwnd, WM_LBUTTONDOWN, 1, MAKELPARAM(x, y));
    PostMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void PressKey(HWND hwnd, WPARAM key) { PostKey(hwnd, WM_KEYDOWN, key, 1); }

void RepeatKey(HWND hwnd, WPARAM key) { PostKey(hwnd, WM_KEYDOWN, key, static_cast<LPARAM>(0x40000001u)); }

void ReleaseKey(HWND hwnd, WPARAM key) { PostKey(hwnd, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u)); }

// The context bit says Alt is held, as the system sets it for WM_SYSKEYDOWN.
void PressAltKey(HWND hwnd, WPARAM key, bool repeat) {
    PostKey(hwnd, WM_SYSKEYDOWN, key, static_cast<LPARAM>(repeat ? 0x60000001u : 0x20000001u));
}

}  // namespace host
