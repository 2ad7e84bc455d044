// Recorded matches played back through the whole program: the same trace,
// frame for frame, and the same last picture, whatever the real mouse does.
#include "play_harness.h"

#include "app/app.h"
#include "app/replay_session.h"
#include "game/game_state.h"
#include "game/puck.h"
#include "game/rally.h"
#include "game/settings.h"
#include "sound/sound.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace play;

std::string Scratch(const std::string& name) {
    const char* data = std::getenv("XDG_DATA_HOME");
    const std::string folder = data && *data ? data : ".";
    // The first match of a fresh build makes the data folder only as it
    // ends, after its trace is written.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder + "/replay-test-" + std::to_string(getpid()) + "-" + name;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::string& path) {
    const std::vector<uint8_t> b = ReadBytes(path);
    return std::string(b.begin(), b.end());
}

std::vector<uint32_t> Screen() {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 440; ++y)
        for (int x = 0; x < 600; ++x) pixels.push_back(host::ScreenPixel(g_hWnd, x, y));
    return pixels;
}

// The program started with these arguments, up to its first frame.
void Open(const Settings& settings, const std::string& arguments) {
    OpenProgram(settings);
    host::SetCommandLine("\"velmora\" " + arguments);
    PrepareReplaySession(GetCommandLineA());
}

struct Played {
    int frames = 1;  // the match's first frame is the menu's
    int hits = 0;
    int goals = 0;
    int rounds = 1;
    std::vector<uint32_t> lastPicture;
};

// Counts what the match's frames did, up to and with its last frame.
void Count(Played& p, int32_t roundBefore) {
    ++p.frames;
    p.hits += g_pendingSound == SE_HIT;
    p.goals += g_pendingSound == SE_GOAL;
    p.rounds += g_round != roundBefore;
}

// A player who chases the puck from below and presses START whenever play
// stops, to the end of a match.
Played RecordScriptedMatch(const std::string& arguments) {
    Open({0, 4, 1, 1}, arguments);
    Frames(3);
    Played p;
    for (int i = 0; i < 40000 && g_gameState == GS_PLAY; ++i) {
        if (g_paused && i % 25 == 0) {
            Click(PAUSE_BUTTON_X, PAUSE_BUTTON_Y);
        } else {
            const int32_t jitter = (i / 7) % 9 - 4;
            MoveCursor(static_cast<int32_t>(g_puck.x) + jitter, static_cast<int32_t>(g_puck.y) + 14 + jitter);
        }
        const int32_t round = g_round;
        Frame();
        Count(p, round);
    }
    p.lastPicture = Screen();
    AnswerMenuWith({0, 4, 1, 1, false});
    Frame();  // the menu: the match is kept, and EXIT
    return p;
}

// Plays the replay named in `arguments` to its end while the real mouse
// wanders and clicks all over the window.
Played PlayBack(const std::string& arguments, bool soundDevice = true) {
    Open({2, 2, 1, 1, false}, arguments);
    if (!soundDevice) {
        host::SetWaveDevices(0);
        LoadSounds();
    }
    EXPECT_TRUE(ReplayPending());
    Frames(3);
    Played p;
    EXPECT_EQ(MenusOpened(), 0) << "a replay starts straight into its match";
    for (int i = 0; i < 40000 && PlayingReplay() && !ReplayRunOut(); ++i) {
        if (i % 3 == 0) Click((i * 37) % 600, (i * 53) % 440);
        if (i % 11 == 0) Click(PAUSE_BUTTON_X, PAUSE_BUTTON_Y);
        MoveCursor((i * 7) % 600, 440 - (i * 5) % 440);
        const int32_t round = g_round;
        Frame();
        Count(p, round);
    }
    p.lastPicture = Screen();
    Frame();  // the match ends: the menu opens
    EXPECT_EQ(MenusOpened(), 1);
    return p;
}

