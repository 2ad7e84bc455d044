#include "gfx/scene.h"

#include "gfx/sprite_list.h"
#include "gfx/surface.h"

#include <cstring>
#include <initializer_list>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VELMORA_SSE2 1
#else
#define VELMORA_SSE2 0
#endif
// Compilers that can build one function for AVX2 get a wider keyed copy,
// taken only where the processor has it.
#if VELMORA_SSE2 && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VELMORA_AVX2 1
#else
#define VELMORA_AVX2 0
#endif

int32_t g_drawMode = DRAW_FULL;
int32_t g_bgIndex = -1;
SpriteSlot* g_playerMalletSprite;
SpriteSlot* g_comMalletSprite;
SpriteSlot* g_puckSprite;
POINT g_prevPlayerMalletPos;
POINT g_prevComMalletPos;
POINT g_prevPuckPos;

namespace {

constexpr int32_t IMAGE_COUNT = 2;

// A copy of width x height pixels from one display position to another.
struct Span {
    int64_t srcX, srcY, dstX, dstY, width, height;
};

// Cuts a span to the parts that lie inside both surfaces; false when nothing is left.
bool ClipSpan(Span& s, const CDibSurface& source, const CDibSurface& destination) {
    if (!source.HasPicture() || !destination.HasPicture()) return false;
    const int64_t leftCut = s.srcX < 0 || s.dstX < 0 ? -(s.srcX < s.dstX ? s.srcX : s.dstX) : 0;
    const int64_t topCut = s.srcY < 0 || s.dstY < 0 ? -(s.srcY < s.dstY ? s.srcY : s.dstY) : 0;
    s.srcX += leftCut;
    s.dstX += leftCut;
    s.width -= leftCut;
    s.srcY += topCut;
    s.dstY += topCut;
    s.height -= topCut;
    const int64_t right =
        source.Width() - s.srcX < destination.Width() - s.dstX ? source.Width() - s.srcX : destination.Width() - s.dstX;
    const int64_t bottom = source.Height() - s.srcY < destination.Height() - s.dstY ? source.Height() - s.srcY
                                                                                    : destination.Height() - s.dstY;
    if (s.width > right) s.width = right;
    if (s.height > bottom) s.height = bottom;
    return s.width > 0 && s.height > 0;
}

CDibSurface* Picture(int32_t index) { return index >= 0 && index < IMAGE_COUNT ? &g_images[index] : nullptr; }

void ClearBackBuffer() { std::memset(g_backBuffer.bits, 0, g_backBuffer.ByteCount()); }

void RestoreSquare(const CDibSurface& background, POINT at) {
    CopyBlock(background, g_backBuffer, at.x, at.y, DIRTY_SQUARE, DIRTY_SQUARE);
}

void PresentSquare(HDC hdc, POINT at) {
    Span s = {at.x, at.y, at.x, at.y, DIRTY_SQUARE, DIRTY_SQUARE};
    if (!ClipSpan(s, g_backBuffer, g_backBuffer)) return;
    g_backBuffer.Blit(hdc, static_cast<int32_t>(s.dstX), static_cast<int32_t>(s.dstY), static_cast<int32_t>(s.width),
                      static_cast<int32_t>(s.height), static_cast<int32_t>(s.srcX), static_cast<int32_t>(s.srcY));
}

POINT PositionOf(const SpriteSlot& slot) { return {slot.x, slot.y}; }

// One row of a dirty square, copied inline rather than through a library call.
inline void CopySquareRow(uint8_t* to, const uint8_t* from) {
    static_assert(DIRTY_SQUARE == 32, "two blocks of 16");
#if VELMORA_SSE2
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), b);
#else
    std::memcpy(to, from, DIRTY_SQUARE);
#endif
}

}  // namespace

