// The settings chosen in the game menu; they last as long as the process.
#pragma once

#include <cstdint>

extern int32_t g_comLevel;     // 0..4, weakest to strongest opponent
extern int32_t g_gameSpeed;    // 0..4, slowest to fastest
extern int32_t g_matchLength;  // 0, 1, 2: a 1, 3 or 5 point match
extern int32_t g_soundOn;      // 1 = posted sound events are played
