// Test tool run beside the real program under Wine: holds its frames, makes
// its window repaint everything, and lets the frames go on.
//   window_poke hold|repaint|go
#include <windows.h>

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
        // The background erase presents the whole back buffer.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    } else {
        return 2;
    }
    return 0;
}
