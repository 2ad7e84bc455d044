// The game menu: a modal dialog that chooses the opponent, the game speed, the
// match length and sound before every match.
#pragma once

#include "platform/win32.h"

#include <cstdint>

constexpr int32_t IDD_SETTINGS = 106;
// Controls of the menu; each radio id is the first of its row.
constexpr int32_t IDC_PORTRAIT_FIRST = 1004;   // 1004..1008, owner-drawn
constexpr int32_t IDC_COM_LEVEL_FIRST = 1010;  // 1010..1014
constexpr int32_t IDC_SPEED_FIRST = 1025;      // 1025..1029
constexpr int32_t IDC_LENGTH_FIRST = 1030;     // 1030..1032
constexpr int32_t IDC_SOUND_ON = 1038;
constexpr int32_t IDC_SOUND_OFF = 1039;
// Sprite frame of the first portrait; portrait k is frame 6 + k.
constexpr int32_t PORTRAIT_FRAME_FIRST = 6;

// Called by EnterMenu with the main window: 1 (IDOK) for START, 2 (IDCANCEL)
// for EXIT or Escape, or DialogBoxParamA's failure value.
INT_PTR RunSettingsDialog(HWND owner);
INT_PTR CALLBACK SettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