TEST(Replay, APlayedBackMatchIsTheRecordedOneToTheLastBitAndPixel) {
    const std::string file = Scratch("match.vrp"), recordedTrace = Scratch("recorded.txt"),
                      playedTrace = Scratch("played.txt");
    const Played recorded = RecordScriptedMatch("--record \"" + file + "\" --trace " + recordedTrace);
    EXPECT_GE(recorded.goals, 2);
    EXPECT_GE(recorded.rounds, 2);
    EXPECT_GT(recorded.hits, 0);
    const std::vector<uint8_t> bytes = ReadBytes(file);
    ASSERT_EQ(bytes.size(), REPLAY_HEADER_SIZE + size_t(recorded.frames) * REPLAY_RECORD_SIZE);

    // Every match is also kept as the last one.
    char last[APP_DIR_SIZE];
    ASSERT_TRUE(LastMatchPath(last, sizeof last));
    std::string lastPath = last;
    for (char& c : lastPath)
        if (c == '\\') c = '/';
    EXPECT_EQ(ReadBytes(lastPath), bytes);

    const Played played = PlayBack("--replay \"" + file + "\" --trace \"" + playedTrace + "\"");
    EXPECT_EQ(played.frames, recorded.frames);
    EXPECT_EQ(played.hits, recorded.hits);
    EXPECT_EQ(played.goals, recorded.goals);
    EXPECT_EQ(played.rounds, recorded.rounds);
    EXPECT_EQ(ReadText(playedTrace), ReadText(recordedTrace));
    EXPECT_NE(ReadText(playedTrace), "");
    EXPECT_TRUE(played.lastPicture == recorded.lastPicture) << "the last frames differ";
    // A replay's match is not kept over the last one played.
    EXPECT_EQ(ReadBytes(lastPath), bytes);
    for (const std::string& f : {file, recordedTrace, playedTrace}) std::remove(f.c_str());
}

// Recorded from the Windows program under Wine by a scripted player: the
// same match in this build, to the trace hash the recording wrote into it.
TEST(Replay, TheMatchRecordedUnderWinePlaysToItsTraceHash) {
    const std::string trace = Scratch("wine.txt");
    const Played played = PlayBack(std::string("--replay \"") + REPLAY_FIXTURE + "\" --trace " + trace);
    EXPECT_GT(played.hits, 0);
    EXPECT_GE(played.goals, 2);
    EXPECT_GE(played.rounds, 2);
    // The frames, the trace and the last picture, as the Windows program recorded them.
    char expected[128];
    std::snprintf(expected, sizeof expected, "frames %u\ntrace %016llx\npicture %016llx\n", g_playback.Frames(),
                  static_cast<unsigned long long>(g_playback.TraceHash()),
                  static_cast<unsigned long long>(g_playback.PictureHash()));
    EXPECT_EQ(ReadText(trace), expected);
    EXPECT_EQ(ReadText(trace), REPLAY_FIXTURE_TRACE)
        << "after a change of the pictures or of the physics, record the match again: tools/record-wine-match.sh";
    // A machine without a sound device plays the same match.
    const Played silent = PlayBack(std::string("--replay \"") + REPLAY_FIXTURE + "\" --trace " + trace, false);
    EXPECT_EQ(silent.hits, played.hits);
    EXPECT_EQ(ReadText(trace), REPLAY_FIXTURE_TRACE);
    std::remove(trace.c_str());
}

TEST(Replay, EscapeEndsAPlaybackAndTheMenuOpens) {
    Open({}, std::string("--replay ") + REPLAY_FIXTURE);
    Frames(3);
    Frames(50);
    ASSERT_TRUE(PlayingReplay());
    PressEscape();
    Frame();
    EXPECT_FALSE(PlayingReplay());
    EXPECT_EQ(MenusOpened(), 1);
    // The next match takes the player's mouse again.
    Frames(3);
    MoveCursor(200, 350);
    Frame();
    EXPECT_EQ(g_input.cursor.x, 200);
    EXPECT_EQ(g_input.cursor.y, 350);
}

