// The program's facts for the host stand-in, built natively only: what the
// native and the browser program's entries tell the host before the first
// window, from the names the game itself uses.
#include "platform/host/host.h"

#include "app/app.h"
#include "game/rally.h"
#include "resource.h"

const host::ProgramFacts& host::ProgramOnHost() {
    static const ProgramFacts facts = {CLIENT_WIDTH, CLIENT_HEIGHT, IDI_VELMORA, FIRST_ROUND_FILE};
    return facts;
}
