// The game menu and the splash screens driven through the host stand-in:
// sounds, results, keys and clicks, the portraits and the splash pictures,
// their sizes and their timing.
#include "ui/held_keys.h"
#include "ui/settings_dialog.h"
#include "ui/splash.h"

#include "app/app.h"
#include "app/game_flow.h"
#include "game/settings.h"
#include "game/side_panel.h"
#include "gfx/scene.h"
#include "gfx/sprite_list.h"
#include "gfx/surface.h"
#include "platform/host/host.h"
#include "sound/sound.h"
#include "tasks/task_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int SHEET_ID = IDB_SPRITE_SHEET;
constexpr int LOGO_ID = IDB_PUBLISHER_LOGO;
constexpr int TITLE_ID = IDB_TITLE;
constexpr int SPLASH_WIDTH = 376;
constexpr int SPLASH_HEIGHT = 300;

// ---- fixtures ---------------------------------------------------------------

// Colour i of a fixture picture; `salt` tells the pictures' tables apart.
uint32_t FixtureColor(int i, int salt) {
    const int v = (i * 7 + salt) & 0xFF;
    return (static_cast<uint32_t>(v) << 16) | (static_cast<uint32_t>(255 - v) << 8) |
           static_cast<uint32_t>((v * 3 + salt) & 0xFF);
}

