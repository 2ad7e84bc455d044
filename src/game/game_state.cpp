#include "game/game_state.h"

int32_t g_gameState;
int32_t g_prevState;
