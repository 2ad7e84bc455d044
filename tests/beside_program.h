// The data files the build puts beside the test programs, found from the
// program's own folder, so that a test runs from any current folder.
#pragma once

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

// The path of a file in the folder of the running test program.
inline std::string BesideTestProgram(const std::string& name) {
    char path[4096];
#ifdef _WIN32
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    const size_t length = n < sizeof path ? n : 0;
#else
    // The host's module path is the tests' to change: the kernel's is not.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    const size_t length = n > 0 && static_cast<size_t>(n) < sizeof path ? static_cast<size_t>(n) : 0;
#endif
    const std::string self(path, length);
    const size_t slash = self.find_last_of("/\\");
    return slash == std::string::npos ? name : self.substr(0, slash + 1) + name;
}
