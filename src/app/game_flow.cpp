// Placeholder until the game flow lands: no state is handled yet.
#include "app/game_flow.h"

int32_t g_gameState;
int32_t g_prevState;

int32_t StepGameFlow() { return 1; }
