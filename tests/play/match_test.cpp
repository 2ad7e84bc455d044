// Whole matches played through the real frame routine.
#include "play_harness.h"

#include "beside_program.h"

#include "app/app.h"
#include "app/game_flow.h"
#include "game/mallet.h"
#include "game/match.h"
#include "game/puck.h"
#include "game/rally.h"
#include "game/settings.h"
#include "game/side_panel.h"
#include "gfx/round_picture.h"
#include "gfx/scene.h"
#include "gfx/sprite_list.h"
#include "gfx/surface.h"
#include "sound/sound.h"
#include "tasks/task_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace play;

constexpr int32_t LAMP_LIT = FRAME_LAMP_LIT, LAMP_DARK = FRAME_LAMP_DARK, PAUSE_LABEL = FRAME_PAUSE_LABEL;

// Click START/PAUSE; the click takes effect in the frame that sees it.
void ToggleRally() {
    Click(PAUSE_BUTTON_X, PAUSE_BUTTON_Y);
    Frame();
    MoveCursor(300, 300);
}

// Aims the puck straight into one goal so that the next step scores.
void AimAtGoal(bool playerScores) {
    g_puck.x = 140;
    g_puck.y = playerScores ? 40 : 370;
    g_puck.vx = 0;
    g_puck.vy = playerScores ? -25 : 25;
}

void ExpectLamps(int needed, int com, int player) {
    for (int i = 0; i < 3; ++i) {
        if (i >= needed) continue;
        EXPECT_TRUE(ShowsFrame(i < com ? LAMP_LIT : LAMP_DARK, 332 + 16 * i, 77)) << "computer lamp " << i;
        EXPECT_TRUE(ShowsFrame(i < player ? LAMP_LIT : LAMP_DARK, 332 + 16 * i, 389)) << "player lamp " << i;
    }
}

int CountSprites() {
    int n = 0;
    for (int s = g_spriteList.slots[SLOT_HEAD].next; s != SLOT_TAIL; s = g_spriteList.slots[s].next) ++n;
    return n;
}

struct MatchCase {
    int32_t length;
    bool playerWins;
};

class WholeMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(WholeMatch, PlaysEveryPointToTheResultAndBackToTheMenu) {
    const MatchCase c = GetParam();
    const int needed = POINTS_TO_WIN[c.length];
    StartProgram({.comLevel = 1, .gameSpeed = 3, .matchLength = c.length});
    ASSERT_EQ(MenusOpened(), 1);
    int com = 0, player = 0;

    for (int point = 0; point < needed; ++point) {
        SCOPED_TRACE(testing::Message() << "point " << point);
        // Each round starts stopped, served to the side that conceded, with
        // its banner and the START label showing.
        EXPECT_EQ(g_round, point);
        EXPECT_EQ(g_paused, 1);
        EXPECT_EQ(g_puck.x, 170.0);
        EXPECT_EQ(g_puck.y, point == 0 || !c.playerWins ? 285.0 : 125.0);
        EXPECT_TRUE(ShowsFrame(FRAME_ROUND_BANNER + point, 320, 173));
        EXPECT_TRUE(ShowsBackground(105, 411, 128, 24));
        ExpectLamps(needed, com, player);
        Frames(3);
        EXPECT_EQ(g_puck.y, point == 0 || !c.playerWins ? 285.0 : 125.0) << "nothing moves while stopped";

        ToggleRally();
        ASSERT_EQ(g_paused, 0);
        Frame();
        EXPECT_TRUE(ShowsFrame(PAUSE_LABEL, 105, 411));

        AimAtGoal(c.playerWins);
        Frame();  // the goal's frame
        ASSERT_EQ(g_goal, c.playerWins ? 2 : 1);
        (c.playerWins ? player : com) += 1;
        EXPECT_EQ(g_playerScore, player);
        EXPECT_EQ(g_comScore, com);
        Frame();  // still the dirty redraw the goal's step asked for
        Frame();  // from here on every frame is full, and the new lamp shows
        ExpectLamps(needed, com, player);

        // A click on START/PAUSE during the point pause does nothing.
        const double puckY = g_puck.y;
        Click(PAUSE_BUTTON_X, PAUSE_BUTTON_Y);
        Frames(77);
        EXPECT_EQ(g_puck.y, puckY);
        EXPECT_NE(g_goal, 0) << "still pausing 79 frames after the goal";
        Frame();  // 80 frames after the goal's frame: the decision
        if (point + 1 < needed) {
            EXPECT_EQ(g_goal, 0);
            EXPECT_EQ(g_round, point + 1);
            Frame();  // the new round is set up and shown from here on
            Frame();
        }
    }

