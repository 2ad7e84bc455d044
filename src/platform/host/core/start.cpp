// A program's start-up, the same for every driver's main: the program's
// facts, resources, command line and language, the dialogs' fonts, then the
// driver and the game's own WinMain. Apart from the rest of the process, as
// only a program's entry calls it (a test calls WinMain itself).
#include "platform/host/driver.h"
#include "platform/host/host.h"

#include <cstdio>

namespace host {

namespace {

// The name after the path's last slash or backslash.
std::string BaseName(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

int RunProgram(const StartUp& start, Driver& driver, int failed) {
    const std::string name = BaseName(start.programPath);
    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), why.c_str());
        return failed;
    };
    SetProgramFacts(start.facts);
    const bool resources =
        start.resources ? LoadResourceData(start.resources, start.resourcesSize) : LoadResourceFile(start.resourceFile);
    if (!resources) {
        const std::string file = start.resources ? std::string() : " (" + BaseName(start.resourceFile) + ")";
        return fail("the program's resources" + file + " could not be read");
    }
    // The game takes its folder from its own path, in Windows form; the
    // stand-in's file calls turn the backslashes back.
    std::string path = start.programPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    std::string line = "\"" + path + "\"";
    for (const std::string& argument : start.arguments) line += " " + QuoteArgument(argument.c_str());
    SetCommandLine(line);
    SetModulePath(path);
    // --help, --version and a wrong option need no display.
    if (start.facts.answerAlone)
        if (const int status = start.facts.answerAlone(GetCommandLineA()); status >= 0) return status;
    SetUiLanguage(start.uiLanguage);
    // The dialogs' texts need their font: without one, say what is missing
    // before any window opens.
    std::string error;
    if (!OpenDialogFonts(&error)) return fail(error);
    if (!driver.Open(&error)) return fail(error);
    SetDriver(&driver);
    const int status = start.winMain(GetModuleHandleA(nullptr), nullptr, GetCommandLineA(), SW_SHOWNORMAL);
    SetDriver(nullptr);
    driver.Close();
    return status;
}

}  // namespace host
