#include "physics_fixture.h"

#include <algorithm>

namespace {

class PlayerMallet : public PhysicsTest {};

TEST_F(PlayerMallet, FollowsTheCursorInClientCoordinates) {
    clientOrigin = {400, 250};
    SetCursor(300, 300);
    g_playerMallet.Move();
    const double vy = -89 * 0.2 * 0.8;
    EXPECT_EQ(g_playerMallet.vx, 15);
    EXPECT_DOUBLE_EQ(g_playerMallet.vy, vy);
    EXPECT_EQ(g_playerMallet.x, 185);
    EXPECT_DOUBLE_EQ(g_playerMallet.y, 389 + vy);
    EXPECT_EQ(g_playerMallet.rawX, g_playerMallet.x);
}

TEST_F(PlayerMallet, LimitsEachComponentToFifteen) {
    const struct {
        int32_t tx, ty;
        double vx, vy;
    } cases[] = {
        {600, 300, 15, 0}, {-300, 300, -15, 0}, {170, -500, 0, -15}, {170, 600, 0, 15}, {-100, -100, -15, -15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tx << "," << c.ty);
        SetUp();
        g_gameSpeed = 4;
        PlaceMallet(g_playerMallet, 170, 300, 0, 0);
        SetCursor(c.tx, c.ty);
        g_playerMallet.Move();
        EXPECT_EQ(g_playerMallet.vx, c.vx);
        EXPECT_EQ(g_playerMallet.vy, c.vy);
    }
}

TEST_F(PlayerMallet, HeldAgainstTheCentreLineKeepsPushingUp) {
    SetCursor(170, 100);
    for (int step = 0; step < 30; ++step) g_playerMallet.Move();
    EXPECT_EQ(g_playerMallet.y, 221);
    EXPECT_EQ(g_playerMallet.rawY, 206);
    EXPECT_EQ(g_playerMallet.vy, -15);
}

TEST_F(PlayerMallet, StaysInItsArea) {
    const struct {
        int32_t tx, ty;
        double x, y;
    } cases[] = {{-50, 100, 36, 221}, {700, 100, 304, 221}, {-50, 700, 36, 389}, {700, 700, 304, 389}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tx << "," << c.ty);
        SetUp();
        SetCursor(c.tx, c.ty);
        for (int step = 0; step < 100; ++step) {
            g_playerMallet.Move();
            ASSERT_GE(g_playerMallet.x, 36);
            ASSERT_LE(g_playerMallet.x, 304);
            ASSERT_GE(g_playerMallet.y, 221);
            ASSERT_LE(g_playerMallet.y, 389);
        }
        EXPECT_EQ(g_playerMallet.x, c.x);
        EXPECT_EQ(g_playerMallet.y, c.y);
    }
}

// A still cursor inside the area is approached by 0.2 f of the remaining way, never passed.
TEST_F(PlayerMallet, ApproachesAStillCursorWithoutOvershoot) {
    for (int32_t speed = 0; speed <= 4; ++speed) {
        SCOPED_TRACE(speed);
        SetUp();
        g_gameSpeed = speed;
        SetCursor(250, 300);
        double before = 250 - g_playerMallet.x;
        for (int step = 0; step < 60; ++step) {
            g_playerMallet.Move();
            const double left = 250 - g_playerMallet.x;
            ASSERT_GT(left, 0);
            ASSERT_LT(left, before);
            before = left;
            ASSERT_GT(g_playerMallet.y, 300);
        }
    }
}

// Snapping happens only once the clamp has put the centre apart from the raw position.
TEST_F(PlayerMallet, SnapsOntoACursorItWouldJumpOver) {
    SetCursor(170, 100);
    for (int step = 0; step < 30; ++step) g_playerMallet.Move();
    ASSERT_EQ(g_playerMallet.rawY, 206);
    SetCursor(170, 215);
    g_playerMallet.Move();
    const double vy = (215 - 206) * 0.2 * 0.8;
    EXPECT_DOUBLE_EQ(g_playerMallet.vy, (221 + vy - 215) + vy);
    EXPECT_EQ(g_playerMallet.rawY, 215);
    EXPECT_EQ(g_playerMallet.y, 221);
}

