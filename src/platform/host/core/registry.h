// The current user's registry keys and values, in memory.
#pragma once

namespace host::detail {

// Empties the registry and forgets its open keys (host::Reset).
void ResetRegistry();

}  // namespace host::detail
