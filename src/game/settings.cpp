#include "game/settings.h"

int32_t g_comLevel;
int32_t g_gameSpeed;
int32_t g_matchLength;
int32_t g_soundOn;
