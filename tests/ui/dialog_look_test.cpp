// The game menu and the splash as a player sees them: the real templates and
// pictures opened through the game's own code, drawn by the stand-in's
// classic controls with a real Japanese font, and driven by the keyboard.
// Each test also saves what it saw as a PNG beside the test programs.
#include "ui/settings_dialog.h"
#include "ui/splash.h"

#include "app/app.h"
#include "game/settings.h"
#include "gfx/surface.h"
#include "platform/host/host.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t FACE = 0xC0C0C0;
constexpr uint32_t INK = 0x000000;

using Step = std::function<void(HWND)>;

// Runs one step at each idle moment of the dialog's loop, so each step sees
// what the previous one did, drawn. The first runs right after WM_INITDIALOG,
// before anything is drawn.
void Drive(std::vector<Step> script) {
    auto steps = std::make_shared<std::vector<Step>>(std::move(script));
    auto next = std::make_shared<size_t>(0);
    host::SetDialogDriver([steps, next](HWND dialog, int) {
        if (*next < steps->size()) (*steps)[(*next)++](dialog);
    });
}

struct Image {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Image Compose(HWND window, bool withFrame) {
    Image image;
    host::WindowImage(window, withFrame, &image.pixels, &image.width, &image.height);
    return image;
}

void Save(HWND window, const std::string& name) { EXPECT_TRUE(host::SaveWindowPng(window, true, name + ".png")); }

// Client rectangle of a control in its dialog's client coordinates.
RECT ControlRect(HWND dialog, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    POINT origin = {0, 0};
    ClientToScreen(dialog, &origin);
    return {r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
}

// Pixels of a control's own screen inside a rectangle of it that differ from the face.
int InkIn(HWND control, RECT area) {
    int ink = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) ink += host::ScreenPixel(control, x, y) != FACE;
    return ink;
}

// The ink of a rectangle as a row-by-row pattern, to tell two texts apart.
std::string InkPattern(HWND control, RECT area) {
    std::string pattern;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) pattern += host::ScreenPixel(control, x, y) != FACE ? '#' : '.';
    return pattern;
}

// Where a radio button's text lies: right of its 12-pixel round box.
RECT RadioTextArea(HWND radio) { return {13, 0, host::ScreenWidth(radio), host::ScreenHeight(radio)}; }

bool MarkedAtCentre(HWND radio) {
    const int top = (host::ScreenHeight(radio) - 12) / 2;
    return host::ScreenPixel(radio, 5, top + 5) == INK && host::ScreenPixel(radio, 6, top + 6) == INK;
}

// The outermost ring of a push button is black all round only on the default one.
bool HasDefaultFrame(HWND button) {
    const int w = host::ScreenWidth(button), h = host::ScreenHeight(button);
    for (int x = 0; x < w; ++x)
        if (host::ScreenPixel(button, x, 0) != INK || host::ScreenPixel(button, x, h - 1) != INK) return false;
    for (int y = 0; y < h; ++y)
        if (host::ScreenPixel(button, 0, y) != INK || host::ScreenPixel(button, w - 1, y) != INK) return false;
    return true;
}

// The dotted focus mark inside a push button: every other pixel of a frame
// four pixels in, black, with face between.
bool HasFocusMark(HWND button) {
    const int w = host::ScreenWidth(button);
    for (int x = 5; x < w - 5; ++x) {
        const uint32_t expected = (x + 4) % 2 == 0 ? INK : FACE;
        if (host::ScreenPixel(button, x, 4) != expected) return false;
    }
    return true;
}

const std::vector<std::vector<int>> RADIO_GROUPS = {
    {IDC_COM_LEVEL_0, IDC_COM_LEVEL_1, IDC_COM_LEVEL_2, IDC_COM_LEVEL_3, IDC_COM_LEVEL_4},
    {IDC_SPEED_0, IDC_SPEED_1, IDC_SPEED_2, IDC_SPEED_3, IDC_SPEED_4},
    {IDC_LENGTH_0, IDC_LENGTH_1, IDC_LENGTH_2},
    {IDC_SOUND_ON, IDC_SOUND_OFF}};

// Which control of each radio group shows the mark: 0 for none, -1 for more than one.
std::vector<int> MarkedIds(HWND dialog) {
    std::vector<int> marked;
    for (const auto& group : RADIO_GROUPS) {
        int found = 0;
        for (int id : group)
            if (MarkedAtCentre(GetDlgItem(dialog, id))) found = found ? -1 : id;
        marked.push_back(found);
    }
    return marked;
}

int FocusId() { return GetDlgCtrlID(GetFocus()); }

