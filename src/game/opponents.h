// The computer's opponents, weakest first. One row is one opponent: its
// setting is the row's index, and every count and table by opponent follows
// from these rows.
#pragma once

#include "gfx/frames.h"

#include <cstdint>
#include <iterator>

struct OpponentDef {
    // Every value is named: a row that leaves one out does not compile.
    constexpr OpponentDef(const char* name_, int32_t strength_, double chaseSpeed_, int32_t portraitFrame_)
        : name(name_), strength(strength_), chaseSpeed(chaseSpeed_), portraitFrame(portraitFrame_) {}

    const char* name;       // the portrait's art is drawn under this name
    int32_t strength;       // what CMatch::ComStrength reports
    double chaseSpeed;      // the computer's mallet per axis and step, before the game speed
    int32_t portraitFrame;  // in the game menu and the side panel, 64 x 64
};

// The asset tools read these rows from this file to draw the portraits: keep
// each frame a sum of frame names and numbers.
inline constexpr OpponentDef OPPONENTS[] = {
    {"chick", 1, 1.0, FRAME_PORTRAIT + 0},   // dozing
    {"rabbit", 2, 2.5, FRAME_PORTRAIT + 1},  // shy
    {"fox", 3, 5.0, FRAME_PORTRAIT + 2},     // sure of itself
    {"bear", 4, 6.5, FRAME_PORTRAIT + 3},    // ready to fight
    {"oni", 5, 7.5, FRAME_PORTRAIT + 4},     // fangs bared
};

constexpr int32_t COM_LEVELS = static_cast<int32_t>(std::size(OPPONENTS));
// The opponent at program start, and the one a setting outside the rows stands for.
constexpr int32_t DEFAULT_COM_LEVEL = 2;

// The opponent of a setting; outside 0..COM_LEVELS - 1 the default one.
constexpr const OpponentDef& Opponent(int32_t level) {
    return level >= 0 && level < COM_LEVELS ? OPPONENTS[level] : OPPONENTS[DEFAULT_COM_LEVEL];
}

namespace opponent_checks {

// Every row's value above the row before's, and the first above zero.
template <typename T>
constexpr bool Rises(T OpponentDef::*field) {
    for (int32_t k = 0; k < COM_LEVELS; ++k)
        if (OPPONENTS[k].*field <= (k == 0 ? T{} : OPPONENTS[k - 1].*field)) return false;
    return true;
}

// The menu and the side panel show a portrait in a 64 x 64 window, and no
// two opponents share one.
constexpr bool PortraitsAreOwn64x64Frames() {
    for (int32_t k = 0; k < COM_LEVELS; ++k) {
        const int32_t f = OPPONENTS[k].portraitFrame;
        if (f <= FRAME_NONE || f > FRAME_COUNT) return false;
        if (FRAME_DEFS[f].width != 64 || FRAME_DEFS[f].height != 64) return false;
        for (int32_t j = 0; j < k; ++j)
            if (OPPONENTS[j].portraitFrame == f) return false;
    }
    return true;
}

}  // namespace opponent_checks

static_assert(COM_LEVELS > DEFAULT_COM_LEVEL, "the default opponent is a row");
// Weakest first, and a strength names one opponent.
static_assert(opponent_checks::Rises(&OpponentDef::strength), "each opponent is stronger than the one before");
static_assert(opponent_checks::Rises(&OpponentDef::chaseSpeed), "each opponent chases faster than the one before");
static_assert(opponent_checks::PortraitsAreOwn64x64Frames(), "every opponent has a 64 x 64 portrait of its own");