// An 8-bit BMP file whose pixel at display position (x, y) is index(x, y).
std::vector<uint8_t> MakeBmp(int width, int height, int salt, const std::function<uint8_t(int, int)>& index) {
    const int stride = (width + 3) & ~3;
    const uint32_t offset = 14 + 40 + 1024;
    std::vector<uint8_t> b(offset + static_cast<size_t>(stride) * height, 0);
    BITMAPFILEHEADER file = {0x4D42, static_cast<DWORD>(b.size()), 0, 0, offset};
    BITMAPINFOHEADER info = {40, width, height, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
    std::memcpy(b.data(), &file, sizeof file);
    std::memcpy(b.data() + 14, &info, sizeof info);
    for (int i = 0; i < 256; ++i) {
        const uint32_t c = FixtureColor(i, salt);
        const RGBQUAD q = {static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0};
        std::memcpy(b.data() + 54 + 4 * i, &q, sizeof q);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b[offset + static_cast<size_t>(height - 1 - y) * stride + x] = index(x, y);
    return b;
}

// Sprite sheet pixels: each 64 x 64 cell has its own band of indices.
uint8_t SheetIndex(int x, int y) { return static_cast<uint8_t>(((x / 64) * 6 + (y / 64)) * 4 + (x + y) % 4); }
uint8_t LogoIndex(int x, int y) { return static_cast<uint8_t>((x + 2 * y) % 200); }
uint8_t TitleIndex(int x, int y) { return static_cast<uint8_t>((3 * x + y) % 250); }

// A WAVE resource is only looked at by its address, so a few distinct bytes do.
void SetSoundFixtures() {
    for (int k = 0; k < SOUND_EVENTS; ++k)
        host::SetResource("WAVE", SOUNDS[k].wave, std::vector<uint8_t>(16, static_cast<uint8_t>(k)));
}

// What the recorded PlaySoundA calls did: "stop", "loop 8", "once 4".
std::vector<std::string> SoundsHeard() {
    std::vector<std::string> heard;
    for (const host::SoundCall& call : host::SoundCalls()) {
        if (!call.sound) {
            heard.push_back("stop");
            continue;
        }
        int event = 0;
        for (int k = 0; k < SOUND_EVENTS; ++k)
            if (call.sound == g_waveData[k]) event = k + 1;
        heard.push_back(std::string(call.flags & SND_LOOP ? "loop " : "once ") + std::to_string(event));
    }
    return heard;
}

using Script = std::vector<std::function<void(HWND)>>;

// Runs a dialog with one step of the script at each idle moment of its loop;
// every step but the first (taken right after WM_INITDIALOG) must give the
// dialog something to do.
void Drive(Script script) {
    auto steps = std::make_shared<Script>(std::move(script));
    auto next = std::make_shared<size_t>(0);
    host::SetDialogDriver([steps, next](HWND dialog, int) {
        if (*next < steps->size()) (*steps)[(*next)++](dialog);
    });
}

class Ui : public ::testing::Test {
protected:
    // The DPI of the monitor the main window opens on; the window takes its
    // whole scale on that monitor, a 1024 x 768 screen at that density.
    explicit Ui(UINT dpi = USER_DEFAULT_SCREEN_DPI) : m_dpi(dpi) {}

    void SetUp() override {
        host::Reset();
        host::SetDpi(m_dpi);
        const LONG density = static_cast<LONG>(m_dpi / USER_DEFAULT_SCREEN_DPI);
        host::SetWorkArea({0, 0, 1024 * density, 768 * density});
        host::SetTime(1000000);
        host::SetTimeLimit(60000);
        SetSoundFixtures();
        g_hWnd = CreateMainWindow(GetModuleHandleA(nullptr), SW_SHOW);
        ASSERT_NE(g_hWnd, nullptr);
        InitDefaults();
        host::ClearSoundCalls();
    }
    void TearDown() override {
        EXPECT_FALSE(host::TimedOut());
        // A match started from the menu made pictures; they go before the
        // stand-in forgets their sections.
        for (CDibSurface& image : g_images) image.Release();
        g_backBuffer.Release();
        g_palette.Delete();
        host::Reset();
        g_displayScale = MIN_DISPLAY_SCALE;
    }

    UINT m_dpi;
};

// ---- the settings dialog -----------------------------------------------------

using Menu = Ui;

TEST_F(Menu, EachWayOutGivesItsResult) {
    struct Case {
        const char* name;
        std::function<void(HWND)> action;
        INT_PTR result;
    };
    const Case cases[] = {
        {"START clicked", [](HWND d) { host::ClickControl(d, IDOK); }, IDOK},
        {"EXIT clicked", [](HWND d) { host::ClickControl(d, IDCANCEL); }, IDCANCEL},
        {"Escape", [](HWND d) { host::PressKey(d, VK_ESCAPE); }, IDCANCEL},
        {"Enter on START", [](HWND d) { host::PressKey(d, VK_RETURN); }, IDOK},
        {"Enter on a radio button",
         [](HWND d) {
             SetFocus(GetDlgItem(d, IDC_LENGTH_1));
             host::PressKey(GetDlgItem(d, IDC_LENGTH_1), VK_RETURN);
         },
         IDOK},
        {"Enter on EXIT",
         [](HWND d) {
             SetFocus(GetDlgItem(d, IDCANCEL));
             host::PressKey(d, VK_RETURN);
         },
         IDCANCEL},
        {"closed", [](HWND d) { PostMessageA(d, WM_CLOSE, 0, 0); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        Drive({[](HWND) {}, c.action});
        EXPECT_EQ(RunSettingsDialog(g_hWnd), c.result) << c.name;
    }
}

// A key held down from before the menu opened (Escape held in a match) keeps
// repeating into it: its repeats do nothing there, a fresh press acts.
TEST_F(Menu, AKeyHeldFromBeforeItOpenedDoesNotActInIt) {
    const struct {
        const char* name;
        Script steps;  // after the first, empty one
        INT_PTR result;
    } cases[] = {
        {"Escape held, then Enter",
         {[](HWND d) { host::RepeatKey(d, VK_ESCAPE); }, [](HWND d) { host::RepeatKey(d, VK_ESCAPE); },
          [](HWND d) { host::PressKey(d, VK_RETURN); }},
         IDOK},
        {"Enter held, then Escape",
         {[](HWND d) { host::RepeatKey(d, VK_RETURN); }, [](HWND d) { host::PressKey(d, VK_ESCAPE); }},
         IDCANCEL},
        {"Escape held, let go and pressed again",
         {[](HWND d) { host::RepeatKey(d, VK_ESCAPE); }, [](HWND d) { host::ReleaseKey(d, VK_ESCAPE); },
          [](HWND d) { host::PressKey(d, VK_ESCAPE); }},
         IDCANCEL},
    };
    for (const auto& c : cases) {
        Script steps = {[](HWND) {}};
        steps.insert(steps.end(), c.steps.begin(), c.steps.end());
        Drive(steps);
        EXPECT_EQ(RunSettingsDialog(g_hWnd), c.result) << c.name;
        EXPECT_FALSE(host::TimedOut()) << c.name;
    }
}

// Which key messages a dialog's loop is kept from, one key stroke after another.
TEST_F(Menu, OnlyRepeatsOfKeysHeldFromBeforeTheDialogAreKeptFromIt) {
    const LPARAM FRESH = 1, REPEAT = static_cast<LPARAM>(0x40000001u), UP = static_cast<LPARAM>(0xC0000001u);
    struct Stroke {
        UINT message;
        WPARAM key;
        LPARAM lParam;
        bool kept;  // from the dialog
    };
    const struct {
        const char* name;
        std::vector<Stroke> strokes;
    } cases[] = {
        {"held from before", {{WM_KEYDOWN, VK_ESCAPE, REPEAT, true}, {WM_KEYDOWN, VK_ESCAPE, REPEAT, true}}},
        {"pressed here and held", {{WM_KEYDOWN, VK_TAB, FRESH, false}, {WM_KEYDOWN, VK_TAB, REPEAT, false}}},
        {"held, let go, pressed again",
         {{WM_KEYDOWN, VK_RETURN, REPEAT, true},
          {WM_KEYUP, VK_RETURN, UP, false},
          {WM_KEYDOWN, VK_RETURN, FRESH, false},
          {WM_KEYDOWN, VK_RETURN, REPEAT, false}}},
        {"one key held, another pressed",
         {{WM_KEYDOWN, VK_ESCAPE, REPEAT, true},
          {WM_KEYDOWN, VK_TAB, FRESH, false},
          {WM_KEYDOWN, VK_ESCAPE, REPEAT, true}}},
    };
    for (const auto& c : cases) {
        const CHeldKeyGuard guard;
        for (size_t i = 0; i < c.strokes.size(); ++i) {
            const Stroke& k = c.strokes[i];
            MSG msg = {g_hWnd, k.message, k.key, k.lParam, 0, {0, 0}};
            EXPECT_EQ(CallMsgFilterA(&msg, MSGF_DIALOGBOX) != FALSE, k.kept) << c.name << ", stroke " << i;
        }
    }
    // A new dialog starts afresh: a key pressed in the last one and still held is held from before.
    {
        const CHeldKeyGuard first;
        MSG press = {g_hWnd, WM_KEYDOWN, VK_TAB, FRESH, 0, {0, 0}};
        CallMsgFilterA(&press, MSGF_DIALOGBOX);
    }
    const CHeldKeyGuard second;
    MSG repeat = {g_hWnd, WM_KEYDOWN, VK_TAB, REPEAT, 0, {0, 0}};
    EXPECT_TRUE(CallMsgFilterA(&repeat, MSGF_DIALOGBOX));
}

TEST_F(Menu, OpensWithTheFocusOnStartOverTheDisabledMainWindow) {
    bool seen = false;
    Drive({[&](HWND d) {
        EXPECT_EQ(GetFocus(), GetDlgItem(d, IDOK));
        EXPECT_EQ(GetActiveWindow(), d);
        EXPECT_FALSE(IsWindowEnabled(g_hWnd));
        // Not centred: the client area starts at the main window's.
        POINT dialogClient = {0, 0}, mainClient = {0, 0};
        ClientToScreen(d, &dialogClient);
        ClientToScreen(g_hWnd, &mainClient);
        EXPECT_EQ(dialogClient.x, mainClient.x);
        EXPECT_EQ(dialogClient.y, mainClient.y);
        seen = true;
        host::ClickControl(d, IDCANCEL);
    }});
    RunSettingsDialog(g_hWnd);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(IsWindowEnabled(g_hWnd));
    EXPECT_EQ(GetActiveWindow(), g_hWnd);
}

// A main window partly off the 1024 x 768 work area: the menu moves only as
// far as it must to lie whole within it, caption included.
TEST_F(Menu, StaysWithinTheWorkAreaWhenItsPlaceIsPartlyOffIt) {
    struct Case {
        int mainX, mainY;  // the main window's outer top-left
        int x, y;          // where the menu's outer top-left is expected
    } cases[] = {
        {40, 30, 40, 30},  // the template's place: client over the main client
        {0, 0, 0, 0},     {-3, -26, 0, 0}, {-200, 100, 0, 100}, {100, -10, 100, 0}, {900, 700, -1, -1},
    };
    for (const Case& c : cases) {
        SetWindowPos(g_hWnd, nullptr, c.mainX, c.mainY, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
        RECT outer = {};
        Drive({[&](HWND d) {
            GetWindowRect(d, &outer);
            host::ClickControl(d, IDCANCEL);
        }});
        RunSettingsDialog(g_hWnd);
        const int x = c.x < 0 ? 1024 - (outer.right - outer.left) : c.x;
        const int y = c.y < 0 ? 768 - (outer.bottom - outer.top) : c.y;
        EXPECT_EQ(outer.left, x) << c.mainX << ", " << c.mainY;
        EXPECT_EQ(outer.top, y) << c.mainX << ", " << c.mainY;
        EXPECT_GT(outer.right - outer.left, 400);
    }
}

TEST_F(Menu, ClicksWriteTheirSettingAtOnceAndEnterStartsWithWhatIsShown) {
    g_comLevel = 2;
    g_gameSpeed = 2;
    g_matchLength = 1;
    std::vector<std::string> seen;
    auto record = [&](HWND d) {
        seen.push_back(std::to_string(g_comLevel) + std::to_string(g_gameSpeed) + std::to_string(g_matchLength) +
                       (IsDlgButtonChecked(d, IDC_COM_LEVEL_4) ? "x" : ".") +
                       (IsDlgButtonChecked(d, IDC_SPEED_0) ? "x" : "."));
    };
    auto recordThenClick = [&](int id) {
        return [&record, id](HWND d) {
            record(d);
            host::ClickControl(d, id);
        };
    };
    Drive({[](HWND) {}, recordThenClick(IDC_COM_LEVEL_4), recordThenClick(IDC_SPEED_0), recordThenClick(IDC_LENGTH_2),
           [&](HWND d) {
               record(d);
               host::PressKey(d, VK_RETURN);
           }});
    EXPECT_EQ(RunSettingsDialog(g_hWnd), IDOK);
    EXPECT_EQ(seen, (std::vector<std::string>{"221..", "421x.", "401xx", "402xx"}));
}

TEST_F(Menu, ClicksOnLabelsAndBoxesChooseNothing) {
    Drive({[](HWND d) {
               RECT label = {110, 121, 130, 129};  // the "fast" label
               MapDialogRect(d, &label);
               host::ClickClient(d, label.left + 2, label.top + 2);
               RECT box = {6, 12, 7, 13};  // inside the computer box, beside the portraits
               MapDialogRect(d, &box);
               host::ClickClient(d, box.left, box.top);
           },
           [](HWND d) { host::ClickControl(d, IDCANCEL); }});
    g_comLevel = 1;
    g_gameSpeed = 3;
    EXPECT_EQ(RunSettingsDialog(g_hWnd), IDCANCEL);
    EXPECT_EQ(g_comLevel, 1);
    EXPECT_EQ(g_gameSpeed, 3);
}

TEST_F(Menu, SoundFollowsTheChoices) {
    struct Case {
        const char* name;
        int32_t soundOn;
        std::vector<int> clicks;
        std::vector<std::string> heard;
        int32_t soundOnAfter;
    };
    const Case cases[] = {
        {"opens with sound on, EXIT", 1, {IDCANCEL}, {"stop", "loop 8"}, 1},
        {"opens with sound off, EXIT", 0, {IDCANCEL}, {}, 0},
        {"ON twice restarts the tune twice",
         0,
         {IDC_SOUND_ON, IDC_SOUND_ON, IDCANCEL},
         {"stop", "loop 8", "stop", "loop 8"},
         1},
        {"OFF stops all sound, START still plays",
         1,
         {IDC_SOUND_OFF, IDOK},
         {"stop", "loop 8", "stop", "stop", "once 4"},
         0},
        {"START with sound off", 0, {IDOK}, {"stop", "once 4"}, 0},
        {"START with sound on", 1, {IDOK}, {"stop", "loop 8", "stop", "once 4"}, 1},
    };
    for (const Case& c : cases) {
        g_soundOn = c.soundOn;
        host::ClearSoundCalls();
        Script script;
        for (int id : c.clicks) script.push_back([id](HWND d) { host::ClickControl(d, id); });
        Drive(script);
        RunSettingsDialog(g_hWnd);
        EXPECT_EQ(SoundsHeard(), c.heard) << c.name;
        EXPECT_EQ(g_soundOn, c.soundOnAfter) << c.name;
    }
}

TEST_F(Menu, WithoutASoundDeviceTheDialogWorksTheSame) {
    host::SetWaveDevices(0);
    LoadSounds();
    host::ClearSoundCalls();
    Drive({[](HWND d) { host::ClickControl(d, IDC_SOUND_OFF); }, [](HWND d) { host::ClickControl(d, IDOK); }});
    EXPECT_EQ(RunSettingsDialog(g_hWnd), IDOK);
    EXPECT_EQ(g_soundOn, 0);
    EXPECT_TRUE(host::SoundCalls().empty());
}

TEST_F(Menu, AMissingTemplateFailsTheDialog) {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(IDD_SETTINGS), MAKEINTRESOURCEA(5));
    ASSERT_NE(found, nullptr);
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, found)));
    const std::vector<uint8_t> kept(data, data + SizeofResource(nullptr, found));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;  // empty: no template at all
    };
    const Case cases[] = {
        {"missing", {}},
        {"cut short in its controls", std::vector<uint8_t>(kept.begin(), kept.begin() + kept.size() / 2)},
        {"cut short in its header", std::vector<uint8_t>(kept.begin(), kept.begin() + 20)},
    };
    for (const Case& c : cases) {
        if (c.bytes.empty())
            host::RemoveResource("#5", IDD_SETTINGS);
        else
            host::SetResource("#5", IDD_SETTINGS, c.bytes);
        EXPECT_EQ(RunSettingsDialog(g_hWnd), -1) << c.name;
        EXPECT_TRUE(IsWindowEnabled(g_hWnd)) << c.name;
    }
    host::SetResource("#5", IDD_SETTINGS, kept);
}

