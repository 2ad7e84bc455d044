// The monitor's DPI and work area.
//
// Every window sits on a monitor with a DPI: new windows take that of their
// parent or owner, top-level ones the system's. host::MoveToMonitor moves one
// to a monitor of another DPI and tells it with WM_DPICHANGED, as the system
// does for a process that is aware of each monitor's DPI. There is one
// monitor, all of it work area, whose rectangle is the driver's.
#include "platform/host/core/state.h"
#include "platform/host/core/window.h"
#include "platform/host/driver.h"
#include "platform/host/host.h"

#include <algorithm>
#include <cstring>

namespace host::detail {
namespace {

// The one monitor's handle: any value that is not null and not another handle.
HMONITOR TheMonitor() {
    static int monitor;
    return reinterpret_cast<HMONITOR>(&monitor);
}

bool Intersects(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void SetDpiOf(Window* w, UINT dpi) {
    w->dpi = dpi;
    for (Window* child : w->children) SetDpiOf(child, dpi);
}

}  // namespace
}  // namespace host::detail

using namespace host::detail;

namespace host {

void SetDpi(UINT dpi, bool hasDpiForWindow) {
    S().dpi = dpi;
    S().hasDpiForWindow = hasDpiForWindow;
}

void MoveToMonitor(HWND hwnd, UINT dpi) {
    Window* w = detail::FromHandle(hwnd);
    if (!w || dpi == 0) return;
    const UINT old = w->dpi;
    SetDpiOf(w, dpi);
    RECT suggested = {w->x, w->y, w->x + static_cast<LONG>(static_cast<long long>(w->width) * dpi / old),
                      w->y + static_cast<LONG>(static_cast<long long>(w->height) * dpi / old)};
    Send(w, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

void SetWorkArea(const RECT& area, UINT message) {
    S().workArea = area;
    if (message != WM_DISPLAYCHANGE && message != WM_SETTINGCHANGE) return;
    const WPARAM wParam = message == WM_DISPLAYCHANGE ? 32 : SPI_SETWORKAREA;
    const LPARAM lParam = message == WM_DISPLAYCHANGE ? MAKELPARAM(area.right - area.left, area.bottom - area.top) : 0;
    // Taken first: a window procedure may make or destroy windows meanwhile.
    std::vector<HWND> topLevel;
    for (auto& w : S().windows)
        if (IsTopLevel(w.get())) topLevel.push_back(ToHandle(w.get()));
    for (HWND hwnd : topLevel)
        if (Window* w = detail::FromHandle(hwnd)) Send(w, message, wParam, lParam);
}

}  // namespace host

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    if (!module || !name || IS_INTRESOURCE(name)) return nullptr;
    if (std::strcmp(name, "GetDpiForWindow") == 0 && S().hasDpiForWindow)
        return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&GetDpiForWindow));
    return nullptr;
}

UINT GetDpiForWindow(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w ? w->dpi : 0;
}

// The system DPI, as for a process aware of each monitor's DPI.
int GetDeviceCaps(HDC hdc, int index) {
    if (!FromHandle(hdc)) return 0;
    return index == LOGPIXELSX || index == LOGPIXELSY ? static_cast<int>(S().dpi) : 0;
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
    RECT outer;
    if (!GetWindowRect(hwnd, &outer)) return nullptr;
    if (flags == MONITOR_DEFAULTTONULL && !Intersects(outer, host::CurrentDriver().WorkArea())) return nullptr;
    return TheMonitor();
}

BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info) {
    if (monitor != TheMonitor() || !info || info->cbSize < sizeof(MONITORINFO)) return FALSE;
    info->rcMonitor = info->rcWork = host::CurrentDriver().WorkArea();
    info->dwFlags = MONITORINFOF_PRIMARY;
    return TRUE;
}

// Only the work area is asked for: that of the primary monitor.
BOOL SystemParametersInfoA(UINT action, UINT, LPVOID pvParam, UINT) {
    if (action != SPI_GETWORKAREA || !pvParam) return FALSE;
    *static_cast<RECT*>(pvParam) = host::CurrentDriver().WorkArea();
    return TRUE;
}
