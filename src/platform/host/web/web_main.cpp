// Entry of the web build: the page's script fills the file system with the
// site's files, then runs the game's own WinMain through velmora_main, whose
// waits suspend the whole program until the page wakes it.
#include "platform/host/host.h"
#include "web_driver.h"
#include "web_host.h"

#include <cstdio>
#include <string>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand);

extern "C" {

// The user's UI language (a LANGID) comes from the browser's languages.
__attribute__((export_name("velmora_main"))) int velmora_main(int language) {
    if (!host::LoadResourceFile("/site/velmora.res")) {
        std::fprintf(stderr, "velmora: the program's resources (velmora.res) could not be read\n");
        return 2;
    }
    const std::string path = host::web::PROGRAM_PATH;
    host::SetCommandLine("\"" + path + "\"");
    host::SetModulePath(path);
    host::SetUiLanguage(static_cast<LANGID>(language));
    std::string error;
    if (!host::OpenDialogFonts(&error)) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return 2;
    }
    static host::web::Driver driver;
    host::SetDriver(&driver);
    const int status = WinMain(GetModuleHandleA(nullptr), nullptr, GetCommandLineA(), SW_SHOWNORMAL);
    host::SetDriver(nullptr);
    return status;
}

__attribute__((export_name("velmora_missing_texts"))) int velmora_missing_texts() { return host::web::MissingTexts(); }
}
