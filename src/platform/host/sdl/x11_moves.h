// Mouse moves on an X11 display as core events. SDL asks XInput2 for the
// moves over its window (and for raw motion over the whole screen): the
// server then sends XInput2 events in place of the core ones, and each costs
// SDL a fetch of its data, an allocation and a decoding, a thousand times a
// second under a mouse that reports at 1 kHz. SDL handles the core motion
// events as well, at a fraction of the cost.
#pragma once

#include <SDL.h>

namespace host::sdl {

// Called once the window exists: takes XInput2 motion off the window and raw
// motion off the screen, leaving every other event SDL asked for (touch
// among them). Raw motion serves only SDL's relative mouse, which the
// program never takes. False, changing nothing, where the window is not an
// X11 one or the display has no XInput2.
bool TakeCoreMouseMoves(SDL_Window* window);

// Where the pointer is, relative to the window's top-left corner, in the
// window's pixels, asked of the X server (SDL's global mouse state is read
// again only after raw motion, which the window no longer takes). False
// where the window is not an X11 one or the pointer is on another screen.
bool PointerOnX11(SDL_Window* window, int* x, int* y);

}  // namespace host::sdl
