// The native driver's arithmetic: the default scale, where the picture lies
// in the window, the mouse mapped back to client pixels, the UI language
// from the locale, and the WAVE reader.
#include "platform/host/sdl/sdl_driver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace host::sdl;

TEST(SdlDriver, DefaultScaleIsTheLargestThatFits) {
    struct Case {
        int w, h, scale;
    } cases[] = {
        {1024, 768, 1},  {1024, 879, 1},  {1200, 880, 2},  {1199, 880, 1},  {1920, 1040, 2},
        {1920, 1320, 3}, {2560, 1400, 3}, {3840, 2160, 4}, {7680, 4320, 4}, {320, 200, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(FittingScale(c.w, c.h), c.scale) << c.w << " x " << c.h;
}

TEST(SdlDriver, PictureFillsTheWindowOrIsLetterboxedInFullscreen) {
    struct Case {
        int w, h;
        bool fullscreen;
        int windowed, scale, x, y;
    } cases[] = {
        {600, 440, false, 1, 1, 0, 0},      {1200, 880, false, 2, 2, 0, 0},    {1800, 1320, false, 3, 3, 0, 0},
        {1200, 880, false, 3, 2, 0, 0},  // a window smaller than asked
        {1920, 1080, true, 1, 2, 360, 100}, {1024, 768, true, 3, 1, 212, 164}, {2560, 1440, true, 1, 3, 380, 60},
    };
    for (const Case& c : cases) {
        const Placement p = PlaceClient(c.w, c.h, c.fullscreen, c.windowed);
        EXPECT_EQ(p.scale, c.scale) << c.w << " x " << c.h;
        EXPECT_EQ(p.x, c.x) << c.w << " x " << c.h;
        EXPECT_EQ(p.y, c.y) << c.w << " x " << c.h;
    }
}

// Every screen pixel of a client pixel's block maps back to it, and the
// letterbox maps outside the client area.
TEST(SdlDriver, MouseMapsBackToTheClientPixelUnderIt) {
    for (const Placement p : {Placement{1, 0, 0}, Placement{2, 0, 0}, Placement{3, 380, 60}, Placement{4, 5, 7}}) {
        for (const POINT c : {POINT{0, 0}, POINT{70, 360}, POINT{599, 439}}) {
            for (int dx = 0; dx < p.scale; ++dx) {
                const POINT back = ToClient(p, p.x + c.x * p.scale + dx, p.y + c.y * p.scale + p.scale - 1);
                EXPECT_EQ(back.x, c.x) << "scale " << p.scale;
                EXPECT_EQ(back.y, c.y) << "scale " << p.scale;
            }
        }
        const POINT before = ToClient(p, p.x - 1, p.y - 1);
        EXPECT_EQ(before.x, -1) << "scale " << p.scale;
        EXPECT_EQ(before.y, -1) << "scale " << p.scale;
    }
}

TEST(SdlDriver, UiLanguageIsJapaneseOnlyForAJapaneseLocale) {
    constexpr LANGID JA = 0x0411, EN = 0x0409;
    struct Case {
        const char *all, *messages, *lang;
        LANGID language;
    } cases[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", JA},
        {nullptr, nullptr, "en_US.UTF-8", EN},
        {nullptr, nullptr, "ja", JA},
        {nullptr, nullptr, "ja.eucJP", JA},
        {nullptr, nullptr, "ja_JP@mod", JA},
        {nullptr, nullptr, "jam_JM", EN},  // another language whose code starts with ja
        {nullptr, nullptr, "de_DE.UTF-8", EN},
        {nullptr, nullptr, "C", EN},
        {nullptr, nullptr, nullptr, EN},
        {nullptr, nullptr, "", EN},
        // LC_ALL wins over LC_MESSAGES, which wins over LANG; an empty one is not set.
        {"en_GB.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", EN},
        {"ja_JP.UTF-8", "en_US.UTF-8", "en_US.UTF-8", JA},
        {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", JA},
        {"", "en_US.UTF-8", "ja_JP.UTF-8", EN},
        {"", "", "ja_JP.UTF-8", JA},
        {"C", nullptr, "ja_JP.UTF-8", EN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UiLanguage(c.all, c.messages, c.lang), c.language)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
}

std::vector<Uint8> Wave(int bits, int rate, std::vector<Uint8> samples, int riffExtra = 0) {
    std::vector<Uint8> w;
    const auto put32 = [&](Uint32 v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<Uint8>(v >> (8 * i)));
    };
    const auto put16 = [&](Uint16 v) {
        w.push_back(static_cast<Uint8>(v));
        w.push_back(static_cast<Uint8>(v >> 8));
    };
    const auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
    tag("RIFF");
    put32(static_cast<Uint32>(4 + 24 + 8 + samples.size() + riffExtra));
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(static_cast<Uint32>(rate));
    put32(static_cast<Uint32>(rate * bits / 8));
    put16(static_cast<Uint16>(bits / 8));
    put16(static_cast<Uint16>(bits));
    tag("data");
    put32(static_cast<Uint32>(samples.size()));
    w.insert(w.end(), samples.begin(), samples.end());
    return w;
}

TEST(SdlDriver, WaveReaderTakesPcmAndRefusesWhatIsNot) {
    WaveInfo info;
    const std::vector<Uint8> eight = Wave(8, 11025, {1, 2, 3, 4});
    ASSERT_TRUE(ReadWave(eight.data(), &info));
    EXPECT_EQ(info.format, AUDIO_U8);
    EXPECT_EQ(info.rate, 11025);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.length, 4u);
    EXPECT_EQ(info.data[0], 1);
    const std::vector<Uint8> sixteen = Wave(16, 22050, {0, 1, 0, 2});
    ASSERT_TRUE(ReadWave(sixteen.data(), &info));
    EXPECT_EQ(info.format, AUDIO_S16LSB);

    std::vector<Uint8> notRiff = eight;
    std::memcpy(notRiff.data(), "RIFX", 4);
    EXPECT_FALSE(ReadWave(notRiff.data(), &info));
    EXPECT_FALSE(ReadWave(Wave(24, 22050, {0, 0, 0}).data(), &info));
    std::vector<Uint8> compressed = eight;
    compressed[20] = 2;  // ADPCM
    EXPECT_FALSE(ReadWave(compressed.data(), &info));
    // A data chunk that claims more than the RIFF size holds.
    std::vector<Uint8> overlong = eight;
    overlong[40] = 200;
    EXPECT_FALSE(ReadWave(overlong.data(), &info));
    // A RIFF size that cuts the data chunk short.
    EXPECT_FALSE(ReadWave(Wave(8, 11025, {1, 2, 3, 4}, -2).data(), &info));
}

}  // namespace
