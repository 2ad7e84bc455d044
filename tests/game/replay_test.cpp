// The replay file: what is written is read back the same, and every damaged
// or cut file is refused with the loaded replay left as it was.
#include "game/replay.h"

#include "game/settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

CReplay g_written;
CReplay g_read;

const FrameInput FRAMES[] = {
    {{170, 389}, false, false},           {{-60, 500}, true, false},    {{110, 420}, true, true}, {{0, 0}, false, true},
    {{INT32_MIN, INT32_MAX}, true, true}, {{-1, -32769}, false, false},
};

std::vector<uint8_t> WrittenFile() {
    g_written.Begin({4, 0, 2, 1});
    for (const FrameInput& f : FRAMES) EXPECT_TRUE(g_written.Append(f));
    g_written.Finish(0x0123456789abcdefull, 0xfedcba9876543210ull);
    return std::vector<uint8_t>(g_written.Bytes(), g_written.Bytes() + g_written.Size());
}

// A small replay that was read, to see a refused file leave it alone.
void LoadKnownReplay() {
    CReplay& other = g_written;
    other.Begin({1, 2, 0, 0});
    other.Append({{7, 8}, true, false});
    other.Finish(5, 6);
    ASSERT_EQ(g_read.Load(other.Bytes(), other.Size()), REPLAY_OK);
}

void ExpectKnownReplay() {
    EXPECT_EQ(g_read.Frames(), 1u);
    EXPECT_EQ(g_read.Settings().comLevel, 1);
    EXPECT_EQ(g_read.Settings().gameSpeed, 2);
    EXPECT_EQ(g_read.TraceHash(), 5u);
    EXPECT_EQ(g_read.PictureHash(), 6u);
    EXPECT_EQ(g_read.Frame(0).cursor.x, 7);
    EXPECT_TRUE(g_read.Frame(0).pressed);
}

TEST(ReplayFile, ReadsBackWhatWasWritten) {
    const std::vector<uint8_t> file = WrittenFile();
    ASSERT_EQ(file.size(), REPLAY_HEADER_SIZE + std::size(FRAMES) * REPLAY_RECORD_SIZE);
    ASSERT_EQ(g_read.Load(file.data(), file.size()), REPLAY_OK);
    EXPECT_EQ(g_read.Settings().comLevel, 4);
    EXPECT_EQ(g_read.Settings().gameSpeed, 0);
    EXPECT_EQ(g_read.Settings().matchLength, 2);
    EXPECT_EQ(g_read.Settings().soundOn, 1);
    EXPECT_EQ(g_read.TraceHash(), 0x0123456789abcdefull);
    EXPECT_EQ(g_read.PictureHash(), 0xfedcba9876543210ull);
    ASSERT_EQ(g_read.Frames(), std::size(FRAMES));
    for (uint32_t i = 0; i < g_read.Frames(); ++i) {
        EXPECT_EQ(g_read.Frame(i).cursor.x, FRAMES[i].cursor.x) << i;
        EXPECT_EQ(g_read.Frame(i).cursor.y, FRAMES[i].cursor.y) << i;
        EXPECT_EQ(g_read.Frame(i).pressed, FRAMES[i].pressed) << i;
        EXPECT_EQ(g_read.Frame(i).released, FRAMES[i].released) << i;
    }
}

// The layout is the documented one, byte for byte, in every build.
TEST(ReplayFile, HeaderAndFramesAreLittleEndianAtTheirPlaces) {
    const std::vector<uint8_t> file = WrittenFile();
    EXPECT_EQ(std::memcmp(file.data(), "VLMRPLAY", 8), 0);
    const std::vector<uint8_t> header(file.begin() + 8, file.begin() + 40);
    const std::vector<uint8_t> expected = {1,    0,    4,    0,    2,    1,    0,    0,    6,    0,    0,
                                           0,    0,    0,    0,    0,    0xef, 0xcd, 0xab, 0x89, 0x67, 0x45,
                                           0x23, 0x01, 0x10, 0x32, 0x54, 0x76, 0x98, 0xba, 0xdc, 0xfe};
    EXPECT_EQ(header, expected);
    // The second frame: x -60, y 500, pressed.
    const std::vector<uint8_t> frame(file.begin() + 49, file.begin() + 58);
    EXPECT_EQ(frame, (std::vector<uint8_t>{0xc4, 0xff, 0xff, 0xff, 0xf4, 0x01, 0, 0, 1}));
}

