// Modal dialogs: controls made from a template, the dialog's keyboard and
// mouse (Tab and Shift+Tab between tab stops, arrows within a group, Enter,
// Escape and the space bar), placing it on the screen and the modal loop.
//
// Dialog units become pixels through the template font's base units. So that
// the layout does not depend on the fonts a machine has, they come from a
// modelled font: a character cell as high as the point size at the monitor's DPI plus
// 15 % leading, and half as wide on average. At 96 DPI, 8 and 9 point give base
// units of 6 x 12 and 7 x 14. Tests that compare positions go through
// MapDialogRect, so they hold for any font. The texts themselves are drawn
// by the font backend.
#include "platform/host/core/controls.h"
#include "platform/host/core/dialog_template.h"
#include "platform/host/core/font.h"
#include "platform/host/core/message_queue.h"
#include "platform/host/core/state.h"
#include "platform/host/core/window.h"
#include "platform/host/driver.h"
#include "platform/host/host.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

namespace host::detail {
namespace {

// ---- dialogs and their controls --------------------------------------------
struct Dialog {
    DLGPROC proc = nullptr;
    bool ended = false;
    INT_PTR result = 0;
    int templateId = 0;
    int baseX = SYSTEM_BASE_X;
    int baseY = SYSTEM_BASE_Y;
};

std::map<HWND, Dialog>& Dialogs() {
    static std::map<HWND, Dialog> d;
    return d;
}

// By handle: a dialog's entry outlasts its window, until DialogBoxParamA is done with it.
Dialog* DialogOf(HWND hwnd) {
    auto it = Dialogs().find(hwnd);
    return it == Dialogs().end() ? nullptr : &it->second;
}

Dialog* DialogOf(const Window* w) { return w ? DialogOf(w->handle) : nullptr; }

// Rounds half away from zero, as MulDiv does.
int MulDivRound(int value, int numerator, int denominator) {
    const long long p = static_cast<long long>(value) * numerator;
    return static_cast<int>(p >= 0 ? (p + denominator / 2) / denominator : -((-p + denominator / 2) / denominator));
}

RECT ToPixels(const Dialog& d, const RECT& units) {
    return {MulDivRound(units.left, d.baseX, 4), MulDivRound(units.top, d.baseY, 8),
            MulDivRound(units.right, d.baseX, 4), MulDivRound(units.bottom, d.baseY, 8)};
}

// Group boxes and plain static texts let clicks through to what lies beneath.
bool TakesClicks(const Window* w) {
    if (!w->visible || !w->enabled || w->destroyed) return false;
    if (IsButton(w)) return ButtonType(w) != BS_GROUPBOX;
    return false;
}

// Client rectangle of a child in its parent's client coordinates.
RECT ChildRect(const Window* child) { return {child->x, child->y, child->x + child->width, child->y + child->height}; }

// The first control in template order (the top of the Z order) under a point.
Window* ControlAt(Window* dialog, int x, int y) {
    for (Window* c : dialog->children)
        if (TakesClicks(c) && Contains(ChildRect(c), x, y)) return c;
    return nullptr;
}

LRESULT CALLBACK DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FromHandle(hwnd);
    Dialog* d = DialogOf(w);
    if (d && d->proc && d->proc(hwnd, message, wParam, lParam)) return TRUE;
    switch (message) {
    case WM_ERASEBKGND:
        PaintDialogFace(w);
        return 1;
    case WM_CLOSE:  // a dialog closes through its cancel command, never by itself
        Send(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

bool IsInside(const Window* w, const Window* dialog) {
    for (; w; w = w->parent)
        if (w == dialog) return true;
    return false;
}

// Enter chooses the focused push button, else the default push button (IDOK if none).
Window* EnterTarget(Window* dialog) {
    Window* focus = S().focus;
    if (IsInside(focus, dialog) && focus != dialog && IsPushButton(focus)) return focus;
    for (Window* c : dialog->children)
        if (!c->destroyed && IsButton(c) && ButtonType(c) == BS_DEFPUSHBUTTON) return c;
    return nullptr;
}

void SendCommand(Window* dialog, int id, Window* control) {
    Send(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(ToHandle(control)));
}

// Controls the keyboard can reach: push buttons and auto radio buttons.
bool TakesFocus(const Window* w) {
    return !w->destroyed && w->visible && w->enabled && (IsPushButton(w) || IsAutoRadio(w));
}

// The group a control belongs to: from the nearest WS_GROUP at or before it
// to the next WS_GROUP, as indices into its parent's children.
void GroupOf(const Window* control, size_t* first, size_t* last) {
    const std::vector<Window*>& siblings = control->parent->children;
    size_t at = std::find(siblings.begin(), siblings.end(), control) - siblings.begin();
    *first = at;
    while (*first > 0 && !(siblings[*first]->style & WS_GROUP)) --*first;
    *last = at + 1;
    while (*last < siblings.size() && !(siblings[*last]->style & WS_GROUP)) ++*last;
}

// Tabbing into a group of radio buttons lands on the one that is checked.
Window* CheckedInGroup(Window* radio) {
    size_t first, last;
    GroupOf(radio, &first, &last);
    for (size_t i = first; i < last; ++i) {
        Window* c = radio->parent->children[i];
        if (IsAutoRadio(c) && c->checked == BST_CHECKED && TakesFocus(c)) return c;
    }
    return radio;
}

// The next (or previous) tab stop after the focus, in template order, round the end.
Window* TabTarget(Window* dialog, bool backward) {
    const std::vector<Window*>& children = dialog->children;
    const size_t n = children.size();
    if (n == 0) return nullptr;
    Window* focus = S().focus;
    size_t at = focus && focus->parent == dialog ? std::find(children.begin(), children.end(), focus) - children.begin()
                                                 : (backward ? 0 : n - 1);
    // From inside a radio group, Tab leaves the group from its tab stop.
    if (focus && focus->parent == dialog && IsAutoRadio(focus)) {
        size_t first, last;
        GroupOf(focus, &first, &last);
        at = backward ? first : last - 1;
    }
    for (size_t step = 1; step <= n; ++step) {
        Window* c = children[(at + (backward ? n - step : step)) % n];
        if ((c->style & WS_TABSTOP) && TakesFocus(c)) return IsAutoRadio(c) ? CheckedInGroup(c) : c;
    }
    return nullptr;
}

// The arrow keys move within the focused control's group, round its ends.
Window* GroupNeighbour(Window* focus, bool backward) {
    size_t first, last;
    GroupOf(focus, &first, &last);
    const std::vector<Window*>& siblings = focus->parent->children;
    const size_t n = last - first;
    const size_t at = std::find(siblings.begin(), siblings.end(), focus) - siblings.begin() - first;
    for (size_t step = 1; step < n; ++step) {
        Window* c = siblings[first + (at + (backward ? n - step : step)) % n];
        if (TakesFocus(c)) return c;
    }
    return nullptr;
}

bool KeyIsDown(int key) { return S().keyDown[key]; }

// Keys of the modal loop: all keyboard input goes to the dialog.
bool TranslateDialogKey(Window* dialog, const MSG& msg) {
    Window* focus = S().focus;
    const bool focusInside = focus && focus != dialog && IsInside(focus, dialog) && TakesFocus(focus);
    if (msg.message == WM_KEYUP) {
        if (msg.wParam != VK_SPACE || !focusInside || !focus->pushed) return false;
        focus->pushed = false;
        Invalidate(focus);
        Clicked(focus);
        return true;
    }
    if (msg.message != WM_KEYDOWN) return false;
    switch (msg.wParam) {
    case VK_RETURN: {
        Window* target = EnterTarget(dialog);
        SendCommand(dialog, target ? target->id : IDOK, target);
        return true;
    }
    case VK_ESCAPE: {
        HWND cancel = GetDlgItem(ToHandle(dialog), IDCANCEL);
        SendCommand(dialog, IDCANCEL, FromHandle(cancel));
        return true;
    }
    case VK_TAB:
        if (Window* next = TabTarget(dialog, KeyIsDown(VK_SHIFT))) MoveFocus(next);
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (!focusInside) return true;
        Window* next = GroupNeighbour(focus, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
        if (!next) return true;
        MoveFocus(next);
        if (IsAutoRadio(next)) Clicked(next);  // an auto radio button takes the mark with the focus
        return true;
    }
    case VK_SPACE:
        if (!focusInside) return false;
        focus->pushed = true;
        Invalidate(focus);
        return true;
    default:
        return false;
    }
}

bool IsMouseMessage(UINT message) { return message >= WM_MOUSEMOVE && message <= WM_LBUTTONDBLCLK; }

// Mouse input as the system delivers it: a held button keeps the mouse, a
// click on the dialog goes to the control under it, and disabled windows get none.
bool RouteMouse(Window* dialog, const MSG& msg) {
    if (!IsMouseMessage(msg.message)) return false;
    Window* target = FromHandle(msg.hwnd);
    if (!target || !target->enabled) return true;
    if (target != dialog) return false;
    const int x = static_cast<short>(LOWORD(msg.lParam)), y = static_cast<short>(HIWORD(msg.lParam));
    Window* control = Captured() && IsInside(Captured(), dialog) ? Captured() : ControlAt(dialog, x, y);
    if (!control) return false;
    Send(control, msg.message, msg.wParam, MAKELPARAM(x - control->x, y - control->y));
    return true;
}

void RegisterDialogClass() {
    if (S().classes.count("#32770")) return;
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DialogWindowProc;
    wc.lpszClassName = "#32770";
    RegisterClassExA(&wc);
}

bool LoadTemplate(LPCSTR name, DialogLayout& layout) {
    HRSRC found = FindResourceA(nullptr, name, MAKEINTRESOURCEA(TEMPLATE_TYPE));
    if (!found) return false;
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, found)));
    return data && ParseTemplate(data, SizeofResource(nullptr, found), layout);
}

// A window's start within [low, high): moved back so that its far edge is
// inside, then forward so that its near edge is, which wins when it is larger.
int KeepInside(int start, int size, int low, int high) { return std::max(low, std::min(start, high - size)); }

// The template's position is that of the client area, in the owner's client
// coordinates, unless DS_CENTER centres the whole window on the screen. Either
// way the whole window is then kept within the work area, as the system keeps
// a new dialog on its monitor, so that its caption can be seen and dragged.
void PlaceDialog(Window* w, const DialogLayout& layout, const RECT& client, Window* owner) {
    const int frameW = w->width - w->screenW;
    const int frameH = w->height - w->screenH;
    const POINT inner = ClientOrigin(w);
    const int left = inner.x - w->x, top = inner.y - w->y;
    const int width = client.right + frameW, height = client.bottom + frameH;
    const RECT area = host::CurrentDriver().WorkArea();
    int x, y;
    if (layout.style & DS_CENTER) {
        x = area.left + (area.right - area.left - width) / 2;
        y = area.top + (area.bottom - area.top - height) / 2;
    } else {
        const POINT base = owner ? ClientOrigin(owner) : POINT{0, 0};
        x = base.x + client.left - left;
        y = base.y + client.top - top;
    }
    x = KeepInside(x, width, area.left, area.right);
    y = KeepInside(y, height, area.top, area.bottom);
    SetWindowPos(ToHandle(w), nullptr, x, y, width, height, SWP_NOZORDER);
}

bool CreateControls(Window* w, const Dialog& d, const DialogLayout& layout) {
    for (const ItemSpec& item : layout.items) {
        const RECT px = ToPixels(d, item.units);
        HWND control = CreateWindowExA(item.exStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD,
                                       px.left, px.top, px.right, px.bottom, ToHandle(w),
                                       reinterpret_cast<HMENU>(static_cast<intptr_t>(item.id)), nullptr, nullptr);
        if (!control) return false;
        Window* c = FromHandle(control);
        if (IsButton(c)) c->proc = DialogButtonProc;
        c->fontPixels = w->fontPixels;
        c->fontMincho = w->fontMincho;
    }
    return true;
}

HWND FirstTabStop(Window* w) {
    for (Window* c : w->children)
        if (!c->destroyed && c->visible && c->enabled && (c->style & WS_TABSTOP)) return ToHandle(c);
    return nullptr;
}

// Makes the dialog window and its controls; null if the template cannot be used.
Window* CreateDialogWindow(const DialogLayout& layout, Window* owner, DLGPROC proc, int templateId) {
    RegisterDialogClass();
    HWND hwnd = CreateWindowExA(layout.exStyle, "#32770", layout.title.c_str(), layout.style & ~WS_VISIBLE, 0, 0, 100,
                                100, ToHandle(owner), nullptr, nullptr, nullptr);
    if (!hwnd) return nullptr;
    Window* w = FromHandle(hwnd);
    Dialog d;
    d.proc = proc;
    d.templateId = templateId;
    // The template's font is made at the DPI of the monitor the dialog opens on.
    if (layout.style & DS_SETFONT) {
        const int cell = MulDivRound(layout.pointSize, static_cast<int>(w->dpi) * 115, 72 * 100);
        d.baseX = cell / 2;
        d.baseY = cell;
    } else {
        d.baseX = MulDivRound(SYSTEM_BASE_X, static_cast<int>(w->dpi), USER_DEFAULT_SCREEN_DPI);
        d.baseY = MulDivRound(SYSTEM_BASE_Y, static_cast<int>(w->dpi), USER_DEFAULT_SCREEN_DPI);
    }
    Dialogs()[hwnd] = d;
    if (layout.style & DS_SETFONT) {
        const TextFont font = FontOfTemplate(layout.typeface, layout.pointSize);
        w->fontPixels = MulDivRound(font.pixels, static_cast<int>(w->dpi), USER_DEFAULT_SCREEN_DPI);
        w->fontMincho = font.kind == FaceKind::MINCHO;
    }
    PlaceDialog(w, layout, ToPixels(d, layout.units), owner);
    if (!CreateControls(w, d, layout)) {
        DestroyWindow(hwnd);
        Dialogs().erase(hwnd);
        return nullptr;
    }
    return w;
}

// The modal loop: messages until EndDialog, the driver at each idle moment.
// The dialog is looked up by its handle each time: what the loop dispatches
// may destroy it, and a destroyed window is freed at the next message.
void RunModalLoop(HWND hwnd, int templateId) {
    host::Driver& driver = host::CurrentDriver();
    const auto ended = [hwnd] { return !FromHandle(hwnd) || DialogOf(hwnd)->ended; };
    if (!ended()) driver.DialogIdle(hwnd, templateId);
    MSG msg;
    while (!ended()) {
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            driver.DialogIdle(hwnd, templateId);
            if (ended()) break;
            WaitForMessage(INFINITE);
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (ended()) break;
        Window* w = FromHandle(hwnd);
        if (CallMsgFilterA(&msg, MSGF_DIALOGBOX) || TranslateDialogKey(w, msg) || RouteMouse(w, msg)) continue;
        DispatchMessageA(&msg);
    }
}

}  // namespace
}  // namespace host::detail

