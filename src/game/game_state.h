// Which part of the program runs: the splash screens, loading, the menu or a
// match. The game flow steps through them; a match that ends, NEW GAME and
// Escape send the program back to the menu by setting the state.
#pragma once

#include <cstdint>

constexpr int32_t GS_PLAY = 0;
constexpr int32_t GS_SPLASH = 2;
constexpr int32_t GS_LOAD = 3;
constexpr int32_t GS_MENU = 4;

extern int32_t g_gameState;
// The state the game flow last stepped.
extern int32_t g_prevState;
// Returns this module's globals to their values at program start.
void ResetGameFlowState();
