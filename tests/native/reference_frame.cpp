// The first frame of a match at the default settings, as the test build
// shows it with the round files of the working folder, written as a PNG for
// the native program's screenshots to match: the same frame stays on the
// screen while the rally waits for START.
#include "play/play_harness.h"

#include "app/app.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The working folder as the Windows path of a program in it.
std::string CommandLineHere() {
    char here[4096];
    if (!getcwd(here, sizeof here)) return "velmora";
    std::string line = std::string("\"") + here + "/velmora\"";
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
    ASSERT_TRUE(host::SaveScreenPng(g_hWnd, "first-match.png"));
}

}  // namespace
