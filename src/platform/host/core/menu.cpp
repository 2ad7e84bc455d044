// The window (system) menu: what a captioned window's menu offers, the items
// the program adds, their marks and states.
#include "platform/host/core/menu.h"

#include "platform/host/core/state.h"
#include "platform/host/core/window.h"
#include "platform/host/host.h"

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

}  // namespace
}  // namespace host::detail

using namespace host::detail;

namespace host {

void SystemCommand(HWND hwnd, UINT id) { PostMessageA(hwnd, WM_SYSCOMMAND, id, 0); }

}  // namespace host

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
