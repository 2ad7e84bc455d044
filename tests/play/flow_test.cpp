// Start-up, the menu and the ways out of a match.
#include "play_harness.h"

#include "app/app.h"
#include "app/game_flow.h"
#include "game/puck.h"
#include "game/rally.h"
#include "game/settings.h"
#include "gfx/frames.h"
#include "gfx/scene.h"
#include "gfx/sprite_list.h"
#include "resource.h"
#include "sound/sound.h"
#include "tasks/task_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace play;

int CountTasks() {
    int n = 0;
    for (int t = g_taskList.slots[TASK_HEAD].next; t != TASK_TAIL; t = g_taskList.slots[t].next) ++n;
    return n;
}

bool QuitPosted() {
    MSG msg;
    return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

TEST(GameFlow, StartUpShowsSplashesThenTheMainScreenThenTheMenu) {
    ResetGame();
    std::vector<int> dialogs;
    HWND last = nullptr;
    host::SetDialogDriver([&](HWND dialog, int id) {
        if (dialog != last) dialogs.push_back(id);  // the driver runs more than once per dialog
        last = dialog;
        if (id == IDD_SETTINGS) SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    g_hWnd = CreateMainWindow(GetModuleHandleA(nullptr), SW_SHOW);
    InitDefaults();
    const DWORD before = host::Now();

    Frame();
    EXPECT_EQ(dialogs, (std::vector<int>{IDD_SPLASH, IDD_SPLASH}));
    EXPECT_GE(host::Now() - before, 8000u) << "each splash stays 4 s without input";
    EXPECT_EQ(host::ScreenPixel(g_hWnd, 300, 200), 0u) << "the window stays black behind the splashes";

    Frame();
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_TRUE(ShowsBackground(0, 0, 600, 440));
    EXPECT_EQ(CountTasks(), 0);

    Frame();
    EXPECT_EQ(dialogs, (std::vector<int>{IDD_SPLASH, IDD_SPLASH, IDD_SETTINGS}));
    // After START the match's tasks ran in the same frame: rally, buttons, panel.
    EXPECT_EQ(CountTasks(), 6);
    EXPECT_EQ(g_prevState, GS_MENU);
    EXPECT_EQ(g_gameState, GS_PLAY);
}

TEST(GameFlow, EscapeDuringStartUpEndsTheProgram) {
    ResetGame();
    g_hWnd = CreateMainWindow(GetModuleHandleA(nullptr), SW_SHOW);
    InitDefaults();
    Frame();  // splashes
    PressEscape();
    PumpMessages();
    EXPECT_TRUE(QuitPosted());
}

TEST(GameFlow, ExitInTheMenuEndsTheProgram) {
    StartProgram({.start = false});
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(CountTasks(), 0);
}

TEST(GameFlow, MenuRequestedTwiceBeforeAFrameOpensOneDialog) {
    StartProgram({});
    g_gameState = GS_MENU;
    PressEscape();
    Frame();
    EXPECT_EQ(MenusOpened(), 2);
    Frame();
    EXPECT_EQ(MenusOpened(), 2);
}

// Brings a fresh match into one of its states of play.
enum class PlayState { Stopped, Running, PointPause, Result };

void Enter(PlayState state) {
    StartProgram({.matchLength = 0});
    if (state == PlayState::Stopped) return;
    Click(PAUSE_BUTTON_X, PAUSE_BUTTON_Y);
    Frame();
    MoveCursor(300, 300);
    Frames(2);
    if (state == PlayState::Running) return;
    g_puck = CPuck();
    g_puck.x = 140;
    g_puck.y = 40;
    g_puck.vy = -25;
    Frames(5);
    if (state == PlayState::PointPause) return;
    Frames(80);
}

TEST(GameFlow, EveryStateOfPlayLeavesForTheMenuOrQuits) {
    const PlayState states[] = {PlayState::Stopped, PlayState::Running, PlayState::PointPause, PlayState::Result};
    enum Way { ESCAPE, NEW_GAME, EXIT };
    for (PlayState state : states) {
        for (Way way : {ESCAPE, NEW_GAME, EXIT}) {
            SCOPED_TRACE(testing::Message() << "state " << int(state) << " way " << way);
            Enter(state);
            ASSERT_EQ(MenusOpened(), 1);
            AnswerMenuWith({.comLevel = 4, .gameSpeed = 0, .matchLength = 2, .soundOn = 0});
            if (way == ESCAPE) {
                // The key is handled before the next frame, which opens the menu.
                PressEscape();
                Frame();
            } else {
                const int32_t y = way == NEW_GAME ? 360 : 396;
                Press(470, y);
                Frame();
                Release(470, y);
                Frame();
                // While the result shows, the press itself ends the banner
                // and the buttons start no action.
                if (way == EXIT && state != PlayState::Result) {
                    EXPECT_TRUE(QuitPosted());
                    EXPECT_EQ(MenusOpened(), 1);
                    continue;
                }
                if (state != PlayState::Result) {
                    EXPECT_EQ(g_gameState, GS_MENU);
                    Frame();
                }
            }
            EXPECT_FALSE(QuitPosted());
            EXPECT_EQ(MenusOpened(), 2);
            // A new match with the new settings, from round 0.
            EXPECT_EQ(g_round, 0);
            EXPECT_EQ(g_comScore + g_playerScore, 0);
            EXPECT_EQ(g_goal, 0);
            EXPECT_EQ(g_paused, 1);
            EXPECT_EQ(g_matchLength, 2);
            EXPECT_EQ(g_comLevel, 4);
            EXPECT_EQ(CountTasks(), 6);
        }
    }
}

// Leaving a running rally for the menu leaves nothing of it behind: its last
// sound does not cut the menu's START sound, the first frame after the menu is
// a full one, and an EXIT draws none of the removed game sprites.
TEST(GameFlow, TheMenuLeavesNothingOfARunningRallyBehind) {
    for (const bool start : {true, false}) {
        SCOPED_TRACE(start ? "START" : "EXIT");
        StartProgram({});
        Click(PAUSE_BUTTON_X, PAUSE_BUTTON_Y);
        Frames(5);
        ASSERT_EQ(g_paused, 0);
        ASSERT_EQ(g_drawMode, DRAW_DIRTY);
        const int32_t malletX = g_playerMalletSprite->x, malletY = g_playerMalletSprite->y;
        g_pendingSound = SE_WALL;  // a bounce in the last frame of play
        host::ClearSoundCalls();
        AnswerMenuWith({.start = start});
        PressEscape();
        Frame();
        ASSERT_EQ(MenusOpened(), 2);
        EXPECT_EQ(g_pendingSound, 0);
        for (const host::SoundCall& call : host::SoundCalls())
            EXPECT_NE(call.sound, g_waveData[SE_WALL - 1]) << "the rally's sound played after the menu";
        if (start) {
            ASSERT_FALSE(host::SoundCalls().empty());
            EXPECT_EQ(host::SoundCalls().back().sound, g_waveData[SE_START - 1]);
            // The new match shows whole: its START label, not the old PAUSE.
            EXPECT_TRUE(ShowsBackground(105, 411, 128, 24));
            EXPECT_TRUE(ShowsFrame(FRAME_ROUND_BANNER, 320, 173));
        } else {
            EXPECT_TRUE(QuitPosted());
            EXPECT_EQ(g_playerMalletSprite, nullptr);
            EXPECT_TRUE(ShowsBackground(malletX, malletY, 32, 32)) << "a removed mallet was drawn";
        }
    }
}

}  // namespace
