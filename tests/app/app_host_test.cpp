// Main loop, frame routine and window behaviour driven through the host stand-in.
#include "app/app.h"
#include "app/program_folder.h"

#include "app/game_flow.h"
#include "app/window_scale.h"
#include "game/input.h"
#include "game/puck.h"
#include "game/rally.h"
#include "gfx/scene.h"
#include "gfx/surface.h"
#include "platform/host/host.h"
#include "sound/sound.h"
#include "tasks/task_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr DWORD START = 5000000;

// One record per frame, taken by a task: what the frame's tasks saw.
struct FrameSeen {
    DWORD time;
    int drawMode;
    uint8_t mouseDown, mouseUp;
    POINT cursor, origin;
    POINT picture;  // the cursor in the frame's input record
};
std::vector<FrameSeen> g_frames;
int g_quitAfter;
int32_t g_postInFrame;

int32_t RecordFrame() {
    g_frames.push_back({host::Now(), g_drawMode, g_mouseDown, g_mouseUp, g_cursorPos, g_clientOrigin, g_input.cursor});
    g_drawMode = DRAW_DIRTY;  // the next frame must start from DRAW_FULL again
    if (g_postInFrame) g_pendingSound = g_postInFrame;
    if (static_cast<int>(g_frames.size()) == g_quitAfter) PostQuitMessage(7);
    return 1;
}

class App : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        host::Reset();
        host::SetTime(START);
        g_frames.clear();
        g_quitAfter = 0;
        g_postInFrame = 0;
        g_hWnd = CreateMainWindow(GetModuleHandleA(nullptr), SW_SHOW);
        ASSERT_NE(g_hWnd, nullptr);
        InitDefaults();
        g_gameState = GS_PLAY;  // frames of play: no game-flow step
        g_taskList.Add(10, RecordFrame);
    }
    void TearDown() override { host::Reset(); }

    // Runs the loop until a task quits after `frames` frames; the hook sees every wait.
    int32_t Run(int frames, host::IdleHook hook = nullptr) {
        g_quitAfter = frames;
        host::SetIdleHook(std::move(hook));
        host::SetTimeLimit(60000);
        const int32_t code = RunMainLoop();
        EXPECT_FALSE(host::TimedOut());
        return code;
    }
};

TEST_F(App, FirstFrameAtOnceThenFramesAre21MsApart) {
    EXPECT_EQ(Run(4), 7);
    ASSERT_EQ(g_frames.size(), 4u);
    EXPECT_EQ(g_frames[0].time, START);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(g_frames[i].time - g_frames[i - 1].time, 21u);
}

TEST_F(App, TwentyMillisecondsGiveNoFrameAndTwentyOneGiveOne) {
    // After the first frame, wake the loop with a message exactly 20 ms later.
    bool woke = false;
    Run(2, [&](DWORD) {
        if (!woke && g_frames.size() == 1) {
            woke = true;
            host::SetTime(START + 20);
            PostMessageA(g_hWnd, WM_NULL, 0, 0);
        }
    });
    ASSERT_EQ(g_frames.size(), 2u);
    EXPECT_EQ(g_frames[1].time, START + 21);
}

TEST_F(App, FrameClockWrapsAt32Bits) {
    host::SetTime(0xFFFFFFF0u);
    Run(3);
    ASSERT_EQ(g_frames.size(), 3u);
    EXPECT_EQ(g_frames[1].time, 0xFFFFFFF0u + 21u);
    EXPECT_EQ(g_frames[2].time - g_frames[1].time, 21u);
}

TEST_F(App, TheLoopWaitsInsteadOfSpinning) {
    int waits = 0;
    Run(11, [&](DWORD timeout) {
        ++waits;
        EXPECT_LE(timeout, FRAME_MS + 1);
    });
    // One wait per frame interval: the loop sleeps up to the next deadline,
    // and once more after the last frame, whose quit does not cut a sleep short.
    EXPECT_LE(waits, 11);
    EXPECT_EQ(g_frames.back().time, START + 210);
}

