// Long scripted matches: the physics invariants after every step, and the same
// script giving the same match to the last bit.
#include "physics_fixture.h"

#include "game/trace.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// A small generator of our own, so that the script is the same with every standard library.
class Script {
public:
    explicit Script(uint32_t seed) : m_state(seed) {}
    uint32_t Next() {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    int32_t Between(int32_t low, int32_t high) {
        return low + static_cast<int32_t>(Next() % static_cast<uint32_t>(high - low + 1));
    }

private:
    uint32_t m_state;
};

struct Summary {
    uint64_t hash = 0;
    int32_t goals[3] = {};
    int32_t hits = 0;
    int32_t walls = 0;
    int32_t jamReleases = 0;
    int32_t restHomes = 0;
    int32_t failures = 0;
};

// Fails the test at the first broken invariant of a run, and counts them.
#define CHECK_INVARIANT(cond)                                                         \
    do {                                                                              \
        if (!(cond)) {                                                                \
            if (s.failures++ == 0) ADD_FAILURE() << "step " << step << ": " << #cond; \
        }                                                                             \
    } while (0)

class Simulation : public PhysicsTest {
protected:
    // The cursor alternates between chasing the puck, pressing on it, wandering anywhere (also
    // outside the window) and holding still; a goal serves like the rally does.
    Summary Run(uint32_t seed, int32_t steps) {
        SetUp();
        clientOrigin = {120, 80};
        Script script(seed);
        Summary s;
        CTraceHash hash;
        int32_t hold = 0, mode = 0;
        int32_t tx = 170, ty = 389;
        for (int32_t step = 0; step < steps; ++step) {
            if (g_goal != 0) {
                const double serveY = g_goal == 1 ? 285 : 125;
                g_goal = 0;
                g_matchObject.Reset();
                g_puck.y = serveY;
            }
            if (--hold <= 0) {
                hold = script.Between(3, 40);
                mode = script.Between(0, 9);
                if (mode == 6) {
                    ty = script.Between(190, 230);
                    hold = script.Between(40, 120);
                }
                if (mode >= 7) {
                    tx = script.Between(-60, 660);
                    ty = script.Between(-60, 500);
                }
            }
            // Every game speed and opponent gets its turn.
            if (step % 5000 == 0) g_gameSpeed = script.Between(0, 4);
            if (step % 7000 == 0) g_comLevel = script.Between(0, 4);
            // Mostly from below the puck, sometimes pressing down on it from above.
            if (mode < 4) {
                tx = static_cast<int32_t>(g_puck.x) + script.Between(-12, 12);
                ty = static_cast<int32_t>(g_puck.y) + script.Between(-10, 30);
            } else if (mode < 6) {
                tx = static_cast<int32_t>(g_puck.x) + script.Between(-4, 4);
                ty = static_cast<int32_t>(g_puck.y) - script.Between(10, 40);
            } else if (mode == 6) {
                // Held up against the centre line under the puck, which can pin it against the computer's mallet.
                tx = static_cast<int32_t>(g_puck.x);
            }
            SetCursor(tx, ty);

            const double x0 = g_puck.x, y0 = g_puck.y;
            g_pendingSound = 0;
            g_matchObject.Step();
            HashMatchState(hash);

            s.hits += g_pendingSound == SE_HIT;
            s.walls += g_pendingSound == SE_WALL;
            // The computer's call, the last of a step, releases whenever it leaves the counter above 8.
            if (g_jamCount > 8) ++s.jamReleases;
            if (g_restCount == 10) ++s.restHomes;

            if (g_goal == 0) {
                CHECK_INVARIANT(36 < g_puck.x && g_puck.x < 304);
                CHECK_INVARIANT(21 < g_puck.y && g_puck.y < 389);
                CHECK_INVARIANT(std::fabs(g_puck.x - x0) <= 40 + 1e-9);
                CHECK_INVARIANT(std::fabs(g_puck.y - y0) <= 40 + 1e-9);
                // Without a contact or a jam release the velocity is the one the puck moved with.
                if (g_matchObject.contactCooldown != 1 && g_jamCount <= 8) {
                    CHECK_INVARIANT(std::fabs(g_puck.vx) <= 40 && std::fabs(g_puck.vy) <= 40);
                }
            } else {
                ++s.goals[g_goal];
                CHECK_INVARIANT(122 < g_puck.x && g_puck.x < 218);
                CHECK_INVARIANT(g_puck.y == (g_goal == 1 ? 389 : 21));
            }
            CHECK_INVARIANT(36 <= g_playerMallet.x && g_playerMallet.x <= 304);
            CHECK_INVARIANT(221 <= g_playerMallet.y && g_playerMallet.y <= 389);
            CHECK_INVARIANT(36 <= g_comMallet.x && g_comMallet.x <= 304);
            CHECK_INVARIANT(21 <= g_comMallet.y && g_comMallet.y <= 189);
        }
        s.hash = hash.Value();
        return s;
    }
};

TEST_F(Simulation, HundredThousandStepsKeepTheInvariantsAndRepeatExactly) {
    const Summary first = Run(20240611, 100000);
    EXPECT_EQ(first.failures, 0);
    // The script must really play: goals at both ends, hits, bounces, jams, rests.
    EXPECT_GT(first.goals[1], 10);
    EXPECT_GT(first.goals[2], 10);
    EXPECT_GT(first.hits, 1000);
    EXPECT_GT(first.walls, 1000);
    EXPECT_GT(first.jamReleases, 0);
    EXPECT_GT(first.restHomes, 0);

    const Summary second = Run(20240611, 100000);
    EXPECT_EQ(second.hash, first.hash);
    // Every build plays this match to the same last bit; a new value here means
    // the arithmetic of a step has changed (an optimisation that reorders it, a
    // different sine or arctangent), not only its behaviour.
    EXPECT_EQ(first.hash, 0x3a0c6b2dcca0e5bcull);
    EXPECT_EQ(second.goals[1], first.goals[1]);
    EXPECT_EQ(second.hits, first.hits);
    RecordProperty("trace_hash", std::to_string(first.hash));
    std::printf("goals %d/%d hits %d walls %d jams %d rests %d hash %016llx\n", first.goals[1], first.goals[2],
                first.hits, first.walls, first.jamReleases, first.restHomes,
                static_cast<unsigned long long>(first.hash));
}

TEST_F(Simulation, ADifferentScriptGivesADifferentMatch) { EXPECT_NE(Run(1, 2000).hash, Run(2, 2000).hash); }

}  // namespace
