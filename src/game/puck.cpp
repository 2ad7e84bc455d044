#include "game/puck.h"

#include "game/match.h"
#include "game/rink.h"
#include "sound/sound.h"

#include <cmath>
#include <cstdint>

int32_t g_goal;

void ResetPuck() {
    g_puck = CPuck();
    g_goal = GOAL_NONE;
}

namespace {

constexpr double WALL_BOUNCE = -0.95;
constexpr double FRICTION = 0.999;
constexpr double SPEED_CAP = 40;
constexpr double CAPPED_SPEED = 38;

// The whole pixel a coordinate lies in, truncated toward zero.
int32_t Pixel(double v) { return static_cast<int32_t>(v); }

}  // namespace

void CPuck::Reset() {
    x = CENTRE_X;
    y = CENTRE_LINE_Y;
    vx = 0;
    vy = 0;
}

void CPuck::Move() {
    g_match->CheckGoal();
    if (g_goal != GOAL_NONE) {
        // The last move of the round: onto the end line inside the goal mouth.
        y = y + vy;
        if (y >= RINK_BOTTOM) y = RINK_BOTTOM;
        if (y <= RINK_TOP) y = RINK_TOP;
        return;
    }
    // Each wall test looks one step ahead, so the centre never reaches a wall line.
    if (x + vx >= RINK_RIGHT || x + vx <= RINK_LEFT) {
        vx = WALL_BOUNCE * vx;
        g_pendingSound = SE_WALL;
    }
    if (y + vy <= RINK_TOP || y + vy >= RINK_BOTTOM) {
        vy = WALL_BOUNCE * vy;
        g_pendingSound = SE_WALL;
    }
    const double m = std::fabs(vx) > std::fabs(vy) ? std::fabs(vx) : std::fabs(vy);
    if (m > SPEED_CAP) {
        vx = (vx / m) * CAPPED_SPEED;
        vy = (vy / m) * CAPPED_SPEED;
    } else {
        // Friction acts only in a step that crosses a whole-pixel line of its axis.
        if (Pixel(x + vx) != Pixel(x)) vx = vx * FRICTION;
        if (Pixel(y + vy) != Pixel(y)) vy = vy * FRICTION;
    }
    x = x + vx;
    y = y + vy;
}
