// The round pictures: five files beside the program, one per round.
#pragma once

#include "platform/win32.h"

#include <cstdint>

// A round picture file is laid out like an 8-bit BMP of 300 x 400 pixels with
// a full colour table; the loader reads these four parts and nothing else.
constexpr int32_t ROUND_WIDTH = 300;
constexpr int32_t ROUND_HEIGHT = 400;
constexpr uint32_t ROUND_PIXEL_BYTES = ROUND_WIDTH * ROUND_HEIGHT;
constexpr uint32_t ROUND_FILE_SIZE = 14 + 40 + 1024 + ROUND_PIXEL_BYTES;
// The file's colours 0..99 become palette entries 138..237.
constexpr int32_t ROUND_COLORS = 100;
constexpr int32_t ROUND_FIRST_ENTRY = 138;
// Where the picture goes in the background: the rink inside its frame.
constexpr int32_t RINK_PICTURE_X = 18;
constexpr int32_t RINK_PICTURE_Y = 5;

// Reads fileName from the program directory into the rink area of
// g_images[imageIndex] and gives its 100 colours palette entries 138..237.
// Returns 0, with nothing changed, when the file is missing or short.
int LoadRoundPicture(HDC hdc, const char* fileName, int32_t imageIndex);
