// Binds the one match object to the global puck and mallets and clears every
// piece of state the physics reads or carries over between steps.
#pragma once

#include "app/app.h"
#include "game/collision.h"
#include "game/input.h"
#include "game/mallet.h"
#include "game/match.h"
#include "game/puck.h"
#include "game/settings.h"
#include "sound/sound.h"

#include <gtest/gtest.h>

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        BindMatch();
        g_comLevel = 2;
        g_gameSpeed = 2;
        clientOrigin = {0, 0};
        g_matchObject.Reset();
        SetCursor(170, 389);
    }

    // Where the client area lies on the screen.
    static inline POINT clientOrigin = {0, 0};

    // The cursor in client coordinates, recorded from the screen as the frame routine does.
    static void SetCursor(int32_t x, int32_t y) {
        g_input = MakeFrameInput({clientOrigin.x + x, clientOrigin.y + y}, clientOrigin, 1, false, false);
    }

    static void PlacePuck(double x, double y, double vx, double vy) {
        g_puck.x = x;
        g_puck.y = y;
        g_puck.vx = vx;
        g_puck.vy = vy;
    }

    static void PlaceMallet(CMallet& m, double x, double y, double vx, double vy) {
        m.x = m.rawX = x;
        m.y = m.rawY = y;
        m.vx = vx;
        m.vy = vy;
    }
};