TEST_F(App, InactiveTimeDoesNotPileUp) {
    DWORD reactivated = 0;
    int timedWhileInactive = 0;
    Run(3, [&](DWORD timeout) {
        const DWORD t = host::Now();
        if (!g_active && timeout != INFINITE) ++timedWhileInactive;
        if (g_frames.size() == 1 && g_active && !reactivated) SendMessageA(g_hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
        if (!g_active && t >= START + 500) {
            SendMessageA(g_hWnd, WM_ACTIVATE, WA_ACTIVE, 0);
            reactivated = t;
        }
    });
    ASSERT_EQ(g_frames.size(), 3u);
    // No frame ran while inactive, none was owed afterwards, and the next came
    // at most one frame step after reactivation.
    EXPECT_GT(g_frames[1].time, reactivated);
    EXPECT_LE(g_frames[1].time, reactivated + 21);
    EXPECT_EQ(g_frames[2].time - g_frames[1].time, 21u);
    EXPECT_EQ(timedWhileInactive, 0) << "inactive, the loop sleeps until a message";
}

TEST_F(App, MessagesGoBeforeTheFrameThatIsDue) {
    // Input that arrives as the frame falls due is seen by that frame's tasks.
    Run(2, [&](DWORD timeout) {
        if (g_frames.size() == 1) {
            host::Advance(timeout);
            PostMessageA(g_hWnd, WM_KEYDOWN, VK_RETURN, 0);
        }
    });
    ASSERT_EQ(g_frames.size(), 2u);
    EXPECT_EQ(g_frames[1].mouseDown, 1);
}

// A frame that takes longer than a frame step (a dialog, a slow machine):
// what came meanwhile is handled before the frame that is then due at once.
TEST_F(App, MessagesThatCameDuringALongFrameGoBeforeTheNext) {
    g_taskList.Add(20, [] {
        if (g_frames.size() == 1) {
            PostMessageA(g_hWnd, WM_KEYDOWN, VK_RETURN, 0);
            host::Advance(50);
        }
        return int32_t{1};
    });
    Run(2);
    ASSERT_EQ(g_frames.size(), 2u);
    EXPECT_EQ(g_frames[1].time, START + 50);
    EXPECT_EQ(g_frames[1].mouseDown, 1);
}

TEST_F(App, LatchesHoldForOneFrame) {
    struct Case {
        std::vector<UINT> between;  // messages posted between frame 1 and 2
        uint8_t down, up;
    };
    const Case cases[] = {
        {{WM_LBUTTONDOWN, WM_LBUTTONUP}, 1, 1},
        {{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}, 1, 1},
        {{WM_LBUTTONUP}, 0, 1},
        {{WM_KEYDOWN}, 1, 0},  // Enter
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        bool posted = false;
        Run(3, [&](DWORD) {
            if (!posted && g_frames.size() == 1) {
                posted = true;
                for (UINT m : c.between) PostMessageA(g_hWnd, m, m == WM_KEYDOWN ? VK_RETURN : 0, 0);
            }
        });
        ASSERT_EQ(g_frames.size(), 3u);
        EXPECT_EQ(g_frames[1].mouseDown, c.down);
        EXPECT_EQ(g_frames[1].mouseUp, c.up);
        EXPECT_EQ(g_frames[2].mouseDown, 0);
        EXPECT_EQ(g_frames[2].mouseUp, 0);
        TearDown();
    }
}

TEST_F(App, FrameReadsCursorAndOriginAndStartsFull) {
    host::MoveCursorToClient(g_hWnd, 123, 45);
    POINT origin = {0, 0};
    ClientToScreen(g_hWnd, &origin);
    g_drawMode = DRAW_DIRTY;
    RunFrame();
    RunFrame();
    ASSERT_EQ(g_frames.size(), 2u);
    for (const FrameSeen& f : g_frames) {
        EXPECT_EQ(f.drawMode, DRAW_FULL);
        EXPECT_EQ(f.cursor.x - f.origin.x, 123);
        EXPECT_EQ(f.cursor.y - f.origin.y, 45);
        EXPECT_EQ(f.origin.x, origin.x);
        EXPECT_EQ(f.origin.y, origin.y);
    }
    EXPECT_EQ(host::LiveDCs(), 0);
}

// The tasks see the cursor in picture pixels at the window's scale: the client
// pixel divided by it and rounded down, also left of and above the client area.
TEST_F(App, TasksSeeTheCursorsClientPixelDividedByTheScale) {
    struct Case {
        int32_t scale, x, y, pictureX, pictureY;
    };
    const Case cases[] = {
        {1, 123, 45, 123, 45},    {1, -1, 439, -1, 439}, {2, 0, 1, 0, 0},        {2, 247, 91, 123, 45},
        {2, 1199, 879, 599, 439}, {2, -1, -2, -1, -1},   {3, 371, 137, 123, 45}, {3, -4, 1319, -2, 439},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(SetWindowScale(g_hWnd, c.scale), 1);
        g_frames.clear();
        host::MoveCursorToClient(g_hWnd, c.x, c.y);
        RunFrame();
        ASSERT_EQ(g_frames.size(), 1u);
        EXPECT_EQ(g_frames[0].picture.x, c.pictureX) << c.scale << ": " << c.x;
        EXPECT_EQ(g_frames[0].picture.y, c.pictureY) << c.scale << ": " << c.y;
    }
    SetWindowScale(g_hWnd, 1);
}

TEST_F(App, SoundPostedByATaskPlaysAtTheNextFrameBeforeItsTasks) {
    g_postInFrame = SE_WALL;
    RunFrame();
    EXPECT_TRUE(host::SoundCalls().empty());
    g_postInFrame = 0;
    RunFrame();
    ASSERT_EQ(host::SoundCalls().size(), 2u);  // stop, then the event
    EXPECT_EQ(host::SoundCalls()[0].sound, nullptr);
    EXPECT_EQ(host::SoundCalls()[1].flags, DWORD(SND_ASYNC | SND_NODEFAULT | SND_MEMORY));
    EXPECT_EQ(g_pendingSound, 0);
}

TEST_F(App, EraseBeforeTheBackBufferExistsFallsBackToBlack) {
    UpdateWindow(g_hWnd);
    g_drawMode = DRAW_DIRTY;
    SendMessageA(g_hWnd, WM_ERASEBKGND, 0, 0);
    EXPECT_EQ(host::ScreenPixel(g_hWnd, 10, 10), 0u);
    EXPECT_EQ(host::LiveDCs(), 0);
}

TEST_F(App, WindowCreationFailuresGiveANullHandleAndLeaveNothingBehind) {
    for (const char* call : {"RegisterClassExA", "CreateWindowExA", "SetWindowPos"}) {
        host::Reset();
        host::FailNext(call);
        EXPECT_EQ(CreateMainWindow(GetModuleHandleA(nullptr), SW_SHOW), nullptr) << call;
        EXPECT_EQ(host::LiveDCs(), 0) << call;
        MSG msg;
        EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << call;
        // No window and no class left: a second try makes the window anew.
        HWND window = CreateMainWindow(GetModuleHandleA(nullptr), SW_SHOW);
        EXPECT_NE(window, nullptr) << call;
    }
}

// The directory is the program's own, however it was started: by its bare
// name from a command prompt, or with a file dropped on it.
TEST_F(App, ProgramDirectoryComesFromTheProgramsOwnPath) {
    const char* const lines[] = {"velmora.exe", "\"C:\\Games\\Velmora\\velmora.exe\" D:\\Saves\\a.dat",
                                 "velmora D:\\x\\", ""};
    for (const char* line : lines) {
        host::SetModulePath("C:\\Games\\Velmora\\velmora.exe");
        host::SetCommandLine(line);
        ReadProgramDirectory();
        EXPECT_STREQ(g_appDir, "C:\\Games\\Velmora\\") << line;
    }
    // A path longer than the buffer is cut by the same rules as one that fits.
    host::SetModulePath("C:\\" + std::string(APP_DIR_SIZE, 'd') + "\\velmora.exe");
    ReadProgramDirectory();
    EXPECT_STREQ(g_appDir, "C:\\");
}

// Minimised, the window may still be the active one: no frame runs until it
// is restored, and play goes on from where it was.
TEST_F(App, NoFramesWhileMinimised) {
    DWORD restored = 0;
    int timedWhileMinimised = 0;
    Run(3, [&](DWORD timeout) {
        const DWORD t = host::Now();
        if (g_minimized && timeout != INFINITE) ++timedWhileMinimised;
        if (g_frames.size() == 1 && !g_minimized && !restored) SendMessageA(g_hWnd, WM_SIZE, SIZE_MINIMIZED, 0);
        if (g_minimized && t >= START + 500) {
            SendMessageA(g_hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 440));
            restored = t;
        }
    });
    ASSERT_EQ(g_frames.size(), 3u);
    EXPECT_EQ(g_active, 1) << "minimising alone did not deactivate";
    EXPECT_GT(g_frames[1].time, restored);
    EXPECT_LE(g_frames[1].time, restored + 21);
    EXPECT_EQ(g_frames[2].time - g_frames[1].time, 21u);
    EXPECT_EQ(timedWhileMinimised, 0) << "minimised, the loop sleeps until a message";
}

