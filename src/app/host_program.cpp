// The program's facts for the host stand-in, built natively only: what the
// native and the browser program's entries tell the host before the first
// window, from the names the game itself uses.
#include "platform/host/host.h"

#include "app/app.h"
#include "app/options.h"
#include "game/rally.h"
#include "resource.h"

namespace {

int AnswerAlone(const char* commandLine) {
    const ProgramOptions options = ReadOptions(commandLine);
    return options.action == OPTIONS_PLAY ? -1 : AnswerOptions(options);
}

}  // namespace

const host::ProgramFacts& host::ProgramOnHost() {
    static const ProgramFacts facts = {CLIENT_WIDTH, CLIENT_HEIGHT, IDI_VELMORA, FIRST_ROUND_FILE, AnswerAlone};
    return facts;
}
