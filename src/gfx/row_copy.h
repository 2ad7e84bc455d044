// Row copies between 8-bit surfaces: the colour-keyed copy that draws the
// sprites, the plain copies of the background and of a dirty square. The
// program's processor-specific code is all behind these; every form stores
// exactly what the plain loop would.
#pragma once

#include <cstddef>
#include <cstdint>

class CDibSurface;

// The colour-keyed copy of one row: every source byte that differs from key
// is stored at the same offset of dst.
void CopyKeyedRow(uint8_t* dst, const uint8_t* src, int32_t count, uint8_t key);
// CopyKeyedRow over rows rows of width pixels; a step goes from one row to the
// next. room is how many bytes from the start of every row, of dst and of src
// alike, lie inside their pictures (at least width): a row no wider than the
// widest block and with room for one is read as one block, and the bytes past
// its end are stored back as they were.
void CopyKeyedRows(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* src, ptrdiff_t srcStep, int32_t width, int32_t rows,
                   uint8_t key, ptrdiff_t room);
// Plain copies of rows of width bytes.
void CopyRows(uint8_t* to, ptrdiff_t toStep, const uint8_t* from, ptrdiff_t fromStep, int32_t width, int32_t rows);
// Rows of DIRTY_SQUARE bytes each, copied inline rather than through a library call.
void CopySquareRows(uint8_t* to, ptrdiff_t toStep, const uint8_t* from, ptrdiff_t fromStep, int32_t rows);
// True when the count bytes at a and b are the same. The frame routine compares
// the whole back buffer with what the window shows every frame; the runtime
// library of some systems compares a byte at a time.
bool SameBytes(const uint8_t* a, const uint8_t* b, size_t count);
// A plain copy of count bytes in wide blocks, for the same reason.
void CopyBytes(uint8_t* to, const uint8_t* from, size_t count);

// The forms of the copies, each wider than the one before: plain rows, AVX2
// blocks of 32 bytes, and those with AVX-512's byte masks (for the dirty
// frame's sprites). The copies take the widest the processor has; a test
// takes each in turn.
enum RowCopyForm : int32_t { ROW_COPY_PLAIN, ROW_COPY_AVX2, ROW_COPY_MASKS };
RowCopyForm WidestRowCopyForm();
// Takes form, or the widest the processor has when form is wider; returns the form taken.
RowCopyForm UseRowCopyForm(RowCopyForm form);

// The game sprites a dirty frame draws: the two mallets and the puck.
constexpr int32_t DIRTY_SPRITES = 3;

// The game's dirty frame in one routine, onto g_backBuffer: the squares at
// the game sprites' previous places back from background, then each of the
// sprites that has a frame drawn keyed from the sprite list's pictures, the
// player's mallet, the computer's and the puck in this order. Taken only where
// the processor has the wide blocks and every square lies inside both
// pictures, as the game's do: -1, with nothing drawn, otherwise. It stops at
// the first sprite that does not lie inside the pictures, or is wider than a
// block, and returns its number in that order: it and the ones after it are
// left to be drawn the general way. DIRTY_SPRITES when it drew them all.
int32_t CopyDirtyFrame(const CDibSurface& background);
