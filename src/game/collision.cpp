#include "game/collision.h"

#include "game/angle_math.h"
#include "game/mallet.h"
#include "game/match.h"
#include "game/puck.h"
#include "game/rink.h"
#include "sound/sound.h"

#include <cmath>

int32_t g_restCount;
int32_t g_jamCount;

void ResetCollision() { g_restCount = g_jamCount = 0; }

namespace {

constexpr double PUCK_KEEPS = 0.7;
constexpr double MALLET_GIVES = 1.4;
constexpr int32_t CONTACT_COOLDOWN = 2;
constexpr int32_t REST_STEPS_HOME = 10;
constexpr int32_t JAM_LIMIT = 8;
constexpr double JAM_SHIFT = 32;
constexpr double JAM_PUSH = 5;

// True when the two bearings point into opposite half-planes.
bool Opposed(double difference) {
    const double d = std::fabs(difference);
    return HALF_PI < d && d < THREE_HALVES_PI;
}

}  // namespace

double Bearing(double a, double b) {
    if (b == 0) {
        if (a < 0) return THREE_HALVES_PI;
        if (a > 0) return HALF_PI;
        return PI;
    }
    const double t = GameAtan(a / b);
    if (b > 0) return PI - t;
    if (a > 0) return -t;
    if (a == 0) return t;
    return TWO_PI - t;
}

void CPuck::Rebound(double mx, double my, double mvx, double mvy) {
    const double dx = (mx + mvx) - (x + vx);
    const double dy = (my + mvy) - (y + vy);
    if (dx * dx + dy * dy >= CONTACT_DISTANCE_SQ) return;

    const double centres = Bearing(x - mx, y - my);
    double incoming = Bearing(vx, vy) - PI;
    if (incoming < 0) incoming = incoming + TWO_PI;
    // A resting puck, or one met again while the contact goes on, is driven
    // straight away from the mallet.
    if ((vx == 0 && vy == 0) || g_match->contactCooldown != 0) incoming = centres;
    if (g_match->contactCooldown == 0) g_pendingSound = SE_HIT;
    g_match->contactCooldown = CONTACT_COOLDOWN;

    double theta = 2 * centres - incoming;
    // Caught from behind: the puck goes on in its own direction, mirrored.
    if (Opposed(incoming - centres)) theta = theta + PI;
    if (theta > TWO_PI) {
        theta = theta - TWO_PI;
    } else if (theta < 0) {
        theta = theta + TWO_PI;
    }
    if (Opposed(centres - theta)) {
        theta = theta + PI;
        if (theta > TWO_PI) theta = theta - TWO_PI;
    }

    // May be negative: a mallet moving against the outgoing direction.
    const double speed = PUCK_KEEPS * std::sqrt(vx * vx + vy * vy) +
                         MALLET_GIVES * std::sqrt(mvx * mvx + mvy * mvy) * GameCos(theta - Bearing(mvx, mvy));
    const double ax = std::fabs(speed * GameSin(theta));
    const double ay = std::fabs(speed * GameCos(theta));
    if (0 <= theta && theta < HALF_PI) {
        vx = ax;
        vy = -ay;
    } else if (PI <= theta && theta < THREE_HALVES_PI) {
        vx = -ax;
        vy = ay;
    } else if (THREE_HALVES_PI <= theta && theta < TWO_PI) {
        vx = -ax;
        vy = -ay;
    } else {
        vx = ax;
        vy = ay;
    }
}

void CPuck::Collide(CMallet* mallet) {
    if (!mallet) return;
    Rebound(mallet->x, mallet->y, mallet->vx, mallet->vy);

    // A puck left lying sends the mallet home once.
    if (vx == 0 && vy == 0) {
        g_restCount = g_restCount + 1;
        if (g_restCount == REST_STEPS_HOME) {
            mallet->x = CENTRE_X;
            mallet->y = RINK_TOP;
        }
    } else {
        g_restCount = 0;
    }

    if (g_jamCount > 0) g_jamCount = g_jamCount - 1;
    const double ex = mallet->x - x;
    const double ey = mallet->y - y;
    if (ex * ex + ey * ey < DEEP_OVERLAP_SQ && g_jamCount < JAM_LIMIT) g_jamCount = g_jamCount + 2;

    // Only a puck pinned between both mallets keeps the counter above 8.
    if (g_jamCount > JAM_LIMIT && mallet->isPlayer == 0) {
        if (mallet->x < CENTRE_X) {
            mallet->x = mallet->x + JAM_SHIFT;
            if (mallet->vx < 0) mallet->vx = -mallet->vx;
        } else {
            mallet->x = mallet->x - JAM_SHIFT;
            if (mallet->vx > 0) mallet->vx = -mallet->vx;
        }
        if (vy < 0) vy = -vy + JAM_PUSH;
    }
}
