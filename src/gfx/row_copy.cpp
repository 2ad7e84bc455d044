#include "gfx/row_copy.h"

#include "gfx/scene.h"

#include <cstring>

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

namespace {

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

#if VELMORA_AVX2
__attribute__((target("avx2"))) void KeyedRows32(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* src, ptrdiff_t srcStep,
                                                 int32_t width, int32_t rows, uint8_t key) {
    for (int32_t r = 0; r < rows; ++r, dst += dstStep, src += srcStep) CopyKeyedRow32(dst, src, width, key);
}
#endif

}  // namespace

void CopyKeyedRow(uint8_t* dst, const uint8_t* src, int32_t count, uint8_t key) { KeyedRow(dst, src, count, key); }

// The strides come by value: every store through a byte pointer could
// otherwise change them, and the compiler would read them again for every row.
void CopyKeyedRows(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* src, ptrdiff_t srcStep, int32_t width, int32_t rows,
                   uint8_t key) {
#if VELMORA_AVX2
    if (width >= 32 && g_hasAvx2) {
        KeyedRows32(dst, dstStep, src, srcStep, width, rows, key);
        return;
    }
#endif
    for (int32_t r = 0; r < rows; ++r, dst += dstStep, src += srcStep) KeyedRow(dst, src, width, key);
}

void CopySquareRows(uint8_t* to, ptrdiff_t toStep, const uint8_t* from, ptrdiff_t fromStep, int32_t rows) {
    for (int32_t r = 0; r < rows; ++r, from += fromStep, to += toStep) CopySquareRow(to, from);
}

namespace {

#if VELMORA_AVX2
__attribute__((target("avx2"))) bool SameBytesAvx2(const uint8_t* a, const uint8_t* b, size_t count) {
    size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        const __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i y0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i + 32));
        const __m256i y1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i + 32));
        const __m256i same = _mm256_and_si256(_mm256_cmpeq_epi8(x0, y0), _mm256_cmpeq_epi8(x1, y1));
        if (static_cast<uint32_t>(_mm256_movemask_epi8(same)) != ~0u) return false;
    }
    return std::memcmp(a + i, b + i, count - i) == 0;
}

__attribute__((target("avx2"))) void CopyBytesAvx2(uint8_t* to, const uint8_t* from, size_t count) {
    size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        const __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i + 32));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), x0);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i + 32), x1);
    }
    std::memcpy(to + i, from + i, count - i);
}
#endif

}  // namespace

bool SameBytes(const uint8_t* a, const uint8_t* b, size_t count) {
#if VELMORA_AVX2
    if (g_hasAvx2) return SameBytesAvx2(a, b, count);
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
    return std::memcmp(a + i, b + i, count - i) == 0;
}

void CopyBytes(uint8_t* to, const uint8_t* from, size_t count) {
#if VELMORA_AVX2
    if (g_hasAvx2) {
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
