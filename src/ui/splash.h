// The two start-up pictures, each in a small modal dialog for four seconds or
// until it is clicked. They have their own surface and palette, so each shows
// in its own colours before any game graphics exist.
#pragma once

#include "gfx/surface.h"
#include "platform/win32.h"
#include "resource.h"

#include <cstdint>

constexpr UINT_PTR SPLASH_TIMER_ID = 1;
constexpr int32_t SPLASH_TIMEOUT_MS = 4000;

extern CDibSurface g_splashImage;
extern CGamePalette g_splashPalette;
// Read by the dialog when it starts its timer.
extern int32_t g_splashTimeout;

// Returns this module's globals to their values at program start.
void ResetSplash();

// Called twice by RunSplashScreens with the main window: the picture of the
// given resource type and id, shown until its timer or a click; returns the
// dialog's result (0 when it closed normally).
INT_PTR ShowSplash(HWND owner, LPCSTR type, int32_t id);
INT_PTR CALLBACK SplashDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