TEST(Replay, ARefusedFileStartsTheProgramAsWithoutIt) {
    const std::vector<uint8_t> good = ReadBytes(REPLAY_FIXTURE);
    ASSERT_GT(good.size(), REPLAY_HEADER_SIZE);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"empty", {}},
        {"not a replay", std::vector<uint8_t>(good.size(), 'x')},
    };
    for (const Case& c : cases) {
        const std::string file = Scratch("bad.vrp");
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
        Open({}, "--replay " + file);
        EXPECT_FALSE(ReplayPending()) << c.what;
        Frames(3);
        EXPECT_EQ(MenusOpened(), 1) << c.what;
        EXPECT_FALSE(PlayingReplay()) << c.what;
        std::remove(file.c_str());
    }
    Open({}, "--replay " + Scratch("missing.vrp"));
    EXPECT_FALSE(ReplayPending());
}

std::string LastMatch() {
    char last[APP_DIR_SIZE];
    if (!LastMatchPath(last, sizeof last)) return "";
    std::string path = last;
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

// The files of a folder whose names start so: what a save left beside its file.
std::vector<std::string> FilesStarting(const std::string& folder, const std::string& start) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(start, 0) == 0) names.push_back(entry.path().filename());
    return names;
}

// A match of the player's, given up with Escape after `frames` frames: it
// is saved as the menu takes over. `beforeTheEnd` runs just before.
void PlayAndGiveUp(const std::string& arguments, int frames, const std::function<void()>& beforeTheEnd = {}) {
    Open({2, 2, 1, 1}, arguments);
    Frames(3 + frames);
    if (beforeTheEnd) beforeTheEnd();
    PressEscape();
    Frame();
}

// A save whose write, flush or close fails (as on a full disk) keeps the
// previous file whole, leaves no part of the new one and says so.
TEST(Replay, ASaveThatFailsKeepsThePreviousFileAndSaysSo) {
    const std::string record = Scratch("kept.vrp");
    PlayAndGiveUp("--record \"" + record + "\"", 5);
    const std::vector<uint8_t> last = ReadBytes(LastMatch()), saved = ReadBytes(record);
    ASSERT_GT(last.size(), REPLAY_HEADER_SIZE);
    ASSERT_EQ(saved, last);
    const std::string lastFolder = LastMatch().substr(0, LastMatch().rfind('/'));
    for (const char* call : {"WriteFile", "FlushFileBuffers", "CloseHandle"}) {
        testing::internal::CaptureStderr();
        // A longer match: a file that went over the old one would differ from it.
        PlayAndGiveUp("--record \"" + record + "\"", 9, [&] {
            host::FailNext(call);  // the last match's save
            host::FailNext(call);  // and the recording's
        });
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ReadBytes(LastMatch()), last) << call;
        EXPECT_EQ(ReadBytes(record), saved) << call;
        EXPECT_NE(said.find("Velmora cannot keep the last match"), std::string::npos) << call << ": " << said;
        EXPECT_NE(said.find("Velmora cannot save the replay"), std::string::npos) << call << ": " << said;
        EXPECT_EQ(FilesStarting(lastFolder, "last-match.vrp.").size(), 0u) << call;
    }
    // The next save that works replaces both.
    PlayAndGiveUp("--record \"" + record + "\"", 9);
    EXPECT_GT(ReadBytes(record).size(), saved.size());
    EXPECT_EQ(ReadBytes(LastMatch()), ReadBytes(record));
    std::remove(record.c_str());
}

// On a data folder whose disk is full (a 4 KB one that the last match fills,
// made by full_disk_test.sh, which names it in VELMORA_SMALL_DISK) the next
// match keeps that last match and a --record onto the same disk makes no
// file, and both are told.
TEST(Replay, AFullDiskKeepsTheLastMatchAndMakesNoEmptyRecording) {
    const char* disk = std::getenv("VELMORA_SMALL_DISK");
    if (!disk || !*disk) GTEST_SKIP() << "needs a small disk as its data folder (full_disk_test.sh)";
    PlayAndGiveUp("", 5);
    const std::vector<uint8_t> last = ReadBytes(LastMatch());
    ASSERT_GT(last.size(), REPLAY_HEADER_SIZE) << "the first match did not fit on " << disk;
    const std::string record = std::string(disk) + "/recorded.vrp";
    testing::internal::CaptureStderr();
    PlayAndGiveUp("--record \"" + record + "\"", 9);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadBytes(LastMatch()), last);
    EXPECT_FALSE(std::filesystem::exists(record));
    EXPECT_NE(said.find("Velmora cannot keep the last match"), std::string::npos) << said;
    EXPECT_NE(said.find("Velmora cannot save the replay"), std::string::npos) << said;
    EXPECT_EQ(FilesStarting(LastMatch().substr(0, LastMatch().rfind('/')), "last-match.vrp.").size(), 0u);
    EXPECT_EQ(FilesStarting(disk, "recorded.vrp.").size(), 0u);
}

