// The puck: its reset, its move of one step and its contact with a mallet.
#pragma once

#include <cstdint>

class CMallet;

// 0 no goal; 1 the puck entered the player's goal (bottom), 2 the computer's (top).
constexpr int32_t GOAL_NONE = 0;
constexpr int32_t GOAL_PLAYER = 1;
constexpr int32_t GOAL_COMPUTER = 2;
extern int32_t g_goal;

class CPuck {
public:
    double x = 0;
    double y = 0;
    double vx = 0;  // pixels per step
    double vy = 0;

    void Reset();
    // One step: goal check, wall bounces, speed cap or friction, position.
    void Move();
    // Replaces the velocity when the puck is about to meet a mallet at (mx, my)
    // moving (mvx, mvy).
    void Rebound(double mx, double my, double mvx, double mvy);
    // Rebound off one mallet, then the rest counter and the jam release.
    void Collide(CMallet* mallet);
};

extern CPuck g_puck;

// Returns this module's globals to their values at program start.
void ResetPuck();
