// GDI of the host stand-in: logical palettes, 8-bit DIB sections, memory
// device contexts and BitBlt into a recorded 24-bit screen per window.
//
// As on a true-colour display, a DIB_PAL_COLORS section takes its colours
// from the logical palette selected in the device context it is created
// with, once, at creation; BitBlt then shows those colours.
//
// host::FailNext can make the next CreateDIBSection, CreatePalette,
// CreateCompatibleDC or BitBlt fail, so tests reach every failure path.
#include "internal.h"

#include <algorithm>
#include <cstdio>

namespace host::detail {
namespace {

// The 20 colours of the system's default logical palette.
const uint32_t DEFAULT_COLORS[20] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
    0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// The stock objects are never destroyed, like the system's: the game's global
// objects select them back into their contexts after main returns.
Palette& DefaultPalette() {
    static Palette* p = [] {
        auto* d = new Palette;
        d->count = 20;
        for (int i = 0; i < 20; ++i)
            d->entries[i] = {static_cast<BYTE>(DEFAULT_COLORS[i] >> 16), static_cast<BYTE>(DEFAULT_COLORS[i] >> 8),
                             static_cast<BYTE>(DEFAULT_COLORS[i]), 0};
        return d;
    }();
    return *p;
}

Bitmap& DefaultBitmap() {  // the 1 x 1 bitmap of a new memory DC
    static Bitmap* b = [] {
        auto* d = new Bitmap;
        d->width = d->height = 1;
        // One pixel, padded to the four bytes that a DIB row is a multiple of.
        d->stride = 4;
        d->bits.assign(4, 0);
        return d;
    }();
    return *b;
}

// A null palette means the default one. An index past the palette's count gives black instead of
// an unset entry: index 25 in the 20 default colours yields 0.
uint32_t ColorOf(const Palette* p, int index) {
    const Palette& pal = p ? *p : DefaultPalette();
    if (index < 0 || index >= pal.count) return 0;
    const PALETTEENTRY& e = pal.entries[index];
    return (e.peRed << 16) | (e.peGreen << 8) | e.peBlue;
}

// Hands the object to the shared list, which owns it until DeleteObject erases it. The raw pointer
// is taken first because the move empties the unique_ptr.
template <class T>
T* Track(std::unique_ptr<T> object) {
    T* raw = object.get();
    S().gdiObjects.push_back(std::move(object));
    return raw;
}

// One clipped row of palette indices to the window's colours; non-zero when
// a pixel changed. Every frame of every test passes here; the caller has
// clipped the row to both surfaces, so the sanitizers' per-pixel checks are
// left out to keep long tests fast.
__attribute__((no_sanitize("address", "undefined"))) uint32_t ColorRow(const uint8_t* in, const uint32_t* colors,
                                                                       uint32_t* out, int count) {
    uint32_t changed = 0;
    for (int c = 0; c < count; ++c) {
        const uint32_t colour = colors[in[c]];
        // The old pixel is compared before it is overwritten. XOR is zero for equal colours, and
        // OR keeps any difference found: 0x000010 over 0x000011 leaves 1 for the whole row,
        // without a branch per pixel.
        changed |= out[c] ^ colour;
        out[c] = colour;
    }
    return changed;
}

// Bottom-up bitmaps store the lowest row first, so in one 10 rows high y = 0 is read from row 9.
// The caller must have checked x and y against the size.
uint32_t PixelOf(const Bitmap& b, int x, int y) {
    const int row = b.bottomUp ? b.height - 1 - y : y;
    return b.colors[b.bits[static_cast<size_t>(row) * b.stride + x]];
}

// ---- a small PNG writer: stored deflate blocks, no compression -------------
uint32_t Crc(const uint8_t* p, size_t n, uint32_t crc = 0xFFFFFFFFu) {
    // The CRC-32 that PNG uses, with its table of 256 remainders built on the first call. The
    // result is not yet inverted; Chunk does the final XOR.
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        ready = true;
    }
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

// PNG stores its numbers high byte first: 0x01020304 becomes 01 02 03 04 on any machine.
void Be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The length counts the data alone, while the checksum covers the four type letters and the data;
// that is why both are joined in one body first.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Be32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Be32(out, Crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

}  // namespace

uint32_t DefaultPaletteColor(int index) { return ColorOf(nullptr, index); }

// Compares the handle with the live contexts and never dereferences it, so one already deleted, or
// null, gives null.
DC* FromHandle(HDC hdc) {
    if (!hdc) return nullptr;
    for (auto& dc : S().dcs)
        if (ToHandle(dc.get()) == hdc) return dc.get();
    return nullptr;
}

// Handles are addresses of the GdiObject base, which is why the creating functions cast to it
// before they cast to a handle. The two stock objects are tested apart since they are not in the
// list.
GdiObject* FromGdiHandle(HGDIOBJ object) {
    if (!object) return nullptr;
    if (object == &DefaultPalette()) return &DefaultPalette();
    if (object == &DefaultBitmap()) return &DefaultBitmap();
    for (auto& o : S().gdiObjects)
        if (o.get() == object) return o.get();
    return nullptr;
}

}  // namespace host::detail

