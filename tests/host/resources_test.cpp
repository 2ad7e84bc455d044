// The host's listing of the program's resources, which the glyph recorder
// uses to open every dialog template in every language it comes in.
#include "platform/host/host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(Resources, AreListedByTypeOnceForEachLanguage) {
    host::Reset();
    host::SetResource("#5", 900, 0x0411, {1});
    host::SetResource("#5", 900, 0x0409, {2});
    host::SetResource("#5", 901, 0x0409, {3});
    host::SetResource("#6", 902, 0x0409, {4});  // another type
    std::vector<std::pair<int, LANGID>> listed;
    for (const host::ResourceEntry& e : host::ResourcesOfType("#5"))
        if (e.id >= 900) listed.push_back({e.id, e.language});
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::pair<int, LANGID>>{{900, 0x0409}, {900, 0x0411}, {901, 0x0409}}));
    host::RemoveResource("#5", 900);
    listed.clear();
    for (const host::ResourceEntry& e : host::ResourcesOfType("#5"))
        if (e.id >= 900) listed.push_back({e.id, e.language});
    EXPECT_EQ(listed, (std::vector<std::pair<int, LANGID>>{{901, 0x0409}}));
    host::Reset();
}

}  // namespace
