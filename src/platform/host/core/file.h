// Files: the game's Windows paths as host paths.
#pragma once

#include <string>

namespace host::detail {

// Windows paths from the game become host paths: backslashes turn into slashes.
std::string HostPath(const char* path);

}  // namespace host::detail
