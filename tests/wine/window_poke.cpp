// Test tool run beside the real program under Wine: holds its frames, makes
// its window repaint everything, lets the frames go on, tells whether the
// window is minimised and restores it.
//   window_poke hold|repaint|go|iconic|active|restore|scale1..scale4
// iconic ends with 10 when the window is minimised, 11 when it is not; active
// with 10 when it is the foreground window, which takes the keys, 11 when not;
// scaleN chooses N x from the window's system menu, as a click on it does.
#include <windows.h>

#include "resource.h"

#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    HWND window = FindWindowA("Velmora", nullptr);
    if (!window) return 1;
    if (std::strcmp(argv[1], "hold") == 0) {
        // The program runs frames only while it counts itself active.
        SendMessageA(window, WM_ACTIVATE, WA_INACTIVE, 0);
    } else if (std::strcmp(argv[1], "go") == 0) {
        SendMessageA(window, WM_ACTIVATE, WA_ACTIVE, 0);
    } else if (std::strcmp(argv[1], "repaint") == 0) {
        // The background erase presents the whole back buffer; sent, so the
        // program has repainted when this returns.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW | RDW_UPDATENOW);
    } else if (std::strcmp(argv[1], "iconic") == 0) {
        return IsIconic(window) ? 10 : 11;
    } else if (std::strcmp(argv[1], "active") == 0) {
        return GetForegroundWindow() == window ? 10 : 11;
    } else if (std::strcmp(argv[1], "restore") == 0) {
        // Without activating it: frames held by "hold" stay held, and the
        // window shows the state it was restored in.
        ShowWindow(window, SW_SHOWNOACTIVATE);
    } else if (std::strncmp(argv[1], "scale", 5) == 0 && argv[1][5] >= '1' && argv[1][5] <= '4' && !argv[1][6]) {
        const WPARAM command = IDM_SCALE_1 + (IDM_SCALE_2 - IDM_SCALE_1) * (argv[1][5] - '1');
        PostMessageA(window, WM_SYSCOMMAND, command, 0);
    } else {
        return 2;
    }
    return 0;
}