    // The result banner, its sound, and the way back to the menu.
    EXPECT_NE(g_goal, 0);
    host::ClearSoundCalls();
    Frame();
    EXPECT_TRUE(ShowsFrame(c.playerWins ? FRAME_YOU_WIN : FRAME_YOU_LOSE, 50, 173));
    ExpectLamps(needed, com, player);
    EXPECT_EQ(CountSprites(), 11 + 2 * needed);
    Frames(180);
    EXPECT_EQ(g_gameState, GS_PLAY);
    Frame();  // the banner's 182nd run ends it
    EXPECT_EQ(g_gameState, GS_MENU);
    Frame();
    EXPECT_EQ(MenusOpened(), 2);
    EXPECT_EQ(g_round, 0);
    EXPECT_EQ(g_comScore + g_playerScore, 0);
    EXPECT_EQ(g_paused, 1);
}

INSTANTIATE_TEST_SUITE_P(Lengths, WholeMatch,
                         ::testing::Values(MatchCase{0, true}, MatchCase{0, false}, MatchCase{1, true},
                                           MatchCase{1, false}, MatchCase{2, true}, MatchCase{2, false}));

// One round file as it lies beside the program: its colours and its pixels.
struct RoundFileData {
    std::vector<uint8_t> bytes;
    const uint8_t* Colour(int i) const { return bytes.data() + 54 + 4 * i; }  // blue, green, red
    uint8_t Pixel(int x, int y) const { return bytes[1078 + (ROUND_HEIGHT - 1 - y) * ROUND_WIDTH + x]; }
};

RoundFileData ReadRoundFile(int round) {
    RoundFileData f;
    const std::string name = "data" + std::to_string(round + 1) + ".dat";
    if (std::FILE* in = std::fopen(BesideTestProgram(name).c_str(), "rb")) {
        f.bytes.resize(ROUND_FILE_SIZE);
        f.bytes.resize(std::fread(f.bytes.data(), 1, f.bytes.size(), in));
        std::fclose(in);
    }
    return f;
}