using namespace host::detail;

namespace host {

void ClickControl(HWND dialog, int id) {
    Window* c = FromHandle(GetDlgItem(dialog, id));
    if (!c) return;
    ClickClient(dialog, c->x + c->width / 2, c->y + c->height / 2);
}

void Uncover(HWND window) {
    Window* w = FromHandle(window);
    if (!w) return;
    std::fill(w->screen.begin(), w->screen.end(), 0u);
    std::fill(w->drawn.begin(), w->drawn.end(), uint8_t(0));
    Invalidate(w);
    Changed(w);
    for (Window* c : w->children)
        if (!c->destroyed) Uncover(ToHandle(c));
}

}  // namespace host

// Called by the game to run a settings or splash dialog; returns once EndDialog
// was called, with its result, or -1 when the dialog could not be made.
INT_PTR DialogBoxParamA(HINSTANCE, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam) {
    Window* ownerWindow = FromHandle(owner);
    if (owner && !ownerWindow) return 0;
    DialogLayout layout;
    if (!proc || !LoadTemplate(templateName, layout)) return -1;
    const int templateId =
        IS_INTRESOURCE(templateName) ? static_cast<int>(reinterpret_cast<ULONG_PTR>(templateName)) : 0;
    Window* w = CreateDialogWindow(layout, ownerWindow, proc, templateId);
    if (!w) return -1;
    HWND hwnd = ToHandle(w);

    // TRUE from WM_INITDIALOG gives the focus to the first tab stop; FALSE
    // keeps whatever focus the procedure set.
    HWND firstStop = FirstTabStop(w);
    const bool defaultFocus = proc(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstStop), initParam) != FALSE;
    HWND chosenFocus = defaultFocus ? firstStop : GetFocus();
    if (!DialogOf(w)->ended) {
        w->style |= WS_VISIBLE;
        ShowWindow(hwnd, SW_SHOW);
        if (IsInside(FromHandle(chosenFocus), w)) SetFocus(chosenFocus);
        if (ownerWindow) ownerWindow->enabled = false;
        RunModalLoop(hwnd, templateId);
    }

    // What the loop dispatched may have destroyed the dialog or its owner:
    // from here both are found by their handles.
    const INT_PTR result = DialogOf(hwnd)->result;
    Captured() = nullptr;
    if (Window* o = FromHandle(owner)) o->enabled = true;
    DestroyWindow(hwnd);
    Dialogs().erase(hwnd);
    if (Window* o = FromHandle(owner)) {
        Activate(o);
        Invalidate(o);
    }
    return result;
}

