// The two mallets: the player's follows the cursor in the lower half, the
// computer's chases the puck in the upper half.
#pragma once

#include "game/settings.h"

#include <cstdint>

// The game speed factor on both mallets' velocities, by g_gameSpeed.
constexpr double SPEED_FACTORS[GAME_SPEEDS] = {0.4, 0.6, 0.8, 1.0, 1.2};
constexpr double DEFAULT_SPEED_FACTOR = 1.0;
// Each velocity component of a mallet stays within -15..15.
constexpr double MALLET_SPEED_LIMIT = 15;

// The chase speed of the opponent of this strength; for a strength no
// opponent has, the default opponent's.
double ChaseSpeed(int32_t strength);

class CMallet {
public:
    int32_t isPlayer = 0;
    double rawX = 0;  // where the last Move put the centre, before the clamp to the area
    double rawY = 0;
    double x = 0;
    double y = 0;
    double vx = 0;  // velocity of the last Move, pixels per step
    double vy = 0;

    virtual void Update() = 0;
    virtual void Reset() {}
    virtual void Move() = 0;
    virtual void ResetPosition() = 0;

    // Puts the centre on the target where the last move jumped over it.
    void SnapToTarget(int32_t tx, int32_t ty);

protected:
    // The velocity after the game speed factor and the speed limit.
    void ScaleAndLimit();
    void MoveBy();
    void ClampTo(double top, double bottom);
};

class CPlayerMallet : public CMallet {
public:
    CPlayerMallet() { isPlayer = 1; }
    void Update() override { Move(); }
    void Reset() override { ResetPosition(); }
    void Move() override;
    void ResetPosition() override;
};

class CComMallet : public CMallet {
public:
    CComMallet() { isPlayer = 0; }
    void Update() override { Move(); }
    void Reset() override { ResetPosition(); }
    void Move() override;
    void ResetPosition() override;

private:
    void ChaseAcross(double px, double s);
    void ChaseAlong(double py, double s);
};

extern CPlayerMallet g_playerMallet;
extern CComMallet g_comMallet;

// Returns this module's globals to their values at program start.
void ResetMallets();