// The menu as the game flow opens it: START, or Enter with the choices shown,
// begins a match at them; EXIT, Escape and a dialog that cannot be made end
// the program.
TEST_F(Menu, InTheGameFlowStartBeginsAMatchAndAnythingElseEndsTheProgram) {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(IDD_SETTINGS), MAKEINTRESOURCEA(5));
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, found)));
    const std::vector<uint8_t> kept(data, data + SizeofResource(nullptr, found));
    struct Case {
        const char* name;
        std::function<void(HWND)> action;  // null: the template is missing
        bool quits;
    };
    const Case cases[] = {
        {"strongest, then Enter",
         [](HWND d) {
             host::ClickControl(d, IDC_COM_LEVEL_4);
             host::PressKey(d, VK_RETURN);
         },
         false},
        {"weakest, then START",
         [](HWND d) {
             host::ClickControl(d, IDC_COM_LEVEL_0);
             host::ClickControl(d, IDOK);
         },
         false},
        {"EXIT", [](HWND d) { host::ClickControl(d, IDCANCEL); }, true},
        {"Escape", [](HWND d) { host::PressKey(d, VK_ESCAPE); }, true},
        {"no template", nullptr, true},
    };
    for (const Case& c : cases) {
        g_comLevel = 2;
        if (c.action)
            Drive({[](HWND) {}, c.action});
        else
            host::RemoveResource("#5", IDD_SETTINGS);
        g_gameState = GS_MENU;
        StepGameFlow();
        MSG quit;
        EXPECT_EQ(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE, c.quits) << c.name;
        EXPECT_EQ(g_gameState, GS_PLAY) << c.name;
        if (!c.quits) {
            ASSERT_NE(g_portraitSprite, nullptr) << c.name;
            EXPECT_EQ(g_portraitSprite->frame, OPPONENTS[g_comLevel].portraitFrame)
                << c.name << ": the match's opponent is the one chosen";
            EXPECT_NE(g_comLevel, 2) << c.name;
        }
        host::SetResource("#5", IDD_SETTINGS, kept);
        g_taskList.Clear();
        g_spriteList.RemoveAll();
    }
}

