// The picture in the window: where it lies at the window's scale, and only
// what changed put there and shown.
#include "sdl_driver.h"

#include "platform/scale.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace host::sdl {

Placement PlaceClient(PictureSize picture, int outputWidth, int outputHeight, bool fullscreen, int windowedScale) {
    const int fit = LargestScale(picture.width, picture.height, outputWidth, outputHeight, 1, INT32_MAX);
    Placement p;
    p.scale = fullscreen ? fit : std::min(fit, std::max(1, windowedScale));
    p.x = (outputWidth - picture.width * p.scale) / 2;
    p.y = (outputHeight - picture.height * p.scale) / 2;
    return p;
}

POINT ToClient(const Placement& p, int x, int y) {
    return {DivideDown(x - p.x, p.scale), DivideDown(y - p.y, p.scale)};
}

void Driver::OutputSize(int* width, int* height) { SDL_GetWindowSizeInPixels(m_window, width, height); }

SDL_Rect PutScaled(const Uint32* picture, int pictureWidth, const RECT& area, const Placement& p, const Pixels& out) {
    const int s = p.scale;
    // The client pixels whose blocks meet the output, inside the area.
    const int left = std::max<int>(area.left, DivideDown(-p.x, s)), top = std::max<int>(area.top, DivideDown(-p.y, s));
    const int right = std::min<int>(area.right, DivideDown(out.width - p.x + s - 1, s));
    const int bottom = std::min<int>(area.bottom, DivideDown(out.height - p.y + s - 1, s));
    if (right <= left || bottom <= top) return {0, 0, 0, 0};
    const SDL_Rect r = {std::max(0, p.x + left * s), std::max(0, p.y + top * s),
                        std::min(out.width, p.x + right * s) - std::max(0, p.x + left * s),
                        std::min(out.height, p.y + bottom * s) - std::max(0, p.y + top * s)};
    for (int oy = r.y; oy < r.y + r.h; ++oy) {
        Uint32* to = out.pixels + static_cast<size_t>(oy) * out.pitch;
        const int y = DivideDown(oy - p.y, s);
        // Every row of a block is its first one again.
        if (oy > r.y && DivideDown(oy - 1 - p.y, s) == y) {
            std::memcpy(to + r.x, to - out.pitch + r.x, static_cast<size_t>(r.w) * 4);
            continue;
        }
        const Uint32* from = picture + static_cast<size_t>(y) * pictureWidth;
        if (s == 1) {
            std::memcpy(to + r.x, from + (r.x - p.x), static_cast<size_t>(r.w) * 4);
            continue;
        }
        for (int ox = r.x; ox < r.x + r.w; ++ox) to[ox] = from[DivideDown(ox - p.x, s)];
    }
    return r;
}

// Where the pixels go: the window's own when they are 0xRRGGBB, else a
// surface of that format the window's size, blitted to it (SDL converts).
SDL_Surface* Driver::Target(SDL_Surface* window) {
    const Uint32 format = window->format->format;
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) return window;
    if (!m_staging || m_staging->w != window->w || m_staging->h != window->h) {
        if (m_staging) SDL_FreeSurface(m_staging);
        m_staging = SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, SDL_PIXELFORMAT_RGB888);
    }
    return m_staging;
}

// Only what changed, composed, goes to the window's pixels, at the window's
// scale, and only those rectangles are shown; a frame that changed nothing
// shows nothing. After the window itself changed (exposed, resized, a new
// scale) all of it is drawn.
// A message over the picture is put again over whatever was put under it.
// Once the program has ended, the picture stays as it was last shown.
void Driver::PresentNow() {
    if (!m_shown || m_displayLost) return;
    RECT areas[ShownPicture::MAX_RECTS];
    const int count = Picture().Pending() && !m_ended ? Picture().Take(areas) : 0;
    if (count == 0 && !m_redraw && !m_noticeChanged) return;
    SDL_Surface* window = SDL_GetWindowSurface(m_window);
    SDL_Surface* target = window ? Target(window) : nullptr;
    if (!target) return;
    int ow, oh;
    OutputSize(&ow, &oh);
    ow = std::min(ow, target->w);
    oh = std::min(oh, target->h);
    const Placement p = PlaceClient(m_picture, ow, oh, m_fullscreen, m_scale);
    const Pixels out = {static_cast<Uint32*>(target->pixels), target->w, target->h, target->pitch / 4};
    SDL_Rect shown[ShownPicture::MAX_RECTS + 1];
    int rects = 0;
    const bool whole = m_redraw;
    if (m_redraw) {
        m_redraw = false;
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        PutScaled(Picture().Shown(), m_picture.width, {0, 0, m_picture.width, m_picture.height}, p, out);
        shown[rects++] = {0, 0, target->w, target->h};
    } else {
        for (int i = 0; i < count; ++i) {
            const SDL_Rect r = PutScaled(Picture().Shown(), m_picture.width, areas[i], p, out);
            if (r.w > 0 && r.h > 0) shown[rects++] = r;
        }
    }
    if (m_notice.Up()) {
        const RECT& n = m_notice.Rect();
        const Placement at = {p.scale, p.x + static_cast<int>(n.left) * p.scale,
                              p.y + static_cast<int>(n.top) * p.scale};
        const SDL_Rect r =
            PutScaled(m_notice.Pixels(), m_notice.Width(), {0, 0, n.right - n.left, n.bottom - n.top}, at, out);
        if (r.w > 0 && r.h > 0 && !whole) shown[rects++] = r;
    }
    m_noticeChanged = false;
    if (target != window)
        for (int i = 0; i < rects; ++i) {
            SDL_Rect to = shown[i];
            SDL_BlitSurface(target, &shown[i], window, &to);
        }
    if (rects > 0) SDL_UpdateWindowSurfaceRects(m_window, shown, rects);
}

}  // namespace host::sdl