void Tab(HWND d, bool shift = false) {
    if (shift) host::PressKey(d, VK_SHIFT);
    host::PressKey(d, VK_TAB);
    host::ReleaseKey(d, VK_TAB);
    if (shift) host::ReleaseKey(d, VK_SHIFT);
}

void Tap(HWND d, WPARAM key) {
    host::PressKey(d, key);
    host::ReleaseKey(d, key);
}

// A build without a font backend draws no glyphs; these tests look at them.
#if VELMORA_FONT_BACKEND_NONE
#define NEEDS_GLYPHS() GTEST_SKIP() << "built without a font backend"
#else
#define NEEDS_GLYPHS() static_cast<void>(0)
#endif

class DialogLook : public ::testing::Test {
protected:
    void SetUp() override {
        host::Reset();
        host::SetTime(1000000);
        host::SetTimeLimit(60000);
        host::SetWaveDevices(0);
        g_hWnd = CreateMainWindow(GetModuleHandleA(nullptr), SW_SHOW);
        ASSERT_NE(g_hWnd, nullptr);
        InitDefaults();
        WindowDC dc(g_hWnd);
        ASSERT_EQ(LoadPictures(dc.Get(), IDB_SPRITE_SHEET, IDB_MAIN_SCREEN), 1);
    }
    void TearDown() override {
        EXPECT_FALSE(host::TimedOut());
        ResetGameState();
        host::Reset();
    }
};

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
bool IsStatic(HWND c) { return Lower(host::WindowClass(c)) == "static"; }
bool IsGroupBox(HWND c) {
    return Lower(host::WindowClass(c)) == "button" && (host::WindowStyle(c) & BS_TYPEMASK) == BS_GROUPBOX;
}

// In both languages the menu's texts fit their controls.
TEST_F(DialogLook, EveryLabelIsDrawnInsideItsControlOnAPlainFace) {
    NEEDS_GLYPHS();
    for (const auto& [language, name] :
         {std::pair{LANGID(0x0411), "settings_dialog"}, std::pair{LANGID(0x0409), "settings_dialog_en"}}) {
        SCOPED_TRACE(name);
        host::SetUiLanguage(language);
        bool seen = false;
        Drive({[](HWND) {},
               [&](HWND d) {
                   Save(d, name);
                   // Ink where each text goes, and none in the control's last
                   // column: the text is neither missing nor cut off.
                   for (int id : {IDC_COM_LEVEL_0, IDC_COM_LEVEL_1, IDC_COM_LEVEL_2, IDC_COM_LEVEL_3, IDC_COM_LEVEL_4,
                                  IDC_LENGTH_0, IDC_LENGTH_1, IDC_LENGTH_2, IDC_SOUND_ON, IDC_SOUND_OFF}) {
                       HWND radio = GetDlgItem(d, id);
                       const RECT area = RadioTextArea(radio);
                       EXPECT_GT(InkIn(radio, area), 10) << id;
                       EXPECT_EQ(InkIn(radio, {area.right - 1, 0, area.right, area.bottom}), 0) << id;
                   }
                   for (int id : {IDOK, IDCANCEL}) {
                       HWND button = GetDlgItem(d, id);
                       const int w = host::ScreenWidth(button), h = host::ScreenHeight(button);
                       EXPECT_GT(InkIn(button, {5, 5, w - 5, h - 5}), 10) << id;
                   }
                   int captions = 0, labels = 0;
                   for (HWND c : host::Children(d)) {
                       const int w = host::ScreenWidth(c), h = host::ScreenHeight(c);
                       if (IsStatic(c)) {
                           EXPECT_GT(InkIn(c, {0, 0, w, h}), 10) << host::WindowTitle(c);
                           ++labels;
                       } else if (IsGroupBox(c)) {
                           // The caption over the top line, clear of the frame's corners.
                           EXPECT_GT(InkIn(c, {4, 0, w - 4, 8}), 10) << host::WindowTitle(c);
                           ++captions;
                       }
                   }
                   EXPECT_EQ(labels, 2);
                   EXPECT_EQ(captions, 4);
                   // Outside every control, the dialog shows nothing but its face.
                   const Image client = Compose(d, false);
                   std::vector<RECT> controls;
                   for (HWND c : host::Children(d)) controls.push_back(ControlRect(d, c));
                   int plain = 0, spoilt = 0;
                   for (int y = 0; y < client.height; ++y)
                       for (int x = 0; x < client.width; ++x) {
                           bool covered = false;
                           for (const RECT& r : controls)
                               covered = covered || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
                           if (covered) continue;
                           ++plain;
                           spoilt += client.At(x, y) != FACE;
                       }
                   EXPECT_GT(plain, 10000);
                   EXPECT_EQ(spoilt, 0);
                   seen = true;
                   host::PressKey(d, VK_ESCAPE);
               }});
        EXPECT_EQ(RunSettingsDialog(g_hWnd), IDCANCEL);
        EXPECT_TRUE(seen);
    }
}

