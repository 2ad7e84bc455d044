// Entry of the native program: tells the host the program's facts, finds its
// data folder, opens the SDL driver and runs the game's own WinMain with the
// resources built into the program.
#include "sdl_driver.h"

#include "platform/host/host.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand);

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
    return stat((folder + "/" + host::CurrentProgramFacts().dataFile).c_str(), &st) == 0;
}

// Beside the program in the build tree, else the installed data folder.
std::string DataFolder() {
    const std::string here = ProgramFolder();
    if (HasDataFile(here)) return here;
    const std::string installed = here + "/" VELMORA_DATA_FROM_BIN;
    return HasDataFile(installed) ? installed : here;
}

// The game takes its folder from the program's path, as a Windows path; the
// stand-in's file calls turn the backslashes back.
std::string WindowsCommandLine(const std::string& folder) {
    std::string line = "\"" + folder + "/velmora\"";
    for (char& c : line)
        if (c == '/') c = '\\';
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    host::SetProgramFacts(host::ProgramOnHost());
    host::LoadResourceData(velmora_resources, static_cast<size_t>(velmora_resources_end - velmora_resources));
    const std::string line = WindowsCommandLine(DataFolder());
    std::string withArguments = line;
    for (int i = 1; i < argc; ++i) withArguments += " " + host::QuoteArgument(argv[i]);
    host::SetCommandLine(withArguments);
    host::SetModulePath(line.substr(1, line.size() - 2));  // the program's path, unquoted
    // --help, --version and a wrong option need no display.
    if (const auto answer = host::CurrentProgramFacts().answerAlone)
        if (const int status = answer(GetCommandLineA()); status >= 0) return status;
    host::SetUiLanguage(host::sdl::UiLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")));
    // The dialogs' texts need a Japanese font: without one, say which package
    // gives it, before any window opens.
    std::string error;
    if (!host::OpenDialogFonts(&error)) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return 1;
    }
    host::sdl::Driver driver;
    if (!driver.Open(&error)) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return 1;
    }
    host::SetDriver(&driver);
    const int status = WinMain(GetModuleHandleA(nullptr), nullptr, GetCommandLineA(), SW_SHOWNORMAL);
    host::SetDriver(nullptr);
    driver.Close();
    return status;
}
