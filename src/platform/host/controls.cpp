// Classic dialog painting, at 1:1 pixels: shapes are drawn pixel by pixel
// with no smoothing, so they stay crisp at every integer scale.
#include "controls.h"

#include "font.h"

#include <algorithm>

namespace host::detail {
namespace {

// The classic colour scheme.
constexpr uint32_t FACE = 0xC0C0C0;
constexpr uint32_t HIGHLIGHT = 0xFFFFFF;
constexpr uint32_t LIGHT = 0xDFDFDF;
constexpr uint32_t SHADOW = 0x808080;
constexpr uint32_t DARK = 0x000000;
constexpr uint32_t TEXT = 0x000000;
constexpr uint32_t WINDOW = 0xFFFFFF;
constexpr uint32_t CAPTION = 0x000080;
constexpr uint32_t CAPTION_TEXT = 0xFFFFFF;
constexpr uint32_t INACTIVE_CAPTION = 0x808080;
constexpr uint32_t INACTIVE_CAPTION_TEXT = 0xC0C0C0;

// The radio button's round box, and the gap between it and its text.
constexpr int RADIO_SIZE = 12;
constexpr int RADIO_TEXT_GAP = 4;
// Where a group box's caption starts when it is not centred.
constexpr int GROUP_TEXT_LEFT = 8;

// A pixel canvas: a window's client screen or a composed picture.
struct Canvas : Pixels {
    void Put(int x, int y, uint32_t color) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        const size_t at = static_cast<size_t>(y) * width + x;
        pixels[at] = color;
        if (drawn) drawn[at] = 1;
    }
    void Fill(int left, int top, int right, int bottom, uint32_t color) const {
        for (int y = std::max(0, top); y < std::min(height, bottom); ++y)
            for (int x = std::max(0, left); x < std::min(width, right); ++x) Put(x, y, color);
    }
    // A one-pixel frame: top and left lines in one colour, bottom and right in the other.
    void Edge(int left, int top, int right, int bottom, uint32_t topLeft, uint32_t bottomRight) const {
        if (right <= left || bottom <= top) return;
        for (int x = left; x < right; ++x) {
            Put(x, top, topLeft);
            Put(x, bottom - 1, bottomRight);
        }
        for (int y = top; y < bottom; ++y) {
            Put(left, y, topLeft);
            Put(right - 1, y, bottomRight);
        }
        Put(right - 1, top, bottomRight);
        Put(left, bottom - 1, bottomRight);
    }
    // The focus mark: every other pixel of a frame.
    void Dotted(int left, int top, int right, int bottom, uint32_t color) const {
        if (right <= left || bottom <= top) return;
        for (int x = left; x < right; ++x)
            for (int y : {top, bottom - 1})
                if ((x + y) % 2 == 0) Put(x, y, color);
        for (int y = top; y < bottom; ++y)
            for (int x : {left, right - 1})
                if ((x + y) % 2 == 0) Put(x, y, color);
    }
};

Canvas ScreenOf(Window* w) { return {{w->screen.data(), w->drawn.data(), w->screenW, w->screenH}}; }

TextFont FontOf(const Window* w) {
    TextFont font;
    font.kind = w->fontMincho ? FaceKind::MINCHO : FaceKind::GOTHIC;
    if (w->fontPixels > 0) font.pixels = w->fontPixels;
    return font;
}

RECT ClientRect(const Window* w) { return {0, 0, w->screenW, w->screenH}; }

DWORD TypeOf(const Window* w) { return w->style & BS_TYPEMASK; }

bool IsPush(const Window* w) { return TypeOf(w) == BS_PUSHBUTTON || TypeOf(w) == BS_DEFPUSHBUTTON; }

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
        c.Dotted(x - 1, std::max(0, y), std::min(w->screenW, x + size.width + 1), std::min(w->screenH, y + size.height),
                 DARK);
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

// ---- the outer frame ---------------------------------------------------------

void PaintCaptionFrame(const Canvas& c, const Window* w) {
    c.Fill(0, 0, c.width, c.height, FACE);
    c.Edge(0, 0, c.width, c.height, LIGHT, DARK);
    c.Edge(1, 1, c.width - 1, c.height - 1, HIGHLIGHT, SHADOW);
    const bool active = S().active == w;
    const int top = FRAME_BORDER, bottom = FRAME_BORDER + CAPTION_HEIGHT - 1;
    c.Fill(FRAME_BORDER, top, c.width - FRAME_BORDER, bottom, active ? CAPTION : INACTIVE_CAPTION);
}

void PaintFrame(const Canvas& c, const Window* w) {
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        PaintCaptionFrame(c, w);
        TextFont font;
        font.bold = true;
        const TextSize size = MeasureText(font, w->title);
        const int y = FRAME_BORDER + (CAPTION_HEIGHT - 1 - size.height) / 2;
        const RECT clip = {FRAME_BORDER + 2, FRAME_BORDER, c.width - FRAME_BORDER - 2,
                           FRAME_BORDER + CAPTION_HEIGHT - 1};
        DrawText(c, font, w->title, FRAME_BORDER + 3, y, S().active == w ? CAPTION_TEXT : INACTIVE_CAPTION_TEXT, clip);
    } else if (w->style & (WS_BORDER | WS_DLGFRAME)) {
        c.Edge(0, 0, c.width, c.height, DARK, DARK);
    }
}

