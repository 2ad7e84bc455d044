#include "gfx/row_copy.h"

#include "gfx/frames.h"
#include "gfx/scene.h"
#include "gfx/sprite_list.h"
#include "gfx/surface.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VELMORA_SSE2 1
#else
#define VELMORA_SSE2 0
#endif
// Compilers that can build one function for AVX2 get wider copies, and for
// AVX-512 the dirty frame's masked stores, each taken only where the processor
// has it.
#if VELMORA_SSE2 && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VELMORA_AVX2 1
#define AVX2_FUNCTION __attribute__((target("avx2")))
#define MASKS_FUNCTION __attribute__((target("avx2,avx512f,avx512bw,avx512vl")))
#else
#define VELMORA_AVX2 0
#endif

namespace {

RowCopyForm WidestForm() {
#if VELMORA_AVX2
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2")) return ROW_COPY_PLAIN;
    if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl")) return ROW_COPY_MASKS;
    return ROW_COPY_AVX2;
#else
    return ROW_COPY_PLAIN;
#endif
}

const RowCopyForm g_widestForm = WidestForm();
RowCopyForm g_form = g_widestForm;

#if VELMORA_AVX2
bool UsesAvx2() { return g_form >= ROW_COPY_AVX2; }

constexpr int32_t BLOCK = 32;

AVX2_FUNCTION inline __m256i Load32(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
AVX2_FUNCTION inline void Store32(uint8_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// Every block is merged and stored whatever its pixels: a test of the block
// costs more in the banners' lettering, where keyed and drawn blocks alternate
// without a pattern, than the stores it saves.
// The merges take three one-step logic operations rather than a blend, which
// takes two steps on the processors measured and made the dirty frames slower.
AVX2_FUNCTION inline __m256i Merge32(const uint8_t* src, const uint8_t* under, __m256i keys) {
    const __m256i from = Load32(src);
    const __m256i keyed = _mm256_cmpeq_epi8(from, keys);
    return _mm256_or_si256(_mm256_and_si256(keyed, Load32(under)), _mm256_andnot_si256(keyed, from));
}

// Rows of a block or more. The last block overlaps the one before it, so it is
// merged from the row as it was before any store (a pixel merged twice from
// the same values ends up the same) and stored last.
AVX2_FUNCTION inline void KeyedRowsAvx2(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* src, ptrdiff_t srcStep,
                                        int32_t width, int32_t rows, uint8_t key) {
    const __m256i keys = _mm256_set1_epi8(static_cast<char>(key));
    const int32_t last = width - BLOCK;
    for (int32_t r = 0; r < rows; ++r, dst += dstStep, src += srcStep) {
        const __m256i tail = Merge32(src + last, dst + last, keys);
        for (int32_t i = 0; i < last; i += BLOCK) Store32(dst + i, Merge32(src + i, dst + i, keys));
        Store32(dst + last, tail);
    }
}

AVX2_FUNCTION inline void KeyedInBlock(uint8_t* dst, const uint8_t* src, __m256i keys, __m256i past) {
    const __m256i from = Load32(src);
    const __m256i keep = _mm256_or_si256(_mm256_cmpeq_epi8(from, keys), past);
    Store32(dst, _mm256_or_si256(_mm256_and_si256(keep, Load32(dst)), _mm256_andnot_si256(keep, from)));
}

// Rows no wider than a block, each read and stored as one: the bytes past the
// row count as keyed, so they go back as they were. The mallets are 31 wide.
// Two rows a turn, so that counting the rows is a smaller share of the loop;
// each row is still stored before the next is read, as on a picture narrower
// than a block one row's block reaches into the next row.
AVX2_FUNCTION inline void KeyedRowsInBlockAvx2(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* src, ptrdiff_t srcStep,
                                               int32_t width, int32_t rows, uint8_t key) {
    const __m256i keys = _mm256_set1_epi8(static_cast<char>(key));
    const __m256i lanes = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                           22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    const __m256i past = _mm256_cmpgt_epi8(lanes, _mm256_set1_epi8(static_cast<char>(width - 1)));
    int32_t r = 0;
    for (; r + 2 <= rows; r += 2, dst += 2 * dstStep, src += 2 * srcStep) {
        KeyedInBlock(dst, src, keys, past);
        KeyedInBlock(dst + dstStep, src + srcStep, keys, past);
    }
    if (r < rows) KeyedInBlock(dst, src, keys, past);
}

AVX2_FUNCTION void CopyRowsAvx2(uint8_t* to, ptrdiff_t toStep, const uint8_t* from, ptrdiff_t fromStep, int32_t width,
                                int32_t rows) {
    const int32_t last = width - BLOCK;
    for (int32_t r = 0; r < rows; ++r, to += toStep, from += fromStep) {
        for (int32_t i = 0; i < last; i += BLOCK) Store32(to + i, Load32(from + i));
        Store32(to + last, Load32(from + last));
    }
}

AVX2_FUNCTION inline void CopySquareRowsAvx2(uint8_t* to, ptrdiff_t toStep, const uint8_t* from, ptrdiff_t fromStep,
                                             int32_t rows) {
    int32_t r = 0;
    for (; r + 2 <= rows; r += 2, from += 2 * fromStep, to += 2 * toStep) {
        Store32(to, Load32(from));
        Store32(to + toStep, Load32(from + fromStep));
    }
    if (r < rows) Store32(to, Load32(from));
}
#endif

// The keyed merge of one block: source pixels where they are not the key,
// the pixels under them elsewhere.
#if VELMORA_SSE2
inline __m128i Merge16(const uint8_t* src, const uint8_t* under, __m128i keys) {
    const __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i to = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under));
    const __m128i keyed = _mm_cmpeq_epi8(from, keys);
    return _mm_or_si128(_mm_and_si128(keyed, to), _mm_andnot_si128(keyed, from));
}
inline void Store16(uint8_t* dst, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), v); }
#endif