using namespace host::detail;

namespace host {

// Outside the client area, or for a dead window, the answer is 0, which is also black; callers
// that must tell them apart check the size first.
uint32_t ScreenPixel(HWND hwnd, int x, int y) {
    Window* w = FromHandle(hwnd);
    if (!w || x < 0 || y < 0 || x >= w->screenW || y >= w->screenH) return 0;
    return w->screen[static_cast<size_t>(y) * w->screenW + x];
}

// The pointer leads into the window's own vector, so it must not be kept across a resize of the
// screen.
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

bool SaveScreenPng(HWND hwnd, const std::string& path) {
    Window* w = FromHandle(hwnd);
    if (!w) return false;
    return WritePng(w->screen, w->screenW, w->screenH, path);
}

}  // namespace host

namespace host::detail {

// Builds the whole file in memory: filtered rows, wrapped as a zlib stream, wrapped in chunks. The
// vector must hold at least width x height pixels. An empty picture is refused and leaves no file.
bool WritePng(const std::vector<uint32_t>& pixels, int width, int height, const std::string& path) {
    if (width <= 0 || height <= 0) return false;
    // Each row takes 1 + 3 * width bytes, so a 2 x 2 picture gives 14.
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            const uint32_t c = pixels[static_cast<size_t>(y) * width + x];
            raw.push_back(static_cast<uint8_t>(c >> 16));
            raw.push_back(static_cast<uint8_t>(c >> 8));
            raw.push_back(static_cast<uint8_t>(c));
        }
    }
    // The zlib header: deflate, no preset dictionary. The two bytes read as one number must be a
    // multiple of 31, and 0x7801 is 31 * 991.
    std::vector<uint8_t> z = {0x78, 0x01};
    for (size_t at = 0; at < raw.size() || at == 0;) {
        // A stored block has a 16-bit length, so longer data is split: 70000 bytes become a block
        // of 65535 and a final one of 4465.
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n >= raw.size();
        // The block header: 1 marks the last block, then come the length and its complement, both
        // low byte first, unlike the rest of the file.
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
        if (last) break;
    }
    // Adler-32, the checksum that closes a zlib stream. It runs over the raw rows, not over the
    // block headers: a single byte 5 would give a = 6, b = 6 and so 0x00060006.
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    Be32(z, (b << 16) | a);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Be32(ihdr, static_cast<uint32_t>(width));
    Be32(ihdr, static_cast<uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // The file is closed even after a short write, and the close counts towards success because
    // buffered bytes may fail to reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

}  // namespace host::detail