// Minimising and restoring send their messages in different orders: Windows
// deactivates a window it minimises and may activate it again before it is
// restored; Wine leaves it active and activates it after the restore. Frames
// come back only once the window is both restored and active.
TEST_F(App, FramesComeBackOnlyWhenRestoredAndActive) {
    struct Step {
        DWORD at;  // ms after the first frame
        UINT message;
        WPARAM wParam;
    };
    const WPARAM minimisedActivation = MAKEWPARAM(WA_ACTIVE, 1);
    const struct {
        const char* name;
        std::vector<Step> steps;
    } orders[] = {
        {"Windows",
         {{0, WM_SIZE, SIZE_MINIMIZED},
          {0, WM_ACTIVATE, WA_INACTIVE},
          {250, WM_ACTIVATE, minimisedActivation},
          {500, WM_SIZE, SIZE_RESTORED}}},
        {"Wine", {{0, WM_SIZE, SIZE_MINIMIZED}, {500, WM_SIZE, SIZE_RESTORED}, {500, WM_ACTIVATE, WA_ACTIVE}}},
        {"restored while inactive",
         {{0, WM_SIZE, SIZE_MINIMIZED},
          {100, WM_ACTIVATE, WA_INACTIVE},
          {250, WM_SIZE, SIZE_RESTORED},
          {500, WM_ACTIVATE, WA_CLICKACTIVE}}},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        g_frames.clear();
        size_t next = 0;
        DWORD first = 0;
        DWORD last = 0;  // when the last step was sent
        Run(2, [&](DWORD) {
            if (g_frames.empty()) return;
            if (next == 0) first = g_frames[0].time;
            for (; next < order.steps.size() && host::Now() >= first + order.steps[next].at; ++next) {
                SendMessageA(g_hWnd, order.steps[next].message, order.steps[next].wParam, 0);
                last = host::Now();
            }
        });
        ASSERT_EQ(g_frames.size(), 2u);
        EXPECT_EQ(next, order.steps.size());
        EXPECT_GT(g_frames[1].time, last);
        EXPECT_LE(g_frames[1].time, last + 21);
    }
}

TEST_F(App, WinMainEndsWithZeroWhenEscapeComesBeforeTheMenu) {
    host::Reset();
    host::SetModulePath("C:\\Games\\Velmora\\velmora.exe");
    host::SetIdleHook([](DWORD) {
        if (host::MainWindow()) host::PressKey(host::MainWindow(), VK_ESCAPE);
    });
    host::SetTimeLimit(60000);
    EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, GetCommandLineA(), SW_SHOW), 0);
    EXPECT_FALSE(host::TimedOut());
    EXPECT_STREQ(g_appDir, "C:\\Games\\Velmora\\");
    // All sound is stopped on the way out.
    ASSERT_FALSE(host::SoundCalls().empty());
    EXPECT_EQ(host::SoundCalls().back().sound, nullptr);
}

// The texts that only print end the program before any window, natively
// on the standard output (or the error stream, for an error) as usual.
TEST_F(App, WinMainAnswersHelpVersionAndWrongOptionsWithoutAWindow) {
    struct Case {
        const char* arguments;
        int status;
        const char* out;  // the start of what goes to the standard output
        const char* err;  // ... and to the error stream
    };
    const Case cases[] = {
        {"--help", 0, "Usage: velmora", ""},
        {"--version", 0, "Velmora 1.", ""},
        {"--bogus", 2, "", "velmora: unknown option --bogus\nUsage: velmora"},
        {"--replay", 2, "", "velmora: the option --replay needs a file\nUsage: velmora"},
    };
    for (const Case& c : cases) {
        host::Reset();
        host::SetCommandLine(std::string("\"velmora\" ") + c.arguments);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = WinMain(GetModuleHandleA(nullptr), nullptr, GetCommandLineA(), SW_SHOW);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << c.arguments;
        EXPECT_EQ(out.substr(0, std::strlen(c.out)), c.out) << c.arguments;
        EXPECT_EQ(out.empty(), c.out[0] == '\0') << c.arguments;
        EXPECT_EQ(err.substr(0, std::strlen(c.err)), c.err) << c.arguments;
        EXPECT_EQ(host::MainWindow(), nullptr) << c.arguments;
    }
    // The usage names every option and where the last match is kept.
    host::SetCommandLine("\"velmora\" --help");
    testing::internal::CaptureStdout();
    WinMain(GetModuleHandleA(nullptr), nullptr, GetCommandLineA(), SW_SHOW);
    const std::string usage = testing::internal::GetCapturedStdout();
    for (const char* named :
         {"FILE, --replay FILE", "--record FILE", "--trace FILE", "--help", "--version", "last-match.vrp"})
        EXPECT_NE(usage.find(named), std::string::npos) << named;
}

