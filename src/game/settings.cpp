#include "game/settings.h"

int32_t g_comLevel;
int32_t g_gameSpeed;
int32_t g_matchLength;
int32_t g_soundOn;

void ResetSettings() { g_comLevel = g_gameSpeed = g_matchLength = g_soundOn = 0; }
