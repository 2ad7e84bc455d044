// The main loop's pacing on its own: what it does at each pass for a given
// clock, with the loop's side of the protocol (a frame reported as run, a
// wait's end at the time of the pass after it) played by the test.
#include "app/frame_pacing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Pass {
    uint32_t now;
    bool stopped = false;  // inactive or minimised
    bool atRest = false;
};

// The steps of the passes, as "look frame sleep21 wait".
std::string Steps(const std::vector<Pass>& passes) {
    FramePacing pacing;
    std::string out;
    for (size_t i = 0; i < passes.size(); ++i) {
        const Pass& p = passes[i];
        const FramePacing::Step step = pacing.NextStep(p.now, p.stopped, p.atRest);
        if (!out.empty()) out += ' ';
        switch (step.action) {
        case FramePacing::LOOK:
            out += "look";
            break;
        case FramePacing::SLEEP:
            out += "sleep" + std::to_string(step.ms);
            break;
        case FramePacing::WAIT:
            out += "wait";
            pacing.Woke(i + 1 < passes.size() ? passes[i + 1].now : p.now);
            break;
        case FramePacing::FRAME:
            out += "frame";
            pacing.FrameRan();
            break;
        case FramePacing::SHOW:
            out += "show";
            break;
        }
    }
    return out;
}

TEST(FramePacing, PassesGiveTheirSteps) {
    constexpr uint32_t WRAP = 0xFFFFFFF0u;
    const struct {
        const char* name;
        std::vector<Pass> passes;
        const char* steps;
    } cases[] = {
        {"the first frame at once, shown, the next 21 ms later",
         {{1000}, {1000}, {1000}, {1000}, {1021}, {1021}},
         "look frame show sleep21 look frame"},
        {"20 ms give no frame, 21 give one",
         {{1000}, {1000}, {1000}, {1020}, {1021}, {1021}},
         "look frame show sleep1 look frame"},
        {"a frame longer than a step: a look, then the next frame",
         {{1000}, {1000}, {1030}, {1030}, {1030}},
         "look frame show look frame"},
        {"the clock wraps at 32 bits",
         {{WRAP}, {WRAP}, {WRAP}, {WRAP + 20}, {WRAP + 21}, {WRAP + 21}},
         "look frame show sleep1 look frame"},
        {"at rest, a wait for a message", {{1000}, {1000}, {1000}, {1021, false, true}}, "look frame show wait"},
        {"stopped, a wake for nothing sleeps out the step before the next wait",
         {{1000}, {1000}, {1000}, {1005, true}, {1010, true}, {1015, true}, {1031, true}, {1031, true}},
         "look frame show wait look sleep16 look wait"},
        {"time stopped does not pile up: the next frame keeps to the steps",
         {{1000}, {1000}, {1000}, {1001, true}, {1100}, {1100}, {1105}, {1105}},
         "look frame show wait look sleep5 look frame"},
        {"a step stopped exactly: the next frame at once",
         {{1000}, {1000}, {1000}, {1001, true}, {1021}, {1021}},
         "look frame show wait look frame"},
    };
    for (const auto& c : cases) EXPECT_EQ(Steps(c.passes), c.steps) << c.name;
}

}  // namespace
