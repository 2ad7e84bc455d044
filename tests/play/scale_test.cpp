// The main window at 1x..4x: the client size chosen from the monitor's DPI,
// the system menu's choices, a move to a monitor of another DPI, the mallet
// under the cursor's true pixel, every frame the 1x frame with each pixel
// enlarged to a square, and the chosen scale kept in the registry.
#include "play_harness.h"

#include "app/app.h"
#include "app/window_scale.h"
#include "game/mallet.h"
#include "gfx/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace play;

constexpr int32_t PLAYER_MALLET = 2;
// Room for the window at every scale: 4x is 2400 x 1760 and its frame.
constexpr RECT LARGE_SCREEN = {0, 0, 3840, 2160};

Settings OnLargeScreen(unsigned dpi = 96) {
    Settings settings;
    settings.dpi = dpi;
    settings.screen = LARGE_SCREEN;
    return settings;
}

struct Screen {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

Screen Shot() {
    Screen s;
    s.width = host::ScreenWidth(g_hWnd);
    s.height = host::ScreenHeight(g_hWnd);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) s.pixels.push_back(host::ScreenPixel(g_hWnd, x, y));
    return s;
}

// Empty when `shown` is `one` with every pixel a scale x scale square, else the first difference.
std::string EnlargementFault(const Screen& one, const Screen& shown, int scale) {
    if (shown.width != one.width * scale || shown.height != one.height * scale)
        return "size " + std::to_string(shown.width) + " x " + std::to_string(shown.height);
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            if (shown.pixels[static_cast<size_t>(y) * shown.width + x] !=
                one.pixels[static_cast<size_t>(y / scale) * one.width + x / scale])
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return "";
}

RECT Client() {
    RECT r = {};
    GetClientRect(g_hWnd, &r);
    return r;
}

const char SETTINGS_KEY[] = "Software\\Tundrel\\Velmora";

