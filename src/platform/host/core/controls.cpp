// Buttons and static texts: what a click, the space bar and BM_ messages do
// to a button, and the classic look they are painted in, at 1:1 pixels:
// shapes are drawn pixel by pixel with no smoothing, so they stay crisp at
// every integer scale.
#include "platform/host/core/controls.h"

#include "platform/host/core/canvas.h"
#include "platform/host/core/dc.h"
#include "platform/host/core/font.h"
#include "platform/host/core/names.h"
#include "platform/host/core/state.h"
#include "platform/host/core/window.h"

#include <algorithm>

namespace host::detail {
namespace {

// The radio button's round box, and the gap between it and its text.
constexpr int RADIO_SIZE = 12;
constexpr int RADIO_TEXT_GAP = 4;
// Where a group box's caption starts when it is not centred.
constexpr int GROUP_TEXT_LEFT = 8;

Canvas ScreenOf(Window* w) { return {{w->screen.data(), w->drawn.data(), w->screenW, w->screenH}}; }

RECT ClientRect(const Window* w) { return {0, 0, w->screenW, w->screenH}; }

bool HasFocus(const Window* w) { return S().focus == w; }

void PaintPushButton(Window* w) {
    const Canvas c = ScreenOf(w);
    int l = 0, t = 0, r = w->screenW, b = w->screenH;
    c.Fill(l, t, r, b, FACE);
    if (LooksDefault(w)) {
        c.Edge(l, t, r, b, DARK, DARK);
        ++l, ++t, --r, --b;
    }
    int shift = 0;
    if (w->pushed) {
        c.Edge(l, t, r, b, SHADOW, SHADOW);
        shift = 1;
    } else {
        c.Edge(l, t, r, b, HIGHLIGHT, DARK);
        c.Edge(l + 1, t + 1, r - 1, b - 1, LIGHT, SHADOW);
    }
    const TextFont font = FontOf(w);
    const TextSize size = MeasureText(font, w->title);
    const RECT inside = {l + 2, t + 2, r - 2, b - 2};
    const int x = (l + r - size.width) / 2 + shift, y = (t + b - size.height) / 2 + shift;
    DrawText(c, font, w->title, x, y, TEXT, inside);
    if (HasFocus(w)) c.Dotted(l + 3, t + 3, r - 3, b - 3, DARK);
}

// The round box, 12 x 12: 'o' the outer ring, 'i' the inner ring, 'w' the
// white inside, '#' the check mark (white when unchecked), '.' the face.
const char* const RADIO_BOX[RADIO_SIZE] = {
    "....oooo....", "..ooiiiioo..", ".oiiwwwwiio.", ".oiwwwwwwio.", "oiwww##wwwio", "oiww####wwio",
    "oiww####wwio", "oiwww##wwwio", ".oiwwwwwwio.", ".oiiwwwwiio.", "..ooiiiioo..", "....oooo....",
};

bool InsideRadioBox(int x, int y) {
    return x >= 0 && y >= 0 && x < RADIO_SIZE && y < RADIO_SIZE && RADIO_BOX[y][x] != '.';
}

// Sunken: the light falls from the top left, so the rings' upper-left halves
// are dark and their lower-right halves light.
void PaintRadioBox(const Canvas& c, int left, int top, bool checked) {
    for (int y = 0; y < RADIO_SIZE; ++y)
        for (int x = 0; x < RADIO_SIZE; ++x) {
            const bool upperLeft = x + y < RADIO_SIZE - 1;
            switch (RADIO_BOX[y][x]) {
            case 'o':
                c.Put(left + x, top + y, upperLeft ? SHADOW : HIGHLIGHT);
                break;
            case 'i':
                c.Put(left + x, top + y, upperLeft ? DARK : LIGHT);
                break;
            case 'w':
                c.Put(left + x, top + y, WINDOW);
                break;
            case '#':
                c.Put(left + x, top + y, checked ? TEXT : WINDOW);
                break;
            default:
                break;
            }
        }
}

void PaintRadioButton(Window* w) {
    const Canvas c = ScreenOf(w);
    c.Fill(0, 0, w->screenW, w->screenH, FACE);
    const int boxTop = (w->screenH - RADIO_SIZE) / 2;
    PaintRadioBox(c, 0, boxTop, w->checked == BST_CHECKED || w->pushed);
    const TextFont font = FontOf(w);
    const TextSize size = MeasureText(font, w->title);
    const int x = RADIO_SIZE + RADIO_TEXT_GAP, y = (w->screenH - size.height) / 2;
    DrawText(c, font, w->title, x, y, TEXT, ClientRect(w));
    if (!HasFocus(w)) return;
    if (!w->title.empty()) {
        // Round the text's line from outside: the glyphs of a Japanese face
        // reach its first and last rows, and dots drawn there cut their strokes.
        c.Dotted(x - 1, std::max(0, y - 1), std::min(w->screenW, x + size.width + 1),
                 std::min(w->screenH, y + size.height + 1), DARK);
        return;
    }
    // No text to frame: the mark goes round the box, where the circle leaves room.
    for (int py = 0; py < w->screenH; ++py)
        for (int px = 0; px < std::min(w->screenW, RADIO_SIZE); ++px) {
            const bool border = px == 0 || py == 0 || px == RADIO_SIZE - 1 || py == w->screenH - 1;
            if (border && (px + py) % 2 == 0 && !InsideRadioBox(px, py - boxTop)) c.Put(px, py, DARK);
        }
}

// Only the etched frame and the caption are drawn: what lies inside the box
// shows through.
void PaintGroupBox(Window* w) {
    const Canvas c = ScreenOf(w);
    const TextFont font = FontOf(w);
    const TextSize size = MeasureText(font, w->title);
    const int line = size.height / 2;
    const int r = w->screenW, b = w->screenH;
    c.Edge(0, line, r - 1, b - 1, SHADOW, SHADOW);
    c.Edge(1, line + 1, r, b, HIGHLIGHT, HIGHLIGHT);
    if (w->title.empty()) return;
    const bool centred = (w->style & BS_CENTER) == BS_CENTER;
    const int x = centred ? (r - size.width) / 2 : GROUP_TEXT_LEFT;
    c.Fill(x - 2, 0, x + size.width + 2, size.height, FACE);
    DrawText(c, font, w->title, x, 0, TEXT, ClientRect(w));
}

void PaintStatic(Window* w) {
    const Canvas c = ScreenOf(w);
    c.Fill(0, 0, w->screenW, w->screenH, FACE);
    const TextFont font = FontOf(w);
    const TextSize size = MeasureText(font, w->title);
    int x = 0;
    switch (w->style & 0x3) {  // SS_LEFT 0, SS_CENTER 1, SS_RIGHT 2
    case SS_CENTER:
        x = (w->screenW - size.width) / 2;
        break;
    case 2:
        x = w->screenW - size.width;
        break;
    default:
        break;
    }
    DrawText(c, font, w->title, x, 0, TEXT, ClientRect(w));
}

}  // namespace

bool LooksDefault(const Window* button) {
    if (!IsPushButton(button) || !button->parent) return false;
    const Window* focus = S().focus;
    if (focus && focus->parent == button->parent && !focus->destroyed && IsPushButton(focus)) return focus == button;
    return ButtonType(button) == BS_DEFPUSHBUTTON;
}

void PaintDialogFace(Window* dialog) { ScreenOf(dialog).Fill(0, 0, dialog->screenW, dialog->screenH, FACE); }

void PaintButton(Window* w) {
    switch (ButtonType(w)) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        PaintPushButton(w);
        break;
    case BS_AUTORADIOBUTTON:
        PaintRadioButton(w);
        break;
    case BS_GROUPBOX:
        PaintGroupBox(w);
        break;
    default:
        break;
    }
}