class Portraits : public Ui {
protected:
    explicit Portraits(UINT dpi = USER_DEFAULT_SCREEN_DPI) : Ui(dpi) {}

    void SetUp() override {
        Ui::SetUp();
        host::SetResource("DIB", SHEET_ID, MakeBmp(528, 384, 11, SheetIndex));
        WindowDC dc(g_hWnd);
        LoadPictures(dc.Get(), SHEET_ID, 0);
    }
    void TearDown() override {
        ResetGameState();
        Ui::TearDown();
    }

    // Where portrait k differs from opponent k's frame of the sprite sheet with each
    // pixel a scale x scale square, or is drawn beyond it; empty when it is right.
    static std::string PortraitFault(HWND dialog, int k, int scale = 1) {
        HWND control = GetDlgItem(dialog, IDC_PORTRAIT_0 + k);
        const FrameDef& f = FRAME_DEFS[OPPONENTS[k].portraitFrame];
        if (f.width != 64 || f.height != 64) return "frame is not 64 x 64";
        const int size = 64 * scale;
        for (int y = 0; y < host::ScreenHeight(control); ++y) {
            for (int x = 0; x < host::ScreenWidth(control); ++x) {
                const bool inside = x < size && y < size;
                const uint32_t expected = inside ? FixtureColor(SheetIndex(f.x + x / scale, f.y + y / scale), 11) : 0;
                if (host::ScreenPixel(control, x, y) != expected)
                    return "pixel " + std::to_string(x) + "," + std::to_string(y);
            }
        }
        return "";
    }
};