// Japanese texts are drawn from real glyphs: two labels that share their
// first character and differ in the second look alike in the first half only.
// Missing glyphs would all be the same box.
TEST_F(DialogLook, JapaneseLabelsAreRealGlyphs) {
    NEEDS_GLYPHS();
    std::string weakest[2], strongest[2];
    Drive({[](HWND) {},
           [&](HWND d) {
               HWND a = GetDlgItem(d, IDC_COM_LEVEL_0), b = GetDlgItem(d, IDC_COM_LEVEL_4);  // 最弱, 最強
               // The first glyph starts after the box and its gap, 16 pixels in, and is about 11 wide.
               const int h = host::ScreenHeight(a), mid = 16 + 11;
               weakest[0] = InkPattern(a, {13, 0, 16 + 8, h});
               strongest[0] = InkPattern(b, {13, 0, 16 + 8, h});
               weakest[1] = InkPattern(a, {mid, 0, host::ScreenWidth(a), h});
               strongest[1] = InkPattern(b, {mid, 0, host::ScreenWidth(a), h});
               host::PressKey(d, VK_ESCAPE);
           }});
    RunSettingsDialog(g_hWnd);
    EXPECT_EQ(weakest[0], strongest[0]) << "最 is 最";
    EXPECT_NE(weakest[1], strongest[1]) << "弱 is not 強";
    EXPECT_NE(weakest[1].find('#'), std::string::npos);
}

TEST_F(DialogLook, TheDefaultFrameAndTheFocusMarkFollowTheFocus) {
    struct Seen {
        bool startDefault, exitDefault, startFocus, exitFocus;
    };
    std::vector<Seen> seen;
    auto look = [&](HWND d) {
        HWND start = GetDlgItem(d, IDOK), exit = GetDlgItem(d, IDCANCEL);
        seen.push_back({HasDefaultFrame(start), HasDefaultFrame(exit), HasFocusMark(start), HasFocusMark(exit)});
    };
    Drive({[](HWND) {},
           [&](HWND d) {
               look(d);
               Tab(d);
           },
           [&](HWND d) {
               look(d);
               Save(d, "settings_dialog_exit_focused");
               Tab(d);
           },
           [&](HWND d) {
               look(d);
               Save(d, "settings_dialog_radio_focused");
               host::PressKey(d, VK_ESCAPE);
           }});
    RunSettingsDialog(g_hWnd);
    ASSERT_EQ(seen.size(), 3u);
    // Opened: START is the default and has the focus.
    EXPECT_TRUE(seen[0].startDefault && seen[0].startFocus);
    EXPECT_FALSE(seen[0].exitDefault || seen[0].exitFocus);
    // EXIT focused: it is what Enter presses, so it shows the default frame.
    EXPECT_FALSE(seen[1].startDefault || seen[1].startFocus);
    EXPECT_TRUE(seen[1].exitDefault && seen[1].exitFocus);
    // A radio button focused: the default frame is back on START, no button has the mark.
    EXPECT_TRUE(seen[2].startDefault);
    EXPECT_FALSE(seen[2].exitDefault || seen[2].startFocus || seen[2].exitFocus);
}

