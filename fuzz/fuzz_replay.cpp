// Replay files of any content: a file is either refused, leaving the replay
// that was loaded before as it was, or taken, and then writing its match
// again gives the same bytes.
#include "game/replay.h"

#include <cstdlib>
#include <cstring>

namespace {

CReplay g_loaded;
CReplay g_rewritten;

void LoadKnownReplay() {
    g_rewritten.Begin({3, 1, 2, 0});
    g_rewritten.Append({{-5, 9}, false, true});
    g_rewritten.Finish(11, 12);
    if (g_loaded.Load(g_rewritten.Bytes(), g_rewritten.Size()) != REPLAY_OK) std::abort();
}

bool IsKnownReplay() {
    const FrameInput f = g_loaded.Frame(0);
    return g_loaded.Frames() == 1 && g_loaded.Settings().comLevel == 3 && g_loaded.TraceHash() == 11 &&
           g_loaded.PictureHash() == 12 && f.cursor.x == -5 && f.cursor.y == 9 && !f.pressed && f.released;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadKnownReplay();
    const ReplayError error = g_loaded.Load(data, size);
    if (error != REPLAY_OK) {
        if (!IsKnownReplay() || ReplayErrorText(error)[0] == '\0') std::abort();
        return 0;
    }
    if (g_loaded.Size() != size) std::abort();
    g_rewritten.Begin(g_loaded.Settings());
    for (uint32_t i = 0; i < g_loaded.Frames(); ++i)
        if (!g_rewritten.Append(g_loaded.Frame(i))) std::abort();
    g_rewritten.Finish(g_loaded.TraceHash(), g_loaded.PictureHash());
    if (g_rewritten.Size() != size || std::memcmp(g_rewritten.Bytes(), data, size) != 0) std::abort();
    return 0;
}
