// Binds the one match object to the global puck and mallets and clears every
// piece of state the physics reads or carries over between steps.
#pragma once

#include "app/app.h"
#include "game/collision.h"
#include "game/mallet.h"
#include "game/match.h"
#include "game/puck.h"
#include "sound/sound.h"
#include "ui/settings.h"

#include <gtest/gtest.h>

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        BindMatch();
        g_comLevel = 2;
        g_gameSpeed = 2;
        g_goal = 0;
        g_pendingSound = 0;
        g_restCount = 0;
        g_jamCount = 0;
        g_clientOrigin = {0, 0};
        g_matchObject.Reset();
        SetCursor(170, 389);
    }

    // The cursor in client coordinates.
    static void SetCursor(int32_t x, int32_t y) { g_cursorPos = {g_clientOrigin.x + x, g_clientOrigin.y + y}; }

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
