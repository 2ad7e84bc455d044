#include "game/trace.h"

#include "game/collision.h"
#include "game/mallet.h"
#include "game/match.h"
#include "game/puck.h"
#include "game/rally.h"
#include "sound/sound.h"

#include <cstring>

void CTraceHash::Add(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Add(bits);
}

void CTraceHash::Add(uint64_t value) {
    for (int k = 0; k < 8; ++k) {
        m_hash ^= (value >> (8 * k)) & 0xFF;
        m_hash *= 1099511628211ull;
    }
}

void HashMatchState(CTraceHash& hash) {
    const CMallet* mallets[] = {&g_playerMallet, &g_comMallet};
    hash.Add(g_puck.x);
    hash.Add(g_puck.y);
    hash.Add(g_puck.vx);
    hash.Add(g_puck.vy);
    for (const CMallet* m : mallets) {
        hash.Add(m->rawX);
        hash.Add(m->rawY);
        hash.Add(m->x);
        hash.Add(m->y);
        hash.Add(m->vx);
        hash.Add(m->vy);
    }
    hash.Add(static_cast<uint64_t>(g_goal) | static_cast<uint64_t>(g_pendingSound) << 8 |
             static_cast<uint64_t>(g_matchObject.contactCooldown) << 16 | static_cast<uint64_t>(g_jamCount) << 24 |
             static_cast<uint64_t>(static_cast<uint32_t>(g_restCount)) << 32);
}

void HashFrameState(CTraceHash& hash) {
    HashMatchState(hash);
    hash.Add(static_cast<uint64_t>(static_cast<uint32_t>(g_playerScore)) |
             static_cast<uint64_t>(static_cast<uint32_t>(g_comScore)) << 16 |
             static_cast<uint64_t>(static_cast<uint32_t>(g_round)) << 32 |
             static_cast<uint64_t>(static_cast<uint32_t>(g_paused)) << 48);
}
