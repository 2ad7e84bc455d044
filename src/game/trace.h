// A running hash of the game's state, step by step: two runs that give the
// same value played the same match to the last bit of every position.
#pragma once

#include <cstdint>

class CTraceHash {
public:
    void Add(double value);
    void Add(uint64_t value);
    uint64_t Value() const { return m_hash; }

private:
    uint64_t m_hash = 14695981039346656037ull;  // 64-bit FNV-1a over the bytes, low byte first
};

// The physics after a step: the puck, both mallets (where they are and where
// they were aimed), the goal, the step's sound and the counters that carry over.
void HashMatchState(CTraceHash& hash);
// The same and the match around it: both scores and the round.
void HashFrameState(CTraceHash& hash);