TEST_F(PlayerMallet, SnapToTargetOnBothAxes) {
    const struct {
        double rawX, x, vx;
        int32_t tx;
        double ex, evx;
    } cases[] = {
        {30, 40, 2, 35, 35, 7},    // moved right over the target
        {40, 30, -2, 35, 35, -7},  // moved left over it
        {30, 40, 2, 40, 40, 2},    // landing on it is no jump
        {30, 40, 2, 30, 40, 2},    // nor starting on it
        {30, 40, 2, 45, 40, 2},    // short of it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rawX << " " << c.x << " " << c.tx);
        CPlayerMallet m;
        m.rawX = c.rawX;
        m.x = c.x;
        m.vx = c.vx;
        m.rawY = c.rawX + 200;
        m.y = c.x + 200;
        m.vy = c.vx;
        m.SnapToTarget(c.tx, c.tx + 200);
        EXPECT_EQ(m.x, c.ex);
        EXPECT_EQ(m.vx, c.evx);
        EXPECT_EQ(m.y, c.ex + 200);
        EXPECT_EQ(m.vy, c.evx);
    }
}

TEST_F(PlayerMallet, ResetPutsBothMalletsOnTheirEndLines) {
    PlaceMallet(g_playerMallet, 1, 2, 3, 4);
    PlaceMallet(g_comMallet, 1, 2, 3, 4);
    g_playerMallet.Reset();
    g_comMallet.Reset();
    EXPECT_EQ(g_playerMallet.isPlayer, 1);
    EXPECT_EQ(g_comMallet.isPlayer, 0);
    const CMallet* both[] = {&g_playerMallet, &g_comMallet};
    const double endLine[] = {389, 21};
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(both[k]->x, 170);
        EXPECT_EQ(both[k]->rawX, 170);
        EXPECT_EQ(both[k]->y, endLine[k]);
        EXPECT_EQ(both[k]->rawY, endLine[k]);
        EXPECT_EQ(both[k]->vx, 0);
        EXPECT_EQ(both[k]->vy, 0);
    }
}

