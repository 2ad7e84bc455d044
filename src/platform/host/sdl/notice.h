// A message of the program shown over the picture, as the page shows one: a
// box in the middle with the text, until the player's next click or key.
#pragma once

#include "platform/host/winapi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host::sdl {

class Notice {
public:
    // The text's lines ('\n' apart), each broken where it would not fit the
    // picture's width, in a box centred on a picture of that size.
    void Show(const std::string& text, int pictureWidth, int pictureHeight);
    void Dismiss() { m_up = false; }
    bool Up() const { return m_up; }
    // The box in the picture's pixels, and its pixels, 0xRRGGBB row by row.
    const RECT& Rect() const { return m_rect; }
    const uint32_t* Pixels() const { return m_pixels.data(); }
    int Width() const { return m_rect.right - m_rect.left; }

    static constexpr uint32_t PAPER = 0x10204A, INK = 0xFFFFFF, EDGE = 0xC8D0E8;

private:
    bool m_up = false;
    RECT m_rect = {};
    std::vector<uint32_t> m_pixels;
};

// The text broken into lines no wider than `width` pixels as `measure` says:
// at the '\n's, then before a space or after a '/' or '\\' where one fits,
// else between two characters (never inside one's UTF-8 bytes).
std::vector<std::string> BreakLines(const std::string& text, int width, int (*measure)(const std::string&));

}  // namespace host::sdl