TEST(ReplayFile, RefusesDamagedFilesAndKeepsWhatWasLoaded) {
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
        ReplayError error;
    };
    const Case cases[] = {
        {"magic", 0, 'X', REPLAY_NOT_A_REPLAY},
        {"last magic byte", 7, 'y', REPLAY_NOT_A_REPLAY},
        {"version", 8, 2, REPLAY_NEWER_VERSION},
        {"version's high byte", 9, 1, REPLAY_NEWER_VERSION},
        {"opponent past the last", 10, COM_LEVELS, REPLAY_BAD_HEADER},
        {"speed 5", 11, 5, REPLAY_BAD_HEADER},
        {"length 3", 12, 3, REPLAY_BAD_HEADER},
        {"sound 2", 13, 2, REPLAY_BAD_HEADER},
        {"reserved 16 bits", 15, 1, REPLAY_BAD_HEADER},
        {"reserved 32 bits", 23, 1, REPLAY_BAD_HEADER},
        {"one frame more", 16, 7, REPLAY_TRUNCATED},
        {"one frame fewer", 16, 5, REPLAY_EXTRA_BYTES},
        {"frames beyond the limit", 19, 0x80, REPLAY_TOO_LONG},
        {"just over the limit", 18, 4, REPLAY_TOO_LONG},
        {"latch bit 2", 40 + 8, 4, REPLAY_BAD_FRAME},
        {"latch bit 7 of the last frame", 40 + 5 * 9 + 8, 0x80, REPLAY_BAD_FRAME},
    };
    for (const Case& c : cases) {
        LoadKnownReplay();
        std::vector<uint8_t> file = WrittenFile();
        file[c.at] = c.value;
        EXPECT_EQ(g_read.Load(file.data(), file.size()), c.error) << c.what;
        ExpectKnownReplay();
    }
}

TEST(ReplayFile, RefusesEveryCutAndEveryAddedByte) {
    const std::vector<uint8_t> file = WrittenFile();
    LoadKnownReplay();
    for (size_t size = 0; size < file.size(); ++size) {
        const ReplayError error = g_read.Load(file.data(), size);
        EXPECT_EQ(error, size < 8 ? REPLAY_NOT_A_REPLAY : REPLAY_TRUNCATED) << size;
    }
    std::vector<uint8_t> longer = file;
    longer.push_back(0);
    EXPECT_EQ(g_read.Load(longer.data(), longer.size()), REPLAY_EXTRA_BYTES);
    ExpectKnownReplay();
    // Each refusal has its own message.
    EXPECT_STRNE(ReplayErrorText(REPLAY_TRUNCATED), ReplayErrorText(REPLAY_EXTRA_BYTES));
}

TEST(ReplayFile, ARecordingStopsKeepingAtItsLimit) {
    g_written.Begin({2, 2, 1, 1});
    for (uint32_t i = 0; i < REPLAY_MAX_FRAMES; ++i) ASSERT_TRUE(g_written.Append({{1, 2}, false, false}));
    EXPECT_FALSE(g_written.Full());
    EXPECT_FALSE(g_written.Append({{1, 2}, false, false}));
    EXPECT_TRUE(g_written.Full());
    EXPECT_EQ(g_written.Frames(), REPLAY_MAX_FRAMES);
    g_written.Finish(1, 2);
    // The longest recording is still a file the reader takes.
    EXPECT_EQ(g_read.Load(g_written.Bytes(), g_written.Size()), REPLAY_OK);
    EXPECT_EQ(g_read.Frames(), REPLAY_MAX_FRAMES);
}

}  // namespace
