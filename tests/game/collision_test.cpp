#include "physics_fixture.h"

#include <cmath>

namespace {

TEST(Bearing, AxesUseTheGamesOwnPi) {
    // Exact: halving and doubling the constant are exact, so any other value of pi shows.
    EXPECT_EQ(Bearing(0, -1), 0);
    EXPECT_EQ(Bearing(1, 0), 1.570796325);
    EXPECT_EQ(Bearing(0, 1), 3.14159265);
    EXPECT_EQ(Bearing(0, 0), 3.14159265);
    EXPECT_EQ(Bearing(0, -7.5), 0);
    EXPECT_EQ(Bearing(2.5, 0), 1.570796325);
    EXPECT_EQ(Bearing(-1, 0), 3.14159265 * 1.5);
    EXPECT_EQ(Bearing(-0.001, 0), 3.14159265 * 1.5);
}

TEST(Bearing, Diagonals) {
    const double q = std::atan(1.0);
    const struct {
        double a, b, bearing;
    } cases[] = {
        {1, -1, q},                    // up and right
        {1, 1, 3.14159265 - q},        // down and right
        {-1, 1, 3.14159265 - -q},      // down and left
        {-1, -1, 3.14159265 * 2 - q},  // up and left
        {3, -4, std::atan(0.75)},      // closer to up than to right
        {-3, 4, 3.14159265 - std::atan(-0.75)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "," << c.b);
        EXPECT_DOUBLE_EQ(Bearing(c.a, c.b), c.bearing);
        EXPECT_GE(Bearing(c.a, c.b), 0);
        EXPECT_LT(Bearing(c.a, c.b), 3.14159265 * 2);
    }
}

struct ReboundCase {
    const char* name;
    double x, y, vx, vy;      // the puck
    double mx, my, mvx, mvy;  // the mallet
    int32_t cooldown;
    double evx, evy;
    double tolerance;
};

class Rebound : public PhysicsTest {};

TEST_F(Rebound, Cases) {
    const ReboundCase cases[] = {
        {"resting puck leaves straight up", 170, 285, 0, 0, 170, 300, 0, -10, 0, 0, -14, 1e-12},
        {"head-on bounce keeps 70 percent", 170, 350, 0, 8, 170, 380, 0, 0, 0, 0, -5.6, 1e-12},
        {"caught from behind goes on upward", 170, 250, 0, -5, 170, 290, 0, -15, 0, 0, -24.5, 1e-12},
        {"oblique first contact mirrors about the line of centres", 150, 340, 6, 8, 170, 370, 0, 0, 0, -3.55, -6.03,
         0.01},
        {"oblique contact while the cooldown runs goes straight away", 150, 340, 6, 8, 170, 370, 0, 0, 1, -3.88, -5.82,
         0.01},
        {"resting puck struck sideways", 185, 300, 0, 0, 160, 300, 10, 0, 0, 14, 0, 1e-6},
        {"a mallet moving away takes the speed", 170, 300, 0, 10, 170, 330, 0, 5, 0, 0, 0, 1e-9},
        {"a faster one sends it back along the same line", 170, 300, 0, 10, 170, 330, 0, 10, 0, 0, -7, 1e-9},
    };
    for (const ReboundCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        g_matchObject.contactCooldown = c.cooldown;
        PlacePuck(c.x, c.y, c.vx, c.vy);
        g_puck.Rebound(c.mx, c.my, c.mvx, c.mvy);
        EXPECT_NEAR(g_puck.vx, c.evx, c.tolerance);
        EXPECT_NEAR(g_puck.vy, c.evy, c.tolerance);
        EXPECT_EQ(g_pendingSound, c.cooldown ? 0 : SE_HIT);
        EXPECT_EQ(g_matchObject.contactCooldown, 2);
    }
}

TEST_F(Rebound, ObliqueLeavesWithSevenTenthsOfTheSpeed) {
    PlacePuck(150, 340, 6, 8);
    g_puck.Rebound(170, 370, 0, 0);
    EXPECT_DOUBLE_EQ(std::hypot(g_puck.vx, g_puck.vy), 7);
    EXPECT_NEAR(Bearing(g_puck.vx, g_puck.vy), 5.75, 0.01);
}

// The contact needs the advanced centres closer than 32; the current centres do not count.
TEST_F(Rebound, ContactDistance) {
    const struct {
        double y, vy, my, mvy;
        bool contact;
    } cases[] = {
        {250, 0, 282, 0, false},    // exactly 32 apart
        {250, 0, 281.99, 0, true},  // just under 32 apart
        {250, 2, 290, -6, false},   // 252 and 284 after one more step
        {250, 2, 289.9, -6, true},  // just under 32 after one more step
        {250, 0, 270, 20, false},   // overlapping now, apart after one more step
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "," << c.vy << " / " << c.my << "," << c.mvy);
        SetUp();
        PlacePuck(170, c.y, 0, c.vy);
        g_puck.Rebound(170, c.my, 0, c.mvy);
        EXPECT_EQ(g_matchObject.contactCooldown, c.contact ? 2 : 0);
        EXPECT_EQ(g_pendingSound, c.contact ? SE_HIT : 0);
        if (!c.contact) {
            EXPECT_EQ(g_puck.vy, c.vy);
        }
    }
}

