// A copy of width x height pixels between two surfaces, and its cut to them.
#pragma once

#include "gfx/surface.h"

#include <cstdint>

// The copy from one display position to another.
struct Span {
    int64_t srcX, srcY, dstX, dstY, width, height;
};

// Cuts a span to the parts that lie inside both surfaces; false when nothing is left.
inline bool ClipSpan(Span& s, const CDibSurface& source, const CDibSurface& destination) {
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
