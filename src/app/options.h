// The program's command line: a replay to play (as --replay FILE or as the
// one bare argument, the way a file opened from the desktop arrives), the
// files to record and trace to, and the options that only print a text.
#pragma once

#include "platform/helpers.h"

enum OptionsAction {
    OPTIONS_PLAY,     // start the game
    OPTIONS_HELP,     // --help: the usage, then end
    OPTIONS_VERSION,  // --version: the version, then end
    OPTIONS_WRONG,    // an unknown option or a missing file: the error and the usage, then end
};

struct ProgramOptions {
    OptionsAction action = OPTIONS_PLAY;
    char replay[APP_DIR_SIZE] = "";
    char record[APP_DIR_SIZE] = "";
    char trace[APP_DIR_SIZE] = "";
    char wrong[APP_DIR_SIZE + 64] = "";  // what was wrong, for OPTIONS_WRONG
};

// Reads a Windows command line, the program's own path first; the one
// parser of every build, whose entries all hand over a command line.
ProgramOptions ReadOptions(const char* commandLine);

// Shows the text of an action other than OPTIONS_PLAY and returns the
// program's exit status: 0 after --help and --version, 2 after an error.
int AnswerOptions(const ProgramOptions& options);
