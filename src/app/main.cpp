#include "app/app.h"
#include "sound/sound.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    GetProgramDirectory(GetCommandLineA());
    g_hWnd = CreateMainWindow(instance, showCommand);
    // Without a window there is nothing to show and nothing could end the loop.
    if (!g_hWnd) return 0;
    InitDefaults();
    RunMainLoop();
    StopSound();
    return 0;
}