namespace {

// The keyed merge of one block: source pixels where they are not the key,
// the destination's own pixels elsewhere.
#if VELMORA_SSE2
inline __m128i MergeKeyed16(const uint8_t* dst, const uint8_t* src, __m128i keys) {
    const __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i to = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i keyed = _mm_cmpeq_epi8(from, keys);
    return _mm_or_si128(_mm_and_si128(keyed, to), _mm_andnot_si128(keyed, from));
}
inline void Store16(uint8_t* dst, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), v); }
#endif

#if VELMORA_AVX2
const bool g_hasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

// A block that is all key is left alone, and one without a key is stored
// without reading the destination: banners are mostly key, portraits and
// buttons have none, and either way less memory is touched.
struct Block32 {
    __m256i value;
    uint32_t keyed;  // one bit per byte that is the key
};

__attribute__((target("avx2"))) inline Block32 KeyedBlock32(const uint8_t* dst, const uint8_t* src, __m256i keys) {
    const __m256i from = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    const __m256i keyed = _mm256_cmpeq_epi8(from, keys);
    const uint32_t bits = static_cast<uint32_t>(_mm256_movemask_epi8(keyed));
    if (bits == 0 || bits == ~0u) return {from, bits};
    const __m256i to = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    return {_mm256_blendv_epi8(from, to, keyed), bits};
}

__attribute__((target("avx2"))) inline void StoreBlock32(uint8_t* dst, const Block32& block) {
    if (block.keyed != ~0u) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), block.value);
}

// Rows of 32 pixels or more, in the same order of loads and stores as the 16-pixel form.
__attribute__((target("avx2"))) inline void CopyKeyedRow32(uint8_t* dst, const uint8_t* src, int32_t count,
                                                           uint8_t key) {
    const __m256i keys = _mm256_set1_epi8(static_cast<char>(key));
    const Block32 last = KeyedBlock32(dst + count - 32, src + count - 32, keys);
    for (int32_t i = 0; i + 32 < count; i += 32) StoreBlock32(dst + i, KeyedBlock32(dst + i, src + i, keys));
    StoreBlock32(dst + count - 32, last);
}

__attribute__((target("avx2"))) void CopyKeyedRowAvx2(uint8_t* dst, const uint8_t* src, int32_t count, uint8_t key) {
    CopyKeyedRow32(dst, src, count, key);
}
#endif

inline uint64_t MergeKeyed8(const uint8_t* dst, const uint8_t* src, uint64_t keys) {
    constexpr uint64_t LOW7 = 0x7F7F7F7F7F7F7F7Full;
    uint64_t from;
    uint64_t to;
    std::memcpy(&from, src, 8);
    std::memcpy(&to, dst, 8);
    const uint64_t diff = from ^ keys;
    // High bit of every byte that is non-zero; no carry crosses a byte.
    const uint64_t differs = (((diff & LOW7) + LOW7) | diff) & ~LOW7;
    const uint64_t mask = (differs >> 7) * 0xFF;
    return (to & ~mask) | (from & mask);
}

// Whole blocks at a time. The last block overlaps the one before it, so it is
// merged from the destination as it was before any store (a pixel merged
// twice from the same values ends up the same) and stored last.
inline void KeyedRow(uint8_t* dst, const uint8_t* src, int32_t count, uint8_t key) {
#if VELMORA_AVX2
    if (count >= 32 && g_hasAvx2) {
        CopyKeyedRowAvx2(dst, src, count, key);
        return;
    }
#endif
#if VELMORA_SSE2
    if (count >= 16) {
        const __m128i keys = _mm_set1_epi8(static_cast<char>(key));
        const __m128i last = MergeKeyed16(dst + count - 16, src + count - 16, keys);
        for (int32_t i = 0; i + 16 < count; i += 16) Store16(dst + i, MergeKeyed16(dst + i, src + i, keys));
        Store16(dst + count - 16, last);
        return;
    }
#endif
    if (count >= 8) {
        const uint64_t keys = 0x0101010101010101ull * key;
        const uint64_t last = MergeKeyed8(dst + count - 8, src + count - 8, keys);
        for (int32_t i = 0; i + 8 < count; i += 8) {
            const uint64_t merged = MergeKeyed8(dst + i, src + i, keys);
            std::memcpy(dst + i, &merged, 8);
        }
        std::memcpy(dst + count - 8, &last, 8);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        if (src[i] != key) dst[i] = src[i];
}

}  // namespace