// Every round of a match that goes the full five shows its own picture in the
// rink and takes its 100 colours into palette entries 138..237.
TEST(WholeMatch, EachOfFiveRoundsShowsItsOwnPicture) {
    StartProgram({.comLevel = 1, .gameSpeed = 3, .matchLength = 2});
    const int baseObjects = host::LiveGdiObjects();
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        ASSERT_EQ(g_round, round);
        const RoundFileData file = ReadRoundFile(round);
        ASSERT_EQ(file.bytes.size(), ROUND_FILE_SIZE);
        for (int k = 0; k < ROUND_COLORS; ++k) {
            const PALETTEENTRY& e = g_palette.logPalette.entries[ROUND_FIRST_ENTRY + k];
            const uint8_t* q = file.Colour(k);
            ASSERT_TRUE(e.peRed == q[2] && e.peGreen == q[1] && e.peBlue == q[0]) << "colour " << k;
        }
        int wrong = 0;
        for (int y = 0; y < ROUND_HEIGHT; ++y)
            for (int x = 0; x < ROUND_WIDTH; ++x)
                wrong += *g_images[1].PixelAt(RINK_PICTURE_X + x, RINK_PICTURE_Y + y) != file.Pixel(x, y) + 138;
        EXPECT_EQ(wrong, 0) << "rink pixels not from the round file";
        // The rink's top corner, clear of every sprite, in the file's colours.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                const uint8_t* q = file.Colour(file.Pixel(x, y));
                const uint32_t rgb = (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0];
                ASSERT_EQ(host::ScreenPixel(g_hWnd, RINK_PICTURE_X + x, RINK_PICTURE_Y + y), rgb) << x << "," << y;
            }
        EXPECT_EQ(host::LiveDCs(), 1) << "the back buffer's own memory context, each round's replacing the last";
        EXPECT_EQ(host::LiveGdiObjects(), baseObjects) << "each round's back buffer and palette replace the last";

        // The player takes rounds 0, 2 and 4: 3 to 2 in the end.
        ToggleRally();
        AimAtGoal(round % 2 == 0);
        Frame();
        ASSERT_NE(g_goal, 0);
        Frames(POINT_PAUSE_FRAMES + 3);
    }
    EXPECT_EQ(g_playerScore, 3);
    EXPECT_EQ(g_comScore, 2);
}

TEST(Rally, ResultBannerEndsOnAClick) {
    StartProgram({.matchLength = 0});
    ToggleRally();
    AimAtGoal(true);
    Frame();
    Frames(81);  // the decision, then the banner's first frame
    ASSERT_TRUE(ShowsFrame(FRAME_YOU_WIN, 50, 173));
    Frames(10);
    Click(500, 30);
    Frame();
    EXPECT_EQ(g_gameState, GS_MENU);
    Frame();
    EXPECT_EQ(MenusOpened(), 2);
}

TEST(Rally, PauseAndResumeKeepEveryPositionAndSpeed) {
    StartProgram({.gameSpeed = 4});
    ToggleRally();
    for (int i = 0; i < 15; ++i) {
        MoveCursor(100 + 10 * i, 300);
        Frame();
    }
    ToggleRally();
    ASSERT_EQ(g_paused, 1);
    const CPuck puck = g_puck;
    const double mx = g_playerMallet.x, my = g_playerMallet.y, cx = g_comMallet.x, cy = g_comMallet.y;
    for (int i = 0; i < 20; ++i) {
        MoveCursor(40 + 7 * i, 250 + 5 * i);
        Frame();
    }
    EXPECT_EQ(g_puck.x, puck.x);
    EXPECT_EQ(g_puck.y, puck.y);
    EXPECT_EQ(g_puck.vx, puck.vx);
    EXPECT_EQ(g_puck.vy, puck.vy);
    EXPECT_EQ(g_playerMallet.x, mx);
    EXPECT_EQ(g_playerMallet.y, my);
    EXPECT_EQ(g_comMallet.x, cx);
    EXPECT_EQ(g_comMallet.y, cy);
    ToggleRally();
    EXPECT_EQ(g_paused, 0);
}

TEST(Rally, RunningRallyDrawsDirtyFramesThatMatchAFullRedraw) {
    StartProgram({});
    ToggleRally();
    for (int i = 0; i < 40; ++i) {
        MoveCursor(60 + 5 * i, 240 + 3 * (i % 20));
        Frame();
        ASSERT_EQ(g_goal, 0);
    }
    // Show the last step's positions the way the next frame would: dirty.
    ASSERT_EQ(g_drawMode, DRAW_DIRTY);
    ComposeFrame();
    {
        WindowDC dc(g_hWnd);
        Present(dc.Get());
    }
    // What the window shows after dirty frames is what a full frame would show.
    std::vector<uint32_t> dirty;
    for (int y = 0; y < 440; ++y)
        for (int x = 0; x < 600; ++x) dirty.push_back(host::ScreenPixel(g_hWnd, x, y));
    g_drawMode = DRAW_FULL;
    ComposeFrame();
    {
        WindowDC dc(g_hWnd);
        Present(dc.Get());
    }
    // Only where the puck overlaps a mallet may the two orders of drawing differ.
    const auto inSquare = [](const SpriteSlot* s, int x, int y) {
        return x >= s->x && x < s->x + 32 && y >= s->y && y < s->y + 32;
    };
    for (int y = 0; y < 440; ++y)
        for (int x = 0; x < 600; ++x) {
            if (dirty[y * 600 + x] == host::ScreenPixel(g_hWnd, x, y)) continue;
            ASSERT_TRUE(inSquare(g_puckSprite, x, y) &&
                        (inSquare(g_playerMalletSprite, x, y) || inSquare(g_comMalletSprite, x, y)))
                << "pixel " << x << "," << y;
        }
}