TEST_F(Portraits, AreDrawnFromFramesSixToTenAndRedrawnWhenUncovered) {
    const int dcs = host::LiveDCs();
    const int objects = host::LiveGdiObjects();
    std::vector<std::string> faults;
    auto check = [&](HWND d) {
        for (int k = 0; k < COM_LEVELS; ++k) faults.push_back(PortraitFault(d, k));
    };
    for (int k = 0; k < 5; ++k) EXPECT_EQ(OPPONENTS[k].portraitFrame, FRAME_PORTRAIT + k) << OPPONENTS[k].name;
    Drive({[](HWND) {},
           [&](HWND d) {
               check(d);
               host::Uncover(d);
           },
           [&](HWND d) {
               check(d);
               host::ClickControl(d, IDCANCEL);
           }});
    RunSettingsDialog(g_hWnd);
    EXPECT_EQ(faults, std::vector<std::string>(2 * COM_LEVELS, ""));
    EXPECT_EQ(host::LiveDCs(), dcs);
    EXPECT_EQ(host::LiveGdiObjects(), objects);
    EXPECT_EQ(g_palette.savedPalette, nullptr);
}

// At 192 DPI the template's controls are twice as large, and each portrait
// fills its control with whole 2 x 2 pixels.
class PortraitsAt192Dpi : public Portraits {
protected:
    PortraitsAt192Dpi() : Portraits(192) {}
};