void CopyKeyedRow(uint8_t* dst, const uint8_t* src, int32_t count, uint8_t key) { KeyedRow(dst, src, count, key); }

namespace {

// A sprite frame placed on a surface and cut to it, worked out once per sprite.
// Rows run in display order: `from` and `to` are the top visible row, the
// steps go one row down.
struct PlacedSprite {
    const uint8_t* from;
    uint8_t* to;
    ptrdiff_t srcStep;
    ptrdiff_t dstStep;
    int32_t width;
    int32_t height;
    uint8_t key;
};

bool PlaceSprite(const CDibSurface* images, const SpriteSlot& slot, const CDibSurface& destination,
                 PlacedSprite& placed) {
    if (slot.frame < 1 || slot.frame > FRAME_COUNT) return false;
    const FrameDef& f = FRAME_DEFS[slot.frame];
    const CDibSurface& sheet = images[f.image];
    if (!sheet.HasPicture()) return false;
    Span s = {f.x, f.y, slot.x, slot.y, f.width, f.height};
    if (!ClipSpan(s, sheet, destination)) return false;
    placed.from = sheet.PixelAt(static_cast<int32_t>(s.srcX), static_cast<int32_t>(s.srcY));
    placed.to = destination.PixelAt(static_cast<int32_t>(s.dstX), static_cast<int32_t>(s.dstY));
    placed.srcStep = -static_cast<ptrdiff_t>(sheet.Stride());
    placed.dstStep = -static_cast<ptrdiff_t>(destination.Stride());
    placed.width = static_cast<int32_t>(s.width);
    placed.height = static_cast<int32_t>(s.height);
    placed.key = *sheet.PixelAt(0, 0);
    return true;
}

#if VELMORA_AVX2
__attribute__((target("avx2"))) void KeyedRows32(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* src, ptrdiff_t srcStep,
                                                 int32_t width, int32_t rows, uint8_t key) {
    for (int32_t r = 0; r < rows; ++r, dst += dstStep, src += srcStep) CopyKeyedRow32(dst, src, width, key);
}
#endif

// Every row of a placed sprite. The strides live in locals: every store
// through a byte pointer could otherwise change them, and the compiler would
// read them again for every row.
inline void DrawRows(const PlacedSprite& p) {
    uint8_t* to = p.to;
    const uint8_t* from = p.from;
    const ptrdiff_t dstStep = p.dstStep, srcStep = p.srcStep;
    const int32_t width = p.width, rows = p.height;
    const uint8_t key = p.key;
#if VELMORA_AVX2
    if (width >= 32 && g_hasAvx2) {
        KeyedRows32(to, dstStep, from, srcStep, width, rows, key);
        return;
    }
#endif
    for (int32_t r = 0; r < rows; ++r, to += dstStep, from += srcStep) KeyedRow(to, from, width, key);
}

bool SameSize(const CDibSurface& a, const CDibSurface& b) { return a.Width() == b.Width() && a.Height() == b.Height(); }

}  // namespace

int ComposeFrame() {
    if (!g_backBuffer.HasPicture()) return 0;
    RestoreBackground(g_bgIndex);
    g_spriteList.Render(&g_backBuffer);
    return 1;
}

