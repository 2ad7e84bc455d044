// The settings chosen in the game menu; they last as long as the process.
#pragma once

#include "game/opponents.h"

#include <cstdint>

// How many choices each setting has; the tables by setting follow from these.
// COM_LEVELS is the number of rows of the opponent table.
constexpr int32_t GAME_SPEEDS = 5;
constexpr int32_t MATCH_LENGTHS = 3;

extern int32_t g_comLevel;     // 0..COM_LEVELS - 1, a row of OPPONENTS
extern int32_t g_gameSpeed;    // 0..GAME_SPEEDS - 1, slowest to fastest
extern int32_t g_matchLength;  // 0, 1, 2: a 1, 3 or 5 point match
extern int32_t g_soundOn;      // 1 = posted sound events are played

// Returns this module's globals to their values at program start.
void ResetSettings();
