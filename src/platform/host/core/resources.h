// Resources, from the compiled resource file.
#pragma once

namespace host::detail {

// Reads the build's resource file the first time a resource is looked for.
void EnsureResourcesLoaded();

}  // namespace host::detail
