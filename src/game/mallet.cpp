#include "game/mallet.h"

#include "game/input.h"
#include "game/match.h"
#include "game/puck.h"
#include "game/rink.h"

namespace {

// Each step the player's mallet covers this share of the way to the cursor, before the game speed.
constexpr double FOLLOW_SHARE = 0.2;
// The computer's mallet backs off when it gets closer than this above the puck's centre.
constexpr double STRIKE_DEPTH = 16;

}  // namespace

void ResetMallets() {
    g_playerMallet = CPlayerMallet();
    g_comMallet = CComMallet();
}

double ChaseSpeed(int32_t strength) {
    for (const OpponentDef& o : OPPONENTS)
        if (o.strength == strength) return o.chaseSpeed;
    return Opponent(DEFAULT_COM_LEVEL).chaseSpeed;
}

void CMallet::SnapToTarget(int32_t tx, int32_t ty) {
    if ((tx < rawX && tx > x) || (tx > rawX && tx < x)) {
        vx = (x - tx) + vx;
        x = tx;
    }
    if ((ty < rawY && ty > y) || (ty > rawY && ty < y)) {
        vy = (y - ty) + vy;
        y = ty;
    }
}

void CMallet::ScaleAndLimit() {
    const double f = CMatch::SpeedFactor();
    vx = f * vx;
    vy = f * vy;
    if (vx > MALLET_SPEED_LIMIT) vx = MALLET_SPEED_LIMIT;
    if (vy > MALLET_SPEED_LIMIT) vy = MALLET_SPEED_LIMIT;
    if (vx < -MALLET_SPEED_LIMIT) vx = -MALLET_SPEED_LIMIT;
    if (vy < -MALLET_SPEED_LIMIT) vy = -MALLET_SPEED_LIMIT;
}

void CMallet::MoveBy() {
    x = x + vx;
    y = y + vy;
}

void CMallet::ClampTo(double top, double bottom) {
    if (x < RINK_LEFT) x = RINK_LEFT;
    if (x > RINK_RIGHT) x = RINK_RIGHT;
    if (y < top) y = top;
    if (y > bottom) y = bottom;
}

void CPlayerMallet::ResetPosition() {
    x = rawX = CENTRE_X;
    y = rawY = RINK_BOTTOM;
    vx = vy = 0;
}

void CPlayerMallet::Move() {
    const int32_t tx = g_input.cursor.x;
    const int32_t ty = g_input.cursor.y;
    // From the raw position, so a mallet held at its edge keeps pushing toward the cursor.
    vx = (tx - rawX) * FOLLOW_SHARE;
    vy = (ty - rawY) * FOLLOW_SHARE;
    ScaleAndLimit();
    MoveBy();
    SnapToTarget(tx, ty);
    rawX = x;
    rawY = y;
    ClampTo(PLAYER_TOP, RINK_BOTTOM);
}

void CComMallet::ResetPosition() {
    x = rawX = CENTRE_X;
    y = rawY = RINK_TOP;
    vx = vy = 0;
}

// Toward the puck's x; level with it, the last velocity is kept.
void CComMallet::ChaseAcross(double px, double s) {
    if (x > px && x > RINK_LEFT) {
        vx = -s;
    } else if (x < px && x < RINK_RIGHT) {
        vx = s;
    }
}

// Down onto a puck in its own half until just above it; back to the end line otherwise.
void CComMallet::ChaseAlong(double py, double s) {
    bool ruled = false;
    if (y < py && py < CENTRE_LINE_Y) {
        vy = s;
        ruled = true;
    }
    if (y > RINK_TOP && (py > CENTRE_LINE_Y || py - STRIKE_DEPTH < y)) {
        vy = -s;
        ruled = true;
    }
    if (!ruled) vy = 0;
}

void CComMallet::Move() {
    const double px = g_match->puck->x;
    const double py = g_match->puck->y;
    const double s = ChaseSpeed(CMatch::ComStrength());
    ChaseAcross(px, s);
    ChaseAlong(py, s);
    ScaleAndLimit();
    const double nx = x + vx;
    x = nx;
    y = y + vy;
    // Tracking a puck in the other half, the mallet stops level with it rather than run past.
    if (py > CENTRE_LINE_Y && ((nx < rawX && nx < px) || (nx > rawX && nx > px))) x = px;
    rawX = x;
    rawY = y;
    ClampTo(RINK_TOP, COM_BOTTOM);
}
