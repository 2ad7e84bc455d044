// Test tool run beside the installer under Wine: moves it on page by page and
// tells what its windows show.
//   installer_probe next|question|progress|cancel
// next clicks the installer's Next (or Install) button and waits until the
// next page or a question shows; question ends with 10 while the installer
// asks whether to replace another installation, 11 otherwise; progress ends
// with 10 while the progress bar of the installing page shows, 11 otherwise;
// cancel answers the question with Cancel. 1: no such window.
#include <windows.h>

#include <cstring>

namespace {

// The installer's own window: a dialog with Next (1), Cancel (2) and Back (3).
HWND s_installer = nullptr;
// The message box that asks, by the start of its text.
HWND s_question = nullptr;
bool s_progressShown = false;

BOOL CALLBACK FindProgress(HWND window, LPARAM) {
    char name[64];
    if (GetClassNameA(window, name, sizeof name) && std::strcmp(name, "msctls_progress32") == 0 &&
        IsWindowVisible(window))
        s_progressShown = true;
    return TRUE;
}

BOOL CALLBACK FindWindows(HWND window, LPARAM) {
    char name[64];
    if (!GetClassNameA(window, name, sizeof name) || std::strcmp(name, "#32770") != 0) return TRUE;
    if (GetDlgItem(window, 3) && GetDlgItem(window, 1)) s_installer = window;
    char text[256] = "";
    const HWND child = FindWindowExA(window, nullptr, "Static", nullptr);
    for (HWND c = child; c; c = FindWindowExA(window, c, "Static", nullptr)) {
        GetWindowTextA(c, text, sizeof text);
        if (std::strstr(text, "is already installed in")) s_question = window;
    }
    EnumChildWindows(window, FindProgress, 0);
    return TRUE;
}

void Look() {
    s_installer = s_question = nullptr;
    s_progressShown = false;
    EnumWindows(FindWindows, 0);
}

// The page shown inside the installer's window: a dialog of its own.
HWND Page() { return FindWindowExA(s_installer, nullptr, "#32770", nullptr); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    Look();
    if (std::strcmp(argv[1], "question") == 0) return s_question ? 10 : 11;
    if (std::strcmp(argv[1], "progress") == 0) return s_progressShown ? 10 : 11;
    if (std::strcmp(argv[1], "cancel") == 0) {
        if (!s_question) return 1;
        PostMessageA(s_question, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    }
    if (std::strcmp(argv[1], "next") != 0) return 2;
    // An installer just started may not show its window and first page yet.
    for (DWORD start = GetTickCount(); !(s_installer && Page()) && GetTickCount() - start < 30000; Sleep(50)) Look();
    if (!s_installer || !Page() || s_question) return 1;
    const HWND page = Page();
    PostMessageA(s_installer, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(s_installer, IDOK)));
    for (DWORD start = GetTickCount(); GetTickCount() - start < 15000; Sleep(50)) {
        Look();
        if (s_question || !s_installer || Page() != page) return 0;
    }
    return 1;
}
