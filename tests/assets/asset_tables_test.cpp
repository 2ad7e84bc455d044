// The asset tools draw the sprite sheet from the game's own frame and
// opponent tables, read out of the headers: they must read the same values
// the compiler does, or the art lands where the game never looks.
#include "game/opponents.h"
#include "gfx/frames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

// What tools/assets/tables.py prints, and its exit status.
std::string ToolOutput(int& status) {
    const std::string command = "python3 '" VELMORA_SOURCE_DIR "/tools/assets/tables.py' 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    char buf[256];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    status = pclose(pipe);
    return out;
}

TEST(AssetTables, TheToolsReadEveryFrameAndOpponentAsTheGameDoes) {
    int status = 0;
    const std::string out = ToolOutput(status);
    ASSERT_EQ(status, 0) << out;
    std::ostringstream expected;
    for (int32_t id = 1; id <= FRAME_COUNT; ++id) {
        const FrameDef& f = FRAME_DEFS[id];
        expected << id << ' ' << f.x << ' ' << f.y << ' ' << f.width << ' ' << f.height << '\n';
    }
    for (const OpponentDef& o : OPPONENTS) expected << o.name << ' ' << o.portraitFrame << '\n';
    EXPECT_EQ(out, expected.str());
}

}  // namespace
