// The player's input as one frame's tasks see it, built once per frame by the
// frame routine: the cursor in client pixels and the button's latches.
#pragma once

#include "platform/win32.h"

#include <cstdint>

struct FrameInput {
    POINT cursor;   // client pixels of the game's picture
    bool pressed;   // the left button (or Enter) went down since the last frame
    bool released;  // the left button went up since the last frame
};

extern FrameInput g_input;
// The frames' input comes from a recorded match played back: the buttons that
// reach outside the match do not act for the one watching (HELP opens no help
// page, and EXIT ends the playback instead of the program).
extern bool g_inputReplayed;

// Returns this module's globals to their values at program start.
void ResetInput();

// The record of one frame. The cursor is measured from the client area's
// origin and divided by the scale the picture is shown at (1 = its own
// pixels), rounding toward minus infinity so that every client pixel maps to
// exactly one picture pixel, also left of and above the window.
FrameInput MakeFrameInput(POINT screenCursor, POINT clientOrigin, int32_t scale, bool pressed, bool released);
