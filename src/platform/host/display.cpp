// The monitor's DPI and work area, and the window (system) menu of the host
// stand-in.
//
// Every window sits on a monitor with a DPI: new windows take that of their
// parent or owner, top-level ones the system's. host::MoveToMonitor moves one
// to a monitor of another DPI and tells it with WM_DPICHANGED, as the system
// does for a process that is aware of each monitor's DPI. There is one
// monitor, all of it work area, whose rectangle is the driver's.
#include "driver.h"
#include "internal.h"

#include <algorithm>
#include <cstring>

namespace host::detail {
namespace {

Menu* FromHandle(HMENU menu) {
    for (auto& m : S().menus)
        if (reinterpret_cast<HMENU>(m.get()) == menu) return m.get();
    return nullptr;
}

Menu::Item* ItemOf(Menu* menu, UINT id) {
    if (!menu) return nullptr;
    for (Menu::Item& item : menu->items)
        if (!(item.flags & MF_SEPARATOR) && item.id == id) return &item;
    return nullptr;
}

// What a captioned window's menu offers before the program adds to it.
void FillDefaultSystemMenu(Menu& menu) {
    menu.items = {{MF_STRING, SC_MOVE, "&Move", false},
                  {MF_STRING, SC_MINIMIZE, "Mi&nimize", false},
                  {MF_SEPARATOR, 0, "", false},
                  {MF_STRING, SC_CLOSE, "&Close\tAlt+F4", false}};
}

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

void SystemCommand(HWND hwnd, UINT id) { PostMessageA(hwnd, WM_SYSCOMMAND, id, 0); }

void SetWorkArea(const RECT& area, UINT message) {
    S().workArea = area;
    if (message != WM_DISPLAYCHANGE && message != WM_SETTINGCHANGE) return;
    const WPARAM wParam = message == WM_DISPLAYCHANGE ? 32 : SPI_SETWORKAREA;
    const LPARAM lParam = message == WM_DISPLAYCHANGE ? MAKELPARAM(area.right - area.left, area.bottom - area.top) : 0;
    // Taken first: a window procedure may make or destroy windows meanwhile.
    std::vector<HWND> topLevel;
    for (auto& w : S().windows)
        if (!w->parent) topLevel.push_back(ToHandle(w.get()));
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

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    Window* w = FromHandle(hwnd);
    if (!w) return nullptr;
    if (!w->systemMenu) {
        S().menus.push_back(std::make_unique<Menu>());
        w->systemMenu = S().menus.back().get();
        FillDefaultSystemMenu(*w->systemMenu);
    } else if (revert) {
        FillDefaultSystemMenu(*w->systemMenu);
    }
    return revert ? nullptr : reinterpret_cast<HMENU>(w->systemMenu);
}

BOOL AppendMenuA(HMENU hmenu, UINT flags, UINT_PTR id, LPCSTR text) {
    Menu* menu = FromHandle(hmenu);
    if (!menu) return FALSE;
    menu->items.push_back({flags & ~static_cast<UINT>(MF_CHECKED), id, text && !(flags & MF_SEPARATOR) ? text : "",
                           (flags & MF_CHECKED) != 0});
    return TRUE;
}

// Only by command, as the game asks: the items whose ids lie in the range lose
// their marks and the chosen one gets the round one.
BOOL CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags) {
    Menu* menu = FromHandle(hmenu);
    if (!menu || flags != MF_BYCOMMAND || check < first || check > last || !ItemOf(menu, check)) return FALSE;
    for (Menu::Item& item : menu->items)
        if (!(item.flags & MF_SEPARATOR) && item.id >= first && item.id <= last) item.checked = item.id == check;
    return TRUE;
}

UINT GetMenuState(HMENU hmenu, UINT id, UINT flags) {
    const Menu::Item* item = flags == MF_BYCOMMAND ? ItemOf(FromHandle(hmenu), id) : nullptr;
    if (!item) return static_cast<UINT>(-1);
    return item->flags | (item->checked ? MF_CHECKED : MF_UNCHECKED);
}

int GetMenuItemCount(HMENU hmenu) {
    Menu* menu = FromHandle(hmenu);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

int GetMenuStringA(HMENU hmenu, UINT id, LPSTR text, int maxCount, UINT flags) {
    const Menu::Item* item = flags == MF_BYCOMMAND ? ItemOf(FromHandle(hmenu), id) : nullptr;
    if (!item) return 0;
    const int n = static_cast<int>(item->text.size());
    if (!text || maxCount <= 0) return n;
    const int copied = std::min(n, maxCount - 1);
    std::memcpy(text, item->text.data(), static_cast<size_t>(copied));
    text[copied] = '\0';
    return copied;
}

// Only by command. The previous state, or -1 for an item the menu does not have.
BOOL EnableMenuItem(HMENU hmenu, UINT id, UINT enable) {
    constexpr UINT STATES = MF_GRAYED | MF_DISABLED;
    Menu::Item* item = (enable & ~STATES) == MF_BYCOMMAND ? ItemOf(FromHandle(hmenu), id) : nullptr;
    if (!item) return -1;
    const UINT previous = item->flags & STATES;
    item->flags = (item->flags & ~STATES) | (enable & STATES);
    return static_cast<BOOL>(previous);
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
