// The message queue's readers, for the parts that wait on it.
#pragma once

#include "platform/host/winapi.h"

namespace host::detail {

struct Window;

// Waits until a message of the wake mask's kinds is available, or one was
// sent, or the timeout passes, driving the idle hook and timers; returns true
// for a message.
bool WaitForMessage(DWORD timeoutMs, DWORD wakeMask = QS_ALLINPUT);
// Queues a mouse move to a window's client point. As the system does, a move
// still waiting at the end of the queue for that window takes the new place
// instead, so the program reads one move however many came since it looked.
void PostMouseMove(Window* w, POINT client, POINT screen);

}  // namespace host::detail