TEST_F(Rebound, BothAtRestStayAtRest) {
    PlacePuck(170, 250, 0, 0);
    g_puck.Rebound(170, 270, 0, 0);
    EXPECT_EQ(g_puck.vx, 0);
    EXPECT_EQ(g_puck.vy, 0);
    EXPECT_EQ(g_pendingSound, SE_HIT);
}

// A puck coming at the mallet from any side leaves away from the mallet's centre.
TEST_F(Rebound, IncomingPuckAlwaysLeavesAwayFromTheMallet) {
    for (int a = 0; a < 36; ++a) {
        for (int b = 0; b < 12; ++b) {
            const double side = a * 10 * 3.14159265 / 180, heading = b * 30 * 3.14159265 / 180;
            SetUp();
            PlacePuck(170 + 25 * std::sin(side), 300 - 25 * std::cos(side), 6 * std::sin(heading),
                      -6 * std::cos(heading));
            if ((g_puck.x - 170) * g_puck.vx + (g_puck.y - 300) * g_puck.vy >= 0) continue;
            g_puck.Rebound(170, 300, 0, 0);
            ASSERT_EQ(g_matchObject.contactCooldown, 2);
            const double outward = (g_puck.x - 170) * g_puck.vx + (g_puck.y - 300) * g_puck.vy;
            EXPECT_GE(outward, -1e-6) << "side " << a * 10 << " heading " << b * 30;
            EXPECT_NEAR(std::hypot(g_puck.vx, g_puck.vy), 4.2, 1e-9);
        }
    }
}

// Caught from behind at a bearing just short of 2PI, the mirrored direction
// stays above 2PI after the single wrap and so takes the last row of the sign
// table: the puck leaves down and to the right, into the mallet's side.
TEST_F(Rebound, DirectionAboveTwoPiTakesTheLastRowOfTheSignTable) {
    const double side = 350 * 3.14159265 / 180, heading = 330 * 3.14159265 / 180;
    PlacePuck(170 + 25 * std::sin(side), 300 - 25 * std::cos(side), 6 * std::sin(heading), -6 * std::cos(heading));
    g_puck.Rebound(170, 300, 0, 0);
    EXPECT_GT(g_puck.vx, 0);
    EXPECT_GT(g_puck.vy, 0);
    EXPECT_NEAR(Bearing(g_puck.vx, g_puck.vy), 170 * 3.14159265 / 180, 1e-7);
    EXPECT_NEAR(std::hypot(g_puck.vx, g_puck.vy), 4.2, 1e-9);
}

class Collide : public PhysicsTest {};

TEST_F(Collide, NullMalletIsIgnored) {
    PlacePuck(170, 250, 0, 0);
    g_restCount = 3;
    g_jamCount = 5;
    g_puck.Collide(nullptr);
    EXPECT_EQ(g_restCount, 3);
    EXPECT_EQ(g_jamCount, 5);
}

TEST_F(Collide, RestCounterSendsTheComputersMalletHomeOnTheFifthStep) {
    PlacePuck(170, 125, 0, 0);
    double yAfter[7] = {};
    for (int step = 1; step <= 6; ++step) {
        g_matchObject.Step();
        yAfter[step] = g_comMallet.y;
    }
    // 4 per step at strength 3 and game speed 2, back to 21 once on the fifth.
    EXPECT_DOUBLE_EQ(yAfter[4], 37);
    EXPECT_EQ(yAfter[5], 21);
    EXPECT_EQ(g_comMallet.x, 170);
    EXPECT_DOUBLE_EQ(yAfter[6], 25);
    EXPECT_EQ(g_restCount, 12);
    EXPECT_EQ(g_comMallet.rawY, 25);
}

