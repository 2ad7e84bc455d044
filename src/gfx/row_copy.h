// Row copies between 8-bit surfaces: the colour-keyed copy that draws the
// sprites and the plain copy of a dirty square. The program's processor-specific
// code is all behind these; every form stores exactly what the plain loop would.
#pragma once

#include <cstddef>
#include <cstdint>

// The colour-keyed copy of one row: every source byte that differs from key
// is stored at the same offset of dst.
void CopyKeyedRow(uint8_t* dst, const uint8_t* src, int32_t count, uint8_t key);
// CopyKeyedRow over rows rows of width pixels; a step goes from one row to the next.
void CopyKeyedRows(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* src, ptrdiff_t srcStep, int32_t width, int32_t rows,
                   uint8_t key);
// Rows of DIRTY_SQUARE bytes each, copied inline rather than through a library call.
void CopySquareRows(uint8_t* to, ptrdiff_t toStep, const uint8_t* from, ptrdiff_t fromStep, int32_t rows);
