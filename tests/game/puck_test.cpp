#include "physics_fixture.h"

namespace {

struct MoveCase {
    const char* name;
    double x, y, vx, vy;      // before the move
    double ex, ey, evx, evy;  // after it
    int32_t goal;
    int32_t sound;
};

class PuckMove : public PhysicsTest {};

TEST_F(PuckMove, GoalsWallsCapAndFriction) {
    const MoveCase cases[] = {
        {"scores in the player's goal and stops on the end line", 150, 380, 0, 12, 150, 389, 0, 12, 1, 0},
        {"left goal post is outside the mouth", 122, 380, 0, 12, 122, 380 - 11.4 * 0.999, 0, -11.4 * 0.999, 0, SE_WALL},
        {"right goal post is outside the mouth", 218, 380, 0, 12, 218, 380 - 11.4 * 0.999, 0, -11.4 * 0.999, 0,
         SE_WALL},
        {"just inside the left post scores", 122.001, 380, 0, 12, 122.001, 389, 0, 12, 1, 0},
        {"landing exactly on the end line scores", 150, 377, 3, 12, 150, 389, 3, 12, 1, 0},
        {"scores in the computer's goal", 150, 30, 0, -9, 150, 21, 0, -9, 2, 0},
        {"computer's goal at its right post is a bounce", 218, 30, 0, -9, 218, 30 + 8.55 * 0.999, 0, 8.55 * 0.999, 0,
         SE_WALL},
        {"just inside the right post scores at the top", 217.999, 30, 0, -9, 217.999, 21, 0, -9, 2, 0},
        {"a goal keeps x and the velocity even on a diagonal", 200, 385, 30, 10, 200, 389, 30, 10, 1, 0},
        {"above 40 the larger component becomes 38", 170, 200, 50, -20, 208, 200 - 15.2, 38, -15.2, 0, 0},
        {"the side wall turns vx before the cap", 60, 200, -60, 10, 98, 200 + 10.0 / 57 * 38, 38, 10.0 / 57 * 38, 0,
         SE_WALL},
        {"exactly 40 is not capped but slowed", 170, 200, 40, -20, 170 + 40 * 0.999, 200 - 20 * 0.999, 40 * 0.999,
         -20 * 0.999, 0, 0},
        {"a corner turns both components", 295, 380, 10, 10, 295 - 9.5 * 0.999, 380 - 9.5 * 0.999, -9.5 * 0.999,
         -9.5 * 0.999, 0, SE_WALL},
        {"the end wall near the left corner", 50, 25, 0, -4, 50, 25 + 3.8 * 0.999, 0, 3.8 * 0.999, 0, SE_WALL},
        {"a slow step inside one pixel keeps its speed", 50.2, 300.1, 0.5, 0.25, 50.7, 300.35, 0.5, 0.25, 0, 0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        PlacePuck(c.x, c.y, c.vx, c.vy);
        g_puck.Move();
        EXPECT_DOUBLE_EQ(g_puck.x, c.ex);
        EXPECT_DOUBLE_EQ(g_puck.y, c.ey);
        EXPECT_DOUBLE_EQ(g_puck.vx, c.evx);
        EXPECT_DOUBLE_EQ(g_puck.vy, c.evy);
        EXPECT_EQ(g_goal, c.goal);
        EXPECT_EQ(g_pendingSound, c.sound);
    }
}

TEST_F(PuckMove, CapAppliesJustAboveForty) {
    PlacePuck(170, 200, 40.000001, 40);
    g_puck.Move();
    EXPECT_EQ(g_puck.vx, 38);
    EXPECT_DOUBLE_EQ(g_puck.vy, 40 / 40.000001 * 38);
}

TEST_F(PuckMove, FrictionOnlyWhenAPixelLineIsCrossed) {
    PlacePuck(50.2, 300, 0.5, 0);
    g_puck.Move();
    EXPECT_EQ(g_puck.vx, 0.5);
    EXPECT_DOUBLE_EQ(g_puck.x, 50.7);
    g_puck.Move();
    EXPECT_EQ(g_puck.vx, 0.5 * 0.999);
    EXPECT_DOUBLE_EQ(g_puck.x, 50.7 + 0.5 * 0.999);
    EXPECT_EQ(g_puck.vy, 0);
}

// Pixel lines are whole numbers: a step from 299.9 to 300.1 crosses one, 300.1 to 300.9 none.
TEST_F(PuckMove, FrictionCountsTruncatedPixels) {
    const struct {
        double y, vy;
        bool slowed;
    } cases[] = {
        {299.9, 0.2, true}, {300.1, 0.8, false}, {300.9, -0.8, false}, {300.1, -0.2, true}, {300, -0.0001, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        PlacePuck(100, c.y, 0, c.vy);
        g_puck.Move();
        EXPECT_EQ(g_puck.vy, c.slowed ? c.vy * 0.999 : c.vy);
    }
}

TEST_F(PuckMove, ResetCentresAtRest) {
    PlacePuck(1, 2, 3, 4);
    g_puck.Reset();
    EXPECT_EQ(g_puck.x, 170);
    EXPECT_EQ(g_puck.y, 205);
    EXPECT_EQ(g_puck.vx, 0);
    EXPECT_EQ(g_puck.vy, 0);
}

TEST_F(PuckMove, CheckGoalTestsTheComingY) {
    const struct {
        double x, y, vy;
        int32_t result;
    } cases[] = {
        {170, 388, 1, 1}, {170, 388, 0.999, 0}, {170, 22, -1, 2},     {170, 22, -0.999, 0},
        {122, 388, 5, 0}, {218, 22, -5, 0},     {121.999, 400, 0, 0}, {170, 400, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.vy);
        g_goal = 7;
        PlacePuck(c.x, c.y, 0, c.vy);
        EXPECT_EQ(g_matchObject.CheckGoal(), c.result);
        // No goal leaves g_goal as it was.
        EXPECT_EQ(g_goal, c.result ? c.result : 7);
    }
}

}  // namespace
