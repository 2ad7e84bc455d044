// One physics step of a match against an empty loop of the same shape; the
// figure that matters is the ratio of the two, measured in the same run.
#include "game/input.h"
#include "game/mallet.h"
#include "game/match.h"
#include "game/puck.h"
#include "game/settings.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// The cursor sweeps the player's half on a fixed path; a goal serves again.
struct Cursor {
    uint32_t state = 12345;
    int32_t x = 170, y = 389, hold = 0;
    void Next() {
        if (--hold > 0) return;
        state = state * 1664525u + 1013904223u;
        hold = 4 + static_cast<int32_t>(state >> 28);
        x = 20 + static_cast<int32_t>((state >> 8) % 300);
        y = 180 + static_cast<int32_t>((state >> 16) % 230);
    }
};

void SetUpMatch() {
    BindMatch();
    g_comLevel = 4;
    g_gameSpeed = 2;
    g_input = {};
    g_goal = 0;
    g_matchObject.Reset();
    g_puck.y = 285;
}

void ServeAfterGoal() {
    const double serveY = g_goal == 1 ? 285 : 125;
    g_goal = 0;
    g_matchObject.Reset();
    g_puck.y = serveY;
}

void BM_EmptyLoop(benchmark::State& state) {
    Cursor cursor;
    for (auto _ : state) {
        cursor.Next();
        g_input.cursor = {cursor.x, cursor.y};
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmptyLoop);

void BM_MatchStep(benchmark::State& state) {
    SetUpMatch();
    Cursor cursor;
    int64_t goals = 0;
    for (auto _ : state) {
        cursor.Next();
        g_input.cursor = {cursor.x, cursor.y};
        g_matchObject.Step();
        if (g_goal != 0) {
            ++goals;
            ServeAfterGoal();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["goals"] = static_cast<double>(goals);
}
BENCHMARK(BM_MatchStep);

}  // namespace