// Copies what a window drew, and then its children, at (x, y) of the
// picture; each is clipped to its parent's client area.
void ComposeClient(const Window* w, const Canvas& into, int x, int y, RECT clip, bool opaque) {
    clip = {std::max<LONG>(clip.left, x), std::max<LONG>(clip.top, y), std::min<LONG>(clip.right, x + w->screenW),
            std::min<LONG>(clip.bottom, y + w->screenH)};
    for (int py = clip.top; py < clip.bottom; ++py)
        for (int px = clip.left; px < clip.right; ++px) {
            const size_t at = static_cast<size_t>(py - y) * w->screenW + (px - x);
            if (opaque || w->drawn[at]) into.Put(px, py, w->screen[at]);
        }
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        const Window* child = *it;
        if (!child->destroyed && child->visible) ComposeClient(child, into, x + child->x, y + child->y, clip, false);
    }
}

}  // namespace

bool LooksDefault(const Window* button) {
    if (!IsPush(button) || !button->parent) return false;
    const Window* focus = S().focus;
    if (focus && focus->parent == button->parent && !focus->destroyed && IsPush(focus)) return focus == button;
    return TypeOf(button) == BS_DEFPUSHBUTTON;
}

void PaintDialogFace(Window* dialog) { ScreenOf(dialog).Fill(0, 0, dialog->screenW, dialog->screenH, FACE); }

void PaintButton(Window* w) {
    switch (TypeOf(w)) {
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

void ComposeWindow(const Window* w, bool withFrame, std::vector<uint32_t>* pixels, int* width, int* height) {
    const POINT client = ClientOrigin(w);
    POINT outer = {w->x, w->y};
    if (w->parent) {
        const POINT p = ClientOrigin(w->parent);
        outer = {outer.x + p.x, outer.y + p.y};
    }
    const int offsetX = withFrame ? client.x - outer.x : 0, offsetY = withFrame ? client.y - outer.y : 0;
    *width = withFrame ? w->width : w->screenW;
    *height = withFrame ? w->height : w->screenH;
    pixels->assign(static_cast<size_t>(*width) * *height, 0);
    const Canvas canvas = {{pixels->data(), nullptr, *width, *height}};
    if (withFrame) PaintFrame(canvas, w);
    ComposeClient(w, canvas, offsetX, offsetY, {0, 0, *width, *height}, true);
}

}  // namespace host::detail

using namespace host::detail;

namespace host {

void WindowImage(HWND window, bool withFrame, std::vector<uint32_t>* pixels, int* width, int* height) {
    *width = *height = 0;
    pixels->clear();
    if (Window* w = FromHandle(window)) ComposeWindow(w, withFrame, pixels, width, height);
}

bool SaveWindowPng(HWND window, bool withFrame, const std::string& path) {
    std::vector<uint32_t> pixels;
    int width, height;
    WindowImage(window, withFrame, &pixels, &width, &height);
    return WritePng(pixels, width, height, path);
}

bool OpenDialogFonts(std::string* problem) { return OpenFonts(problem); }

}  // namespace host