inline uint64_t Merge8(const uint8_t* src, const uint8_t* under, uint64_t keys) {
    constexpr uint64_t LOW7 = 0x7F7F7F7F7F7F7F7Full;
    uint64_t from;
    uint64_t to;
    std::memcpy(&from, src, 8);
    std::memcpy(&to, under, 8);
    const uint64_t diff = from ^ keys;
    // High bit of every byte that is non-zero; no carry crosses a byte.
    const uint64_t differs = (((diff & LOW7) + LOW7) | diff) & ~LOW7;
    const uint64_t mask = (differs >> 7) * 0xFF;
    return (to & ~mask) | (from & mask);
}

// Whole blocks at a time, the last one overlapping the one before and merged
// before any store, as in KeyedRowsAvx2.
inline void KeyedRow(uint8_t* dst, const uint8_t* src, int32_t count, uint8_t key) {
#if VELMORA_SSE2
    if (count >= 16) {
        const __m128i keys = _mm_set1_epi8(static_cast<char>(key));
        const __m128i last = Merge16(src + count - 16, dst + count - 16, keys);
        for (int32_t i = 0; i + 16 < count; i += 16) Store16(dst + i, Merge16(src + i, dst + i, keys));
        Store16(dst + count - 16, last);
        return;
    }
#endif
    if (count >= 8) {
        const uint64_t keys = 0x0101010101010101ull * key;
        const uint64_t last = Merge8(src + count - 8, dst + count - 8, keys);
        for (int32_t i = 0; i + 8 < count; i += 8) {
            const uint64_t merged = Merge8(src + i, dst + i, keys);
            std::memcpy(dst + i, &merged, 8);
        }
        std::memcpy(dst + count - 8, &last, 8);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        if (src[i] != key) dst[i] = src[i];
}

}  // namespace

void CopyKeyedRow(uint8_t* dst, const uint8_t* src, int32_t count, uint8_t key) {
    CopyKeyedRows(dst, 0, src, 0, count, 1, key, count);
}

