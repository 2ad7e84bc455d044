// 8-bit DIB sections and the blits from them into a recorded 24-bit screen
// per window.
//
// As on a true-colour display, a DIB_PAL_COLORS section takes its colours
// from the logical palette selected in the device context it is created
// with, once, at creation; BitBlt then shows those colours.
//
// host::FailNext can make the next CreateDIBSection or BitBlt fail, so tests
// reach every failure path.
#include "platform/host/core/dc.h"

#include "platform/host/core/palette.h"
#include "platform/host/core/state.h"
#include "platform/host/core/window.h"
#include "platform/host/host.h"

#include <algorithm>

namespace host::detail {
namespace {

// One clipped row of palette indices to the window's colours; non-zero when
// a pixel changed. Every frame of every test passes here; the caller has
// clipped the row to both surfaces, so the sanitizers' per-pixel checks are
// left out to keep long tests fast.
__attribute__((no_sanitize("address", "undefined"))) uint32_t ColorRow(const uint8_t* in, const uint32_t* colors,
                                                                       uint32_t* out, int count) {
    uint32_t changed = 0;
    for (int c = 0; c < count; ++c) {
        const uint32_t colour = colors[in[c]];
        changed |= out[c] ^ colour;
        out[c] = colour;
    }
    return changed;
}

uint32_t PixelOf(const Bitmap& b, int x, int y) {
    const int row = b.bottomUp ? b.height - 1 - y : y;
    return b.colors[b.bits[static_cast<size_t>(row) * b.stride + x]];
}

}  // namespace
}  // namespace host::detail

using namespace host::detail;

namespace host {

uint32_t ScreenPixel(HWND hwnd, int x, int y) {
    Window* w = FromHandle(hwnd);
    if (!w || x < 0 || y < 0 || x >= w->screenW || y >= w->screenH) return 0;
    return w->screen[static_cast<size_t>(y) * w->screenW + x];
}

const uint32_t* ScreenPixels(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w && !w->screen.empty() ? w->screen.data() : nullptr;
}

int ScreenWidth(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w ? w->screenW : 0;
}

int ScreenHeight(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w ? w->screenH : 0;
}

int BlitCount() { return S().blitCount; }

}  // namespace host

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
    if (bits) *bits = nullptr;
    if (!info || ConsumeFailure("CreateDIBSection")) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biBitCount != 8 || h.biPlanes != 1 || h.biCompression != BI_RGB ||
        h.biWidth <= 0 || h.biHeight == 0)
        return nullptr;
    DC* dc = FromHandle(hdc);
    if (usage == DIB_PAL_COLORS && !dc) return nullptr;

    auto b = std::make_unique<Bitmap>();
    b->width = h.biWidth;
    b->height = h.biHeight > 0 ? h.biHeight : -h.biHeight;
    b->bottomUp = h.biHeight > 0;
    b->stride = (b->width + 3) & ~3;
    b->bits.assign(static_cast<size_t>(b->stride) * b->height, 0);
    const int colours = h.biClrUsed ? std::min<int>(static_cast<int>(h.biClrUsed), 256) : 256;
    const auto* table = reinterpret_cast<const uint8_t*>(info) + h.biSize;
    for (int i = 0; i < colours; ++i) {
        if (usage == DIB_PAL_COLORS) {
            const uint16_t index = reinterpret_cast<const uint16_t*>(table)[i];
            b->colors[i] = ColorOf(dc->palette, index);
        } else {
            const RGBQUAD& q = reinterpret_cast<const RGBQUAD*>(table)[i];
            b->colors[i] = (q.rgbRed << 16) | (q.rgbGreen << 8) | q.rgbBlue;
        }
    }
    Bitmap* raw = Track(std::move(b));
    if (bits) *bits = raw->bits.data();
    return reinterpret_cast<HBITMAP>(static_cast<GdiObject*>(raw));
}

