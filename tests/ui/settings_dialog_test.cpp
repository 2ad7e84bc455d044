// The game menu as the platform's dialog manager builds it from template 106:
// what it shows when it opens, where its controls are and what a click on
// each choice does. Everything runs inside WM_INITDIALOG, so the dialog never
// needs to be shown or driven.
#include "ui/settings_dialog.h"

#include "game/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr INT_PTR PROBE_DONE = 77;
std::function<void(HWND)> g_probe;

INT_PTR CALLBACK ProbeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const INT_PTR handled = SettingsDlgProc(dialog, message, wParam, lParam);
    if (message == WM_INITDIALOG) {
        g_probe(dialog);
        EndDialog(dialog, PROBE_DONE);
    }
    return handled;
}

void WithOpenMenu(std::function<void(HWND)> probe) {
    g_probe = std::move(probe);
    EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SETTINGS), nullptr, ProbeProc, 0),
              PROBE_DONE);
}

struct Settings {
    int32_t comLevel, gameSpeed, matchLength, soundOn;
};

void Apply(const Settings& s) {
    g_comLevel = s.comLevel;
    g_gameSpeed = s.gameSpeed;
    g_matchLength = s.matchLength;
    g_soundOn = s.soundOn;
}

// The radio buttons in their four rows.
const int RADIOS[] = {IDC_COM_LEVEL_0, IDC_COM_LEVEL_1, IDC_COM_LEVEL_2, IDC_COM_LEVEL_3, IDC_COM_LEVEL_4,
                      IDC_SPEED_0,     IDC_SPEED_1,     IDC_SPEED_2,     IDC_SPEED_3,     IDC_SPEED_4,
                      IDC_LENGTH_0,    IDC_LENGTH_1,    IDC_LENGTH_2,    IDC_SOUND_ON,    IDC_SOUND_OFF};

std::string Checked(HWND dialog) {
    std::string marks;
    for (int id : RADIOS) marks += IsDlgButtonChecked(dialog, id) == BST_CHECKED ? "x" : ".";
    return marks;
}

TEST(SettingsDialog, OpensWithTheCurrentSettingsChecked) {
    struct Case {
        Settings settings;
        const char* marks;  // the rows: strength, speed, length, sound
    };
    // clang-format off  (one mark string per row)
    const Case cases[] = {
        {{4, 0, 2, 0},
         "....x"
         "x...."
         "..x"
         ".x"},  // strongest, slowest, 5 point match, sound off
        {{2, 2, 1, 1},
         "..x.."
         "..x.."
         ".x."
         "x."},  // the start-up defaults
        {{0, 4, 0, 7},
         "x...."
         "....x"
         "x.."
         "x."},  // any non-zero sound setting is on
    };
    // clang-format on
    for (const Case& c : cases) {
        Apply(c.settings);
        WithOpenMenu([&](HWND dialog) { EXPECT_EQ(Checked(dialog), c.marks) << c.settings.comLevel; });
    }
}

