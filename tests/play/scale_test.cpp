// The main window at 1x..4x: the client size chosen from the monitor's DPI,
// the system menu's choices, a move to a monitor of another DPI, the mallet
// under the cursor's true pixel, every frame the 1x frame with each pixel
// enlarged to a square, and the chosen scale kept in the registry.
#include "play_harness.h"

#include "app/app.h"
#include "app/window_scale.h"
#include "game/mallet.h"
#include "gfx/scene.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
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
    if (const uint32_t* pixels = host::ScreenPixels(g_hWnd))
        s.pixels.assign(pixels, pixels + static_cast<size_t>(s.width) * s.height);
    return s;
}

// Empty when `shown` is `one` with every pixel a scale x scale square, its
// top-left corner at `origin`, and black around; else the first difference.
std::string PictureFault(const Screen& one, const Screen& shown, int scale, POINT origin) {
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const int px = x - origin.x, py = y - origin.y;
            const bool inside = px >= 0 && py >= 0 && px < one.width * scale && py < one.height * scale;
            const uint32_t expected = inside ? one.pixels[static_cast<size_t>(py / scale) * one.width + px / scale] : 0;
            if (shown.pixels[static_cast<size_t>(y) * shown.width + x] != expected)
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
        }
    return "";
}

// The same filling the whole client area.
std::string EnlargementFault(const Screen& one, const Screen& shown, int scale) {
    if (shown.width != one.width * scale || shown.height != one.height * scale)
        return "size " + std::to_string(shown.width) + " x " + std::to_string(shown.height);
    return PictureFault(one, shown, scale, POINT{0, 0});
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
    for (const Step& step :
         {Step{3, "4:03000000"}, Step{4, "4:03000000"}, Step{1, "4:01000000"}, Step{3, "4:03000000"}}) {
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

// ---- fullscreen -------------------------------------------------------------

RECT Outer() {
    RECT r = {};
    GetWindowRect(g_hWnd, &r);
    return r;
}

std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// F11, or Alt+Enter, with the frame that follows.
void SwitchFullscreen(bool alt) {
    if (alt)
        host::PressAltKey(g_hWnd, VK_RETURN);
    else
        host::PressKey(g_hWnd, VK_F11);
    Frame();
}

// Either key covers the monitor with a borderless window, the picture at the
// largest whole scale that fits it (beyond 4x too) centred in black, the
// menu's scales grayed and not taken; the same key again gives the window
// back where it was, at its scale. Nothing of it is stored.
TEST_F(Scaled, FullscreenCoversTheMonitorAtTheLargestWholeScaleAndGoesBack) {
    struct Case {
        RECT monitor;
        UINT dpi;  // the window's scale: the DPI's
        bool alt;
        int32_t scale;
        POINT origin;  // of the picture in the client area
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, 96, false, 2, {360, 100}},
        {{0, 0, 1920, 1080}, 192, true, 2, {360, 100}},
        {{0, 0, 2560, 1440}, 96, false, 3, {380, 60}},
        {{0, 0, 3840, 2160}, 384, true, 4, {720, 200}},
        {{0, 0, 5120, 2880}, 288, false, 6, {760, 120}},
        {{100, 50, 2020, 1130}, 96, true, 2, {360, 100}},  // a second monitor right of and below the first
        {{0, 0, 1799, 1319}, 192, false, 2, {299, 219}},   // a pixel short of 3x on each axis
        {{0, 0, 799, 600}, 96, true, 1, {99, 80}},
        {{0, 0, 500, 400}, 96, false, 1, {-50, -20}},  // smaller than the picture: its middle
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.dpi = c.dpi;
        settings.screen = c.monitor;
        StartProgram(settings);
        Frame();
        const std::string name = Text(c.monitor) + (c.alt ? " Alt+Enter" : " F11");
        const int32_t windowedScale = g_displayScale;
        const RECT windowed = Outer();
        const DWORD style = host::WindowStyle(g_hWnd);
        const std::string enabled = EnabledScales();
        Screen one = Shot();
        if (windowedScale > 1) {  // the picture's own pixels, from the squares
            Screen shrunk;
            shrunk.width = one.width / windowedScale;
            shrunk.height = one.height / windowedScale;
            for (int y = 0; y < shrunk.height; ++y)
                for (int x = 0; x < shrunk.width; ++x)
                    shrunk.pixels.push_back(one.pixels[static_cast<size_t>(y) * windowedScale * one.width +
                                                       static_cast<size_t>(x) * windowedScale]);
            ASSERT_EQ(EnlargementFault(shrunk, one, windowedScale), "") << name;
            one = shrunk;
        }

        SwitchFullscreen(c.alt);
        EXPECT_TRUE(IsFullscreen()) << name;
        EXPECT_EQ(Text(Outer()), Text(c.monitor)) << name;
        EXPECT_EQ(host::WindowStyle(g_hWnd) & (WS_CAPTION | WS_POPUP), static_cast<DWORD>(WS_POPUP)) << name;
        EXPECT_EQ(Client().right, c.monitor.right - c.monitor.left) << name;
        EXPECT_EQ(Client().bottom, c.monitor.bottom - c.monitor.top) << name;
        EXPECT_EQ(g_displayScale, c.scale) << name;
        EXPECT_EQ(g_displayOrigin.x, c.origin.x) << name;
        EXPECT_EQ(g_displayOrigin.y, c.origin.y) << name;
        EXPECT_EQ(PictureFault(one, Shot(), c.scale, c.origin), "") << name;
        EXPECT_EQ(EnabledScales(), "") << name;
        EXPECT_EQ(MarkedScales(), std::to_string(windowedScale)) << name;
        // A grayed choice posted all the same changes nothing.
        host::SystemCommand(g_hWnd, ScaleItem(windowedScale == 1 ? 2 : 1));
        Frame();
        EXPECT_EQ(g_displayScale, c.scale) << name;
        EXPECT_EQ(Text(Outer()), Text(c.monitor)) << name;
        EXPECT_EQ(PictureFault(one, Shot(), c.scale, c.origin), "") << name;

        SwitchFullscreen(c.alt);
        EXPECT_FALSE(IsFullscreen()) << name;
        EXPECT_EQ(Text(Outer()), Text(windowed)) << name;
        EXPECT_EQ(host::WindowStyle(g_hWnd), style) << name;
        EXPECT_EQ(g_displayScale, windowedScale) << name;
        EXPECT_EQ(g_displayOrigin.x, 0) << name;
        EXPECT_EQ(g_displayOrigin.y, 0) << name;
        EXPECT_EQ(EnlargementFault(one, Shot(), windowedScale), "") << name;
        EXPECT_EQ(EnabledScales(), enabled) << name;
        EXPECT_EQ(MarkedScales(), std::to_string(windowedScale)) << name;
        EXPECT_EQ(StoredScale(), "none") << name;
    }
}

// In fullscreen a click at a screen point lands on the picture pixel under
// it: START at its place in the enlarged picture starts the rally, and the
// mallet goes to the pixel under the cursor, also on a monitor away from 0, 0.
TEST_F(Scaled, InFullscreenTheCursorAndClicksLandOnThePicturePixelUnderThem) {
    for (const RECT& monitor : {RECT{0, 0, 1920, 1080}, RECT{-2560, 200, 0, 1640}}) {
        Settings settings;
        settings.screen = monitor;
        StartProgram(settings);
        SwitchFullscreen(false);
        const int32_t scale = g_displayScale;
        const POINT origin = g_displayOrigin;
        ASSERT_GT(scale, 1) << Text(monitor);
        // The last client pixel of picture pixel (x, y).
        const auto at = [&](int32_t x, int32_t y) {
            return POINT{origin.x + x * scale + scale - 1, origin.y + y * scale + scale - 1};
        };
        const POINT start = at(PAUSE_BUTTON_X, PAUSE_BUTTON_Y);
        Click(start.x, start.y);
        Frame();
        const POINT target = at(141, 355);
        MoveCursor(target.x, target.y);
        Frames(40);
        EXPECT_NEAR(g_playerMallet.x, 141.0, 0.1) << Text(monitor);
        EXPECT_NEAR(g_playerMallet.y, 355.0, 0.1) << Text(monitor);
        // One screen pixel further right and down is the next picture pixel.
        MoveCursor(target.x + 1, target.y + 1);
        Frames(40);
        EXPECT_NEAR(g_playerMallet.x, 142.0, 0.1) << Text(monitor);
        EXPECT_NEAR(g_playerMallet.y, 356.0, 0.1) << Text(monitor);
    }
}

// A key held down switches once; Enter alone stays a click and F10's system
// key is not Alt+Enter. Alt+Enter is answered without the beep of a menu key
// that is not there, which another Alt key still gets.
TEST_F(Scaled, HeldKeysSwitchOnceAndAltEnterDoesNotBeep) {
    Settings settings;
    settings.screen = {0, 0, 1920, 1080};
    StartProgram(settings);
    struct Step {
        const char* name;
        std::function<void()> press;
        bool fullscreen;
        int beeps;
    };
    const Step steps[] = {
        {"F11", [] { host::PressKey(g_hWnd, VK_F11); }, true, 0},
        {"F11 held", [] { host::RepeatKey(g_hWnd, VK_F11); }, true, 0},
        {"Enter", [] { host::PressKey(g_hWnd, VK_RETURN); }, true, 0},
        {"Alt+Enter", [] { host::PressAltKey(g_hWnd, VK_RETURN); }, false, 0},
        {"Alt+Enter held", [] { host::PressAltKey(g_hWnd, VK_RETURN, true); }, false, 0},
        {"F10", [] { PostMessageA(g_hWnd, WM_SYSKEYDOWN, VK_RETURN, 1); }, false, 0},
        {"Alt+A", [] { host::PressAltKey(g_hWnd, 'A'); }, false, 1},
        {"Alt+Enter again", [] { host::PressAltKey(g_hWnd, VK_RETURN); }, true, 1},
    };
    for (const Step& step : steps) {
        step.press();
        Frame();
        EXPECT_EQ(IsFullscreen(), step.fullscreen) << step.name;
        EXPECT_EQ(host::Beeps(), step.beeps) << step.name;
    }
}

// A new resolution in fullscreen: the monitor is covered again at the scale
// that fits it now, and the way back takes the largest scale that fits if the
// window's no longer does. The stored choice stays the player's.
TEST_F(Scaled, FullscreenFollowsANewResolutionAndTheWayBackFitsTheScreen) {
    StartProgram(OnLargeScreen());
    host::SystemCommand(g_hWnd, ScaleItem(3));
    Frame();
    ASSERT_EQ(StoredScale(), "4:03000000");
    SwitchFullscreen(true);
    ASSERT_EQ(g_displayScale, 4);
    ASSERT_EQ(g_displayOrigin.x, 720);

    const RECT fullHd = {0, 0, 1920, 1080};
    host::SetWorkArea(fullHd, WM_DISPLAYCHANGE);
    Frame();
    EXPECT_EQ(Text(Outer()), Text(fullHd));
    EXPECT_EQ(g_displayScale, 2);
    EXPECT_EQ(g_displayOrigin.x, 360);
    EXPECT_EQ(g_displayOrigin.y, 100);
    EXPECT_EQ(EnabledScales(), "");

    SwitchFullscreen(true);
    EXPECT_EQ(g_displayScale, 2);
    EXPECT_EQ(Client().right, 1200);
    EXPECT_EQ(MarkedScales(), "2");
    EXPECT_EQ(EnabledScales(), "12");
    EXPECT_EQ(StoredScale(), "4:03000000");

    // The next start is in the window, at the stored scale where it fits.
    DWORD type = 0;
    std::vector<uint8_t> data;
    ASSERT_TRUE(host::RegistryValue(SETTINGS_KEY, "Scale", &type, &data));
    SwitchFullscreen(false);
    ASSERT_TRUE(IsFullscreen());
    ResetGame();
    host::SetRegistryValue(SETTINGS_KEY, "Scale", type, data);
    host::SetWorkArea(LARGE_SCREEN);
    g_hWnd = CreateMainWindow(GetModuleHandleA(nullptr), SW_SHOW);
    EXPECT_FALSE(IsFullscreen());
    EXPECT_EQ(host::WindowStyle(g_hWnd) & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    EXPECT_EQ(g_displayScale, 3);
    EXPECT_EQ(g_displayOrigin.x, 0);
}

// A window the system would not place over the monitor stays the window it
// was, frame and all, and the next key tries again.
TEST_F(Scaled, AWindowThatCannotCoverTheMonitorStaysAsItWas) {
    Settings settings;
    settings.screen = {0, 0, 1920, 1080};
    StartProgram(settings);
    Frame();
    const Screen one = Shot();
    const RECT windowed = Outer();
    const DWORD style = host::WindowStyle(g_hWnd);
    host::FailNext("SetWindowPos");
    SwitchFullscreen(false);
    EXPECT_FALSE(IsFullscreen());
    EXPECT_EQ(host::WindowStyle(g_hWnd), style);
    EXPECT_EQ(Text(Outer()), Text(windowed));
    EXPECT_EQ(g_displayScale, 1);
    EXPECT_EQ(EnabledScales(), "12");
    EXPECT_EQ(EnlargementFault(one, Shot(), 1), "");
    SwitchFullscreen(false);
    EXPECT_TRUE(IsFullscreen());
    EXPECT_EQ(g_displayScale, 2);
}

// The menu opened in fullscreen sits on the picture where it sits in the
// window, its client area on the picture's corner, not left in the black.
TEST_F(Scaled, TheMenuInFullscreenSitsOnThePictureAsInTheWindow) {
    struct Case {
        RECT monitor;
        POINT by;  // where the menu's client area goes in fullscreen
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {360, 100}},
        {{0, 0, 799, 600}, {99, 80}},
        {{0, 0, 1300, 500}, {350, 30}},
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.screen = c.monitor;
        std::vector<POINT> menus;  // the menu's client area in the main window's
        StartProgram(settings);
        host::SetDialogDriver([&menus](HWND dialog, int templateId) {
            if (templateId != IDD_SETTINGS) return;
            POINT at = {0, 0};
            ClientToScreen(dialog, &at);
            ScreenToClient(g_hWnd, &at);
            menus.push_back(at);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        for (bool fullscreen : {false, true}) {
            if (fullscreen) SwitchFullscreen(true);
            PressEscape();
            Frames(2);
        }
        ASSERT_EQ(menus.size(), 2u) << Text(c.monitor);
        EXPECT_EQ(menus[0].x, 0) << Text(c.monitor);
        EXPECT_EQ(menus[0].y, 0) << Text(c.monitor);
        EXPECT_EQ(menus[1].x, c.by.x) << Text(c.monitor);
        EXPECT_EQ(menus[1].y, c.by.y) << Text(c.monitor);
        EXPECT_TRUE(IsFullscreen());
    }
}

// F11 and Alt+Enter switch fullscreen while a splash or the menu is open, as
// over the window: the dialog stays open and takes its place on the picture
// again (a splash in its middle, the menu's client area on its corner), a
// held key switches once, and Alt+Enter is no press of the menu's START.
TEST_F(Scaled, TheFullscreenKeysSwitchInTheSplashesAndTheMenu) {
    Settings settings;
    settings.screen = {0, 0, 1920, 1080};
    OpenProgram(settings);
    struct Seen {
        int templateId;
        const char* after;
        bool fullscreen;
        bool placed;
    };
    std::vector<Seen> seen;
    const auto placed = [](HWND dialog, int templateId) {
        RECT r;
        GetWindowRect(dialog, &r);
        POINT picture = g_displayOrigin;
        ClientToScreen(g_hWnd, &picture);
        if (templateId == IDD_SETTINGS) {
            POINT client = {0, 0};
            ClientToScreen(dialog, &client);
            return client.x == picture.x && client.y == picture.y;
        }
        const LONG cx = picture.x + 300 * g_displayScale, cy = picture.y + 220 * g_displayScale;
        return std::abs((r.left + r.right) / 2 - cx) <= 1 && std::abs((r.top + r.bottom) / 2 - cy) <= 1;
    };
    HWND current = nullptr;
    int step = 0;
    host::SetDialogDriver([&](HWND dialog, int templateId) {
        if (dialog != current) {
            current = dialog;
            step = 0;
        }
        const char* const keys[] = {"F11", "F11 held", "Alt+Enter"};
        if (step > 0) seen.push_back({templateId, keys[step - 1], IsFullscreen(), placed(dialog, templateId)});
        switch (step++) {
        case 0:
            host::PressKey(dialog, VK_F11);
            break;
        case 1:
            host::RepeatKey(dialog, VK_F11);
            break;
        case 2:
            host::PressAltKey(dialog, VK_RETURN);
            break;
        default:
            if (templateId == IDD_SPLASH)
                host::ClickControl(dialog, IDC_SPLASH_PICTURE);
            else
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
    });
    Frames(3);
    ASSERT_EQ(seen.size(), 9u) << "each of the two splashes and the menu saw the three keys";
    for (size_t i = 0; i < seen.size(); ++i) {
        const Seen& s = seen[i];
        EXPECT_EQ(s.templateId, i < 6 ? IDD_SPLASH : IDD_SETTINGS) << i;
        EXPECT_EQ(s.fullscreen, i % 3 != 2) << s.templateId << " after " << s.after;
        EXPECT_TRUE(s.placed) << s.templateId << " after " << s.after;
    }
    EXPECT_EQ(host::Beeps(), 0);
    EXPECT_FALSE(IsFullscreen());
}

}  // namespace
