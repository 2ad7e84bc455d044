// What the native program's screenshots must match, as the test build shows
// it with the round files beside it, written as PNG files beside it: the
// first frame of a match at the default settings (the same frame stays on the
// screen while the rally waits for START) and the menu in each language.
#include "play/play_harness.h"

#include "beside_program.h"

#include "app/app.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The folder of this test as the Windows path of a program in it.
std::string CommandLineHere() {
    std::string line = "\"" + BesideTestProgram("velmora") + "\"";
    for (char& c : line)
        if (c == '/') c = '\\';
    return line;
}

std::vector<uint32_t> Screen() {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < CLIENT_HEIGHT; ++y)
        for (int x = 0; x < CLIENT_WIDTH; ++x) pixels.push_back(host::ScreenPixel(g_hWnd, x, y));
    return pixels;
}

TEST(NativeReference, FirstFrameOfAMatchStaysWhileStopped) {
    play::StartProgram(play::Settings{}, CommandLineHere().c_str());
    play::Frame();
    const std::vector<uint32_t> first = Screen();
    play::Frames(100);
    EXPECT_EQ(Screen(), first);
    ASSERT_TRUE(host::SaveScreenPng(g_hWnd, BesideTestProgram("first-match.png")));
}

// The game menu as it opens, with its frame, in each language the program
// chooses from the locale: the native program's menu must show the same.
TEST(NativeReference, MenuAsItOpensInEachLanguage) {
    const struct {
        LANGID language;
        const char* file;
    } menus[] = {{0x0411, "menu-ja.png"}, {0x0409, "menu-en.png"}};
    for (const auto& m : menus) {
        play::OpenProgram(play::Settings{}, CommandLineHere().c_str());
        host::SetUiLanguage(m.language);
        int idle = 0;
        bool saved = false;
        // Saved once the dialog's loop has delivered its paints: the first
        // idle moment comes before them, and a message to take brings the next.
        host::SetDialogDriver([&](HWND dialog, int templateId) {
            if (templateId != IDD_SETTINGS) return;
            if (++idle == 1) {
                PostMessageA(dialog, WM_NULL, 0, 0);
                return;
            }
            saved = saved || host::SaveWindowPng(dialog, true, BesideTestProgram(m.file));
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        });
        play::Frames(3);
        EXPECT_TRUE(saved) << m.file;
    }
}

}  // namespace
