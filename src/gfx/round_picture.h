// The round pictures: five files beside the program, one per round.
#pragma once

#include "platform/win32.h"

#include <cstdint>

// Reads fileName from the program directory into the rink area of
// g_images[imageIndex] and gives its 100 colours palette entries 138..237.
int LoadRoundPicture(HDC hdc, const char* fileName, int32_t imageIndex);
