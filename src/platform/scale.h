// The arithmetic of a picture shown at a whole-number scale, the same for the
// game's window and for a driver's: the largest scale that fits a room, and a
// point of the scaled picture back to the picture's pixel under it. Plain
// C++, no Win32: the game and the host stand-in's drivers share it.
#pragma once

#include <cstdint>

// The largest scale from `least` up to `most` at which a picture of width x
// height fits a room of roomWidth x roomHeight; `least` when none does.
constexpr int32_t LargestScale(int32_t width, int32_t height, int32_t roomWidth, int32_t roomHeight, int32_t least,
                               int32_t most) {
    int32_t scale = least;
    while (scale < most && width * (scale + 1) <= roomWidth && height * (scale + 1) <= roomHeight) ++scale;
    return scale;
}

// value / divisor rounded toward minus infinity, so that the positions left
// of or above a scaled picture stay outside it.
constexpr int32_t DivideDown(int32_t value, int32_t divisor) {
    const int32_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}
