// The cursor and the windows under it.
#pragma once

#include "platform/host/winapi.h"

namespace host::detail {

struct Window;

// The top-level window whose client area holds a screen point, topmost first.
Window* TopWindowAt(POINT screen);
// Called by every driver when the cursor moved, with the window now under it:
// the window that asked for WM_MOUSELEAVE gets it once the cursor left it.
void CursorOver(Window* w);

}  // namespace host::detail
