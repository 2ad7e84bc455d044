// A recorded match: the settings it was played with and, for every frame from
// its first to its result, the input record the frame's tasks saw. The game
// has no randomness, so these alone decide the match.
//
// The file, every number little-endian:
//   offset  size  field
//        0     8  "VLMRPLAY"
//        8     2  version (1)
//       10     4  opponent, game speed, match length, sound: one byte each
//       14     2  zero
//       16     4  frames that follow
//       20     4  zero
//       24     8  trace hash of the recorded match (after every frame)
//       32     8  hash of the last frame's picture
//       40        frames, 9 bytes each: cursor x and y in picture pixels
//                 (signed 32-bit), then the latches (bit 0 pressed, bit 1
//                 released, the other bits zero)
// A file is exactly as long as its frames say.
#pragma once

#include "game/input.h"

#include <cstddef>
#include <cstdint>

constexpr size_t REPLAY_MAGIC_SIZE = 8;
constexpr size_t REPLAY_HEADER_SIZE = 40;
constexpr size_t REPLAY_RECORD_SIZE = 9;
constexpr uint16_t REPLAY_VERSION = 1;
// Over an hour and a half of frames: a match that runs longer is not kept.
constexpr uint32_t REPLAY_MAX_FRAMES = 1u << 18;
constexpr size_t REPLAY_MAX_SIZE = REPLAY_HEADER_SIZE + size_t{REPLAY_MAX_FRAMES} * REPLAY_RECORD_SIZE;

struct ReplaySettings {
    int32_t comLevel;
    int32_t gameSpeed;
    int32_t matchLength;
    int32_t soundOn;
};

enum ReplayError {
    REPLAY_OK,
    REPLAY_NOT_A_REPLAY,
    REPLAY_NEWER_VERSION,
    REPLAY_BAD_HEADER,
    REPLAY_TOO_LONG,
    REPLAY_TRUNCATED,
    REPLAY_EXTRA_BYTES,
    REPLAY_BAD_FRAME,
};

// What to tell the player about a file refused with this error: a sentence,
// without its full stop, for the last line of a message.
const char* ReplayErrorText(ReplayError error);

// One replay, being recorded or loaded for playback, in a fixed buffer.
class CReplay {
public:
    // Starts an empty recording of a match with these settings.
    void Begin(const ReplaySettings& settings);
    // Adds one frame; false once the recording is full (it is then not kept).
    bool Append(const FrameInput& input);
    // Closes the recording: its header gets the two hashes of the match.
    void Finish(uint64_t traceHash, uint64_t pictureHash);

    // Takes a replay from a file's bytes after checking all of them; a
    // refused file leaves this replay as it was.
    ReplayError Load(const uint8_t* data, size_t size);

    bool Full() const { return m_full; }
    uint32_t Frames() const { return m_frames; }
    FrameInput Frame(uint32_t index) const;
    const ReplaySettings& Settings() const { return m_settings; }
    uint64_t TraceHash() const { return m_traceHash; }
    uint64_t PictureHash() const { return m_pictureHash; }
    // The file: header and frames.
    const uint8_t* Bytes() const { return m_bytes; }
    size_t Size() const { return REPLAY_HEADER_SIZE + size_t{m_frames} * REPLAY_RECORD_SIZE; }

private:
    void WriteHeader();

    uint8_t m_bytes[REPLAY_MAX_SIZE];
    ReplaySettings m_settings;
    uint32_t m_frames;
    uint64_t m_traceHash;
    uint64_t m_pictureHash;
    bool m_full;
};