int RestoreBackground(int32_t index) {
    if (!g_backBuffer.HasPicture()) return 1;
    // A background that is missing (never loaded, or failed to) shows as black, like none at all.
    const CDibSurface* background = Picture(index);
    if (!background || !background->HasPicture()) {
        ClearBackBuffer();
        return 1;
    }
    if (g_drawMode == DRAW_DIRTY) {
        RestoreSquare(*background, g_prevPlayerMalletPos);
        RestoreSquare(*background, g_prevComMalletPos);
        RestoreSquare(*background, g_prevPuckPos);
    } else if (SameSize(*background, g_backBuffer)) {
        std::memcpy(g_backBuffer.bits, background->bits, g_backBuffer.ByteCount());
    } else {
        ClearBackBuffer();
        CopyBlock(*background, g_backBuffer, 0, 0, g_backBuffer.Width(), g_backBuffer.Height());
    }
    return 1;
}

void CopyBlock(const CDibSurface& source, CDibSurface& destination, int32_t x, int32_t y, int32_t width,
               int32_t height) {
    Span s = {x, y, x, y, width, height};
    if (!ClipSpan(s, source, destination)) return;
    const int32_t left = static_cast<int32_t>(s.dstX);
    const int32_t top = static_cast<int32_t>(s.dstY);
    const uint8_t* from = source.PixelAt(left, top);
    uint8_t* to = destination.PixelAt(left, top);
    const ptrdiff_t fromStep = source.Stride(), toStep = destination.Stride();
    const int32_t rows = static_cast<int32_t>(s.height);
    const size_t rowBytes = static_cast<size_t>(s.width);
    if (rowBytes == DIRTY_SQUARE) {
        for (int32_t r = 0; r < rows; ++r, from -= fromStep, to -= toStep) CopySquareRow(to, from);
        return;
    }
    for (int32_t r = 0; r < rows; ++r, from -= fromStep, to -= toStep) std::memcpy(to, from, rowBytes);
}

int32_t CSpriteList::Render(CDibSurface* destination) {
    if (!images) return 0;
    dstSurface = destination;
    dstStride = destination->Stride();
    if (g_drawMode == DRAW_DIRTY) {
        for (SpriteSlot* sprite : {g_playerMalletSprite, g_comMalletSprite, g_puckSprite})
            if (sprite && sprite->frame != 0) BlitSprite(*sprite);
        return 1;
    }
    for (int32_t s = slots[SLOT_HEAD].next; slots[s].next != 0; s = slots[s].next)
        if (slots[s].frame != 0) BlitSprite(slots[s]);
    return 1;
}

void CSpriteList::BlitSprite(const SpriteSlot& slot) {
    if (slot.frame < 1 || slot.frame > FRAME_COUNT) return;
    PlacedSprite placed;
    if (!PlaceSprite(images, slot, *dstSurface, placed)) return;
    srcPicture = &images[FRAME_DEFS[slot.frame].image];
    srcStride = srcPicture->Stride();
    colorKey = placed.key;
    DrawRows(placed);
}

int Present(HDC hdc) {
    if (!g_backBuffer.HasPicture()) return 0;
    PaletteBracket bracket(&g_palette, hdc);
    if (g_drawMode == DRAW_DIRTY)
        PresentDirty(hdc);
    else
        g_backBuffer.Blit(hdc, 0, 0, BACK_BUFFER_WIDTH, BACK_BUFFER_HEIGHT, 0, 0);
    return 1;
}

void PresentDirty(HDC hdc) {
    PresentSquare(hdc, g_prevPlayerMalletPos);
    PresentSquare(hdc, g_prevComMalletPos);
    PresentSquare(hdc, g_prevPuckPos);
    for (const SpriteSlot* sprite : {g_playerMalletSprite, g_comMalletSprite, g_puckSprite})
        if (sprite) PresentSquare(hdc, PositionOf(*sprite));
}

int DrawImageRegion(int32_t index, HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX,
                    int32_t srcY) {
    PaletteBracket bracket(&g_palette, hdc);
    RealizePalette(hdc);
    if (CDibSurface* picture = Picture(index)) picture->Blit(hdc, x, y, width, height, srcX, srcY);
    return 1;
}