// HELP during a match through the whole program: WinMain's COM apartment is
// there when ShellExecuteA runs, a help that fails to open leaves the match
// going, and the apartment is closed again once the program ends.
TEST_F(App, WinMainOpensHelpInsideAnApartmentAndSurvivesAFailedHelp) {
    host::Reset();
    host::FailNext("ShellExecuteA");
    // Press and release in separate frames, as a player does: HELP twice, then EXIT.
    const POINT presses[] = {{460, 290}, {460, 290}, {460, 400}};
    size_t step = 0;
    DWORD lastInput = 0;
    host::SetIdleHook([&](DWORD) {
        HWND w = host::MainWindow();
        if (!w || g_gameState != GS_PLAY || g_prevState != GS_MENU || step >= 2 * std::size(presses)) return;
        if (host::Now() - lastInput < 100) return;
        lastInput = host::Now();
        const POINT p = presses[step / 2];
        host::MoveCursorToClient(w, p.x, p.y);
        PostMessageA(w, step % 2 ? WM_LBUTTONUP : WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
        ++step;
    });
    host::SetTimeLimit(120000);
    EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, GetCommandLineA(), SW_SHOW), 0);
    EXPECT_FALSE(host::TimedOut());
    EXPECT_EQ(step, 2 * std::size(presses));  // the match went on to the EXIT button
    ASSERT_EQ(host::HelpCalls().size(), 2u);
    for (const host::HelpCall& call : host::HelpCalls()) {
        EXPECT_EQ(call.api, "ShellExecuteA open");
        EXPECT_TRUE(call.apartment);
    }
    EXPECT_EQ(host::ComFlags(), DWORD(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    EXPECT_EQ(host::ComInitCount(), 0);
}

// A match through the loop, from the pictures to a rally waiting for START:
// the test driver's menu answers START.
class RallyLoop : public App {
protected:
    void SetUp() override {
        App::SetUp();
        g_gameState = GS_LOAD;
    }

    // Runs the loop; once the match stands, a recorder task joins it and
    // `play` sees every wait with the frames recorded so far, the first time
    // at once. The loop ends when `play` returns false. `sleptAfter` lists
    // the number of frames at each wait without a time limit.
    void Play(const std::function<bool(DWORD timeout)>& play) {
        bool started = false;
        host::SetIdleHook([&](DWORD timeout) {
            if (!started && g_gameState == GS_PLAY && g_prevState == GS_MENU) {
                started = true;
                g_frames.clear();  // the fixture's recorder went with the menu
                g_taskList.Add(30, NoteFrame);
            }
            if (started) {
                if (timeout == INFINITE && (sleptAfter.empty() || sleptAfter.back() != g_frames.size()))
                    sleptAfter.push_back(g_frames.size());
                if (FramesAtRest() && (restedAfter.empty() || restedAfter.back() != g_frames.size()))
                    restedAfter.push_back(g_frames.size());
                if (!play(timeout)) PostQuitMessage(7);
            }
        });
        host::SetTimeLimit(60000);
        EXPECT_EQ(RunMainLoop(), 7);
        EXPECT_FALSE(host::TimedOut());
    }

    // Records what the frame's tasks saw and changes nothing.
    static int32_t NoteFrame() {
        g_frames.push_back(
            {host::Now(), g_drawMode, g_mouseDown, g_mouseUp, g_cursorPos, g_clientOrigin, g_input.cursor});
        return 1;
    }

    std::vector<size_t> sleptAfter;
    // The number of frames each time the loop came to rest (FramesAtRest).
    std::vector<size_t> restedAfter;
};

void DispatchQueued() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// Nothing moves in a rally waiting for START and no button is held: wherever
// the cursor rests or moves, the loop sleeps until a message other than a
// mouse move. The frame of a press runs at once and sees where the cursor is.
TEST_F(RallyLoop, ARallyAtRestSleepsThroughMouseMovesAndThePressesFrameRunsAtOnce) {
    DWORD idleFrom = 0, movedFrom = 0, pressedAt = 0;
    size_t framesAtIdle = 0;
    int timedWaits = 0;
    Play([&](DWORD timeout) {
        const DWORD now = host::Now();
        if (idleFrom && timeout != INFINITE) ++timedWaits;
        if (!idleFrom) {
            host::MoveCursorToClient(g_hWnd, 300, 300);
            if (timeout == INFINITE) {
                idleFrom = now;
                framesAtIdle = g_frames.size();
            }
        } else if (!movedFrom && now >= idleFrom + 500) {
            movedFrom = now;
        } else if (movedFrom && now < movedFrom + 300) {
            // A pointer reporting every millisecond, across the rink and out of the window.
            host::MoveCursorToClient(g_hWnd, 100 + static_cast<int>(now - movedFrom) * 2, 300);
        } else if (movedFrom && !pressedAt && now >= movedFrom + 400) {
            host::ClickClient(g_hWnd, 310, 290);
            pressedAt = now;
        }
        return !pressedAt || g_frames.size() == framesAtIdle;
    });
    ASSERT_NE(idleFrom, 0u) << "the loop never slept";
    EXPECT_GE(framesAtIdle, 1u);
    EXPECT_LE(framesAtIdle, 3u) << "the first frames that changed nothing are enough";
    EXPECT_EQ(g_frames[framesAtIdle - 1].time, idleFrom) << "it slept right after the frame";
    EXPECT_EQ(timedWaits, 0) << "nothing woke it before the press";
    ASSERT_EQ(g_frames.size(), framesAtIdle + 1);
    const FrameSeen& pressed = g_frames[framesAtIdle];
    EXPECT_EQ(pressed.time, pressedAt);
    EXPECT_EQ(pressed.mouseDown, 1);
    EXPECT_EQ(pressed.picture.x, 310);
    EXPECT_EQ(pressed.picture.y, 290);
}

// Under Wine a wait ends for every mouse move the display sends, whatever it
// asks for: at rest, a wait that ended for nothing that counts is not
// waited again before a frame step has passed, so the loop makes one pass a
// step however often the display wakes it, and the moves run no frame.
TEST_F(RallyLoop, AWaitThatEndsForNothingIsWaitedAgainOnlyAfterAStep) {
    DWORD from = 0;
    int waits = 0, sleeps = 0;
    size_t framesAtRest = 0;
    Play([&](DWORD timeout) {
        if (!FramesAtRest()) return true;
        if (!from) {
            from = host::Now();
            framesAtRest = g_frames.size();
        }
        if (timeout == INFINITE) {
            ++waits;
            host::MoveCursorToClient(g_hWnd, 100 + waits % 300, 300);
            SendMessageA(g_hWnd, WM_NULL, 0, 0);  // ends the wait at once
        } else {
            ++sleeps;
            EXPECT_LE(timeout, FRAME_MS + 1);
        }
        return host::Now() < from + 1000 && waits < 2000;
    });
    EXPECT_GE(waits, 40);
    EXPECT_LE(waits, 50) << "one wait a step";
    EXPECT_LE(sleeps, waits);
    EXPECT_EQ(g_frames.size(), framesAtRest);
}

// A press on NEW GAME lights the button: the frame that sees the press
// changes its sprite, and the loop rests only after the next one showed it.
TEST_F(RallyLoop, WhatAFrameChangedIsShownBeforeTheLoopRests) {
    uint32_t unlit = 0;
    bool entered = false, pressed = false;
    Play([&](DWORD) {
        if (!entered) {
            entered = true;
            host::MoveCursorToClient(g_hWnd, 470, 370);
        } else if (!pressed && restedAfter.size() == 1) {
            pressed = true;
            unlit = host::ScreenPixel(g_hWnd, 470, 370);
            PostMessageA(g_hWnd, WM_LBUTTONDOWN, 1, MAKELPARAM(470, 370));
        }
        return restedAfter.size() < 2;
    });
    ASSERT_EQ(restedAfter.size(), 2u);
    EXPECT_EQ(restedAfter[1], restedAfter[0] + 2);
    EXPECT_NE(host::ScreenPixel(g_hWnd, 470, 370), unlit) << "the lit button is on the screen";
    EXPECT_EQ(g_gameState, GS_PLAY) << "a press alone does not leave the match";
}

// For a second of play: where something moves or counts, every frame runs at
// its time; in a rally at rest the loop runs no frame. While a press holds a
// button, whose light the cursor's leaving puts out, the loop still looks at
// every frame's time, as the cursor can leave the window unreported;
// otherwise only a message other than a mouse move can change anything.
TEST_F(RallyLoop, FramesRunWhileSomethingCanHappenAndTheLoopLooksWhileTheCursorMatters) {
    enum Expect { PACE, LOOKS, SLEEPS };
    struct Case {
        const char* name;
        std::function<void()> act;  // once the match stands
        Expect expect;
    };
    const Case cases[] = {
        {"cursor never in the window", [] {}, SLEEPS},
        {"cursor left the window",
         [] {
             host::MoveCursorToClient(g_hWnd, 300, 300);
             host::MoveCursorToClient(g_hWnd, 300, 460);
         },
         SLEEPS},
        {"cursor resting in the rink", [] { host::MoveCursorToClient(g_hWnd, 300, 300); }, SLEEPS},
        {"cursor resting on HELP", [] { host::MoveCursorToClient(g_hWnd, 470, 290); }, SLEEPS},
        {"HELP held",
         [] {
             host::MoveCursorToClient(g_hWnd, 470, 290);
             PostMessageA(g_hWnd, WM_LBUTTONDOWN, 1, MAKELPARAM(470, 290));
         },
         LOOKS},
        {"HELP held, then another window was active",
         [] {
             host::MoveCursorToClient(g_hWnd, 470, 290);
             PostMessageA(g_hWnd, WM_LBUTTONDOWN, 1, MAKELPARAM(470, 290));
             DispatchQueued();
             SendMessageA(g_hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
             SendMessageA(g_hWnd, WM_ACTIVATE, WA_ACTIVE, 0);
         },
         LOOKS},
        {"SOUND pressed", [] { host::ClickClient(g_hWnd, 470, 330); }, SLEEPS},
        {"rally in play", [] { host::ClickClient(g_hWnd, 170, 423); }, PACE},
        {"point being handled",
         [] {
             host::MoveCursorToClient(g_hWnd, 300, 300);
             g_goal = 1;
         },
         PACE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        sleptAfter.clear();
        restedAfter.clear();
        DWORD from = 0;
        std::vector<DWORD> timedWaits;  // the time of each wait with a limit, once the loop rested
        Play([&](DWORD timeout) {
            if (!from) {
                c.act();
                from = host::Now();
            }
            if (!restedAfter.empty() && timeout != INFINITE) timedWaits.push_back(host::Now());
            return host::Now() < from + 1000;
        });
        if (c.expect == PACE) {
            EXPECT_TRUE(restedAfter.empty());
            ASSERT_GE(g_frames.size(), 47u);
            for (size_t i = 1; i < g_frames.size(); ++i)
                ASSERT_EQ(g_frames[i].time - g_frames[i - 1].time, 21u) << "frame " << i;
            TearDown();
            continue;
        }
        ASSERT_EQ(restedAfter.size(), 1u);
        EXPECT_LE(restedAfter[0], 3u);
        EXPECT_EQ(g_frames.size(), restedAfter[0]) << "no frame after the loop rested";
        if (c.expect == SLEEPS) {
            EXPECT_EQ(sleptAfter.size(), 1u);
            EXPECT_TRUE(timedWaits.empty()) << timedWaits.size() << " timed waits";
        } else {
            EXPECT_TRUE(sleptAfter.empty());
            ASSERT_GE(timedWaits.size(), 40u);
            for (size_t i = 1; i < timedWaits.size(); ++i) ASSERT_LE(timedWaits[i] - timedWaits[i - 1], 21u);
        }
        TearDown();
    }
}

// A cursor that leaves the window in one jump is reported late or not at all
// (Wine notices only on a timer): the next frame still sees where it is, in a
// running rally and in one at rest, whose held HELP goes dark at once.
TEST_F(RallyLoop, ACursorThatLeftUnreportedIsSeenByTheNextFrame) {
    const struct {
        const char* name;
        std::function<void()> act;  // once the match stands
        bool running;
    } cases[] = {
        {"running rally", [] { host::ClickClient(g_hWnd, 170, 423); }, true},
        {"HELP held in a rally at rest",
         [] {
             host::MoveCursorToClient(g_hWnd, 470, 290);
             PostMessageA(g_hWnd, WM_LBUTTONDOWN, 1, MAKELPARAM(470, 290));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        bool acted = false;
        DWORD jumpedAt = 0;
        uint32_t lit = 0;
        size_t framesAtJump = 0;
        Play([&](DWORD) {
            if (!acted) {
                acted = true;
                c.act();
            } else if (c.running && g_frames.size() == 5) {
                host::MoveCursorToClient(g_hWnd, 500, 300);
            } else if (!jumpedAt && (c.running ? g_frames.size() >= 12 && g_paused == 0 : FramesAtRest())) {
                lit = host::ScreenPixel(g_hWnd, 470, 290);
                POINT out = {620, 470};
                ClientToScreen(g_hWnd, &out);
                SetCursorPos(out.x, out.y);  // no move, no leave
                jumpedAt = host::Now();
                framesAtJump = g_frames.size();
            }
            return !jumpedAt || host::Now() < jumpedAt + 100;
        });
        ASSERT_NE(jumpedAt, 0u);
        ASSERT_GT(g_frames.size(), framesAtJump);
        const FrameSeen& next = g_frames[framesAtJump];
        EXPECT_LE(next.time - jumpedAt, 21u);
        EXPECT_EQ(next.picture.x, 620);
        EXPECT_EQ(next.picture.y, 470);
        if (!c.running) {
            EXPECT_TRUE(FramesAtRest()) << "at rest again with the cursor outside";
            EXPECT_NE(host::ScreenPixel(g_hWnd, 470, 290), lit) << "HELP is dark again";
        }
        TearDown();
    }
}

// A pointer that reports a thousand times a second: the moves wait in the
// queue, merged, and wake nothing; every frame keeps its time and sees the
// latest place.
TEST_F(RallyLoop, MouseMovesBetweenFramesWakeNothing) {
    bool started = false;
    int waits = 0;
    size_t framesAtStart = 0;
    int32_t y = 300, yAtFrame = 0;
    DWORD movedAt = 0;
    Play([&](DWORD timeout) {
        yAtFrame = y;
        if (!started) {
            started = true;
            host::ClickClient(g_hWnd, 170, 423);
            return true;
        }
        if (g_paused != 0) return true;
        if (!framesAtStart) framesAtStart = g_frames.size();
        ++waits;
        // A move for each millisecond the wait will last, once for each stretch of time.
        if (host::Now() == movedAt) return true;
        movedAt = host::Now();
        for (DWORD i = 0; i < timeout; ++i) host::MoveCursorToClient(g_hWnd, 300, y = 250 + (y + 7) % 150);
        return g_frames.size() < framesAtStart + 40;
    });
    ASSERT_EQ(g_frames.size(), framesAtStart + 40);
    EXPECT_LE(waits, 41) << "one wait a frame";
    for (size_t i = framesAtStart + 1; i < g_frames.size(); ++i)
        ASSERT_EQ(g_frames[i].time - g_frames[i - 1].time, 21u) << "frame " << i;
    EXPECT_EQ(g_frames.back().picture.y, yAtFrame);
}

// Frames take the cursor from the system, whatever the last mouse move said:
// the system may know of a move out of the window before it reports one.
TEST_F(App, FramesTakeTheCursorFromTheSystem) {
    struct Case {
        const char* name;
        int32_t scale;
        POINT moved;   // the last mouse move, in client pixels
        POINT system;  // where the system then has the cursor, unreported
        POINT seen;    // the cursor in the frame's record
    };
    const Case cases[] = {
        {"inside", 1, {300, 200}, {310, 210}, {310, 210}},
        {"inside at 2x", 2, {600, 401}, {640, 420}, {320, 210}},
        {"near the left edge", 1, {31, 200}, {-20, 200}, {-20, 200}},
        {"just clear of it", 1, {32, 200}, {-20, 200}, {-20, 200}},
        {"near the bottom", 1, {300, 408}, {300, 450}, {300, 450}},
        {"near the right edge at 2x", 2, {1168, 400}, {1210, 400}, {605, 200}},
        {"from the middle out in one jump", 1, {500, 300}, {620, 470}, {620, 470}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(SetWindowScale(g_hWnd, c.scale), 1);
        host::MoveCursorToClient(g_hWnd, 300, 200);
        host::MoveCursorToClient(g_hWnd, c.moved.x, c.moved.y);
        DispatchQueued();
        POINT system = c.system;
        ClientToScreen(g_hWnd, &system);
        SetCursorPos(system.x, system.y);
        g_frames.clear();
        RunFrame();
        ASSERT_EQ(g_frames.size(), 1u);
        EXPECT_EQ(g_frames[0].picture.x, c.seen.x) << c.name;
        EXPECT_EQ(g_frames[0].picture.y, c.seen.y) << c.name;
        host::MoveCursorToClient(g_hWnd, -100, -100);
        DispatchQueued();
    }
    SetWindowScale(g_hWnd, 1);
}

// The stand-in's TrackMouseEvent: one WM_MOUSELEAVE once the cursor is no
// longer over the window's client area, then no more until asked again.
TEST(TrackMouseEvent, TheWindowHearsOnceThatTheCursorLeftIt) {
    static std::vector<UINT> heard;
    struct Case {
        const char* name;
        POINT trackedAt;             // where the cursor is when tracking starts
        std::vector<POINT> moves;    // client points after that
        bool set;                    // the moves by SetCursorPos, which posts no move
        bool cancel;                 // tracking cancelled before the moves
        std::vector<UINT> expected;  // mouse messages heard
    };
    const Case cases[] = {
        {"moves inside", {10, 10}, {{20, 20}, {99, 0}}, false, false, {WM_MOUSEMOVE, WM_MOUSEMOVE}},
        {"moves out and back",
         {10, 10},
         {{50, 50}, {-1, 5}, {50, 200}, {10, 10}},
         false,
         false,
         {WM_MOUSEMOVE, WM_MOUSELEAVE, WM_MOUSEMOVE}},
        {"tracked from outside", {-5, -5}, {}, false, false, {WM_MOUSELEAVE}},
        {"cancelled", {10, 10}, {{100, 10}}, false, true, {}},
        {"set inside, then out", {10, 10}, {{30, 30}, {300, 30}}, true, false, {WM_MOUSELEAVE}},
        {"under another window", {10, 10}, {{60, 60}}, true, false, {WM_MOUSELEAVE}},
    };
    for (const Case& c : cases) {
        host::Reset();
        heard.clear();
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.lpszClassName = "Heard";
        wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_MOUSEMOVE || m == WM_MOUSELEAVE) heard.push_back(m);
            return DefWindowProcA(w, m, wp, lp);
        };
        ASSERT_NE(RegisterClassExA(&wc), 0);
        HWND w =
            CreateWindowExA(0, "Heard", "", WS_VISIBLE | WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(w, nullptr);
        if (std::string(c.name) == "under another window")
            CreateWindowExA(0, "Heard", "", WS_VISIBLE | WS_POPUP, 50, 50, 100, 100, nullptr, nullptr, nullptr,
                            nullptr);
        SetCursorPos(c.trackedAt.x, c.trackedAt.y);
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, w, 0};
        ASSERT_TRUE(TrackMouseEvent(&track)) << c.name;
        if (c.cancel) {
            track.dwFlags = TME_LEAVE | TME_CANCEL;
            ASSERT_TRUE(TrackMouseEvent(&track)) << c.name;
        }
        for (const POINT& p : c.moves) {
            if (c.set) {
                POINT screen = p;
                ClientToScreen(w, &screen);
                SetCursorPos(screen.x, screen.y);
            } else {
                host::MoveCursorToClient(w, p.x, p.y);
            }
            DispatchQueued();  // each move heard on its own
        }
        DispatchQueued();
        EXPECT_EQ(heard, c.expected) << c.name;
    }
    TRACKMOUSEEVENT wrongSize = {sizeof wrongSize - 1, TME_LEAVE, nullptr, 0};
    EXPECT_FALSE(TrackMouseEvent(&wrongSize));
    host::Reset();
}

// The stand-in's queue, as the system's: mouse moves still waiting at its end
// for the same window merge into the latest, and a wait wakes only for the
// kinds of message its mask names, or for a message sent meanwhile.
TEST(MessageQueue, MovesMergeAndWaitsWakeForWhatTheyAskFor) {
    static std::vector<std::pair<UINT, LPARAM>> heard;
    host::Reset();
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpszClassName = "Queue";
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_MOUSEMOVE || m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_ACTIVATE)
            heard.push_back({m, m == WM_ACTIVATE ? 0 : lp});
        return DefWindowProcA(w, m, wp, lp);
    };
    ASSERT_NE(RegisterClassExA(&wc), 0);
    const auto make = [](int x) {
        return CreateWindowExA(0, "Queue", "", WS_VISIBLE | WS_POPUP, x, 0, 100, 100, nullptr, nullptr, nullptr,
                               nullptr);
    };
    HWND a = make(0), b = make(200);
    const auto move = [](HWND w, int x) { host::MoveCursorToClient(w, x, 5); };
    const struct {
        const char* name;
        std::function<void()> input;
        std::vector<std::pair<UINT, LPARAM>> expected;
    } merges[] = {
        {"three moves", [&] { move(a, 1), move(a, 2), move(a, 3); }, {{WM_MOUSEMOVE, MAKELPARAM(3, 5)}}},
        {"a click between",
         [&] {
             move(a, 1);
             host::ClickClient(a, 2, 5);
             move(a, 3), move(a, 4);
         },
         {{WM_MOUSEMOVE, MAKELPARAM(2, 5)},
          {WM_LBUTTONDOWN, MAKELPARAM(2, 5)},
          {WM_LBUTTONUP, MAKELPARAM(2, 5)},
          {WM_MOUSEMOVE, MAKELPARAM(4, 5)}}},
        {"another window's move between",
         [&] { move(a, 1), move(b, 2), move(a, 3); },
         {{WM_MOUSEMOVE, MAKELPARAM(1, 5)}, {WM_MOUSEMOVE, MAKELPARAM(2, 5)}, {WM_MOUSEMOVE, MAKELPARAM(3, 5)}}},
    };
    for (const auto& c : merges) {
        heard.clear();
        c.input();
        DispatchQueued();
        EXPECT_EQ(heard, c.expected) << c.name;
    }

    const DWORD noMoves = QS_ALLINPUT & ~QS_MOUSEMOVE;
    const struct {
        const char* name;
        std::function<void()> duringWait;
        DWORD mask;
        bool wakes;
    } waits[] = {
        {"a move, all input", [&] { move(a, 1); }, QS_ALLINPUT, true},
        {"a move, no moves asked for", [&] { move(a, 1); }, noMoves, false},
        {"a click, no moves asked for", [&] { host::ClickClient(a, 1, 1); }, noMoves, true},
        {"an activation sent", [&] { SendMessageA(a, WM_ACTIVATE, WA_ACTIVE, 0); }, noMoves, true},
        {"nothing", [] {}, QS_ALLINPUT, false},
    };
    for (const auto& c : waits) {
        bool once = false;
        host::SetIdleHook([&](DWORD) {
            if (!once) c.duringWait();
            once = true;
        });
        const DWORD before = host::Now();
        const DWORD result = MsgWaitForMultipleObjectsEx(0, nullptr, 15, c.mask, MWMO_INPUTAVAILABLE);
        EXPECT_EQ(result, c.wakes ? WAIT_OBJECT_0 : WAIT_TIMEOUT) << c.name;
        EXPECT_EQ(host::Now() - before, c.wakes ? 0u : 15u) << c.name;
        host::SetIdleHook(nullptr);
        DispatchQueued();
    }

    // A wait of no time that no input can end returns at once, a click
    // queued or not, and asks the driver for no input: the main loop makes
    // one after every frame.
    int asked = 0;
    host::SetIdleHook([&](DWORD) { ++asked; });
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 0, 0, 0), WAIT_TIMEOUT);
    host::ClickClient(a, 1, 1);
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 0, 0, 0), WAIT_TIMEOUT);
    EXPECT_EQ(asked, 0);
    host::SetIdleHook(nullptr);
    host::Reset();
}