namespace host {

int BlitCount() { return S().blitCount; }
// Contexts that windows keep for themselves are left out here and counted by OwnDCs, so those the
// program must release show up on their own.
int LiveDCs() {
    return static_cast<int>(
        std::count_if(S().dcs.begin(), S().dcs.end(), [](const auto& dc) { return !dc->ownedByWindow; }));
}
int OwnDCs() {
    return static_cast<int>(
        std::count_if(S().dcs.begin(), S().dcs.end(), [](const auto& dc) { return dc->ownedByWindow; }));
}
int LiveGdiObjects() { return static_cast<int>(S().gdiObjects.size()); }

}  // namespace host

// Accepts just uncompressed 8-bit sections with one plane. The output pointer is cleared before
// any check, so a failed call leaves null there.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
    if (bits) *bits = nullptr;
    if (!info || ConsumeFailure("CreateDIBSection")) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biBitCount != 8 || h.biPlanes != 1 || h.biCompression != BI_RGB ||
        h.biWidth <= 0 || h.biHeight == 0)
        return nullptr;
    DC* dc = FromHandle(hdc);
    // With DIB_PAL_COLORS the table holds indices into the context's palette, so a live context is
    // needed; with RGB colours it is not used.
    if (usage == DIB_PAL_COLORS && !dc) return nullptr;

    auto b = std::make_unique<Bitmap>();
    b->width = h.biWidth;
    // A negative height means top-down rows: -200 gives 200 rows with the first one at the top.
    b->height = h.biHeight > 0 ? h.biHeight : -h.biHeight;
    b->bottomUp = h.biHeight > 0;
    // Rows are padded to a multiple of four bytes: width 5 takes 8, width 8 stays 8. Programs that
    // write through the returned pointer rely on this.
    b->stride = (b->width + 3) & ~3;
    b->bits.assign(static_cast<size_t>(b->stride) * b->height, 0);
    // Zero stands for the full table of 256, and a count such as 300 is cut to 256.
    const int colours = h.biClrUsed ? std::min<int>(static_cast<int>(h.biClrUsed), 256) : 256;
    // The table starts after the header's stated size, so longer header versions work too. Its
    // entries are 16-bit indices or four-byte RGBQUADs, depending on usage.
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
    // Points into the bitmap's own storage, so it is good until the bitmap is deleted.
    if (bits) *bits = raw->bits.data();
    return reinterpret_cast<HBITMAP>(static_cast<GdiObject*>(raw));
}

HPALETTE CreatePalette(const LOGPALETTE* lp) {
    if (!lp || lp->palNumEntries == 0 || ConsumeFailure("CreatePalette")) return nullptr;
    auto p = std::make_unique<Palette>();
    p->count = std::min<int>(lp->palNumEntries, 256);
    for (int i = 0; i < p->count; ++i) p->entries[i] = lp->palPalEntry[i];
    return reinterpret_cast<HPALETTE>(static_cast<GdiObject*>(Track(std::move(p))));
}

// A null palette in the context stands for the default one. The previous palette is returned as a
// real handle even then, so the caller can select it back.
HPALETTE SelectPalette(HDC hdc, HPALETTE hpal, BOOL) {
    DC* dc = FromHandle(hdc);
    GdiObject* o = FromGdiHandle(hpal);
    if (!dc || !o || o->kind != GdiObject::PALETTE) return nullptr;
    Palette* previous = dc->palette ? dc->palette : &DefaultPalette();
    Palette* next = static_cast<Palette*>(o);
    dc->palette = next == &DefaultPalette() ? nullptr : next;
    return reinterpret_cast<HPALETTE>(static_cast<GdiObject*>(previous));
}

UINT RealizePalette(HDC hdc) {
    DC* dc = FromHandle(hdc);
    if (!dc) return static_cast<UINT>(-1);
    // Counted only for a window's context with a program palette selected; memory contexts and the
    // default palette leave the count alone.
    if (dc->window && dc->palette) ++dc->window->realizeCount;
    return static_cast<UINT>((dc->palette ? dc->palette : &DefaultPalette())->count);
}