TEST(Rally, ButtonAreaIsHalfOpen) {
    struct Case {
        int32_t x, y;
        bool toggles;
    };
    const Case cases[] = {{105, 411, true}, {232, 434, true}, {233, 420, false}, {150, 435, false}, {104, 420, false}};
    for (const Case& c : cases) {
        StartProgram({});
        Click(c.x, c.y);
        Frame();
        EXPECT_EQ(g_paused, c.toggles ? 0 : 1) << c.x << "," << c.y;
    }
}

TEST(Rally, EnterOverTheButtonStartsPlay) {
    StartProgram({});
    MoveCursor(PAUSE_BUTTON_X, PAUSE_BUTTON_Y);
    PressEnter();
    Frame();
    EXPECT_EQ(g_paused, 0);
}

TEST(SidePanel, LampsPortraitAndSoundButtonFollowTheSettings) {
    struct Case {
        int32_t comLevel, matchLength, soundOn;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{4, 2, 0}, Case{2, 1, 1}}) {
        StartProgram({.comLevel = c.comLevel, .matchLength = c.matchLength, .soundOn = c.soundOn});
        Frame();
        EXPECT_TRUE(ShowsFrame(OPPONENTS[c.comLevel].portraitFrame, 332, 5));
        ExpectLamps(POINTS_TO_WIN[c.matchLength], 0, 0);
        for (int i = POINTS_TO_WIN[c.matchLength]; i < 3; ++i)
            EXPECT_TRUE(ShowsBackground(332 + 16 * i, 77, 16, 16)) << "no lamp " << i;
        EXPECT_EQ(ShowsFrame(FRAME_SOUND_LIT, 456, 321), c.soundOn == 1);
    }
}

// A setting that is no row of the opponent table plays the default opponent
// (the computer's strength falls back the same way), and shows its portrait.
TEST(SidePanel, ASettingOutsideTheOpponentsShowsTheDefaultPortrait) {
    for (int32_t level : {-1, COM_LEVELS, 1000}) {
        StartProgram({.comLevel = 0});
        g_portraitSprite->frame = FRAME_NONE;  // the weakest's, which would cover the new one
        g_comLevel = level;
        CreateSidePanel();
        ASSERT_NE(g_portraitSprite, nullptr);
        EXPECT_EQ(g_portraitSprite->frame, OPPONENTS[DEFAULT_COM_LEVEL].portraitFrame) << level;
        Frame();
        EXPECT_TRUE(ShowsFrame(OPPONENTS[DEFAULT_COM_LEVEL].portraitFrame, 332, 5)) << level;
    }
}