// The palette messages of a palette display: the window in front realises the
// game's palette and draws its last frame again; a change made by our own
// realisation is ignored.
class Palette : public App {
protected:
    void SetUp() override {
        App::SetUp();
        HDC dc = GetDC(g_hWnd);
        LoadPictures(dc, 107, 106);
        ReleaseDC(g_hWnd, dc);
        g_bgIndex = 1;
        ComposeFrame();
        SendMessageA(g_hWnd, WM_ERASEBKGND, 0, 0);
        shown = host::ScreenPixel(g_hWnd, 300, 200);
        host::Uncover(g_hWnd);  // the pixels are gone until someone draws them
    }
    uint32_t shown = 0;
};

TEST_F(Palette, MessagesRealiseAndRepaintOnlyWhenAnotherWindowChangedIt) {
    ASSERT_NE(shown, 0u);
    ASSERT_EQ(host::ScreenPixel(g_hWnd, 300, 200), 0u);
    HWND other = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x4242));
    struct Case {
        UINT message;
        HWND from;
        LRESULT result;
        bool realises;
    };
    const Case cases[] = {
        {WM_QUERYNEWPALETTE, nullptr, TRUE, true},
        {WM_PALETTECHANGED, other, 0, true},
        {WM_PALETTECHANGED, g_hWnd, 0, false},
    };
    for (const Case& c : cases) {
        host::Uncover(g_hWnd);
        g_drawMode = DRAW_DIRTY;
        const int realized = host::RealizeCount(g_hWnd);
        EXPECT_EQ(SendMessageA(g_hWnd, c.message, reinterpret_cast<WPARAM>(c.from), 0), c.result) << c.message;
        EXPECT_EQ(host::RealizeCount(g_hWnd) - realized, c.realises ? 1 : 0) << c.message;
        EXPECT_EQ(host::ScreenPixel(g_hWnd, 300, 200), c.realises ? shown : 0u) << c.message;
        EXPECT_EQ(g_drawMode, DRAW_DIRTY) << "the next frame keeps its mode";
        EXPECT_EQ(host::LiveDCs(), 1) << "only the back buffer's own memory context";
    }
}