// The dotted mark of a focused radio button frames its label from outside:
// no pixel of the text changes, in either language, for every choice.
TEST_F(DialogLook, TheFocusMarkOfARadioButtonLeavesItsLabelUntouched) {
    NEEDS_GLYPHS();
    for (const LANGID language : {LANGID(0x0411), LANGID(0x0409)}) {
        host::SetUiLanguage(language);
        std::vector<int> ids;
        for (const auto& group : RADIO_GROUPS) ids.insert(ids.end(), group.begin(), group.end());
        std::vector<std::vector<uint32_t>> plain, focused;
        auto screen = [](HWND control) {
            const int w = host::ScreenWidth(control), h = host::ScreenHeight(control);
            return std::vector<uint32_t>(host::ScreenPixels(control), host::ScreenPixels(control) + w * h);
        };
        std::vector<Step> script = {[](HWND) {},
                                    [&](HWND d) {
                                        for (int id : ids) plain.push_back(screen(GetDlgItem(d, id)));
                                        SetFocus(GetDlgItem(d, ids[0]));
                                    }};
        for (size_t i = 0; i < ids.size(); ++i)
            script.push_back([&, i](HWND d) {
                focused.push_back(screen(GetDlgItem(d, ids[i])));
                if (i + 1 < ids.size())
                    SetFocus(GetDlgItem(d, ids[i + 1]));
                else
                    host::PressKey(d, VK_ESCAPE);
            });
        Drive(script);
        RunSettingsDialog(g_hWnd);
        ASSERT_EQ(focused.size(), ids.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE("language " + std::to_string(language) + ", control " + std::to_string(ids[i]));
            ASSERT_EQ(plain[i].size(), focused[i].size());
            int text = 0, covered = 0, marked = 0;
            for (size_t at = 0; at < plain[i].size(); ++at) {
                if (plain[i][at] != FACE) {
                    ++text;
                    covered += focused[i][at] != plain[i][at];
                } else {
                    marked += focused[i][at] != FACE;
                }
            }
            EXPECT_GT(text, 0);
            EXPECT_GT(marked, 0) << "no focus mark";
            EXPECT_EQ(covered, 0) << "pixels of the label drawn over";
        }
    }
}

TEST_F(DialogLook, TabAndShiftTabFollowTheTemplateLandingOnEachGroupsChoice) {
    // Each step records the focus the one before left, then presses Tab (six
    // times) or Shift+Tab (six times).
    std::vector<int> focus;
    std::vector<Step> script = {[](HWND) {}};
    for (int i = 0; i < 12; ++i)
        script.push_back([&focus, i](HWND d) {
            focus.push_back(FocusId());
            Tab(d, i >= 6);
        });
    script.push_back([&focus](HWND d) {
        focus.push_back(FocusId());
        host::PressKey(d, VK_ESCAPE);
    });
    Drive(script);
    RunSettingsDialog(g_hWnd);
    // Defaults: strength 2, speed 2, a 3 point match, sound on.
    EXPECT_EQ(focus, (std::vector<int>{IDOK, IDCANCEL, IDC_COM_LEVEL_2, IDC_SPEED_2, IDC_LENGTH_1, IDC_SOUND_ON, IDOK,
                                       IDC_SOUND_ON, IDC_LENGTH_1, IDC_SPEED_2, IDC_COM_LEVEL_2, IDCANCEL, IDOK}));
}

TEST_F(DialogLook, EachGroupShowsOneMarkThatMovesOnClicksAndArrowKeys) {
    g_comLevel = 4;
    g_gameSpeed = 0;
    g_matchLength = 2;
    g_soundOn = 0;
    std::vector<std::vector<int>> marks;
    std::vector<int> levels;
    auto record = [&](HWND d) {
        marks.push_back(MarkedIds(d));
        levels.push_back(g_comLevel);
    };
    auto then = [&](std::function<void(HWND)> action) {
        return [&record, action](HWND d) {
            record(d);
            action(d);
        };
    };
    Drive({[](HWND) {}, then([](HWND d) { host::ClickControl(d, IDC_COM_LEVEL_1); }),
           then([](HWND d) { Tap(d, VK_RIGHT); }),  // the click left the focus on 弱
           then([](HWND d) { Tap(d, VK_DOWN); }), then([](HWND d) {
               Tap(d, VK_RIGHT);  // past the last: round to the first
               Tap(d, VK_RIGHT);
           }),
           then([](HWND d) { Tap(d, VK_LEFT); }), then([](HWND d) {
               Save(d, "settings_dialog_arrows");
               host::PressKey(d, VK_ESCAPE);
           })});
    RunSettingsDialog(g_hWnd);
    const std::vector<int> rest = {IDC_SPEED_0, IDC_LENGTH_2, IDC_SOUND_OFF};
    auto with = [&](int strength) {
        std::vector<int> m = {strength};
        m.insert(m.end(), rest.begin(), rest.end());
        return m;
    };
    EXPECT_EQ(marks,
              (std::vector<std::vector<int>>{with(IDC_COM_LEVEL_4), with(IDC_COM_LEVEL_1), with(IDC_COM_LEVEL_2),
                                             with(IDC_COM_LEVEL_3), with(IDC_COM_LEVEL_0), with(IDC_COM_LEVEL_4)}));
    EXPECT_EQ(levels, (std::vector<int>{4, 1, 2, 3, 0, 4}));
}

