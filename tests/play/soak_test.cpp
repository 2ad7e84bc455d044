// A thousand matches in one run of the program, with random settings, cursor
// paths and clicks: the lists stay within their bounds, every device context
// and GDI object is given back, every match ends, and the memory held after
// the first tenth of the matches (at most the first 1,000) does not grow by
// the end. A longer soak runs many of these programs side by side:
// VELMORA_SOAK_MATCHES and VELMORA_SOAK_SEED choose the number of matches and
// the random sequence of one of them, and the figures of the run are printed
// at its end.
#include "play_harness.h"

#include "app/app.h"
#include "app/game_flow.h"
#include "game/puck.h"
#include "game/rally.h"
#include "gfx/sprite_list.h"
#include "gfx/surface.h"
#include "tasks/task_list.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif
#if defined(SOAK_UNDER_ASAN)
// The sanitizer's allocator interface (GCC installs no header of it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using namespace play;

int Chain(int head, int tail, const auto& next) {
    int n = 0;
    for (int s = next(head); s != tail; s = next(s)) ++n;
    return n;
}

int EnvOr(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// The bytes the program has allocated and not freed: the allocator's own
// count, which the sanitizer's quarantine of freed memory does not inflate.
long long HeapInUse() {
#if defined(SOAK_UNDER_ASAN)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
#else
    return 0;
#endif
}

long long PeakRssKb() {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What a match may leave held for good, at most, once the lists and queues
// have grown to their largest: a window's worth per match would be far more.
constexpr long long HEAP_GROWTH_ALLOWED = 256 * 1024;

TEST(Soak, AThousandMatches) {
    const int matchCount = EnvOr("VELMORA_SOAK_MATCHES", 1000);
    std::mt19937 rng(static_cast<uint32_t>(EnvOr("VELMORA_SOAK_SEED", 20261218)));
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    const auto randomSettings = [&] {
        return Settings{
            .comLevel = pick(0, 4), .gameSpeed = pick(0, 4), .matchLength = pick(0, 2), .soundOn = pick(0, 1)};
    };

    StartProgram(randomSettings());
    const int baseObjects = host::LiveGdiObjects();
    int matches = 0, maxTasks = 0, maxSprites = 0, framesInMatch = 0;
    long long frames = 0, goals = 0;
    int32_t goalBefore = 0;
    int32_t cx = 170, cy = 300;
    const int checkpoint = std::min(1000, std::max(1, matchCount / 10));
    long long heapAtCheckpoint = 0, rssAtCheckpoint = 0;

    while (matches < matchCount) {
        const int menusBefore = MenusOpened();
        // The player: mostly chases the puck from below, sometimes wanders.
        if (chance(0.7)) {
            cx = static_cast<int32_t>(g_puck.x) + pick(-12, 12);
            cy = static_cast<int32_t>(g_puck.y) + pick(5, 30);
        } else {
            cx += pick(-40, 40);
            cy += pick(-40, 40);
        }
        cx = std::clamp(cx, -50, 650);
        cy = std::clamp(cy, -50, 500);
        MoveCursor(cx, cy);
        if (g_paused && chance(0.3)) Click(pick(105, 232), pick(411, 434));
        if (chance(0.002)) Click(pick(105, 232), pick(411, 434));       // pause and resume
        if (chance(0.001)) Click(pick(456, 583), pick(321, 352));       // SOUND
        if (chance(0.0005)) Click(pick(0, 599), pick(0, 439));          // anywhere
        if (g_goal && chance(0.02)) Click(pick(0, 599), pick(0, 439));  // ends a result banner
        if (framesInMatch > 4000 || chance(0.0002)) PressEscape();      // give up
        if (chance(0.0002)) {                                           // NEW GAME
            Press(470, 360);
            Frame();
            Release(470, 360);
        }

        AnswerMenuWith(randomSettings());
        Frame();
        ++framesInMatch;
        ++frames;
        if (g_goal != 0 && goalBefore == 0) ++goals;
        goalBefore = g_goal;

        maxTasks = std::max(maxTasks, Chain(TASK_HEAD, TASK_TAIL, [](int s) { return g_taskList.slots[s].next; }));
        maxSprites =
            std::max(maxSprites, Chain(SLOT_HEAD, SLOT_TAIL, [](int s) { return g_spriteList.slots[s].next; }));
        // None but the back buffer's own memory context, once it was shown.
        ASSERT_EQ(host::LiveDCs(), g_backBuffer.heldDC ? 1 : 0);
        ASSERT_LE(host::LiveGdiObjects(), baseObjects);
        ASSERT_FALSE(host::TimedOut());
        if (MenusOpened() > menusBefore) {
            ++matches;
            ASSERT_LE(framesInMatch, 4002) << "match " << matches << " did not end";
            framesInMatch = 0;
            // The stand-in's records of the sounds and help pages, not the program's memory.
            host::ClearSoundCalls();
            host::ClearHelpCalls();
            if (matches == checkpoint) {
                heapAtCheckpoint = HeapInUse();
                rssAtCheckpoint = PeakRssKb();
                std::printf("soak: after %d matches: heap %lld KB, peak RSS %lld KB\n", matches,
                            heapAtCheckpoint / 1024, rssAtCheckpoint);
            }
        }
    }
    const long long heapAtEnd = HeapInUse(), rssAtEnd = PeakRssKb();
    std::printf("soak: after %d matches: heap %lld KB, peak RSS %lld KB\n", matches, heapAtEnd / 1024, rssAtEnd);
    std::printf(
        "soak: matches %d frames %lld goals %lld most-tasks %d most-sprites %d dcs %d gdi-objects %d (%d at start)\n",
        matches, frames, goals, maxTasks, maxSprites, host::LiveDCs(), host::LiveGdiObjects(), baseObjects);
    EXPECT_LE(heapAtEnd - heapAtCheckpoint, HEAP_GROWTH_ALLOWED)
        << "the memory held grew from match " << checkpoint << " to match " << matches;
#if !defined(SOAK_UNDER_ASAN)
    // Without the sanitizer, whose quarantine keeps freed memory for a
    // while, the peak of the whole process holds too.
    EXPECT_LE(rssAtEnd - rssAtCheckpoint, 2 * HEAP_GROWTH_ALLOWED / 1024)
        << "the peak memory grew from match " << checkpoint << " to match " << matches;
#endif
    EXPECT_LE(maxTasks, 8);
    EXPECT_LE(maxSprites, 17);
    EXPECT_GE(maxSprites, 13);
}

}  // namespace
