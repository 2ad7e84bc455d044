// The window as the user sees it: its frame and caption, its client pixels
// and what its controls drew over them.
#include "platform/host/core/compose.h"

#include "platform/host/core/canvas.h"
#include "platform/host/core/font.h"
#include "platform/host/core/state.h"
#include "platform/host/core/window.h"
#include "platform/host/host.h"

#include <algorithm>

namespace host::detail {
namespace {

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

}  // namespace host
