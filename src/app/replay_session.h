// Every match is recorded, frame by frame; the last one is kept in the user's
// local application data and, with --record FILE, under that name as well.
// --replay FILE plays a recorded match instead of taking the player's input:
// the program starts straight into it and goes to the menu at its end.
// --trace FILE writes, at each match's end, its frames, trace hash and the
// hash of its last frame's picture (for checks of every build).
#pragma once

#include "game/replay.h"

#include <cstdint>

extern CReplay g_recording;
extern CReplay g_playback;

// Returns this module's globals to their values at program start.
void ResetReplaySession();

// Reads the options from the command line and loads the replay it names; a
// file that is refused is reported and the program starts as without it.
void PrepareReplaySession(const char* commandLine);

// A replay was loaded and its match has not begun yet.
bool ReplayPending();
// A replay's match is running.
bool PlayingReplay();
// The replay's match has had all its frames: it ends at the next frame.
bool ReplayRunOut();
// The recorded settings become the game's, for the match about to begin.
void ApplyReplaySettings();

// Called as a match begins (after the menu or from a replay).
void BeginMatchRecord();
// Called by the frame routine once g_input holds the player's input: a
// replay puts its own record there, a recording keeps it.
void TakeFrameInput();
// Called by the frame routine after the tasks: the frame's state goes into
// the match's trace.
void TraceFrame();
// Called as the menu takes over and at the program's end: the recording is
// saved, the trace written.
void EndMatchRecord();

// Where the last match's replay is kept: false when there is no such folder.
bool LastMatchPath(char* path, size_t size);
// A hash of the back buffer's pixels and the palette they are shown in.
uint64_t PictureHash();
