// Program entry, the main window, the main loop and the frame routine.
#pragma once

#include "app/frame_pacing.h"
#include "platform/helpers.h"
#include "platform/win32.h"

#include <cstdint>

constexpr int32_t CLIENT_WIDTH = 600;
constexpr int32_t CLIENT_HEIGHT = 440;

// The main window's own device context (its class has CS_OWNDC), from its
// creation to WM_DESTROY; the frame routine presents through it.
extern HDC g_windowDC;
extern int32_t g_active;
// 1 while the window is minimised: frames are skipped then, as while inactive.
extern int32_t g_minimized;
// Latched by the window procedure until the end of the frame.
extern uint8_t g_mouseDown;
extern uint8_t g_mouseUp;
// Where the frame routine last found the cursor and the picture's top-left
// pixel (the client area's, but for fullscreen's black around), in screen pixels.
extern POINT g_cursorPos;
extern POINT g_clientOrigin;
// Returns the globals above to their values at program start.
void ResetFrameLatches();
// True while the last frame found a rally at rest that it did not change:
// the loop runs no further frame until a message comes or the cursor moves.
bool FramesAtRest();

HWND CreateMainWindow(HINSTANCE instance, int showCommand);
int32_t SizeClientArea(HWND window, int32_t width, int32_t height);
void InitDefaults();
int32_t RunMainLoop();
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void RunFrame();
// Returns every global of the game, module by module, to its value at program
// start; the main window and the program directory stay. Tests begin with it.
void ResetGameState();

// The frame clock: milliseconds of 1 ms resolution, wrapping at 32 bits.
uint32_t FrameClockMs();
