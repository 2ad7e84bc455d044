// The game flow: splash, loading, menu and play, one step per frame.
#pragma once

#include "game/game_state.h"

#include <cstdint>

int32_t StepGameFlow();
void RunSplashScreens();
void LoadMainPictures();
void EnterMenu();
void StartMatch();