// The context to be compatible with is ignored. The new one starts with no bitmap recorded, which
// the other functions treat as the 1 x 1 default.
HDC CreateCompatibleDC(HDC) {
    if (ConsumeFailure("CreateCompatibleDC")) return nullptr;
    auto dc = std::make_unique<DC>();
    HDC h = ToHandle(dc.get());
    S().dcs.push_back(std::move(dc));
    return h;
}

BOOL DeleteDC(HDC hdc) {
    DC* dc = FromHandle(hdc);
    if (!dc || dc->fromGetDC) return FALSE;
    // Frees the bitmap for another context and for DeleteObject, which both refuse it while this
    // count is above zero.
    if (dc->bitmap) --dc->bitmap->selectedIn;
    auto& dcs = S().dcs;
    dcs.erase(std::find_if(dcs.begin(), dcs.end(), [dc](const auto& p) { return p.get() == dc; }));
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    DC* dc = FromHandle(hdc);
    GdiObject* o = FromGdiHandle(object);
    if (!dc) return nullptr;
    if (!o) return GetStockObject(0);  // brushes and the like: nothing to record
    // Palettes go through SelectPalette, and a window's context draws to its screen, so neither
    // case can select here.
    if (o->kind != GdiObject::BITMAP || dc->window) return nullptr;
    Bitmap* next = static_cast<Bitmap*>(o);
    if (next != &DefaultBitmap() && next->selectedIn > 0) return nullptr;  // one DC at a time
    GdiObject* previous = dc->bitmap ? static_cast<GdiObject*>(dc->bitmap) : &DefaultBitmap();
    if (dc->bitmap) --dc->bitmap->selectedIn;
    dc->bitmap = next == &DefaultBitmap() ? nullptr : next;
    if (dc->bitmap) ++dc->bitmap->selectedIn;
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiObject* o = FromGdiHandle(object);
    if (!o || o == &DefaultPalette() || o == &DefaultBitmap()) return FALSE;
    // Contexts hold plain pointers to what is selected, so an object in use must stay. Bitmaps
    // keep a count; palettes have none, so every context is searched.
    if (o->kind == GdiObject::BITMAP && static_cast<Bitmap*>(o)->selectedIn > 0) return FALSE;
    if (o->kind == GdiObject::PALETTE)
        for (auto& dc : S().dcs)
            if (dc->palette == o) return FALSE;
    auto& objects = S().gdiObjects;
    objects.erase(std::find_if(objects.begin(), objects.end(), [o](const auto& p) { return p.get() == o; }));
    return TRUE;
}

