// The clock and the windows' timers.
#pragma once

#include "platform/host/winapi.h"

namespace host::detail {

struct Window;

struct Timer {
    Window* window;
    UINT_PTR id;
    UINT elapse;
    DWORD due;
};

// The driver's clock, for timers and message times.
DWORD Clock();
// The timer due first among those due now, or null.
Timer* DueTimer();
// True while a timer of the window runs.
bool HasTimer(const Window* w);

}  // namespace host::detail
