// Pixels the controls and window frames are painted into, in the classic
// colour scheme.
#pragma once

#include "platform/host/core/font.h"

#include <algorithm>
#include <cstdint>

namespace host::detail {

// The classic colour scheme.
constexpr uint32_t FACE = 0xC0C0C0;
constexpr uint32_t HIGHLIGHT = 0xFFFFFF;
constexpr uint32_t LIGHT = 0xDFDFDF;
constexpr uint32_t SHADOW = 0x808080;
constexpr uint32_t DARK = 0x000000;
constexpr uint32_t TEXT = 0x000000;
constexpr uint32_t WINDOW = 0xFFFFFF;
constexpr uint32_t CAPTION = 0x000080;
constexpr uint32_t CAPTION_TEXT = 0xFFFFFF;
constexpr uint32_t INACTIVE_CAPTION = 0x808080;
constexpr uint32_t INACTIVE_CAPTION_TEXT = 0xC0C0C0;

// A pixel canvas: a window's client screen or a composed picture.
struct Canvas : Pixels {
    void Put(int x, int y, uint32_t color) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        const size_t at = static_cast<size_t>(y) * width + x;
        pixels[at] = color;
        if (drawn) drawn[at] = 1;
    }
    void Fill(int left, int top, int right, int bottom, uint32_t color) const {
        for (int y = std::max(0, top); y < std::min(height, bottom); ++y)
            for (int x = std::max(0, left); x < std::min(width, right); ++x) Put(x, y, color);
    }
    // A one-pixel frame: top and left lines in one colour, bottom and right in the other.
    void Edge(int left, int top, int right, int bottom, uint32_t topLeft, uint32_t bottomRight) const {
        if (right <= left || bottom <= top) return;
        for (int x = left; x < right; ++x) {
            Put(x, top, topLeft);
            Put(x, bottom - 1, bottomRight);
        }
        for (int y = top; y < bottom; ++y) {
            Put(left, y, topLeft);
            Put(right - 1, y, bottomRight);
        }
        Put(right - 1, top, bottomRight);
        Put(left, bottom - 1, bottomRight);
    }
    // The focus mark: every other pixel of a frame.
    void Dotted(int left, int top, int right, int bottom, uint32_t color) const {
        if (right <= left || bottom <= top) return;
        for (int x = left; x < right; ++x)
            for (int y : {top, bottom - 1})
                if ((x + y) % 2 == 0) Put(x, y, color);
        for (int y = top; y < bottom; ++y)
            for (int x : {left, right - 1})
                if ((x + y) % 2 == 0) Put(x, y, color);
    }
};

}  // namespace host::detail
