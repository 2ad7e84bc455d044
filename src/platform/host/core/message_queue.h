// The message queue's readers, for the parts that wait on it.
#pragma once

#include "platform/host/winapi.h"

namespace host::detail {

// Waits until a message is available or the timeout passes, driving the idle
// hook and timers; returns true if the queue then holds a message.
bool WaitForMessage(DWORD timeoutMs);

}  // namespace host::detail
