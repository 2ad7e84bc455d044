// What the window shows after every frame of a scripted game, against what
// copying the whole back buffer to the window would show.
#include "play_harness.h"

#include "app/app.h"
#include "game/puck.h"
#include "game/rally.h"
#include "gfx/scene.h"
#include "gfx/surface.h"
#include "sound/sound.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace play;

class Presenting : public ::testing::Test {
protected:
    void SetUp() override {
        OpenProgram({.comLevel = 1, .gameSpeed = 3, .matchLength = 1});
        // A window of its own that gets the whole back buffer, the way every
        // frame once presented it.
        reference = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 600, 440, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(reference, nullptr);
    }
    void TearDown() override { ResetGame(); }

    // The first pixel where the window differs from the whole back buffer, or "".
    std::string Difference() {
        const uint32_t* shown = host::ScreenPixels(g_hWnd);
        if (!g_backBuffer.HasPicture()) {
            for (int i = 0; i < 600 * 440; ++i)
                if (shown[i] != 0) return "a pixel before any picture at " + std::to_string(i);
            return "";
        }
        HDC dc = GetDC(reference);
        {
            PaletteBracket bracket(&g_palette, dc);
            g_backBuffer.Blit(dc, 0, 0, 600, 440, 0, 0);
        }
        ++referenceBlits;
        ReleaseDC(reference, dc);
        const uint32_t* whole = host::ScreenPixels(reference);
        for (int i = 0; i < 600 * 440; ++i)
            if (shown[i] != whole[i]) return "(" + std::to_string(i % 600) + ", " + std::to_string(i / 600) + ")";
        return "";
    }

    // Frames, each followed by the comparison; notes the sounds the tasks ask for.
    void Play(int count) {
        for (int i = 0; i < count && !HasFatalFailure(); ++i) {
            const uint32_t section = g_backBuffer.sectionId;
            Frame();
            ++frames;
            if (g_pendingSound == SE_HIT) ++hits;
            // A round's picture loaded by this frame's tasks leaves a new,
            // blank back buffer that the next frame composes and shows.
            if (g_backBuffer.sectionId != section && IsBlank()) continue;
            ASSERT_EQ(Difference(), "") << "frame " << frames;
        }
    }

    static bool IsBlank() {
        for (int32_t y = 0; y < g_backBuffer.Height(); ++y)
            for (int32_t x = 0; x < g_backBuffer.Width(); ++x)
                if (*g_backBuffer.PixelAt(x, y) != 0) return false;
        return true;
    }

    // Covering and uncovering the window: its pixels are lost and its
    // background erased, which presents everything.
    void Uncover() {
        host::Uncover(g_hWnd);
        PumpMessages();
        ASSERT_EQ(Difference(), "") << "after uncovering, frame " << frames;
    }

    void ToggleRally() {
        Click(PAUSE_BUTTON_X, PAUSE_BUTTON_Y);
        Play(1);
        MoveCursor(170, 330);
    }

    void ScoreForPlayer() {
        g_puck.x = 140;
        g_puck.y = 40;
        g_puck.vx = 0;
        g_puck.vy = -25;
        Play(1);
        ASSERT_EQ(g_goal, 2);
    }

    HWND reference = nullptr;
    int frames = 0;
    int hits = 0;
    int referenceBlits = 0;
};

TEST_F(Presenting, EveryFrameOfAGameShowsWhatPresentingEverythingWouldShow) {
    Play(3);  // splashes, loading, the menu's START
    ASSERT_EQ(MenusOpened(), 1);
    Play(2);
    const int blits = host::BlitCount() - referenceBlits;
    Play(20);
    EXPECT_EQ(host::BlitCount() - referenceBlits, blits) << "a stopped rally changes nothing and presents nothing";

    ToggleRally();
    Play(10);
    // The puck sent down onto the player's mallet.
    g_puck.x = 170;
    g_puck.y = 230;
    g_puck.vx = 0.5;
    g_puck.vy = 6;
    Play(40);
    EXPECT_GT(hits, 0);
    Uncover();
    Play(5);

    ToggleRally();  // pause
    Play(5);
    Uncover();
    ToggleRally();
    Play(5);

    ScoreForPlayer();
    Play(85);  // the point pause, then the next round's picture and colours
    ASSERT_EQ(g_round, 1);
    ASSERT_EQ(g_paused, 1);
    ToggleRally();
    Play(10);
    ScoreForPlayer();
    Play(80 + 181 + 2);  // the point pause, the result banner, the menu
    ASSERT_EQ(MenusOpened(), 2);
    Uncover();  // the menu's dialog closed over the window
    ToggleRally();
    Play(20);

    AnswerMenuWith({.start = false});
    PressEscape();
    Play(1);
    EXPECT_EQ(MenusOpened(), 3);
}

}  // namespace
