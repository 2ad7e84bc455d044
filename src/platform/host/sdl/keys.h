// The keys the game reads, from SDL's key codes.
#pragma once

#include "platform/host/winapi.h"

#include <SDL.h>

namespace host::sdl {

// The virtual-key code of an SDL key, 0 for one the game never reads.
WPARAM VirtualKey(SDL_Keycode key);

}  // namespace host::sdl
