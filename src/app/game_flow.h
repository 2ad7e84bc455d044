// Game-flow states: splash, loading, menu and play.
#pragma once

#include <cstdint>

constexpr int32_t GS_PLAY = 0;
constexpr int32_t GS_SPLASH = 2;
constexpr int32_t GS_LOAD = 3;
constexpr int32_t GS_MENU = 4;

extern int32_t g_gameState;
extern int32_t g_prevState;

int32_t StepGameFlow();
void RunSplashScreens();
void LoadMainPictures();
void EnterMenu();
