// The menu's language: the stand-in picks among a resource's languages the way
// the system's resource loader does, so the Japanese templates show on a
// Japanese system and the English ones everywhere else, with the same layout.
#include "ui/settings_dialog.h"

#include "app/app.h"
#include "game/settings.h"
#include "platform/host/host.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr LANGID JAPANESE = 0x0411, US_ENGLISH = 0x0409;

// ---- the language order, on a resource of its own -----------------------------

// Which language of a "TEST" resource that exists in `languages` is found for
// a UI language; each copy's one byte is its language's place in the list.
LANGID Found(const std::vector<LANGID>& languages, LANGID ui) {
    host::RemoveResource("TEST", 1);
    for (size_t i = 0; i < languages.size(); ++i) host::SetResource("TEST", 1, languages[i], {static_cast<uint8_t>(i)});
    host::SetUiLanguage(ui);
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(1), "TEST");
    if (!found) return 0xFFFF;
    return languages[*static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, found)))];
}

TEST(ResourceLanguage, FollowsTheSystemsOrder) {
    host::Reset();
    struct Case {
        std::vector<LANGID> languages;
        LANGID ui, found;
        const char* why;
    };
    const Case cases[] = {
        {{JAPANESE, 0x0000, US_ENGLISH}, JAPANESE, 0x0000, "a neutral resource goes first"},
        {{US_ENGLISH, JAPANESE}, JAPANESE, JAPANESE, "the UI language"},
        {{US_ENGLISH, JAPANESE}, US_ENGLISH, US_ENGLISH, "the UI language"},
        {{US_ENGLISH, 0x0007, JAPANESE}, 0x0407, 0x0007, "the UI's primary language with no sublanguage"},
        {{JAPANESE, US_ENGLISH}, 0x0407, US_ENGLISH, "no German: US English"},
        {{JAPANESE, US_ENGLISH}, 0x0809, US_ENGLISH, "British English has no copy of its own"},
        {{JAPANESE, 0x0400}, 0x0407, 0x0400, "no English: the neutral default"},
        {{JAPANESE, 0x040C}, 0x0407, 0x040C, "nothing that fits: the lowest language"},
    };
    for (const Case& c : cases) EXPECT_EQ(Found(c.languages, c.ui), c.found) << c.why;
    host::RemoveResource("TEST", 1);
    EXPECT_EQ(Found({}, JAPANESE), 0xFFFF) << "a resource in no language is not found";
}

// ---- the program's own menu ------------------------------------------------------

// One control of the open menu as the player meets it.
struct Control {
    std::string text;
    DWORD style;
    RECT rect;  // in the dialog's client area
};

struct Menu {
    std::string title;
    RECT client;
    std::map<int, Control> controls;
};

// Every control the menu's procedure addresses, and START and EXIT.
std::vector<int> AddressedIds() {
    std::vector<int> ids = {IDOK, IDCANCEL, IDC_SOUND_ON, IDC_SOUND_OFF};
    for (int k = 0; k < COM_LEVELS; ++k) {
        ids.push_back(IDC_PORTRAIT_0 + k);
        ids.push_back(IDC_COM_LEVEL_0 + k);
    }
    for (int k = 0; k < GAME_SPEEDS; ++k) ids.push_back(IDC_SPEED_0 + k);
    for (int k = 0; k < MATCH_LENGTHS; ++k) ids.push_back(IDC_LENGTH_0 + k);
    return ids;
}

std::string Text(HWND window) {
    char text[128] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Opens the settings menu with the UI in `language` and reads it, then EXIT.
Menu OpenMenu(LANGID language) {
    host::Reset();
    host::SetUiLanguage(language);
    host::SetTimeLimit(60000);
    g_hWnd = CreateMainWindow(GetModuleHandleA(nullptr), SW_SHOW);
    InitDefaults();
    Menu menu;
    host::SetDialogDriver([&](HWND dialog, int) {
        if (!menu.title.empty()) return;
        menu.title = Text(dialog);
        GetClientRect(dialog, &menu.client);
        for (int id : AddressedIds()) {
            HWND control = GetDlgItem(dialog, id);
            if (!control) continue;
            RECT r;
            GetWindowRect(control, &r);
            POINT topLeft = {r.left, r.top}, bottomRight = {r.right, r.bottom};
            ScreenToClient(dialog, &topLeft);
            ScreenToClient(dialog, &bottomRight);
            menu.controls[id] = {
                Text(control), host::WindowStyle(control), {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}};
        }
        EndDialog(dialog, IDCANCEL);
    });
    EXPECT_EQ(RunSettingsDialog(g_hWnd), IDCANCEL);
    host::Reset();
    return menu;
}

TEST(MenuLanguage, JapaneseOnAJapaneseSystemEnglishEverywhereElse) {
    struct Case {
        LANGID ui;
        const char* title;
        const char* strongest;
        const char* match;
    };
    const Case cases[] = {
        {JAPANESE, "「ヴェルモラ」 ゲームメニュー", "最強", "１本勝負"},
        {US_ENGLISH, "Velmora Game Menu", "Fiercest", "1 point"},
        {0x0809, "Velmora Game Menu", "Fiercest", "1 point"},  // British English
        {0x0407, "Velmora Game Menu", "Fiercest", "1 point"},  // German
        {0x0804, "Velmora Game Menu", "Fiercest", "1 point"},  // Simplified Chinese
    };
    for (const Case& c : cases) {
        const Menu menu = OpenMenu(c.ui);
        EXPECT_EQ(menu.title, c.title) << std::hex << c.ui;
        ASSERT_EQ(menu.controls.size(), AddressedIds().size()) << std::hex << c.ui;
        EXPECT_EQ(menu.controls.at(IDC_COM_LEVEL_4).text, c.strongest);
        EXPECT_EQ(menu.controls.at(IDC_LENGTH_0).text, c.match);
    }
}

TEST(MenuLanguage, BothLanguagesHaveOneLayout) {
    const Menu ja = OpenMenu(JAPANESE);
    const Menu en = OpenMenu(US_ENGLISH);
    EXPECT_EQ(en.client.right, ja.client.right);
    EXPECT_EQ(en.client.bottom, ja.client.bottom);
    for (int id : AddressedIds()) {
        ASSERT_TRUE(ja.controls.count(id) && en.controls.count(id)) << id;
        const Control& a = ja.controls.at(id);
        const Control& b = en.controls.at(id);
        EXPECT_EQ(b.style, a.style) << id;
        EXPECT_EQ(b.rect.left, a.rect.left) << id;
        EXPECT_EQ(b.rect.top, a.rect.top) << id;
        EXPECT_EQ(b.rect.right, a.rect.right) << id;
        EXPECT_EQ(b.rect.bottom, a.rect.bottom) << id;
    }
    // Texts the two languages share.
    EXPECT_EQ(en.controls.at(IDOK).text, "START");
    EXPECT_EQ(en.controls.at(IDCANCEL).text, "EXIT");
    EXPECT_EQ(ja.controls.at(IDOK).text, "START");
}

}  // namespace
