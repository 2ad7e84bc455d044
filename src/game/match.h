// The match object: one physics step of the puck and both mallets.
#pragma once

#include <cstdint>

class CMallet;
class CPuck;

class CMatch {
public:
    CMallet* player = nullptr;    // not owned
    CMallet* computer = nullptr;  // not owned
    CPuck* puck = nullptr;        // not owned
    // 2 after a mallet contact, lowered by 1 at the end of every step; while
    // non-zero a contact is taken as the same one going on.
    int32_t contactCooldown = 0;

    void Reset();
    void Step();
    // 1 or 2 as the puck's coming move enters the player's or the computer's goal, else 0.
    int32_t CheckGoal();
    // These read only the settings.
    static double SpeedFactor();
    static int32_t ComStrength();
};

extern CMatch g_matchObject;

// Makes the one match object the current match and binds it to the two
// mallets and the puck. Called when a match starts.
void BindMatch();
// The current match; null until the first match starts.
extern CMatch* g_match;

// Returns this module's globals to their values at program start.
void ResetMatch();