// Clips the rectangle to both surfaces once, then copies row by row.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    DC* d = FromHandle(dest);
    DC* s = FromHandle(src);
    if (!d || !s || rop != SRCCOPY || ConsumeFailure("BitBlt")) return FALSE;
    const Bitmap& from = s->bitmap ? *s->bitmap : DefaultBitmap();
    ++S().blitCount;
    int destW, destH;
    if (d->window) {
        destW = d->window->screenW;
        destH = d->window->screenH;
    } else if (d->bitmap) {
        destW = d->bitmap->width;
        destH = d->bitmap->height;
    } else {
        return TRUE;  // the 1 x 1 default bitmap of a memory DC: nothing to keep
    }
    // Shrink the rectangle until source and destination both lie inside.
    int left = 0, top = 0, right = width, bottom = height;
    left = std::max({left, -srcX, -x});
    top = std::max({top, -srcY, -y});
    right = std::min({right, from.width - srcX, destW - x});
    bottom = std::min({bottom, from.height - srcY, destH - y});
    const bool markDrawn = d->window && !IsTopLevel(d->window);
    // The driver hears of a window only when its pixels really changed, and
    // of the rows that did: the game copies its whole frame also when
    // nothing moved, and a frame of play the rectangles of what moved.
    int firstChanged = -1, lastChanged = -1;
    for (int r = top; r < bottom; ++r) {
        const int sy = srcY + r;
        const uint8_t* in =
            from.bits.data() + static_cast<size_t>(from.bottomUp ? from.height - 1 - sy : sy) * from.stride + srcX;
        if (d->window) {
            const size_t row = static_cast<size_t>(y + r) * destW + x;
            uint32_t* out = d->window->screen.data() + row;
            if (right > left && ColorRow(in + left, from.colors, out + left, right - left) != 0) {
                if (firstChanged < 0) firstChanged = r;
                lastChanged = r;
            }
            // Only a control's marks matter: a top-level window shows whole.
            if (markDrawn && left < right)
                std::fill(d->window->drawn.begin() + row + left, d->window->drawn.begin() + row + right, 1);
        } else {
            Bitmap& to = *d->bitmap;
            const int dy = y + r;
            uint8_t* out = to.bits.data() + static_cast<size_t>(to.bottomUp ? to.height - 1 - dy : dy) * to.stride + x;
            std::copy(in + left, in + right, out + left);
        }
    }
    if (markDrawn)
        Changed(d->window);
    else if (d->window && firstChanged >= 0)
        ChangedArea(d->window, {x + left, y + firstChanged, x + right, y + lastChanged + 1});
    return TRUE;
}

// Nearest neighbour: each destination pixel shows the source pixel its centre
// falls on. The stand-in draws only in COLORONCOLOR, the mode that deletes
// pixels without combining them; a device context left in another mode gets
// nothing, so a stretch that forgot to choose its mode shows in a test.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
                DWORD rop) {
    DC* d = FromHandle(dest);
    DC* s = FromHandle(src);
    if (!d || !s || rop != SRCCOPY || d->stretchMode != COLORONCOLOR) return FALSE;
    if (width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return FALSE;
    if (width == srcWidth && height == srcHeight) return BitBlt(dest, x, y, width, height, src, srcX, srcY, rop);
    if (ConsumeFailure("BitBlt")) return FALSE;
    const Bitmap& from = s->bitmap ? *s->bitmap : DefaultBitmap();
    ++S().blitCount;
    Bitmap* toBitmap = d->window ? nullptr : d->bitmap;
    if (!d->window && !toBitmap) return TRUE;
    const int destW = d->window ? d->window->screenW : toBitmap->width;
    const int destH = d->window ? d->window->screenH : toBitmap->height;
    for (int r = std::max(0, -y); r < height && y + r < destH; ++r) {
        const int sy = srcY + static_cast<int>((2LL * r + 1) * srcHeight / (2LL * height));
        if (sy < 0 || sy >= from.height) continue;
        const int dy = y + r;
        for (int c = std::max(0, -x); c < width && x + c < destW; ++c) {
            const int sx = srcX + static_cast<int>((2LL * c + 1) * srcWidth / (2LL * width));
            if (sx < 0 || sx >= from.width) continue;
            const uint8_t index =
                from.bits[static_cast<size_t>(from.bottomUp ? from.height - 1 - sy : sy) * from.stride + sx];
            if (d->window) {
                d->window->screen[static_cast<size_t>(dy) * destW + x + c] = from.colors[index];
            } else {
                const int row = toBitmap->bottomUp ? toBitmap->height - 1 - dy : dy;
                toBitmap->bits[static_cast<size_t>(row) * toBitmap->stride + x + c] = index;
            }
        }
    }
    if (d->window) Changed(d->window);
    return TRUE;
}

int SetStretchBltMode(HDC hdc, int mode) {
    DC* dc = FromHandle(hdc);
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
    const int previous = dc->stretchMode;
    dc->stretchMode = mode;
    return previous;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DC* dc = FromHandle(hdc);
    if (!dc) return CLR_INVALID;
    uint32_t rgb;
    if (dc->window) {
        Window* w = dc->window;
        if (x < 0 || y < 0 || x >= w->screenW || y >= w->screenH) return CLR_INVALID;
        rgb = w->screen[static_cast<size_t>(y) * w->screenW + x];
    } else {
        const Bitmap& b = dc->bitmap ? *dc->bitmap : DefaultBitmap();
        if (x < 0 || y < 0 || x >= b.width || y >= b.height) return CLR_INVALID;
        rgb = PixelOf(b, x, y);
    }
    return RGB(rgb >> 16, rgb >> 8, rgb);
}
