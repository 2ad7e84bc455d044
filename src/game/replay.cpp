#include "game/replay.h"

#include "game/settings.h"

#include <cstring>

namespace {

constexpr char MAGIC[REPLAY_MAGIC_SIZE + 1] = "VLMRPLAY";
constexpr size_t AT_VERSION = REPLAY_MAGIC_SIZE;
constexpr size_t AT_SETTINGS = AT_VERSION + 2;
constexpr size_t AT_ZERO16 = AT_SETTINGS + 4;
constexpr size_t AT_FRAMES = AT_ZERO16 + 2;
constexpr size_t AT_ZERO32 = AT_FRAMES + 4;
constexpr size_t AT_TRACE = AT_ZERO32 + 4;
constexpr size_t AT_PICTURE = AT_TRACE + 8;
static_assert(AT_PICTURE + 8 == REPLAY_HEADER_SIZE, "the header's fields fill it exactly");
static_assert(sizeof MAGIC - 1 == REPLAY_MAGIC_SIZE);
// A frame: two 32-bit coordinates and the latch byte.
static_assert(2 * sizeof(int32_t) + 1 == REPLAY_RECORD_SIZE);
static_assert(sizeof(POINT::x) == sizeof(int32_t) && sizeof(POINT::y) == sizeof(int32_t),
              "a recorded cursor holds every cursor");
constexpr uint8_t PRESSED = 1, RELEASED = 2;
// The frame count fits its field, and the largest file a 32-bit size.
static_assert(REPLAY_MAX_FRAMES <= UINT32_MAX / REPLAY_RECORD_SIZE);
static_assert(REPLAY_MAX_SIZE == 40 + 262144 * 9);

uint64_t ReadLe(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int k = bytes - 1; k >= 0; --k) v = v << 8 | p[k];
    return v;
}

void WriteLe(uint8_t* p, uint64_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) p[k] = static_cast<uint8_t>(v >> (8 * k));
}

bool InRange(uint8_t value, int32_t count) { return value < count; }

}  // namespace

const char* ReplayErrorText(ReplayError error) {
    switch (error) {
    case REPLAY_OK:
        return "The replay was read";
    case REPLAY_NOT_A_REPLAY:
        return "The file is not a Velmora replay";
    case REPLAY_NEWER_VERSION:
        return "The replay was made by a newer version of Velmora";
    case REPLAY_BAD_HEADER:
        return "The replay's settings are damaged";
    case REPLAY_TOO_LONG:
        return "The replay is longer than Velmora plays";
    case REPLAY_TRUNCATED:
        return "The replay is cut short";
    case REPLAY_EXTRA_BYTES:
        return "The replay has bytes after its last frame";
    case REPLAY_BAD_FRAME:
        return "A frame of the replay is damaged";
    }
    return "The replay cannot be read";
}

void CReplay::Begin(const ReplaySettings& settings) {
    m_settings = settings;
    m_frames = 0;
    m_traceHash = m_pictureHash = 0;
    m_full = false;
    WriteHeader();
}

bool CReplay::Append(const FrameInput& input) {
    if (m_frames == REPLAY_MAX_FRAMES) {
        m_full = true;
        return false;
    }
    uint8_t* p = m_bytes + Size();
    WriteLe(p, static_cast<uint32_t>(input.cursor.x), 4);
    WriteLe(p + 4, static_cast<uint32_t>(input.cursor.y), 4);
    p[8] = static_cast<uint8_t>((input.pressed ? PRESSED : 0) | (input.released ? RELEASED : 0));
    ++m_frames;
    return true;
}

void CReplay::Finish(uint64_t traceHash, uint64_t pictureHash) {
    m_traceHash = traceHash;
    m_pictureHash = pictureHash;
    WriteHeader();
}

void CReplay::WriteHeader() {
    std::memcpy(m_bytes, MAGIC, REPLAY_MAGIC_SIZE);
    WriteLe(m_bytes + AT_VERSION, REPLAY_VERSION, 2);
    m_bytes[AT_SETTINGS] = static_cast<uint8_t>(m_settings.comLevel);
    m_bytes[AT_SETTINGS + 1] = static_cast<uint8_t>(m_settings.gameSpeed);
    m_bytes[AT_SETTINGS + 2] = static_cast<uint8_t>(m_settings.matchLength);
    m_bytes[AT_SETTINGS + 3] = static_cast<uint8_t>(m_settings.soundOn);
    WriteLe(m_bytes + AT_ZERO16, 0, 2);
    WriteLe(m_bytes + AT_FRAMES, m_frames, 4);
    WriteLe(m_bytes + AT_ZERO32, 0, 4);
    WriteLe(m_bytes + AT_TRACE, m_traceHash, 8);
    WriteLe(m_bytes + AT_PICTURE, m_pictureHash, 8);
}

ReplayError CReplay::Load(const uint8_t* data, size_t size) {
    if (size < REPLAY_MAGIC_SIZE || std::memcmp(data, MAGIC, REPLAY_MAGIC_SIZE) != 0) return REPLAY_NOT_A_REPLAY;
    if (size < REPLAY_HEADER_SIZE) return REPLAY_TRUNCATED;
    if (ReadLe(data + AT_VERSION, 2) != REPLAY_VERSION) return REPLAY_NEWER_VERSION;
    const uint8_t* s = data + AT_SETTINGS;
    if (!InRange(s[0], COM_LEVELS) || !InRange(s[1], GAME_SPEEDS) || !InRange(s[2], MATCH_LENGTHS) || s[3] > 1 ||
        ReadLe(data + AT_ZERO16, 2) != 0 || ReadLe(data + AT_ZERO32, 4) != 0)
        return REPLAY_BAD_HEADER;
    const uint64_t frames = ReadLe(data + AT_FRAMES, 4);
    if (frames > REPLAY_MAX_FRAMES) return REPLAY_TOO_LONG;
    // Both sides fit 64 bits: the frames are at most 2^18, the size a size_t.
    const uint64_t expected = REPLAY_HEADER_SIZE + frames * REPLAY_RECORD_SIZE;
    if (uint64_t{size} < expected) return REPLAY_TRUNCATED;
    if (uint64_t{size} > expected) return REPLAY_EXTRA_BYTES;
    for (uint64_t i = 0; i < frames; ++i)
        if ((data[REPLAY_HEADER_SIZE + i * REPLAY_RECORD_SIZE + 8] & ~(PRESSED | RELEASED)) != 0)
            return REPLAY_BAD_FRAME;

    std::memcpy(m_bytes, data, expected);
    m_settings = {s[0], s[1], s[2], s[3]};
    m_frames = static_cast<uint32_t>(frames);
    m_traceHash = ReadLe(data + AT_TRACE, 8);
    m_pictureHash = ReadLe(data + AT_PICTURE, 8);
    m_full = false;
    return REPLAY_OK;
}

FrameInput CReplay::Frame(uint32_t index) const {
    const uint8_t* p = m_bytes + REPLAY_HEADER_SIZE + size_t{index} * REPLAY_RECORD_SIZE;
    FrameInput input;
    input.cursor.x = static_cast<int32_t>(static_cast<uint32_t>(ReadLe(p, 4)));
    input.cursor.y = static_cast<int32_t>(static_cast<uint32_t>(ReadLe(p + 4, 4)));
    input.pressed = (p[8] & PRESSED) != 0;
    input.released = (p[8] & RELEASED) != 0;
    return input;
}
