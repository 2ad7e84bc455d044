#include "game/match.h"

#include "game/mallet.h"
#include "game/puck.h"
#include "game/rink.h"
#include "game/settings.h"

CMatch* g_match;

void ResetMatch() {
    g_matchObject = CMatch();
    g_match = nullptr;
}

void CMatch::Reset() {
    contactCooldown = 0;
    puck->Reset();
    player->Reset();
    computer->Reset();
}

void CMatch::Step() {
    puck->Move();
    player->Update();
    computer->Update();
    puck->Collide(player);
    puck->Collide(computer);
    if (contactCooldown != 0) contactCooldown = contactCooldown - 1;
}

// The coming y against the current x: a puck entering the mouth diagonally
// scores by where it is now.
int32_t CMatch::CheckGoal() {
    if (!(GOAL_LEFT < puck->x && puck->x < GOAL_RIGHT)) return GOAL_NONE;
    if (puck->y + puck->vy >= RINK_BOTTOM) {
        g_goal = GOAL_PLAYER;
        return GOAL_PLAYER;
    }
    if (puck->y + puck->vy <= RINK_TOP) {
        g_goal = GOAL_COMPUTER;
        return GOAL_COMPUTER;
    }
    return GOAL_NONE;
}

double CMatch::SpeedFactor() {
    if (g_gameSpeed < 0 || g_gameSpeed >= GAME_SPEEDS) return DEFAULT_SPEED_FACTOR;
    return SPEED_FACTORS[g_gameSpeed];
}

int32_t CMatch::ComStrength() { return Opponent(g_comLevel).strength; }

void BindMatch() {
    g_match = &g_matchObject;
    g_matchObject.player = &g_playerMallet;
    g_matchObject.computer = &g_comMallet;
    g_matchObject.puck = &g_puck;
}
