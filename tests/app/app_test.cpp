// Program entry and main window: the behaviours that hold on Windows and in
// the host stand-in alike.
#include "app/app.h"
#include "app/program_folder.h"

#include "app/game_flow.h"
#include "app/options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Dir(const std::string& line) {
    GetProgramDirectory(line.c_str());
    return g_appDir;
}

TEST(ProgramDirectory, TakesEverythingUpToTheLastBackslash) {
    struct Case {
        const char* line;
        const char* dir;
    };
    const Case cases[] = {
        {"\"C:\\Apps\\Table\\prog.exe\"", "C:\\Apps\\Table\\"},
        {"C:\\Apps\\Table\\prog.exe", "C:\\Apps\\Table\\"},
        {"\"C:\\Apps\\prog.exe\" D:\\x", "C:\\Apps\\prog.exe D:\\"},  // an argument's backslash counts too
        {"prog.exe", "\\"},
        {"", "\\"},
        {"\"C:\\\"", "C:\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(Dir(c.line), c.dir) << c.line;
}

TEST(ProgramDirectory, OverlongLineIsCutToAPrefixEndingInABackslash) {
    constexpr size_t N = APP_DIR_SIZE;
    const std::string longName(N + 44, 'a');
    EXPECT_EQ(Dir("C:\\" + longName + "\\prog.exe"), "C:\\");
    EXPECT_EQ(Dir(longName), "\\");
    EXPECT_EQ(Dir(std::string(N + 150, '\\')), std::string(N - 1, '\\'));

    // The last byte that can still be the closing backslash is byte N - 2.
    const std::string fits = std::string(N - 2, 'd') + "\\x.exe";  // backslash stored at N - 2
    EXPECT_EQ(Dir(fits), std::string(N - 2, 'd') + "\\");
    const std::string misses = "C:\\" + std::string(N - 4, 'd') + "\\x.exe";  // backslash would go at N - 1
    EXPECT_EQ(Dir(misses), "C:\\");
    EXPECT_LT(std::strlen(g_appDir), sizeof g_appDir);
}

// The longest Windows path holds 260 characters, each up to 3 bytes in UTF-8.
TEST(ProgramDirectory, HoldsTheLongestPathOfThreeByteCharacters) {
    std::string folder;
    for (int i = 0; i < 240; ++i) folder += "\xE3\x83\xB4";  // ヴ
    EXPECT_EQ(Dir("C:\\" + folder + "\\velmora.exe"), "C:\\" + folder + "\\");
    std::string longest = "C:\\";
    for (int i = 0; i < 256; ++i) longest += "\xE3\x83\xB4";
    EXPECT_EQ(Dir(longest + "\\a"), longest + "\\");  // 260 characters, 772 bytes
}

// Command lines as Windows hands them over (a file opened from the desktop
// arrives quoted, with its spaces and its UTF-8 bytes) and as the native
// entry makes them from its arguments.
TEST(Options, NameAReplayAsABareFileOrAnOptionAndRefuseTheRest) {
    struct Case {
        const char* line;
        OptionsAction action;
        const char* replay;
        const char* record;
        const char* trace;
        const char* wrong;  // a part of the error's text
    };
    const Case cases[] = {
        {"velmora", OPTIONS_PLAY, "", "", "", ""},
        {"\"C:\\Program Files\\Velmora\\velmora.exe\" \"C:\\Users\\Zo\xc3\xab\\My Replays\\\xe8\xa9\xa6\xe5\x90\x88 "
         "1.vrp\"",
         OPTIONS_PLAY, "C:\\Users\\Zo\xc3\xab\\My Replays\\\xe8\xa9\xa6\xe5\x90\x88 1.vrp", "", "", ""},
        {"velmora --record \"b c.vrp\" --trace t.txt --replay a.vrp", OPTIONS_PLAY, "a.vrp", "b c.vrp", "t.txt", ""},
        {"velmora --record b.vrp a.vrp", OPTIONS_PLAY, "a.vrp", "b.vrp", "", ""},
        {"velmora -- --a.vrp", OPTIONS_PLAY, "--a.vrp", "", "", ""},
        {"velmora --help", OPTIONS_HELP, "", "", "", ""},
        {"velmora a.vrp --version --bogus", OPTIONS_VERSION, "a.vrp", "", "", ""},
        {"velmora --bogus", OPTIONS_WRONG, "", "", "", "unknown option --bogus"},
        {"velmora -h", OPTIONS_WRONG, "", "", "", "unknown option -h"},
        {"velmora --replay", OPTIONS_WRONG, "", "", "", "--replay needs a file"},
        {"velmora a.vrp --record", OPTIONS_WRONG, "a.vrp", "", "", "--record needs a file"},
        {"velmora a.vrp b.vrp", OPTIONS_WRONG, "a.vrp", "", "", "b.vrp"},
        {"velmora --replay a.vrp b.vrp", OPTIONS_WRONG, "a.vrp", "", "", "one replay at a time"},
    };
    for (const Case& c : cases) {
        const ProgramOptions o = ReadOptions(c.line);
        EXPECT_EQ(o.action, c.action) << c.line;
        EXPECT_STREQ(o.replay, c.replay) << c.line;
        EXPECT_STREQ(o.record, c.record) << c.line;
        EXPECT_STREQ(o.trace, c.trace) << c.line;
        EXPECT_NE(std::string(o.wrong).find(c.wrong), std::string::npos) << c.line << ": " << o.wrong;
        EXPECT_EQ(o.wrong[0] != '\0', c.action == OPTIONS_WRONG) << c.line;
    }
    // A name longer than any path is refused, not cut to another file's name.
    const std::string longName(APP_DIR_SIZE, 'a');
    EXPECT_EQ(ReadOptions(("velmora " + longName).c_str()).action, OPTIONS_WRONG);
    EXPECT_EQ(ReadOptions(("velmora " + longName.substr(1)).c_str()).action, OPTIONS_PLAY);
}

TEST(AppDirPath, AppendsForOneCallAndRestores) {
    GetProgramDirectory("\"C:\\Velmora\\velmora.exe\"");
    {
        AppDirPath path("data1.dat");
        ASSERT_TRUE(path.Fits());
        EXPECT_STREQ(path.Path(), "C:\\Velmora\\data1.dat");
    }
    EXPECT_STREQ(g_appDir, "C:\\Velmora\\");

    constexpr size_t N = APP_DIR_SIZE;
    GetProgramDirectory((std::string(N - 6, 'd') + "\\x").c_str());  // N - 5 bytes of directory
    {
        AppDirPath path("data1.dat");
        EXPECT_FALSE(path.Fits());
        EXPECT_EQ(std::strlen(g_appDir), N - 5);
    }
    EXPECT_EQ(std::strlen(g_appDir), N - 5);
    {
        AppDirPath path("abcd");  // N - 5 + 4 + the zero is exactly N
        EXPECT_TRUE(path.Fits());
    }
}

// One window for the suite: creating a window under Wine takes a while.
class MainWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { g_hWnd = CreateMainWindow(GetModuleHandleA(nullptr), SW_SHOW); }
    static void TearDownTestSuite() {
        DestroyWindow(g_hWnd);
        UnregisterClassA("Velmora", GetModuleHandleA(nullptr));
        g_hWnd = nullptr;
    }
    void SetUp() override { ASSERT_NE(g_hWnd, nullptr); }
    void TearDown() override {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
    }
};

TEST_F(MainWindow, HasAFixedClientAreaAndTheGameTitle) {
    RECT client;
    ASSERT_TRUE(GetClientRect(g_hWnd, &client));
    EXPECT_EQ(client.right - client.left, 600);
    EXPECT_EQ(client.bottom - client.top, 440);

    char title[64] = {};
    GetWindowTextA(g_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "Tundrel 「 ヴェルモラ 」");

    const LONG_PTR style = GetWindowLongPtrA(g_hWnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_EQ(g_active, 1);
}

TEST_F(MainWindow, MouseAndEnterAreLatched) {
    g_mouseDown = g_mouseUp = 0;
    SendMessageA(g_hWnd, WM_LBUTTONDOWN, 1, 0);
    SendMessageA(g_hWnd, WM_LBUTTONDOWN, 1, 0);
    EXPECT_EQ(g_mouseDown, 1);
    EXPECT_EQ(g_mouseUp, 0);
    SendMessageA(g_hWnd, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(g_mouseUp, 1);

    g_mouseDown = g_mouseUp = 0;
    EXPECT_EQ(SendMessageA(g_hWnd, WM_KEYDOWN, VK_RETURN, 0), 0);
    EXPECT_EQ(g_mouseDown, 1);
    g_mouseDown = 0;
    SendMessageA(g_hWnd, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(g_mouseDown, 0);
    EXPECT_EQ(g_mouseUp, 0);
}

TEST_F(MainWindow, EscapeQuitsBeforeTheFirstMenuAndReturnsToItAfter) {
    g_prevState = GS_LOAD;
    g_gameState = GS_PLAY;
    SendMessageA(g_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_EQ(g_gameState, GS_PLAY);

    g_prevState = GS_MENU;
    SendMessageA(g_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(g_gameState, GS_MENU);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    g_prevState = 0;
    g_gameState = GS_PLAY;
}

TEST_F(MainWindow, ActivationSwitchesFrames) {
    SendMessageA(g_hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(g_active, 0);
    SendMessageA(g_hWnd, WM_ACTIVATE, WA_CLICKACTIVE, 0);
    EXPECT_EQ(g_active, 1);
    SendMessageA(g_hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
    SendMessageA(g_hWnd, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(g_active, 1);
}

}  // namespace