TEST(SettingsDialog, TitleSizeAndControlsAreTheTemplates) {
    struct Case {
        int id;
        RECT units;  // x, y, width, height
        const char* text;
        DWORD type;  // the low style bits: push, default push, owner-drawn, auto radio
        bool groupStart;
    };
    const Case cases[] = {
        {IDOK, {240, 105, 75, 15}, "START", BS_DEFPUSHBUTTON, false},
        {IDCANCEL, {240, 125, 75, 15}, "EXIT", BS_PUSHBUTTON, false},
        {IDC_PORTRAIT_0, {15, 25, 45, 50}, "Button1", BS_OWNERDRAW, false},
        {IDC_PORTRAIT_1, {59, 25, 45, 50}, "Button1", BS_OWNERDRAW, false},
        {IDC_PORTRAIT_2, {105, 25, 45, 50}, "Button1", BS_OWNERDRAW, false},
        {IDC_PORTRAIT_3, {150, 25, 45, 50}, "Button1", BS_OWNERDRAW, false},
        {IDC_PORTRAIT_4, {195, 25, 45, 50}, "Button1", BS_OWNERDRAW, false},
        {IDC_COM_LEVEL_0, {15, 75, 40, 10}, "最弱", BS_AUTORADIOBUTTON, true},
        {IDC_COM_LEVEL_1, {60, 75, 40, 10}, "弱", BS_AUTORADIOBUTTON, false},
        {IDC_COM_LEVEL_2, {105, 75, 40, 10}, "普通", BS_AUTORADIOBUTTON, false},
        {IDC_COM_LEVEL_3, {150, 75, 40, 10}, "強い", BS_AUTORADIOBUTTON, false},
        {IDC_COM_LEVEL_4, {195, 75, 40, 10}, "最強", BS_AUTORADIOBUTTON, false},
        {IDC_SPEED_0, {35, 121, 8, 8}, "", BS_AUTORADIOBUTTON, true},
        {IDC_SPEED_1, {50, 121, 8, 8}, "", BS_AUTORADIOBUTTON, false},
        {IDC_SPEED_2, {66, 121, 8, 8}, "", BS_AUTORADIOBUTTON, false},
        {IDC_SPEED_3, {81, 121, 8, 8}, "", BS_AUTORADIOBUTTON, false},
        {IDC_SPEED_4, {95, 121, 8, 8}, "", BS_AUTORADIOBUTTON, false},
        {IDC_LENGTH_0, {265, 35, 45, 10}, "１本勝負", BS_AUTORADIOBUTTON, true},
        {IDC_LENGTH_1, {265, 55, 45, 10}, "３本勝負", BS_AUTORADIOBUTTON, false},
        {IDC_LENGTH_2, {265, 75, 45, 10}, "５本勝負", BS_AUTORADIOBUTTON, false},
        {IDC_SOUND_ON, {155, 121, 26, 10}, "ON", BS_AUTORADIOBUTTON, true},
        {IDC_SOUND_OFF, {185, 121, 29, 10}, "OFF", BS_AUTORADIOBUTTON, false},
    };
    Apply({2, 2, 1, 1});
    WithOpenMenu([&](HWND dialog) {
        char title[128] = {};
        GetWindowTextA(dialog, title, sizeof title);
        EXPECT_STREQ(title, "「ヴェルモラ」 ゲームメニュー");
        const DWORD dialogStyle = static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_STYLE));
        EXPECT_EQ(dialogStyle & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
        EXPECT_EQ(dialogStyle & WS_SYSMENU, 0u) << "no close box";
        RECT size = {0, 0, 319, 151};
        MapDialogRect(dialog, &size);
        RECT client;
        GetClientRect(dialog, &client);
        EXPECT_EQ(client.right, size.right);
        EXPECT_EQ(client.bottom, size.bottom);
        for (const Case& c : cases) {
            HWND control = GetDlgItem(dialog, c.id);
            ASSERT_NE(control, nullptr) << c.id;
            // Position and size are each turned into pixels, as the dialog manager does.
            RECT expected = c.units;
            MapDialogRect(dialog, &expected);
            RECT outer;
            GetWindowRect(control, &outer);
            POINT topLeft = {outer.left, outer.top};
            ScreenToClient(dialog, &topLeft);
            EXPECT_EQ(topLeft.x, expected.left) << c.id;
            EXPECT_EQ(topLeft.y, expected.top) << c.id;
            EXPECT_EQ(outer.right - outer.left, expected.right) << c.id;
            EXPECT_EQ(outer.bottom - outer.top, expected.bottom) << c.id;
            char text[64] = {};
            GetWindowTextA(control, text, sizeof text);
            EXPECT_STREQ(text, c.text) << c.id;
            const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(control, GWL_STYLE));
            EXPECT_EQ(style & BS_TYPEMASK, c.type) << c.id;
            EXPECT_EQ((style & WS_GROUP) != 0, c.groupStart) << c.id;
        }
    });
}

TEST(SettingsDialog, EachChoiceWritesItsSettingAndTakesItsRowsMark) {
    struct Step {
        int id;
        int32_t* setting;  // null: a portrait, which chooses nothing
        int32_t value;
        const char* marks;  // the rows after the click: strength, speed, length, sound
    };
    // clang-format off  (one mark string per row)
    const Step steps[] = {
        {IDC_COM_LEVEL_0, &g_comLevel, 0,
         "x...."
         "x...."
         "..x"
         ".x"},
        {IDC_COM_LEVEL_2, &g_comLevel, 2,
         "..x.."
         "x...."
         "..x"
         ".x"},
        {IDC_SPEED_4, &g_gameSpeed, 4,
         "..x.."
         "....x"
         "..x"
         ".x"},
        {IDC_SPEED_2, &g_gameSpeed, 2,
         "..x.."
         "..x.."
         "..x"
         ".x"},
        {IDC_LENGTH_0, &g_matchLength, 0,
         "..x.."
         "..x.."
         "x.."
         ".x"},
        {IDC_LENGTH_1, &g_matchLength, 1,
         "..x.."
         "..x.."
         ".x."
         ".x"},
        {IDC_SOUND_ON, &g_soundOn, 1,
         "..x.."
         "..x.."
         ".x."
         "x."},
        {IDC_SOUND_OFF, &g_soundOn, 0,
         "..x.."
         "..x.."
         ".x."
         ".x"},
        {IDC_PORTRAIT_0, nullptr, 0,
         "..x.."
         "..x.."
         ".x."
         ".x"},
        {IDC_PORTRAIT_4, nullptr, 0,
         "..x.."
         "..x.."
         ".x."
         ".x"},
    };
    // clang-format on
    Apply({4, 0, 2, 0});  // strongest, slowest, 5 point match, sound off
    WithOpenMenu([&](HWND dialog) {
        for (const Step& step : steps) {
            SendMessageA(GetDlgItem(dialog, step.id), BM_CLICK, 0, 0);
            if (step.setting) {
                EXPECT_EQ(*step.setting, step.value) << step.id;
            }
            EXPECT_EQ(Checked(dialog), step.marks) << step.id;
        }
    });
    EXPECT_EQ(g_comLevel, 2) << "a portrait is no choice";
}

}  // namespace