TEST_F(PortraitsAt192Dpi, AreDrawnTwiceAsLargeWithWholePixels) {
    std::vector<std::string> faults;
    Drive({[](HWND) {},
           [&](HWND d) {
               RECT control = {0, 0, 45, 50};
               MapDialogRect(d, &control);
               EXPECT_GE(control.right, 128);
               EXPECT_GE(control.bottom, 128);
               for (int k = 0; k < COM_LEVELS; ++k) faults.push_back(PortraitFault(d, k, 2));
               host::ClickControl(d, IDCANCEL);
           }});
    RunSettingsDialog(g_hWnd);
    EXPECT_EQ(faults, std::vector<std::string>(COM_LEVELS, ""));
}

// ---- the splash screens ------------------------------------------------------

class Splash : public Ui {
protected:
    explicit Splash(UINT dpi = USER_DEFAULT_SCREEN_DPI) : Ui(dpi) {}

    void SetUp() override {
        Ui::SetUp();
        host::SetResource("DIB", LOGO_ID, MakeBmp(SPLASH_WIDTH, SPLASH_HEIGHT, 40, LogoIndex));
        host::SetResource("DIB", TITLE_ID, MakeBmp(SPLASH_WIDTH, SPLASH_HEIGHT, 90, TitleIndex));
    }
    void TearDown() override {
        ResetGameState();
        Ui::TearDown();
    }