TEST(MatchSettings, SpeedFactorStrengthAndPortraitFallBackOutOfRange) {
    const struct {
        int32_t setting;
        double factor;
        int32_t strength;
        int32_t portrait;
    } cases[] = {{0, 0.4, 1, 6},  {1, 0.6, 2, 7}, {2, 0.8, 3, 8},  {3, 1.0, 4, 9},
                 {4, 1.2, 5, 10}, {5, 1.0, 3, 8}, {-1, 1.0, 3, 8}, {1000, 1.0, 3, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        g_gameSpeed = c.setting;
        g_comLevel = c.setting;
        EXPECT_EQ(CMatch::SpeedFactor(), c.factor);
        EXPECT_EQ(CMatch::ComStrength(), c.strength);
        EXPECT_EQ(Opponent(c.setting).portraitFrame, c.portrait);
    }
    g_gameSpeed = 2;
    g_comLevel = 2;
    EXPECT_EQ(ChaseSpeed(0), 5.0);
    EXPECT_EQ(ChaseSpeed(6), 5.0);
}

class ComMallet : public PhysicsTest {};

// Served at (170, 125), level with the puck: straight down at s f per step.
TEST_F(ComMallet, ChaseSpeedByStrengthAndGameSpeed) {
    const double chase[] = {1.0, 2.5, 5.0, 6.5, 7.5};
    const double factor[] = {0.4, 0.6, 0.8, 1.0, 1.2};
    for (int32_t level = -1; level <= 5; ++level) {
        for (int32_t speed = -1; speed <= 5; ++speed) {
            SCOPED_TRACE(testing::Message() << "level " << level << " speed " << speed);
            SetUp();
            g_comLevel = level;
            g_gameSpeed = speed;
            PlacePuck(170, 125, 0, 0);
            g_comMallet.Move();
            const double s = level >= 0 && level <= 4 ? chase[level] : 5.0;
            const double f = speed >= 0 && speed <= 4 ? factor[speed] : 1.0;
            EXPECT_EQ(g_comMallet.vy, f * s);
            EXPECT_EQ(g_comMallet.y, 21 + f * s);
            EXPECT_EQ(g_comMallet.vx, 0);
            EXPECT_EQ(g_comMallet.x, 170);
        }
    }
}

TEST_F(ComMallet, ChasesAcrossAtTheSameSpeed) {
    g_comLevel = 4;
    g_gameSpeed = 4;
    PlacePuck(60, 125, 0, 0);
    g_comMallet.Move();
    EXPECT_EQ(g_comMallet.vx, -9);
    EXPECT_EQ(g_comMallet.vy, 9);
    EXPECT_EQ(g_comMallet.x, 161);
    PlacePuck(250, 125, 0, 0);
    g_comMallet.Move();
    EXPECT_EQ(g_comMallet.vx, 9);
}

// Level with the puck the last velocity is kept and scaled again.
TEST_F(ComMallet, LevelWithThePuckKeepsScalingTheLastVelocity) {
    g_gameSpeed = 4;
    PlacePuck(170, 125, 0, 0);
    g_comMallet.vx = 10;
    g_comMallet.Move();
    EXPECT_DOUBLE_EQ(g_comMallet.vx, 12);
    g_comMallet.x = 170;
    g_comMallet.Move();
    EXPECT_DOUBLE_EQ(g_comMallet.vx, 14.4);
    g_comMallet.x = 170;
    g_comMallet.Move();
    EXPECT_EQ(g_comMallet.vx, 15);
}

TEST_F(ComMallet, HoversJustAboveAPuckInItsHalf) {
    PlacePuck(170, 150, 0, 0);
    double lowest = 0;
    for (int step = 0; step < 100; ++step) {
        g_comMallet.Move();
        if (step > 50) lowest = std::max(lowest, g_comMallet.y);
        ASSERT_LE(g_comMallet.y, 134 + 4);
    }
    EXPECT_GT(lowest, 134);
}

TEST_F(ComMallet, RetreatsAndTracksAPuckInThePlayersHalfWithoutPassingIt) {
    PlaceMallet(g_comMallet, 100, 100, 0, 0);
    PlacePuck(202, 300, 0, 0);
    for (int step = 0; step < 60; ++step) {
        g_comMallet.Move();
        ASSERT_LE(g_comMallet.x, 202);
    }
    EXPECT_EQ(g_comMallet.x, 202);
    EXPECT_EQ(g_comMallet.y, 21);
    EXPECT_EQ(g_comMallet.vy, 0);
    // The puck moves left: the mallet follows and stops level with it.
    g_puck.x = 199;
    g_comMallet.Move();
    EXPECT_EQ(g_comMallet.x, 199);
}

TEST_F(ComMallet, StaysInItsArea) {
    const struct {
        double px, py;
        double x, y;
    } cases[] = {{10, 300, 36, 21}, {330, 300, 304, 21}, {10, 204, 36, -1}, {330, 204, 304, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
        SetUp();
        g_gameSpeed = 4;
        g_comLevel = 4;
        PlaceMallet(g_comMallet, 170, 105, 0, 0);
        PlacePuck(c.px, c.py, 0, 0);
        for (int step = 0; step < 100; ++step) {
            g_comMallet.Move();
            ASSERT_GE(g_comMallet.x, 36);
            ASSERT_LE(g_comMallet.x, 304);
            ASSERT_GE(g_comMallet.y, 21);
            ASSERT_LE(g_comMallet.y, 189);
        }
        EXPECT_EQ(g_comMallet.x, c.x);
        // A puck low in its own half keeps the mallet hovering, not resting.
        if (c.y >= 0) {
            EXPECT_EQ(g_comMallet.y, c.y);
        }
    }
}

}  // namespace