TEST_F(App, NoPaletteYetMeansNothingRealisedAndNothingDrawn) {
    g_palette.Delete();  // as before the pictures are loaded
    const int blits = host::BlitCount();
    EXPECT_EQ(SendMessageA(g_hWnd, WM_QUERYNEWPALETTE, 0, 0), FALSE);
    EXPECT_EQ(SendMessageA(g_hWnd, WM_PALETTECHANGED, 0x4242, 0), 0);
    EXPECT_EQ(host::RealizeCount(g_hWnd), 0);
    EXPECT_EQ(host::BlitCount(), blits);
    EXPECT_EQ(host::LiveDCs(), 0);
}

TEST(ProgramDirectoryCodePage932, TrailBytesAreNeverSeparators) {
    host::Reset();
    host::SetCodePage(932);
    struct Case {
        const char* line;
        const char* dir;
    };
    const Case cases[] = {
        {"\"C:\\Game\\\x95\x5C.exe\"", "C:\\Game\\"},  // 0x95 0x5C is one character
        {"C:\\\x95\x5C\\a.exe", "C:\\\x95\x5C\\"},
        {"C:\\dir\\\x95", "C:\\dir\\"},  // a lead byte at the end ends the scan
        {"\x95\"\\x", "\x95\"\\"},       // a trail byte may be a quote
    };
    for (const Case& c : cases) {
        GetProgramDirectory(c.line);
        EXPECT_STREQ(g_appDir, c.dir) << c.line;
    }
    host::SetCodePage(65001);
    GetProgramDirectory("\"C:\\Game\\\x95\x5C.exe\"");
    EXPECT_STREQ(g_appDir, "C:\\Game\\\x95\\");
    host::Reset();
}

}  // namespace