LRESULT CALLBACK StaticControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FromHandle(hwnd);
    if (!w) return 0;
    if (message != WM_PAINT) return DefWindowProcA(hwnd, message, wParam, lParam);
    w->needsPaint = false;
    w->needsErase = false;
    PaintStatic(w);
    return 0;
}

TextFont FontOf(const Window* w) {
    TextFont font;
    font.kind = w->fontMincho ? FaceKind::MINCHO : FaceKind::GOTHIC;
    if (w->fontPixels > 0) font.pixels = w->fontPixels;
    return font;
}

DWORD ButtonType(const Window* w) { return w->style & BS_TYPEMASK; }

bool IsButton(const Window* w) { return Upper(w->className.c_str()) == "BUTTON"; }

bool IsPushButton(const Window* w) {
    return w && IsButton(w) && (ButtonType(w) == BS_PUSHBUTTON || ButtonType(w) == BS_DEFPUSHBUTTON);
}

bool IsAutoRadio(const Window* w) { return IsButton(w) && ButtonType(w) == BS_AUTORADIOBUTTON; }

// The button that holds the mouse between a press and its release.
Window*& Captured() {
    static Window* w = nullptr;
    return w;
}

bool Contains(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

namespace {

// An auto radio button takes the check mark of its group: the controls from
// the nearest WS_GROUP at or before it to the next WS_GROUP.
void CheckInGroup(Window* button) {
    const std::vector<Window*>& siblings = button->parent->children;
    const auto at = std::find(siblings.begin(), siblings.end(), button);
    auto first = at;
    while (first != siblings.begin() && !((*first)->style & WS_GROUP)) --first;
    auto last = at + 1;
    while (last != siblings.end() && !((*last)->style & WS_GROUP)) ++last;
    for (auto it = first; it != last; ++it)
        if (*it != button && IsAutoRadio(*it) && (*it)->checked) Send(*it, BM_SETCHECK, BST_UNCHECKED, 0);
    Send(button, BM_SETCHECK, BST_CHECKED, 0);
}

}  // namespace

void Clicked(Window* button) {
    if (ButtonType(button) == BS_AUTORADIOBUTTON) CheckInGroup(button);
    Send(button->parent, WM_COMMAND, MAKEWPARAM(button->id, BN_CLICKED), reinterpret_cast<LPARAM>(ToHandle(button)));
}

namespace {

// An owner-drawn button asks its parent to draw it into a device context of its own.
void DrawOwnerDrawn(Window* button) {
    HDC dc = GetDC(ToHandle(button));
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(button->id);
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = ToHandle(button);
    item.hDC = dc;
    item.rcItem = {0, 0, button->width, button->height};
    Send(button->parent, WM_DRAWITEM, static_cast<WPARAM>(button->id), reinterpret_cast<LPARAM>(&item));
    ReleaseDC(ToHandle(button), dc);
}

}  // namespace

// The window procedure of every BUTTON control made from a template or on its own.
LRESULT CALLBACK DialogButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FromHandle(hwnd);
    if (!w) return 0;
    switch (message) {
    case BM_GETCHECK:
        return w->checked;
    case BM_SETCHECK:
        if (w->checked != static_cast<UINT>(wParam)) Invalidate(w);
        w->checked = static_cast<UINT>(wParam);
        return 0;
    case BM_CLICK:
        Send(w, WM_LBUTTONDOWN, 0, 0);
        Send(w, WM_LBUTTONUP, 0, 0);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        Captured() = w;
        w->pushed = true;
        Invalidate(w);
        MoveFocus(w);
        return 0;
    case WM_LBUTTONUP: {
        if (Captured() != w) return 0;
        Captured() = nullptr;
        w->pushed = false;
        Invalidate(w);
        const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
        if (Contains({0, 0, w->width, w->height}, x, y)) Clicked(w);
        return 0;
    }
    case WM_PAINT:
        w->needsPaint = false;
        w->needsErase = false;
        if (ButtonType(w) == BS_OWNERDRAW)
            DrawOwnerDrawn(w);
        else
            PaintButton(w);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace host::detail
