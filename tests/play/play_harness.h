// Drives the whole program through the host stand-in: start-up, the menu,
// frames with the cursor and clicks, and what the window shows.
#pragma once

#include "platform/host/host.h"

#include <cstdint>
#include <functional>

namespace play {

struct Settings {
    int32_t comLevel = 2;
    int32_t gameSpeed = 2;
    int32_t matchLength = 1;
    int32_t soundOn = 1;
    bool start = true;                // START, or EXIT
    unsigned dpi = 96;                // of the monitor the window opens on
    RECT screen = {0, 0, 1024, 768};  // that monitor's work area
};

// Everything back to how the program starts: the stand-in and every global.
void ResetGame();

// Start-up to the first match: window, defaults, the splash frame, the
// loading frame and the menu frame, whose dialog is answered with `settings`.
// A command line other than the stand-in's default gives another program folder.
void StartProgram(const Settings& settings, const char* commandLine = nullptr);
// The same up to the first frame: the window made and the defaults set.
void OpenProgram(const Settings& settings, const char* commandLine = nullptr);

// The answer the settings dialog gets each time it opens from now on.
void AnswerMenuWith(const Settings& settings);
int MenusOpened();

// Delivers posted messages to the window procedure, as the main loop does.
void PumpMessages();
// One frame: pending messages first, then the frame routine.
void Frame();
void Frames(int count);

void MoveCursor(int32_t x, int32_t y);  // client coordinates
void Press(int32_t x, int32_t y);       // left button down there, before the next frame
void Release(int32_t x, int32_t y);
void Click(int32_t x, int32_t y);  // down and up before the next frame
void PressEnter();
void PressEscape();

// True when the window shows frame `frame` of the sprite sheet with its
// top-left corner at (x, y): every opaque pixel in the colour the palette
// gives it. At a scale above 1 the position is in picture pixels and every
// pixel of the frame must fill its whole square of the window.
bool ShowsFrame(int32_t frame, int32_t x, int32_t y, int32_t scale = 1);
// True when the window shows the main screen picture in that rectangle.
bool ShowsBackground(int32_t x, int32_t y, int32_t width, int32_t height);

// The START/PAUSE button under the rink.
constexpr int32_t PAUSE_BUTTON_X = 110, PAUSE_BUTTON_Y = 420;

}  // namespace play