TEST(SidePanel, ButtonsActOnReleaseInsideAndSoundOnPress) {
    StartProgram({});
    // HELP: press, leave, release: no help.
    Press(460, 290);
    Frame();  // pressed by this frame's tasks, shown at the next
    Frame();
    EXPECT_TRUE(ShowsFrame(FRAME_HELP_LIT, 456, 285));
    MoveCursor(300, 300);
    Frame();
    Release(300, 300);
    Frame();
    Frame();
    EXPECT_TRUE(ShowsBackground(456, 285, 128, 32));
    EXPECT_TRUE(host::HelpCalls().empty());

    // A press and release latched in one frame (a quick tap) are a whole click.
    Click(460, 290);
    Frame();
    ASSERT_EQ(host::HelpCalls().size(), 1u);
    EXPECT_EQ(host::HelpCalls()[0].api, "ShellExecuteA open");  // no Windows Help file beside the program
    EXPECT_NE(host::HelpCalls()[0].file.find("Velmora.html"), std::string::npos);

    // SOUND flips on the press; holding it does not flip again.
    ASSERT_EQ(g_soundOn, 1);
    Press(500, 330);
    Frame();
    EXPECT_EQ(g_soundOn, 0);
    Frames(5);
    EXPECT_EQ(g_soundOn, 0);
    Release(500, 330);
    Frame();
    Frame();
    EXPECT_TRUE(ShowsBackground(456, 321, 128, 32));
    Click(500, 330);
    Frame();
    EXPECT_EQ(g_soundOn, 1);
    Frame();
    EXPECT_TRUE(ShowsFrame(FRAME_SOUND_LIT, 456, 321));
}

// A quick tap on NEW GAME or EXIT acts at once; on SOUND it flips once; on
// START/PAUSE it starts play.
TEST(SidePanel, AQuickTapIsAWholeClick) {
    StartProgram({});
    Click(470, 365);  // NEW GAME
    Frame();
    EXPECT_EQ(g_gameState, GS_MENU);
    Frame();
    EXPECT_EQ(MenusOpened(), 2);

    Click(500, 330);  // SOUND
    Frame();
    EXPECT_EQ(g_soundOn, 0);
    Click(PAUSE_BUTTON_X, PAUSE_BUTTON_Y);
    Frame();
    EXPECT_EQ(g_paused, 0);

    Click(470, 400);  // EXIT
    Frame();
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST(SidePanel, ButtonBoxIsHalfOpen) {
    struct Case {
        int32_t x, y;
        bool hit;
    };
    for (const Case& c : {Case{456, 285, true}, Case{583, 316, true}, Case{584, 290, false}, Case{460, 317, false}}) {
        StartProgram({});
        Press(c.x, c.y);
        Frame();
        bool lit = false;
        for (int s = 2; s < SPRITE_SLOTS; ++s)
            if (g_spriteList.slots[s].priority && g_spriteList.slots[s].frame == FRAME_HELP_LIT) lit = true;
        EXPECT_EQ(lit, c.hit) << c.x << "," << c.y;
    }
}

TEST(SidePanel, HelpOpensWindowsHelpWhenItsFileIsThere) {
    StartProgram({});
    char dir[APP_DIR_SIZE];
    std::snprintf(dir, sizeof dir, "%s", g_appDir);
    // The program directory of the tests is a folder of this machine.
    const std::string folder = testing::TempDir();
    std::string winDir = folder;
    for (char& ch : winDir)
        if (ch == '/') ch = '\\';
    if (winDir.back() != '\\') winDir += '\\';
    std::snprintf(g_appDir, sizeof g_appDir, "%s", winDir.c_str());
    const std::string hlp = folder + (folder.back() == '/' ? "" : "/") + "Velmora.hlp";
    std::FILE* f = std::fopen(hlp.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    Press(460, 290);
    Frame();
    Release(460, 290);
    Frame();
    std::remove(hlp.c_str());
    ASSERT_EQ(host::HelpCalls().size(), 1u);
    EXPECT_EQ(host::HelpCalls()[0].api, "WinHelpA");
    EXPECT_EQ(host::HelpCalls()[0].command, UINT(HELP_CONTENTS));
    EXPECT_EQ(host::HelpCalls()[0].file, winDir + "Velmora.hlp");
    EXPECT_EQ(std::string(g_appDir), winDir);
}

}  // namespace
