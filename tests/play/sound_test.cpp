// What is heard after a frame: one pending event, the goal over the step's
// own sounds, nothing while sound is off or without a device.
#include "play_harness.h"

#include "app/app.h"
#include "game/mallet.h"
#include "game/match.h"
#include "game/puck.h"
#include "game/settings.h"
#include "sound/sound.h"

#include <gtest/gtest.h>

namespace {

using namespace play;

constexpr DWORD ONCE = SND_ASYNC | SND_NODEFAULT | SND_MEMORY;

const void* Wave(int event) { return g_waveData[event - 1]; }

// The sounds started (not the stops) since the last clear.
std::vector<const void*> Started() {
    std::vector<const void*> out;
    for (const host::SoundCall& c : host::SoundCalls())
        if (c.sound) out.push_back(c.sound);
    return out;
}

void StartRunningRally() {
    StartProgram({});
    Click(PAUSE_BUTTON_X, PAUSE_BUTTON_Y);
    Frame();
    MoveCursor(300, 380);
    Frame();
    host::ClearSoundCalls();
}

TEST(Sound, EveryEventHasItsWave) {
    StartProgram({});
    for (int e = 1; e <= SOUND_EVENTS; ++e) EXPECT_NE(Wave(e), nullptr) << e;
}

TEST(Sound, TheLastPostOfAStepIsTheOneHeard) {
    StartRunningRally();
    // In one step the puck bounces off the left wall and then meets the
    // player's mallet waiting beside it: the hit is heard, not the wall.
    MoveCursor(90, 300);
    g_playerMallet.x = g_playerMallet.rawX = 90;
    g_playerMallet.y = g_playerMallet.rawY = 300;
    g_puck = CPuck();
    g_puck.x = 50;
    g_puck.y = 300;
    g_puck.vx = -20;
    g_match->contactCooldown = 0;
    Frame();
    ASSERT_GT(g_match->contactCooldown, 0) << "the step had a contact";
    Frame();
    ASSERT_FALSE(Started().empty());
    EXPECT_EQ(Started()[0], Wave(SE_HIT));
    EXPECT_EQ(host::SoundCalls()[1].flags, ONCE);
    EXPECT_EQ(host::SoundCalls().front().sound, nullptr) << "every play stops what was playing";
}

TEST(Sound, AGoalDrownsTheHitOfItsStep) {
    StartRunningRally();
    // The puck scores in the computer's goal while the computer's mallet meets it.
    g_puck = CPuck();
    g_puck.x = 140;
    g_puck.y = 40;
    g_puck.vy = -25;
    g_comMallet.x = g_comMallet.rawX = 140;
    g_comMallet.y = g_comMallet.rawY = 21;
    g_match->contactCooldown = 0;
    Frame();
    ASSERT_EQ(g_goal, 2);
    EXPECT_EQ(g_match->contactCooldown, 1) << "the goal's step had a contact";
    Frame();
    EXPECT_EQ(Started(), (std::vector<const void*>{Wave(SE_GOAL)}));
}

TEST(Sound, PostsAreDroppedWhileSoundIsOffAndNotPlayedLater) {
    StartRunningRally();
    Press(500, 330);  // SOUND off
    Frame();
    ASSERT_EQ(g_soundOn, 0);
    EXPECT_TRUE(host::SoundCalls().empty()) << "switching off does not cut a playing sound";
    Release(500, 330);
    g_puck = CPuck();
    g_puck.x = 60;
    g_puck.y = 200;
    g_puck.vx = -30;
    Frame();
    Frame();
    EXPECT_TRUE(Started().empty());
    Click(500, 330);  // SOUND on again
    Frame();
    Frame();
    EXPECT_TRUE(Started().empty());
}

TEST(Sound, WithoutADeviceNothingIsEverPlayed) {
    ResetGame();
    host::SetWaveDevices(0);
    play::AnswerMenuWith({});
    host::SetDialogDriver([](HWND dialog, int id) {
        if (id == 106) SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    g_hWnd = CreateMainWindow(GetModuleHandleA(nullptr), SW_SHOW);
    InitDefaults();
    Frames(3);
    Click(PAUSE_BUTTON_X, PAUSE_BUTTON_Y);
    Frames(3);
    EXPECT_TRUE(host::SoundCalls().empty());
    for (int e = 1; e <= SOUND_EVENTS; ++e) EXPECT_EQ(Wave(e), nullptr);
}

}  // namespace
