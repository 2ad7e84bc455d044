// The game menu: a modal dialog that chooses the opponent, the game speed, the
// match length and sound before every match.
#pragma once

#include "platform/win32.h"
#include "resource.h"

#include <cstdint>

// Called by EnterMenu with the main window: 1 (IDOK) for START, 2 (IDCANCEL)
// for EXIT or Escape, or DialogBoxParamA's failure value.
INT_PTR RunSettingsDialog(HWND owner);
INT_PTR CALLBACK SettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