    struct Seen {
        DWORD opened = 0, closed = 0;
        RECT outer = {};
        bool picture = false;  // every pixel of the picture in its own colours
    };

    // Shows the logo and then the title, running `during` on each at every idle moment.
    std::vector<Seen> ShowBoth(std::function<void(HWND, DWORD sinceOpen)> during = nullptr) {
        std::vector<Seen> seen;
        for (int id : {LOGO_ID, TITLE_ID}) {
            Seen s;
            bool first = true;
            host::SetDialogDriver([&](HWND d, int templateId) {
                EXPECT_EQ(templateId, IDD_SPLASH);
                if (first) {
                    first = false;
                    s.opened = host::Now();
                    GetWindowRect(d, &s.outer);
                    return;
                }
                if (!s.picture) s.picture = ShowsPicture(d, id);
                if (during) during(d, host::Now() - s.opened);
            });
            ShowSplash(g_hWnd, "DIB", id);
            s.closed = host::Now();
            seen.push_back(s);
        }
        return seen;
    }

    // Every pixel of the picture in its own colours, each a square of the window's scale.
    static bool ShowsPicture(HWND dialog, int id) {
        HWND button = GetDlgItem(dialog, IDC_SPLASH_PICTURE);
        const int salt = id == LOGO_ID ? 40 : 90;
        const int scale = g_displayScale;
        for (int y = 0; y < SPLASH_HEIGHT * scale; ++y)
            for (int x = 0; x < SPLASH_WIDTH * scale; ++x) {
                const int px = x / scale, py = y / scale;
                const uint8_t index = id == LOGO_ID ? LogoIndex(px, py) : TitleIndex(px, py);
                if (host::ScreenPixel(button, x, y) != FixtureColor(index, salt)) return false;
            }
        return true;
    }
};