// The steps come by value: every store through a byte pointer could
// otherwise change them, and the compiler would read them again for every row.
void CopyKeyedRows(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* src, ptrdiff_t srcStep, int32_t width, int32_t rows,
                   uint8_t key, ptrdiff_t room) {
#if VELMORA_AVX2
    if (UsesAvx2() && width > 0 && width <= BLOCK && room >= BLOCK) {
        KeyedRowsInBlockAvx2(dst, dstStep, src, srcStep, width, rows, key);
        return;
    }
    if (UsesAvx2() && width >= BLOCK) {
        KeyedRowsAvx2(dst, dstStep, src, srcStep, width, rows, key);
        return;
    }
#else
    (void)room;
#endif
    for (int32_t r = 0; r < rows; ++r, dst += dstStep, src += srcStep) KeyedRow(dst, src, width, key);
}

void CopyRows(uint8_t* to, ptrdiff_t toStep, const uint8_t* from, ptrdiff_t fromStep, int32_t width, int32_t rows) {
#if VELMORA_AVX2
    if (UsesAvx2() && width >= BLOCK) {
        CopyRowsAvx2(to, toStep, from, fromStep, width, rows);
        return;
    }
#endif
    if (width <= 0) return;
    for (int32_t r = 0; r < rows; ++r, to += toStep, from += fromStep)
        std::memcpy(to, from, static_cast<size_t>(width));
}

void CopySquareRows(uint8_t* to, ptrdiff_t toStep, const uint8_t* from, ptrdiff_t fromStep, int32_t rows) {
    static_assert(DIRTY_SQUARE == 32, "one block of 32, or two of 16");
#if VELMORA_AVX2
    if (UsesAvx2()) {
        CopySquareRowsAvx2(to, toStep, from, fromStep, rows);
        return;
    }
#endif
    for (int32_t r = 0; r < rows; ++r, from += fromStep, to += toStep) {
#if VELMORA_SSE2
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16));
        Store16(to, a);
        Store16(to + 16, b);
#else
        std::memcpy(to, from, DIRTY_SQUARE);
#endif
    }
}

namespace {

// What is left after the wide blocks, 8 bytes a step: the runtime's compare
// goes byte by byte on some systems, and the runs of a dirty square are
// mostly such a rest.
bool SameTail(const uint8_t* a, const uint8_t* b, size_t count) {
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        if (x != y) return false;
    }
    for (; i < count; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

#if VELMORA_AVX2
AVX2_FUNCTION bool SameBytesAvx2(const uint8_t* a, const uint8_t* b, size_t count) {
    size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        const __m256i same = _mm256_and_si256(_mm256_cmpeq_epi8(Load32(a + i), Load32(b + i)),
                                              _mm256_cmpeq_epi8(Load32(a + i + 32), Load32(b + i + 32)));
        if (static_cast<uint32_t>(_mm256_movemask_epi8(same)) != ~0u) return false;
    }
    return SameTail(a + i, b + i, count - i);
}

AVX2_FUNCTION void CopyBytesAvx2(uint8_t* to, const uint8_t* from, size_t count) {
    size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        const __m256i x0 = Load32(from + i);
        const __m256i x1 = Load32(from + i + 32);
        Store32(to + i, x0);
        Store32(to + i + 32, x1);
    }
    std::memcpy(to + i, from + i, count - i);
}
#endif

}  // namespace

bool SameBytes(const uint8_t* a, const uint8_t* b, size_t count) {
#if VELMORA_AVX2
    if (UsesAvx2()) return SameBytesAvx2(a, b, count);
#endif
    size_t i = 0;
#if VELMORA_SSE2
    for (; i + 32 <= count; i += 32) {
        const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i + 16));
        const __m128i y1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 16));
        if (_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x0, y0), _mm_cmpeq_epi8(x1, y1))) != 0xFFFF) return false;
    }
#endif
    return SameTail(a + i, b + i, count - i);
}

