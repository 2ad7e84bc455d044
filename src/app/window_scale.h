// The main window's integer scale on screens of more than 96 DPI: chosen from
// the monitor's DPI, changed from the window's system menu, chosen again when
// the window moves to a monitor of another DPI. A scale whose window would not
// fit the monitor's work area is neither chosen nor offered (1x always is).
#pragma once

#include "platform/win32.h"
#include "resource.h"

#include <cstdint>

// The scale choices' commands, one step apart.
constexpr UINT IDM_SCALE_FIRST = IDM_SCALE_1;
constexpr UINT IDM_SCALE_STEP = IDM_SCALE_2 - IDM_SCALE_1;
constexpr UINT IDM_SCALE_LAST = IDM_SCALE_4;
static_assert(IDM_SCALE_4 - IDM_SCALE_1 == 3 * IDM_SCALE_STEP, "evenly spaced");

// The whole scale that fits a DPI: DPI / 96 rounded down, within 1..4.
int32_t ScaleForDpi(UINT dpi);
// The DPI of the monitor the window is on; the system DPI where the system
// cannot tell a window's own (before Windows 10).
UINT WindowDpi(HWND window);

// Called by CreateMainWindow: the scale last chosen from the menu when its
// window fits the screen, else the one for the window's monitor (the largest
// that fits if its DPI's does not); the client area sized to it and the 1x..4x
// choices in the system menu.
int32_t InitWindowScale(HWND window);
// Makes scale the window's: client area 600 x 440 times scale, the menu's mark
// on it, the whole picture shown again. 0 when the window could not be sized.
int32_t SetWindowScale(HWND window, int32_t scale);
// WM_SYSCOMMAND: true when the command was one of the scale choices, even one
// whose window does not fit, which changes nothing. A scale taken is stored
// under HKEY_CURRENT_USER\Software\Tundrel\Velmora for the next start.
bool OnScaleCommand(HWND window, WPARAM command);
// WM_DPICHANGED: the window goes where the system suggests, at the new DPI's
// scale or the largest that fits there.
void OnDpiChanged(HWND window, WPARAM dpis, const RECT* suggested);
// WM_DISPLAYCHANGE, and WM_SETTINGCHANGE for the work area: the choices that
// fit the screen now enabled, the others grayed. The scale stays; in
// fullscreen the monitor is covered again at the scale that fits it now.
void OnDisplayChanged(HWND window);

// Alt+Enter and F11: a borderless window over the whole monitor, the picture
// at the largest whole scale that fits it, centred, black around, the scale
// choices grayed; again, the window back where it was at the scale it had (or
// the largest that fits now). Neither is stored: only a choice from the menu is.
void ToggleFullscreen(HWND window);
bool IsFullscreen();