TEST_F(Splash, EachIsSizedToItsPictureCentredAndDrawnInItsOwnColours) {
    const int dcs = host::LiveDCs();
    const std::vector<Seen> seen = ShowBoth();
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.outer.right - s.outer.left, SPLASH_WIDTH);
        EXPECT_EQ(s.outer.bottom - s.outer.top, SPLASH_HEIGHT);
        // Centred on the 1024 x 768 screen at the template's size (271 x 260
        // units of 7 x 14 pixels, 474 x 455, and a thin border), then resized in place.
        EXPECT_EQ(s.outer.left, (1024 - 476) / 2);
        EXPECT_EQ(s.outer.top, (768 - 457) / 2);
        EXPECT_TRUE(s.picture);
    }
    EXPECT_EQ(host::LiveDCs(), dcs);
    EXPECT_NE(g_splashPalette.palette, nullptr) << "the title's palette stays";
    EXPECT_EQ(g_splashPalette.savedPalette, nullptr);
}

class SplashAt192Dpi : public Splash {
protected:
    SplashAt192Dpi() : Splash(192) {}
};

TEST_F(SplashAt192Dpi, EachIsSizedToItsPictureAtTheWindowsScaleAndDrawnWithWholePixels) {
    ASSERT_EQ(g_displayScale, 2);
    const std::vector<Seen> seen = ShowBoth();
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.outer.right - s.outer.left, 2 * SPLASH_WIDTH);
        EXPECT_EQ(s.outer.bottom - s.outer.top, 2 * SPLASH_HEIGHT);
        EXPECT_TRUE(s.picture);
    }
}

TEST_F(Splash, EachClosesOnItsOwnTimerOrOnAClickOnIt) {
    struct Case {
        const char* name;
        std::function<void(HWND, DWORD)> during;
        DWORD logoMs, titleMs;
    };
    // Each action runs once per splash, when it has just opened; `which` is 0 for the logo.
    auto once = [](std::function<void(HWND, int which)> action) {
        return [action, last = HWND(), which = -1](HWND d, DWORD) mutable {
            if (d == last) return;
            last = d;
            action(d, ++which);
        };
    };
    const Case cases[] = {
        {"no input", nullptr, 4000, 4000},
        {"one click on the logo after a second", once([](HWND d, int which) {
             if (which != 0) return;
             host::Advance(1000);
             host::ClickControl(d, IDC_SPLASH_PICTURE);
         }),
         1000, 4000},
        {"Escape and Enter do not close it", once([](HWND d, int) {
             host::PressKey(d, VK_ESCAPE);
             host::PressKey(d, VK_RETURN);
         }),
         4000, 4000},
        {"a click on the main window does not close it", once([](HWND, int) { host::ClickClient(g_hWnd, 10, 10); }),
         4000, 4000},
        {"a press on the dialog outside its button",
         once([](HWND d, int) { SendMessageA(d, WM_LBUTTONDOWN, 1, MAKELPARAM(2, 2)); }), 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<Seen> seen = ShowBoth(c.during);
        EXPECT_EQ(seen[0].closed - seen[0].opened, c.logoMs) << c.name;
        EXPECT_EQ(seen[1].closed - seen[1].opened, c.titleMs) << c.name;
        EXPECT_EQ(seen[1].opened, seen[0].closed) << c.name << ": the title follows at once";
    }
}

TEST_F(Splash, APictureThatFailsToLoadLeavesTheLastOneAndStillTimesOut) {
    ShowBoth();
    host::RemoveResource("DIB", TITLE_ID);
    bool shown = false;
    DWORD opened = 0;
    host::SetDialogDriver([&](HWND d, int) {
        if (!opened) opened = host::Now();
        shown = shown || ShowsPicture(d, TITLE_ID);
    });
    EXPECT_EQ(ShowSplash(g_hWnd, "DIB", TITLE_ID), 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(host::Now() - opened, 4000u);
}

}  // namespace