// Clips the rectangle to both surfaces once, then copies row by row.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    DC* d = FromHandle(dest);
    DC* s = FromHandle(src);
    // The planned failure is asked for last, so a call with bad arguments does not use it up.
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
    // Offsets count from the rectangle's corner. With x = -3, srcX = 0, width 10 and a destination
    // 5 wide, left is 3 and right is 8, which fills columns 0 to 4. If nothing overlaps, the loops
    // do nothing and the call still succeeds.
    left = std::max({left, -srcX, -x});
    top = std::max({top, -srcY, -y});
    right = std::min({right, from.width - srcX, destW - x});
    bottom = std::min({bottom, from.height - srcY, destH - y});
    // A child window counts as changed from the start, since its drawn marks can change even where
    // the colours stay the same.
    const bool markDrawn = d->window && (d->window->style & WS_CHILD);
    // The driver hears of a window only when its pixels really changed: the
    // game copies its whole frame also when nothing moved.
    uint32_t changed = markDrawn ? 1 : 0;
    for (int r = top; r < bottom; ++r) {
        const int sy = srcY + r;
        const uint8_t* in =
            from.bits.data() + static_cast<size_t>(from.bottomUp ? from.height - 1 - sy : sy) * from.stride + srcX;
        if (d->window) {
            const size_t row = static_cast<size_t>(y + r) * destW + x;
            uint32_t* out = d->window->screen.data() + row;
            if (right > left) changed |= ColorRow(in + left, from.colors, out + left, right - left);
            // Only a control's marks matter: a top-level window shows whole.
            if (markDrawn && left < right)
                std::fill(d->window->drawn.begin() + row + left, d->window->drawn.begin() + row + right, 1);
        } else {
            Bitmap& to = *d->bitmap;
            const int dy = y + r;
            uint8_t* out = to.bits.data() + static_cast<size_t>(to.bottomUp ? to.height - 1 - dy : dy) * to.stride + x;
            // Between bitmaps the indices are copied as they are; the destination's own colour
            // table decides how they look.
            std::copy(in + left, in + right, out + left);
        }
    }
    if (d->window && changed) Changed(d->window);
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
    // Handed over before the failure check and the blit count below, so an unscaled call passes
    // each of them once, in BitBlt.
    if (width == srcWidth && height == srcHeight) return BitBlt(dest, x, y, width, height, src, srcX, srcY, rop);
    if (ConsumeFailure("BitBlt")) return FALSE;
    const Bitmap& from = s->bitmap ? *s->bitmap : DefaultBitmap();
    ++S().blitCount;
    Bitmap* toBitmap = d->window ? nullptr : d->bitmap;
    if (!d->window && !toBitmap) return TRUE;
    const int destW = d->window ? d->window->screenW : toBitmap->width;
    const int destH = d->window ? d->window->screenH : toBitmap->height;
    for (int r = std::max(0, -y); r < height && y + r < destH; ++r) {
        // Doubling puts the centre of row r at 2r + 1 without fractions. Stretching 2 rows to 4
        // reads rows 0, 0, 1, 1; shrinking 4 to 2 reads rows 1 and 3. The 64-bit product keeps
        // large sizes from overflowing.
        const int sy = srcY + static_cast<int>((2LL * r + 1) * srcHeight / (2LL * height));
        // A pixel whose source lies outside the bitmap keeps what it had.
        if (sy < 0 || sy >= from.height) continue;
        const int dy = y + r;
        for (int c = std::max(0, -x); c < width && x + c < destW; ++c) {
            const int sx = srcX + static_cast<int>((2LL * c + 1) * srcWidth / (2LL * width));
            if (sx < 0 || sx >= from.width) continue;
            const uint8_t index =
                from.bits[static_cast<size_t>(from.bottomUp ? from.height - 1 - sy : sy) * from.stride + sx];
            if (d->window) {
                // A window stores finished colours, a bitmap stores the index.
                d->window->screen[static_cast<size_t>(dy) * destW + x + c] = from.colors[index];
            } else {
                const int row = toBitmap->bottomUp ? toBitmap->height - 1 - dy : dy;
                toBitmap->bits[static_cast<size_t>(row) * toBitmap->stride + x + c] = index;
            }
        }
    }
    return TRUE;
}

// Returns the previous mode so that the caller can restore it; 0 means failure and is no valid
// mode.
int SetStretchBltMode(HDC hdc, int mode) {
    DC* dc = FromHandle(hdc);
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
    const int previous = dc->stretchMode;
    dc->stretchMode = mode;
    return previous;
}

int GetStretchBltMode(HDC hdc) {
    DC* dc = FromHandle(hdc);
    return dc ? dc->stretchMode : 0;
}

// Reads a window's recorded screen or the selected bitmap; a point outside gives CLR_INVALID,
// unlike ScreenPixel.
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
    // COLORREF keeps red in the low byte, so 0x800000 here becomes 0x000080. RGB cuts each
    // argument to a byte, so the shifts need no masks.
    return RGB(rgb >> 16, rgb >> 8, rgb);
}

int host::RealizeCount(HWND window) {
    const Window* w = FromHandle(window);
    return w ? w->realizeCount : 0;
}