bool QuitPosted() {
    MSG quit;
    return PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}

// HELP and EXIT, clicked in the recorded match, act there: the help page
// opens and the program ends. Played back, neither reaches outside the
// playback: no help page, and EXIT ends the playback, to the menu, also
// where the file holds frames after it.
TEST(Replay, RecordedHelpAndExitOpenNoPageAndEndOnlyThePlayback) {
    const std::string file = Scratch("exit.vrp"), longer = Scratch("exit-longer.vrp"), trace = Scratch("exit.txt");
    Open({2, 2, 1, 1}, "--record \"" + file + "\"");
    Frames(3);
    Frames(5);
    Click(460, 290);  // HELP
    Frame();
    ASSERT_EQ(host::HelpCalls().size(), 1u);
    Frames(5);
    Click(460, 400);  // EXIT
    Frame();
    ASSERT_TRUE(QuitPosted());
    EndMatchRecord();  // as the program does once its loop has ended
    const std::vector<uint8_t> recorded = ReadBytes(file);
    CReplay replay;
    ASSERT_EQ(replay.Load(recorded.data(), recorded.size()), REPLAY_OK);
    const uint32_t frames = replay.Frames();

    // The same match with frames after EXIT, as a file may hold.
    CReplay extended;
    extended.Begin(replay.Settings());
    for (uint32_t i = 0; i < frames; ++i) extended.Append(replay.Frame(i));
    for (int i = 0; i < 20; ++i) extended.Append({{100, 300}, false, false});
    extended.Finish(replay.TraceHash(), replay.PictureHash());
    std::ofstream(longer, std::ios::binary)
        .write(reinterpret_cast<const char*>(extended.Bytes()), static_cast<std::streamsize>(extended.Size()));

    for (const std::string& played : {file, longer}) {
        Open({}, "--replay \"" + played + "\" --trace \"" + trace + "\"");
        Frames(3);
        for (int i = 0; i < 1000 && PlayingReplay(); ++i) Frame();
        EXPECT_TRUE(host::HelpCalls().empty()) << played;
        EXPECT_FALSE(QuitPosted()) << played;
        EXPECT_EQ(MenusOpened(), 1) << played;
        EXPECT_EQ(ReadText(trace).substr(0, ReadText(trace).find('\n')), "frames " + std::to_string(frames)) << played;
        // The next match is the player's again: HELP opens the page.
        Frames(3);
        Click(460, 290);
        Frame();
        EXPECT_EQ(host::HelpCalls().size(), 1u) << played;
    }
    for (const std::string& f : {file, longer, trace}) std::remove(f.c_str());
}

// Arguments as the Windows command line carries them, quotes and all; a
// replay given alone, as a file opened from the desktop is, plays as with --replay.
TEST(Replay, OptionsTakeQuotedPathsAndABareReplayFile) {
    const std::string folder = Scratch("a \"b\" c");
    const std::string trace = folder + ".txt";
    std::string quoted;
    for (char c : trace) quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
    Open({}, "--trace \"" + quoted + "\" \"" + REPLAY_FIXTURE + "\"");
    ASSERT_TRUE(ReplayPending());
    Frames(3);
    PressEscape();
    Frame();
    EXPECT_NE(ReadText(trace), "");
    std::remove(trace.c_str());
}

}  // namespace
