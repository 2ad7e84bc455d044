#include "game/game_state.h"

int32_t g_gameState;
int32_t g_prevState;

void ResetGameFlowState() { g_gameState = g_prevState = GS_PLAY; }