// Called by a dialog procedure; the dialog closes when its loop next looks.
BOOL EndDialog(HWND hwnd, INT_PTR result) {
    Dialog* d = DialogOf(FromHandle(hwnd));
    if (!d) return FALSE;
    d->ended = true;
    d->result = result;
    return TRUE;
}

// Called by dialog procedures and tests to find a control by its id.
HWND GetDlgItem(HWND dialog, int id) {
    Window* w = FromHandle(dialog);
    if (!w) return nullptr;
    for (Window* c : w->children)
        if (!c->destroyed && c->id == id) return ToHandle(c);
    return nullptr;
}

int GetDlgCtrlID(HWND control) {
    Window* w = FromHandle(control);
    return w ? w->id : 0;
}

// Called by the settings dialog as it opens, to mark the current choices.
BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) return FALSE;
    SendMessageA(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    return item ? static_cast<UINT>(SendMessageA(item, BM_GETCHECK, 0, 0)) : 0;
}

// Called by tests (and any dialog code) to turn dialog units into pixels.
BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    Dialog* d = DialogOf(FromHandle(dialog));
    if (!d || !rect) return FALSE;
    *rect = ToPixels(*d, *rect);
    return TRUE;
}

namespace host {

void SetDialogDriver(DialogDriver driver) { S().dialogDriver = std::move(driver); }

}  // namespace host