TEST_F(DialogLook, KeysEndTheMenuAsAWindowsDialogDoes) {
    struct Case {
        const char* name;
        std::vector<Step> keys;
        INT_PTR result;
    };
    const Case cases[] = {
        {"Enter on START", {[](HWND d) { Tap(d, VK_RETURN); }}, IDOK},
        {"Escape", {[](HWND d) { Tap(d, VK_ESCAPE); }}, IDCANCEL},
        {"Tab to EXIT, Enter", {[](HWND d) { Tab(d); }, [](HWND d) { Tap(d, VK_RETURN); }}, IDCANCEL},
        {"Tab to EXIT, Space", {[](HWND d) { Tab(d); }, [](HWND d) { Tap(d, VK_SPACE); }}, IDCANCEL},
        {"Space on START", {[](HWND d) { Tap(d, VK_SPACE); }}, IDOK},
        {"Enter on a radio button presses the default",
         {[](HWND d) {
              Tab(d);
              Tab(d);
          },
          [](HWND d) { Tap(d, VK_RETURN); }},
         IDOK},
        {"Space held down presses nothing yet",
         {[](HWND d) { host::PressKey(d, VK_SPACE); }, [](HWND d) { Tap(d, VK_ESCAPE); }},
         IDCANCEL},
    };
    for (const Case& c : cases) {
        std::vector<Step> script = {[](HWND) {}};
        script.insert(script.end(), c.keys.begin(), c.keys.end());
        Drive(script);
        EXPECT_EQ(RunSettingsDialog(g_hWnd), c.result) << c.name;
    }
}

TEST_F(DialogLook, SpaceOnARadioButtonTakesTheMark) {
    int level = -1;
    std::vector<int> marks;
    Drive({[](HWND) {},
           [](HWND d) {
               Tab(d);
               Tab(d);  // 普通, the checked one
               host::PressKey(d, VK_RIGHT);
           },
           [](HWND d) {
               SetFocus(GetDlgItem(d, IDC_COM_LEVEL_0));
               Tap(d, VK_SPACE);
           },
           [&](HWND d) {
               level = g_comLevel;
               marks = MarkedIds(d);
               host::PressKey(d, VK_ESCAPE);
           }});
    RunSettingsDialog(g_hWnd);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(marks.front(), IDC_COM_LEVEL_0);
}

TEST_F(DialogLook, TheSplashShowsItsPictureInsideAThinBlackBorder) {
    bool seen = false;
    host::SetDialogDriver([&](HWND d, int) {
        if (seen) return;
        const Image outer = Compose(d, true);
        if (outer.width == 0 || host::ScreenPixel(GetDlgItem(d, IDC_SPLASH_PICTURE), 0, 0) == 0)
            return;  // not drawn yet
        seen = true;
        Save(d, "splash_logo");
        HWND picture = GetDlgItem(d, IDC_SPLASH_PICTURE);
        int border = 0, inside = 0, wrong = 0;
        for (int y = 0; y < outer.height; ++y)
            for (int x = 0; x < outer.width; ++x) {
                if (x == 0 || y == 0 || x == outer.width - 1 || y == outer.height - 1) {
                    border += outer.At(x, y) == INK;
                    continue;
                }
                ++inside;
                wrong += outer.At(x, y) != host::ScreenPixel(picture, x - 1, y - 1);
            }
        EXPECT_EQ(border, 2 * (outer.width + outer.height) - 4);
        EXPECT_EQ(inside, (outer.width - 2) * (outer.height - 2));
        EXPECT_EQ(wrong, 0);
    });
    ShowSplash(g_hWnd, "DIB", IDB_PUBLISHER_LOGO);
    EXPECT_TRUE(seen);
}

// Without a readable Japanese font the program cannot show its menu: the
// message says which package to install.
TEST(DialogFonts, AMissingOrUnreadableFontNamesThePackageToInstall) {
    NEEDS_GLYPHS();
    struct Case {
        const char* name;
        const char* file;  // null: found by fontconfig
        bool ok;
    };
    const Case cases[] = {
        {"no such file", "/nonexistent/velmora-font.ttf", false},
        {"not a font", "data1.dat", false},
        {"found by fontconfig", nullptr, true},
    };
    for (const Case& c : cases) {
        if (c.file)
            setenv("VELMORA_FONT", c.file, 1);
        else
            unsetenv("VELMORA_FONT");
        host::Reset();
        std::string problem;
        EXPECT_EQ(host::OpenDialogFonts(&problem), c.ok) << c.name;
        if (c.ok)
            EXPECT_EQ(problem, "") << c.name;
        else
            EXPECT_NE(problem.find("fonts-ipafont"), std::string::npos) << c.name << ": " << problem;
    }
    unsetenv("VELMORA_FONT");
    host::Reset();
}

}  // namespace
