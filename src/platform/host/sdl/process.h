// What the native program does with its process: the error stream quieted
// around noisy libraries, and the document opener started with nothing of
// ours held open.
#pragma once

#include <string>

namespace host::sdl {

// stderr to /dev/null until RestoreStderr(returned); -1 when it stays as it is.
int QuietStderr();
void RestoreStderr(int saved);
// Every descriptor but stdin, stdout and stderr closes when a program is started.
void CloseOnExecAbove2();
// file:// URL of a host path, every byte outside the unreserved set escaped.
std::string FileUrl(const std::string& path);

}  // namespace host::sdl