std::vector<uint8_t> Dword(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

// The stored scale as "type:bytes", e.g. "4:03000000"; "none" without one.
std::string StoredScale() {
    DWORD type = 0;
    std::vector<uint8_t> data;
    if (!host::RegistryValue(SETTINGS_KEY, "Scale", &type, &data)) return "none";
    std::string text = std::to_string(type) + ":";
    for (uint8_t b : data) {
        const char digits[] = "0123456789abcdef";
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

UINT ScaleItem(int32_t scale) { return IDM_SCALE_FIRST + IDM_SCALE_STEP * static_cast<UINT>(scale - 1); }

// The scales whose system-menu items carry the check mark, e.g. "2".
std::string MarkedScales() {
    HMENU menu = GetSystemMenu(g_hWnd, FALSE);
    std::string marked;
    for (int32_t s = MIN_DISPLAY_SCALE; s <= MAX_DISPLAY_SCALE; ++s)
        if (GetMenuState(menu, ScaleItem(s), MF_BYCOMMAND) & MF_CHECKED) marked += std::to_string(s);
    return marked;
}

// The scales whose system-menu items can be chosen (not grayed), e.g. "12".
std::string EnabledScales() {
    HMENU menu = GetSystemMenu(g_hWnd, FALSE);
    std::string enabled;
    for (int32_t s = MIN_DISPLAY_SCALE; s <= MAX_DISPLAY_SCALE; ++s)
        if (!(GetMenuState(menu, ScaleItem(s), MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED))) enabled += std::to_string(s);
    return enabled;
}

class Scaled : public ::testing::Test {
protected:
    void TearDown() override { ResetGame(); }

    // A match to a running rally, the cursor moved through the player's half;
    // screens after the menu, after a click on START and along the rally. The
    // input lands anywhere in the square of its picture pixel.
    static std::vector<Screen> PlayScript(unsigned dpi, int32_t scale) {
        const auto at = [scale](int32_t v) { return v * scale + (scale - 1) * (v % 2); };
        std::vector<Screen> shots;
        StartProgram(OnLargeScreen(dpi));
        shots.push_back(Shot());
        Click(at(PAUSE_BUTTON_X), at(PAUSE_BUTTON_Y));
        Frame();
        shots.push_back(Shot());
        const POINT path[] = {{150, 300}, {90, 380}, {200, 250}, {170, 330}};
        for (const POINT& p : path) {
            MoveCursor(at(p.x), at(p.y));
            Frames(12);
            shots.push_back(Shot());
        }
        return shots;
    }
};

TEST_F(Scaled, TheClientAreaIsThePictureAtTheMonitorsWholeScale) {
    struct Case {
        UINT dpi;
        bool hasDpiForWindow;
        int32_t scale;
    };
    const Case cases[] = {{96, true, 1},  {72, true, 1},  {144, true, 1}, {192, true, 2},  {240, true, 2},
                          {288, true, 3}, {384, true, 4}, {480, true, 4}, {192, false, 2}, {288, false, 3}};
    for (const Case& c : cases) {
        ResetGame();
        host::SetDpi(c.dpi, c.hasDpiForWindow);
        host::SetWorkArea(LARGE_SCREEN);
        g_hWnd = CreateMainWindow(GetModuleHandleA(nullptr), SW_SHOW);
        ASSERT_NE(g_hWnd, nullptr);
        const RECT client = Client();
        EXPECT_EQ(client.right, 600 * c.scale) << c.dpi;
        EXPECT_EQ(client.bottom, 440 * c.scale) << c.dpi;
        EXPECT_EQ(g_displayScale, c.scale) << c.dpi;
        EXPECT_EQ(MarkedScales(), std::to_string(c.scale)) << c.dpi;
    }
}

TEST_F(Scaled, EveryFrameIsTheOneTimesFrameWithWholePixelsEnlarged) {
    const std::vector<Screen> one = PlayScript(96, 1);
    ASSERT_EQ(one[0].width, 600);
    for (int32_t scale : {2, 3}) {
        const std::vector<Screen> shown = PlayScript(96 * scale, scale);
        ASSERT_EQ(shown.size(), one.size());
        for (size_t i = 0; i < one.size(); ++i)
            EXPECT_EQ(EnlargementFault(one[i], shown[i], scale), "") << "scale " << scale << ", shot " << i;
    }
}

TEST_F(Scaled, TheMalletFollowsTheCursorsTruePixel) {
    for (int32_t scale : {1, 2, 3}) {
        StartProgram(OnLargeScreen(96 * scale));
        Click(PAUSE_BUTTON_X * scale, PAUSE_BUTTON_Y * scale);
        Frame();
        // The last window pixel of picture pixel (141, 355).
        MoveCursor(141 * scale + scale - 1, 355 * scale + scale - 1);
        Frames(40);
        // The mallet closes in from the right and from below.
        EXPECT_NEAR(g_playerMallet.x, 141.0, 0.1) << scale;
        EXPECT_NEAR(g_playerMallet.y, 355.0, 0.1) << scale;
        EXPECT_TRUE(ShowsFrame(PLAYER_MALLET, 141 - 16, 355 - 16, scale)) << scale;
    }
}

TEST_F(Scaled, TheSystemMenuOffersOneToFourTimesAndMarksTheCurrentScale) {
    StartProgram(OnLargeScreen());
    const Screen one = Shot();
    HMENU menu = GetSystemMenu(g_hWnd, FALSE);
    for (int32_t s = MIN_DISPLAY_SCALE; s <= MAX_DISPLAY_SCALE; ++s) {
        char label[8] = {};
        GetMenuStringA(menu, ScaleItem(s), label, sizeof label, MF_BYCOMMAND);
        EXPECT_EQ(std::string(label), std::to_string(s) + "x");
    }
    EXPECT_EQ(MarkedScales(), "1");
    // The system keeps the low four bits of a command for itself.
    for (int32_t s : {3, 4, 2, 1}) {
        host::SystemCommand(g_hWnd, ScaleItem(s) | 0x3);
        Frame();
        EXPECT_EQ(Client().right, 600 * s);
        EXPECT_EQ(Client().bottom, 440 * s);
        EXPECT_EQ(MarkedScales(), std::to_string(s));
        EXPECT_EQ(EnlargementFault(one, Shot(), s), "") << s;
    }
    // Other commands still reach the system's handling.
    host::SystemCommand(g_hWnd, SC_CLOSE);
    PumpMessages();
    EXPECT_FALSE(IsWindow(g_hWnd));
}

TEST_F(Scaled, MovingToAMonitorOfAnotherDpiChoosesItsScaleAgain) {
    StartProgram(OnLargeScreen());
    const Screen one = Shot();
    RECT before = {};
    GetWindowRect(g_hWnd, &before);
    struct Step {
        UINT dpi;  // 0: choose 4x from the menu instead
        int32_t scale;
    };
    for (const Step& step : {Step{192, 2}, Step{0, 4}, Step{144, 1}, Step{288, 3}, Step{96, 1}}) {
        if (step.dpi)
            host::MoveToMonitor(g_hWnd, step.dpi);
        else
            host::SystemCommand(g_hWnd, ScaleItem(4));
        Frame();
        RECT outer = {};
        GetWindowRect(g_hWnd, &outer);
        EXPECT_EQ(outer.left, before.left) << step.dpi;
        EXPECT_EQ(outer.top, before.top) << step.dpi;
        EXPECT_EQ(Client().right, 600 * step.scale) << step.dpi;
        EXPECT_EQ(MarkedScales(), std::to_string(step.scale)) << step.dpi;
        EXPECT_EQ(EnlargementFault(one, Shot(), step.scale), "") << step.dpi;
    }
}

// The stand-in's frame: 3 pixels each side and a 23-pixel caption, so the
// window at 2x is 1206 x 909, at 3x 1806 x 1349, at 4x 2406 x 1789.
TEST_F(Scaled, OnlyScalesWhoseWindowFitsTheWorkAreaAreOfferedOrChosenAtTheStart) {
    struct Case {
        RECT screen;
        UINT dpi;
        bool hasDpiForWindow;
        const char* enabled;
        int32_t start;
    };
    const Case cases[] = {
        {{0, 0, 1024, 768}, 96, true, "1", 1},
        {{0, 0, 1024, 768}, 192, true, "1", 1},
        {{0, 0, 1024, 768}, 192, false, "1", 1},
        {{0, 0, 1366, 768}, 192, true, "1", 1},  // a laptop: wide enough, not tall enough
        {{0, 0, 1206, 909}, 192, true, "12", 2},
        {{0, 0, 1205, 909}, 192, true, "1", 1},
        {{0, 0, 1206, 908}, 192, true, "1", 1},
        {{100, 40, 1306, 949}, 192, true, "12", 2},  // a taskbar left and above
        {{100, 200, 1305, 1109}, 192, true, "1", 1},
        {{100, 200, 1306, 1108}, 192, true, "1", 1},
        {{0, 0, 1920, 1080}, 96, true, "12", 1},
        {{0, 0, 1920, 1080}, 288, true, "12", 2},
        {{0, 0, 2560, 1440}, 384, true, "123", 3},
        {{0, 0, 3840, 2160}, 384, true, "1234", 4},
        {{0, 0, 3840, 2160}, 480, true, "1234", 4},
        {{0, 0, 640, 480}, 192, true, "1", 1},  // not even 1x fits: 1x all the same
    };
    for (const Case& c : cases) {
        ResetGame();
        host::SetDpi(c.dpi, c.hasDpiForWindow);
        host::SetWorkArea(c.screen);
        g_hWnd = CreateMainWindow(GetModuleHandleA(nullptr), SW_SHOW);
        ASSERT_NE(g_hWnd, nullptr);
        const std::string name = std::to_string(c.screen.right - c.screen.left) + " x " +
                                 std::to_string(c.screen.bottom - c.screen.top) + " at " + std::to_string(c.dpi);
        EXPECT_EQ(EnabledScales(), c.enabled) << name;
        EXPECT_EQ(g_displayScale, c.start) << name;
        EXPECT_EQ(Client().right, 600 * c.start) << name;
        EXPECT_EQ(MarkedScales(), std::to_string(c.start)) << name;
    }
}

// Posted by another program or left in the queue: the window would not fit.
TEST_F(Scaled, AGrayedScaleCommandChangesNothing) {
    Settings settings;
    settings.screen = {0, 0, 1920, 1080};
    StartProgram(settings);
    const Screen one = Shot();
    ASSERT_EQ(EnabledScales(), "12");
    for (int32_t s : {3, 4, 2, 4, 1}) {
        const int32_t shown = s <= 2 ? s : g_displayScale;
        host::SystemCommand(g_hWnd, ScaleItem(s));
        Frame();
        EXPECT_EQ(g_displayScale, shown) << s;
        EXPECT_EQ(Client().right, 600 * shown) << s;
        EXPECT_EQ(MarkedScales(), std::to_string(shown)) << s;
        EXPECT_EQ(EnlargementFault(one, Shot(), shown), "") << s;
    }
    EXPECT_TRUE(IsWindow(g_hWnd));
}

TEST_F(Scaled, AMonitorOfAnotherDpiGetsTheLargestScaleThatFitsIt) {
    Settings settings;
    settings.screen = {0, 0, 2560, 1440};
    StartProgram(settings);
    struct Step {
        UINT dpi;
        int32_t scale;
    };
    for (const Step& step : {Step{384, 3}, Step{192, 2}, Step{480, 3}, Step{96, 1}}) {
        host::MoveToMonitor(g_hWnd, step.dpi);
        Frame();
        EXPECT_EQ(g_displayScale, step.scale) << step.dpi;
        EXPECT_EQ(Client().right, 600 * step.scale) << step.dpi;
        EXPECT_EQ(MarkedScales(), std::to_string(step.scale)) << step.dpi;
        EXPECT_EQ(EnabledScales(), "123") << step.dpi;
    }
}

// A new resolution or a taskbar moved: the choices follow the screen; the
// scale the window has stays until the player chooses another.
TEST_F(Scaled, TheChoicesFollowTheScreenWhenItChanges) {
    StartProgram(OnLargeScreen());
    host::SystemCommand(g_hWnd, ScaleItem(3));
    Frame();
    struct Step {
        RECT screen;
        UINT message;
        const char* enabled;
    };
    const Step steps[] = {
        {{0, 0, 1920, 1080}, WM_DISPLAYCHANGE, "12"},   {{0, 0, 1920, 900}, WM_SETTINGCHANGE, "1"},
        {{0, 0, 1920, 1400}, WM_SETTINGCHANGE, "123"},  {{0, 0, 1024, 768}, WM_DISPLAYCHANGE, "1"},
        {{0, 0, 3840, 2160}, WM_DISPLAYCHANGE, "1234"},
    };
    for (const Step& step : steps) {
        host::SetWorkArea(step.screen, step.message);
        EXPECT_EQ(EnabledScales(), step.enabled) << step.screen.bottom;
        EXPECT_EQ(g_displayScale, 3) << step.screen.bottom;
        EXPECT_EQ(MarkedScales(), "3") << step.screen.bottom;
    }
}

// The scale stored from the menu comes back at the next start while its
// window fits the screen; anything else stored means the start's own choice.
TEST_F(Scaled, TheStoredScaleIsTakenAtTheStartWhenItIsAScaleThatFits) {
    constexpr RECT FULL_HD = {0, 0, 1920, 1080};
    struct Case {
        const char* name;
        DWORD type;  // REG_NONE: nothing stored
        std::vector<uint8_t> data;
        RECT screen;
        UINT dpi;
        int32_t start;
    };
    const Case cases[] = {
        {"nothing stored", REG_NONE, {}, LARGE_SCREEN, 192, 2},
        {"3", REG_DWORD, Dword(3), LARGE_SCREEN, 96, 3},
        {"3 over the DPI's 2", REG_DWORD, Dword(3), LARGE_SCREEN, 192, 3},
        {"1 over the DPI's 3", REG_DWORD, Dword(1), LARGE_SCREEN, 288, 1},
        {"4", REG_DWORD, Dword(4), LARGE_SCREEN, 96, 4},
        {"4 that does not fit", REG_DWORD, Dword(4), FULL_HD, 96, 1},
        {"3 that does not fit", REG_DWORD, Dword(3), FULL_HD, 288, 2},
        {"2 that fits", REG_DWORD, Dword(2), FULL_HD, 96, 2},
        {"0", REG_DWORD, Dword(0), LARGE_SCREEN, 192, 2},
        {"5", REG_DWORD, Dword(5), LARGE_SCREEN, 192, 2},
        {"-1", REG_DWORD, Dword(0xFFFFFFFF), LARGE_SCREEN, 192, 2},
        {"3 with a high byte", REG_DWORD, Dword(0x01000003), LARGE_SCREEN, 192, 2},
        {"text", REG_SZ, {'3', 0}, LARGE_SCREEN, 192, 2},
        {"binary", REG_BINARY, Dword(3), LARGE_SCREEN, 192, 2},
        {"a quad word", REG_QWORD, {3, 0, 0, 0, 0, 0, 0, 0}, LARGE_SCREEN, 192, 2},
        {"two bytes", REG_DWORD, {3, 0}, LARGE_SCREEN, 192, 2},
        {"eight bytes", REG_DWORD, {3, 0, 0, 0, 0, 0, 0, 0}, LARGE_SCREEN, 192, 2},
        {"no bytes", REG_DWORD, {}, LARGE_SCREEN, 192, 2},
    };
    for (const Case& c : cases) {
        ResetGame();
        host::SetDpi(c.dpi);
        host::SetWorkArea(c.screen);
        if (c.type != REG_NONE) host::SetRegistryValue(SETTINGS_KEY, "Scale", c.type, c.data);
        g_hWnd = CreateMainWindow(GetModuleHandleA(nullptr), SW_SHOW);
        ASSERT_NE(g_hWnd, nullptr) << c.name;
        EXPECT_EQ(g_displayScale, c.start) << c.name;
        EXPECT_EQ(Client().right, 600 * c.start) << c.name;
        EXPECT_EQ(MarkedScales(), std::to_string(c.start)) << c.name;
        EXPECT_EQ(host::OpenRegistryKeys(), 0) << c.name;
    }
}

// Only the player's choice is stored: not a grayed one, not the scale a
// monitor's DPI chose. The next start takes it.
TEST_F(Scaled, AScaleChosenFromTheMenuIsStoredForTheNextStart) {
    Settings settings;
    settings.screen = {0, 0, 2560, 1440};
    StartProgram(settings);
    EXPECT_EQ(StoredScale(), "none");
    host::MoveToMonitor(g_hWnd, 192);
    Frame();
    ASSERT_EQ(g_displayScale, 2);
    EXPECT_EQ(StoredScale(), "none");
    struct Step {
        int32_t chosen;
        const char* stored;
    };
    for (const Step& step : {Step{3, "4:03000000"}, Step{4, "4:03000000"}, Step{1, "4:01000000"},
                             Step{3, "4:03000000"}}) {
        host::SystemCommand(g_hWnd, ScaleItem(step.chosen));
        Frame();
        EXPECT_EQ(StoredScale(), step.stored) << step.chosen;
    }
    host::MoveToMonitor(g_hWnd, 96);
    Frame();
    ASSERT_EQ(g_displayScale, 1);
    EXPECT_EQ(StoredScale(), "4:03000000");
    EXPECT_EQ(host::OpenRegistryKeys(), 0);

    // The next start, with the registry as the last run left it.
    DWORD type = 0;
    std::vector<uint8_t> data;
    ASSERT_TRUE(host::RegistryValue(SETTINGS_KEY, "Scale", &type, &data));
    ResetGame();
    host::SetRegistryValue(SETTINGS_KEY, "Scale", type, data);
    host::SetWorkArea(settings.screen);
    g_hWnd = CreateMainWindow(GetModuleHandleA(nullptr), SW_SHOW);
    EXPECT_EQ(g_displayScale, 3);
    EXPECT_EQ(Client().right, 1800);
}

}  // namespace
