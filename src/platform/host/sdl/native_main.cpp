// Entry of the native program: finds its data folder and runs the game on the
// SDL driver with the resources built into the program.
#include "sdl_driver.h"

#include "platform/host/host.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

// The compiled resource script, linked in by resources_blob.cpp.
extern "C" const unsigned char velmora_resources[];
extern "C" const unsigned char velmora_resources_end[];

namespace {

std::string ProgramFolder() {
    const std::string p = host::ProgramFile();
    if (p.empty()) return ".";
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? "." : p.substr(0, slash ? slash : 1);
}

bool HasDataFile(const std::string& folder) {
    struct stat st;
    return stat((folder + "/" + host::ProgramOnHost().dataFile).c_str(), &st) == 0;
}

// Beside the program in the build tree, else the installed data folder.
std::string DataFolder() {
    const std::string here = ProgramFolder();
    if (HasDataFile(here)) return here;
    const std::string installed = here + "/" VELMORA_DATA_FROM_BIN;
    return HasDataFile(installed) ? installed : here;
}

}  // namespace

int main(int argc, char** argv) {
    host::StartUp start;
    start.programPath = DataFolder() + "/velmora";
    start.arguments.assign(argv + 1, argv + argc);
    start.uiLanguage = host::sdl::UiLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    start.resources = velmora_resources;
    start.resourcesSize = static_cast<size_t>(velmora_resources_end - velmora_resources);
    host::sdl::Driver driver;
    const int status = host::RunProgram(start, driver);
    return driver.DisplayLost() ? 1 : status;
}