TEST_F(Collide, RestCounterRestartsWhenThePuckMoves) {
    PlacePuck(170, 125, 0, 0);
    g_restCount = 8;
    g_puck.vx = 0.001;
    g_puck.Collide(&g_playerMallet);
    EXPECT_EQ(g_restCount, 0);
    g_puck.vx = 0;
    g_puck.Collide(&g_comMallet);
    EXPECT_EQ(g_restCount, 1);
}

// Current centres 25 and 26 apart, advanced ones far apart: the overlap is deep, there is no contact.
struct Jam : PhysicsTest {
    void Pin(double comX, double comVx) {
        PlacePuck(170, 205, 0, -20);
        PlaceMallet(g_comMallet, comX, 190, comVx, -40);
        PlaceMallet(g_playerMallet, 190, 222, 20, 40);
    }
};

TEST_F(Jam, ReleaseOnTheComputersCallOfTheFourthStep) {
    const struct {
        double comX, comVx, releasedX, releasedVx;
    } cases[] = {
        {150, -20, 182, 20}, {150, 20, 182, 20}, {190, 20, 158, -20}, {190, -20, 158, -20}, {170, 40, 138, -40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comX);
        SetUp();
        Pin(c.comX, c.comVx);
        for (int step = 1; step <= 3; ++step) {
            g_puck.Collide(&g_playerMallet);
            g_puck.Collide(&g_comMallet);
            ASSERT_EQ(g_comMallet.x, c.comX) << "step " << step;
        }
        g_puck.Collide(&g_playerMallet);
        EXPECT_EQ(g_jamCount, 8);
        EXPECT_EQ(g_comMallet.x, c.comX);
        g_puck.Collide(&g_comMallet);
        EXPECT_EQ(g_jamCount, 9);
        EXPECT_EQ(g_comMallet.x, c.releasedX);
        EXPECT_EQ(g_comMallet.vx, c.releasedVx);
        EXPECT_EQ(g_comMallet.rawX, c.comX);
        EXPECT_EQ(g_puck.vy, 25);
        EXPECT_EQ(g_matchObject.contactCooldown, 0);
    }
}

TEST_F(Jam, ReleaseLeavesAPuckMovingDownAlone) {
    Pin(150, -20);
    g_puck.vy = 3;
    g_jamCount = 8;
    g_puck.Collide(&g_comMallet);
    EXPECT_EQ(g_comMallet.x, 182);
    EXPECT_EQ(g_puck.vy, 3);
}

TEST_F(Jam, NoReleaseWhenTheCounterStartsAtTwo) {
    Pin(150, -20);
    g_jamCount = 2;
    int32_t afterPlayer = 0, afterComputer = 0;
    for (int step = 0; step < 10; ++step) {
        g_puck.Collide(&g_playerMallet);
        afterPlayer = g_jamCount;
        g_puck.Collide(&g_comMallet);
        afterComputer = g_jamCount;
        ASSERT_EQ(g_comMallet.x, 150) << "step " << step;
    }
    EXPECT_EQ(afterPlayer, 9);
    EXPECT_EQ(afterComputer, 8);
    EXPECT_EQ(g_puck.vy, -20);
}

TEST_F(Jam, OneMalletAloneSettlesAtTwo) {
    Pin(150, -20);
    PlaceMallet(g_playerMallet, 170, 389, 0, 0);
    for (int step = 0; step < 10; ++step) {
        g_puck.Collide(&g_playerMallet);
        EXPECT_LE(g_jamCount, 1);
        g_puck.Collide(&g_comMallet);
        EXPECT_EQ(g_jamCount, 2);
    }
}

TEST_F(Jam, ThePlayersMalletIsNeverMoved) {
    Pin(150, -20);
    g_jamCount = 8;
    g_puck.Collide(&g_playerMallet);
    EXPECT_EQ(g_jamCount, 9);
    EXPECT_EQ(g_playerMallet.x, 190);
    EXPECT_EQ(g_puck.vy, -20);
}

}  // namespace
