// The frame an X11 window manager gives a window, known before the window
// shows: the program's start-up scale must fit with it, as a later choice of
// scale does.
#pragma once

#include <SDL.h>

namespace host::sdl {

struct Frame {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The window's frame as the window manager says it (_NET_FRAME_EXTENTS).
// With waitMs > 0 it first asks the window manager to say it for a window
// not shown yet (_NET_REQUEST_FRAME_EXTENTS) and waits up to waitMs for the
// answer; without a window manager the frame is none. False, leaving *frame,
// where the window is not an X11 one or no answer came.
bool FrameOnX11(SDL_Window* window, int waitMs, Frame* frame);

}  // namespace host::sdl