void CopyBytes(uint8_t* to, const uint8_t* from, size_t count) {
#if VELMORA_AVX2
    if (UsesAvx2()) {
        CopyBytesAvx2(to, from, count);
        return;
    }
#endif
    size_t i = 0;
#if VELMORA_SSE2
    for (; i + 32 <= count; i += 32) {
        const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), x0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 16), x1);
    }
#endif
    std::memcpy(to + i, from + i, count - i);
}

RowCopyForm WidestRowCopyForm() { return g_widestForm; }

RowCopyForm UseRowCopyForm(RowCopyForm form) {
    g_form = form < g_widestForm ? form : g_widestForm;
    return g_form;
}

// The dirty frame in one routine. Worked out one square or sprite at a time
// between calls of the copy routines, as a whole frame is, it cost about a
// third more than its rows alone: every value handed on to a routine, kept
// across a call or spilled from a register is stored, and on a dirty frame
// those stores wait behind the pixels' own. So the pass reads each place
// straight from the game's globals, whose addresses take no register, and
// works it out just before its rows go.
namespace {

#if VELMORA_AVX2
// Where each game sprite was last drawn: the corners of the squares to restore.
constexpr const POINT* PREVIOUS_PLACES[DIRTY_SPRITES] = {&g_prevPlayerMalletPos, &g_prevComMalletPos, &g_prevPuckPos};

bool SquaresInside(const CDibSurface& background) {
    const int32_t right = std::min(background.Width(), g_backBuffer.Width()) - DIRTY_SQUARE;
    const int32_t bottom = std::min(background.Height(), g_backBuffer.Height()) - DIRTY_SQUARE;
    for (const POINT* place : PREVIOUS_PLACES)
        if (place->x < 0 || place->y < 0 || place->x > right || place->y > bottom) return false;
    return true;
}

AVX2_FUNCTION inline void RestoreSquaresAvx2(const CDibSurface& background) {
    const ptrdiff_t toStep = -static_cast<ptrdiff_t>(g_backBuffer.Stride());
    const ptrdiff_t fromStep = -static_cast<ptrdiff_t>(background.Stride());
    for (const POINT* place : PREVIOUS_PLACES) {
        const POINT at = *place;
        CopySquareRowsAvx2(g_backBuffer.PixelAt(at.x, at.y), toStep, background.PixelAt(at.x, at.y), fromStep,
                           DIRTY_SQUARE);
    }
}

bool Inside(const CDibSurface& surface, int32_t x, int32_t y, int32_t width, int32_t height) {
    return x >= 0 && y >= 0 && x <= surface.Width() - width && y <= surface.Height() - height;
}

// Room for a block after the pixel at (x, y): from there to the end of the
// bits lie the rest of its row and every row above it, as rows run bottom-up.
// A sprite's top row has the least room after it.
bool BlockRoomAt(const CDibSurface& surface, int32_t x, int32_t y) {
    return static_cast<ptrdiff_t>(y + 1) * surface.Stride() - x >= BLOCK;
}

// A game sprite's keyed rows on the back buffer, each read as one block.
struct SpriteRows {
    uint8_t* to;
    const uint8_t* from;
    ptrdiff_t fromStep;
    int32_t width;
    int32_t rows;
    uint8_t key;
};

// False when the sprite is to be drawn the general way: it does not lie
// inside both pictures, is wider than a block or has no block of room after
// its top row. Leaves placed as it was when the sprite has no frame to draw.
inline bool PlaceInBlocks(const SpriteSlot* slot, SpriteRows& placed) {
    if (!slot || slot->frame < 1 || slot->frame > FRAME_COUNT) return true;
    const FrameDef& f = FRAME_DEFS[slot->frame];
    const CDibSurface& sheet = g_spriteList.images[f.image];
    if (!sheet.HasPicture() || f.width > BLOCK || !Inside(sheet, f.x, f.y, f.width, f.height) ||
        !Inside(g_backBuffer, slot->x, slot->y, f.width, f.height) || !BlockRoomAt(sheet, f.x, f.y) ||
        !BlockRoomAt(g_backBuffer, slot->x, slot->y))
        return false;
    placed = {g_backBuffer.PixelAt(slot->x, slot->y),
              sheet.PixelAt(f.x, f.y),
              -static_cast<ptrdiff_t>(sheet.Stride()),
              f.width,
              f.height,
              *sheet.PixelAt(0, 0)};
    return true;
}

AVX2_FUNCTION inline bool DrawInBlocks(const SpriteSlot* slot) {
    SpriteRows s{};
    if (!PlaceInBlocks(slot, s)) return false;
    if (s.rows > 0)
        KeyedRowsInBlockAvx2(s.to, -static_cast<ptrdiff_t>(g_backBuffer.Stride()), s.from, s.fromStep, s.width, s.rows,
                             s.key);
    return true;
}

AVX2_FUNCTION int32_t CopyDirtyFrameAvx2(const CDibSurface& background) {
    RestoreSquaresAvx2(background);
    if (!DrawInBlocks(g_playerMalletSprite)) return 0;
    if (!DrawInBlocks(g_comMalletSprite)) return 1;
    if (!DrawInBlocks(g_puckSprite)) return 2;
    return DIRTY_SPRITES;
}

// With byte masks the keyed copy is the rule itself: the row's bytes that
// differ from the key are stored and no other, so the back buffer is never
// read. A third faster than the merge on the sprites measured. Both rows of a
// turn are loaded before either is stored: the stores touch only the back
// buffer, which is never read here.
MASKS_FUNCTION inline void KeyedRowsMasked(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* src, ptrdiff_t srcStep,
                                           int32_t width, int32_t rows, uint8_t key) {
    const __m256i keys = _mm256_set1_epi8(static_cast<char>(key));
    const __mmask32 row = static_cast<__mmask32>((uint64_t{1} << width) - 1);
    int32_t r = 0;
    for (; r + 2 <= rows; r += 2, dst += 2 * dstStep, src += 2 * srcStep) {
        const __m256i a = Load32(src), b = Load32(src + srcStep);
        _mm256_mask_storeu_epi8(dst, _mm256_mask_cmpneq_epi8_mask(row, a, keys), a);
        _mm256_mask_storeu_epi8(dst + dstStep, _mm256_mask_cmpneq_epi8_mask(row, b, keys), b);
    }
    if (r < rows) {
        const __m256i a = Load32(src);
        _mm256_mask_storeu_epi8(dst, _mm256_mask_cmpneq_epi8_mask(row, a, keys), a);
    }
}

MASKS_FUNCTION inline bool DrawMasked(const SpriteSlot* slot) {
    SpriteRows s{};
    if (!PlaceInBlocks(slot, s)) return false;
    if (s.rows > 0)
        KeyedRowsMasked(s.to, -static_cast<ptrdiff_t>(g_backBuffer.Stride()), s.from, s.fromStep, s.width, s.rows,
                        s.key);
    return true;
}

MASKS_FUNCTION int32_t CopyDirtyFrameMasked(const CDibSurface& background) {
    RestoreSquaresAvx2(background);
    if (!DrawMasked(g_playerMalletSprite)) return 0;
    if (!DrawMasked(g_comMalletSprite)) return 1;
    if (!DrawMasked(g_puckSprite)) return 2;
    return DIRTY_SPRITES;
}
#endif

}  // namespace

int32_t CopyDirtyFrame(const CDibSurface& background) {
#if VELMORA_AVX2
    if (!UsesAvx2() || !background.HasPicture() || !g_backBuffer.HasPicture() || !g_spriteList.images ||
        !SquaresInside(background))
        return -1;
    return g_form == ROW_COPY_MASKS ? CopyDirtyFrameMasked(background) : CopyDirtyFrameAvx2(background);
#else
    (void)background;
    return -1;
#endif
}
