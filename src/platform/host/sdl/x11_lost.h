// The X display going away. Xlib ends the program at once when its
// connection breaks ("XIO: fatal IO error"), before the game could save the
// match and the replay being recorded, as it does when it is closed or sent
// SIGTERM. Told instead, the driver closes the game that same way.
#pragma once

#include <SDL.h>

namespace host::sdl {

// Called once the window exists: from then on a broken connection to the
// window's X display ends the call that WatchingDisplay runs, where Xlib
// found it broken, instead of the program. False, changing nothing, where
// the window is not an X11 one.
bool NoteLostDisplay(SDL_Window* window);

// Runs call(context), which may use the display: false when the display went
// away during it (the call is then cut short) or before. Calls may nest.
bool WatchingDisplay(void (*call)(void*), void* context);

}  // namespace host::sdl
