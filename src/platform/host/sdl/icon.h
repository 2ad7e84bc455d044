// The window's icon from the program's icon group resource.
#pragma once

#include <SDL.h>

namespace host::sdl {

// The largest 32-bit image of the icon group as a surface the caller frees;
// null when there is none.
SDL_Surface* LoadIconSurface(int groupId);

}  // namespace host::sdl
