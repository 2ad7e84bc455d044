// The native driver's arithmetic: the default scale, where the picture lies
// in the window, the mouse mapped back to client pixels, a changed area put
// at its scaled place, the UI language from the locale, and the WAVE reader.
#include "platform/host/sdl/sdl_driver.h"
#include "platform/host/sdl/display_choice.h"
#include "platform/host/sdl/notice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace host::sdl;

// The game's picture, which the native program tells the driver.
constexpr PictureSize PICTURE = {600, 440};

TEST(SdlDriver, DefaultScaleIsTheLargestThatFits) {
    struct Case {
        int w, h, scale;
    } cases[] = {
        {1024, 768, 1},  {1024, 879, 1},  {1200, 880, 2},  {1199, 880, 1},  {1920, 1040, 2},
        {1920, 1320, 3}, {2560, 1400, 3}, {3840, 2160, 4}, {7680, 4320, 4}, {320, 200, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(FittingScale(PICTURE, c.w, c.h), c.scale) << c.w << " x " << c.h;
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
        const Placement p = PlaceClient(PICTURE, c.w, c.h, c.fullscreen, c.windowed);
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

// A drain keeps the last move of each run of moves and every other event in
// its place: moves, a press, moves, a release give move, press, move,
// release at the runs' last positions. A key, a leave or other buttons held
// end a run; a lone move stays.
TEST(SdlDriver, MovesReadInOneDrainAreMergedInOrder) {
    struct Ev {
        Uint32 type;
        int x = 0, y = 0;
        Uint32 state = 0;
        Uint32 window = 1;
    };
    auto Make = [](const Ev& v) {
        SDL_Event e = {};
        e.type = v.type;
        if (v.type == SDL_MOUSEMOTION) {
            e.motion.windowID = v.window;
            e.motion.x = v.x;
            e.motion.y = v.y;
            e.motion.state = v.state;
        } else if (v.type == SDL_MOUSEBUTTONDOWN || v.type == SDL_MOUSEBUTTONUP) {
            e.button.windowID = v.window;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = v.x;
            e.button.y = v.y;
        }
        return e;
    };
    constexpr Uint32 MOVE = SDL_MOUSEMOTION, DOWN = SDL_MOUSEBUTTONDOWN, UP = SDL_MOUSEBUTTONUP;
    const Uint32 L = SDL_BUTTON_LMASK, R = SDL_BUTTON_RMASK;
    const struct {
        const char* name;
        std::vector<Ev> in, out;
    } cases[] = {
        {"moves, press, moves, release",
         {{MOVE, 1, 1},
          {MOVE, 2, 2},
          {MOVE, 3, 3},
          {DOWN, 3, 3},
          {MOVE, 4, 4, L},
          {MOVE, 5, 5, L},
          {UP, 5, 5},
          {MOVE, 6, 6},
          {MOVE, 7, 7}},
         {{MOVE, 3, 3}, {DOWN, 3, 3}, {MOVE, 5, 5, L}, {UP, 5, 5}, {MOVE, 7, 7}}},
        {"a press and release with no move between",
         {{MOVE, 1, 1}, {DOWN, 1, 1}, {UP, 1, 1}},
         {{MOVE, 1, 1}, {DOWN, 1, 1}, {UP, 1, 1}}},
        {"a key between moves",
         {{MOVE, 1, 1}, {MOVE, 2, 2}, {SDL_KEYDOWN}, {MOVE, 3, 3}, {MOVE, 4, 4}},
         {{MOVE, 2, 2}, {SDL_KEYDOWN}, {MOVE, 4, 4}}},
        {"a leave between moves",
         {{MOVE, 1, 1}, {SDL_WINDOWEVENT}, {MOVE, 2, 2}},
         {{MOVE, 1, 1}, {SDL_WINDOWEVENT}, {MOVE, 2, 2}}},
        {"another button held", {{MOVE, 1, 1}, {MOVE, 2, 2, R}, {MOVE, 3, 3, R}}, {{MOVE, 1, 1}, {MOVE, 3, 3, R}}},
        {"another window", {{MOVE, 1, 1, 0, 1}, {MOVE, 2, 2, 0, 2}}, {{MOVE, 1, 1, 0, 1}, {MOVE, 2, 2, 0, 2}}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<SDL_Event> events;
        for (const Ev& v : c.in) events.push_back(Make(v));
        const int count = MergeMouseMoves(events.data(), static_cast<int>(events.size()));
        ASSERT_EQ(count, static_cast<int>(c.out.size())) << c.name;
        for (int i = 0; i < count; ++i) {
            const SDL_Event& e = events[i];
            const Ev& want = c.out[i];
            EXPECT_EQ(e.type, want.type) << c.name << ", event " << i;
            if (want.type == MOVE) {
                EXPECT_EQ(e.motion.x, want.x) << c.name << ", event " << i;
                EXPECT_EQ(e.motion.y, want.y) << c.name << ", event " << i;
                EXPECT_EQ(e.motion.state, want.state) << c.name << ", event " << i;
                EXPECT_EQ(e.motion.windowID, want.window) << c.name << ", event " << i;
            } else if (want.type == DOWN || want.type == UP) {
                EXPECT_EQ(e.button.x, want.x) << c.name << ", event " << i;
            }
        }
    }
}

// An area of the picture goes to the output as blocks of the scale at the
// picture's place, cut to the output; no other output pixel changes. The
// picture's pixels are their own coordinates, so a wrong source shows.
TEST(SdlDriver, AnAreaGoesToItsScaledPlaceAndNowhereElse) {
    constexpr int PW = 20, PH = 10;
    std::vector<Uint32> picture(PW * PH);
    for (int y = 0; y < PH; ++y)
        for (int x = 0; x < PW; ++x) picture[y * PW + x] = 0x10000u + (y << 8) + x;
    constexpr Uint32 UNTOUCHED = 0xDEADBEEF;
    const struct {
        const char* name;
        RECT area;
        Placement p;
        int ow, oh;
        SDL_Rect covered;
    } cases[] = {
        {"scale 1 at the origin", {3, 2, 7, 5}, {1, 0, 0}, 20, 10, {3, 2, 4, 3}},
        {"scale 1, letterboxed", {2, 1, 5, 3}, {1, 3, 2}, 30, 15, {5, 3, 3, 2}},
        {"scale 3, letterboxed", {0, 0, 2, 1}, {3, 5, 4}, 80, 40, {5, 4, 6, 3}},
        {"scale 2, the whole picture", {0, 0, PW, PH}, {2, 0, 0}, 40, 20, {0, 0, 40, 20}},
        {"scale 2, cut by the output's right and bottom edges", {17, 8, 20, 10}, {2, 0, 0}, 37, 19, {34, 16, 3, 3}},
        {"scale 3, cut by a negative offset", {0, 0, 3, 2}, {3, -4, -1}, 30, 30, {0, 0, 5, 5}},
        {"outside the output", {10, 0, 20, 10}, {1, 0, 0}, 8, 8, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        constexpr int PITCH = 100;  // wider than any output: a wrong pitch shows
        std::vector<Uint32> out(PITCH * c.oh, UNTOUCHED);
        const SDL_Rect r = PutScaled(picture.data(), PW, c.area, c.p, {out.data(), c.ow, c.oh, PITCH});
        EXPECT_EQ(r.x, c.covered.x);
        EXPECT_EQ(r.y, c.covered.y);
        EXPECT_EQ(r.w, c.covered.w);
        EXPECT_EQ(r.h, c.covered.h);
        int wrong = 0;
        for (int oy = 0; oy < c.oh; ++oy)
            for (int ox = 0; ox < PITCH; ++ox) {
                const POINT at = ToClient(c.p, ox, oy);
                const bool inside = ox < c.ow && at.x >= c.area.left && at.x < c.area.right && at.y >= c.area.top &&
                                    at.y < c.area.bottom;
                const Uint32 expect = inside ? picture[at.y * PW + at.x] : UNTOUCHED;
                if (out[oy * PITCH + ox] != expect && ++wrong <= 5)
                    ADD_FAILURE() << "output (" << ox << ", " << oy << ") is " << std::hex << out[oy * PITCH + ox]
                                  << ", not " << expect;
            }
        EXPECT_EQ(wrong, 0);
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

TEST(SdlDriver, DisplayChoicesAreKeptInTheXdgConfigFolder) {
    struct Case {
        const char *xdg, *home, *path;
    } cases[] = {
        {"/c", "/h", "/c/velmora/display"},
        {nullptr, "/home/ann", "/home/ann/.config/velmora/display"},
        {"", "/home/ann", "/home/ann/.config/velmora/display"},
        {"relative/dir", "/home/ann", "/home/ann/.config/velmora/display"},  // only absolute folders count
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {"relative", "also/relative", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayChoicePath(c.xdg, c.home), c.path) << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
}

// What the file says, and the default for whatever it does not say well.
TEST(SdlDriver, StoredDisplayChoicesAreReadWhereValidAndDefaultOtherwise) {
    struct Case {
        const char* text;
        int scale;
        bool fullscreen;
    } cases[] = {
        {"scale 2\nfullscreen 1\n", 2, true},
        {"fullscreen 0\nscale 4", 4, false},  // any order, no last newline
        {"scale 1\n", 1, false},
        {"fullscreen 1\n", 0, true},
        {"", 0, false},
        {"scale 0\nfullscreen 2\n", 0, false},
        {"scale 5\n", 0, false},
        {"scale -1\n", 0, false},
        {"scale 2x\nfullscreen yes\n", 0, false},
        {"scale 3 4\n", 0, false},
        {"scale\n", 0, false},
        {"scales 2\nFullscreen 1\n", 0, false},
        {"scale 99999999999999999999\n", 0, false},
        {"\x01\xff\nscale 3\n", 3, false},  // a line not understood leaves the others
    };
    for (const Case& c : cases) {
        const DisplayChoice d = ParseDisplayChoice(c.text);
        EXPECT_EQ(d.scale, c.scale) << c.text;
        EXPECT_EQ(d.fullscreen, c.fullscreen) << c.text;
    }
    for (const DisplayChoice written : {DisplayChoice{1, false}, DisplayChoice{4, true}}) {
        const DisplayChoice read = ParseDisplayChoice(FormatDisplayChoice(written));
        EXPECT_EQ(read.scale, written.scale);
        EXPECT_EQ(read.fullscreen, written.fullscreen);
    }
}

// Something other than a regular file where the choices are kept is read as
// no choice, and at once: a FIFO held the program forever before its window.
// Saving replaces it with the file, whatever waits in the new file's place.
TEST(SdlDriver, DisplayChoicesReadOnlyARegularFileAndNeverWait) {
    char folder[] = "/tmp/velmora-choice-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    const std::string dir = std::string(folder) + "/velmora", file = dir + "/display";
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    setenv("XDG_CONFIG_HOME", folder, 1);
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((file + ".new").c_str(), 0600), 0);
    // In a child with a deadline, so that a wait fails the test instead of hanging it.
    EXPECT_EXIT(
        {
            alarm(20);
            const DisplayChoice fifo = LoadDisplayChoice();
            SaveDisplayChoice({3, true});
            const DisplayChoice saved = LoadDisplayChoice();
            std::exit(fifo.scale == 0 && !fifo.fullscreen && saved.scale == 3 && saved.fullscreen ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    std::remove((file + ".new").c_str());
    std::remove(file.c_str());
    ASSERT_EQ(mkdir(file.c_str(), 0700), 0);  // a folder in its place
    const DisplayChoice folderRead = LoadDisplayChoice();
    EXPECT_EQ(folderRead.scale, 0);
    rmdir(file.c_str());
    rmdir(dir.c_str());
    rmdir(folder);
    unsetenv("XDG_CONFIG_HOME");
}

// A message over the picture is broken where its lines would not fit: at a
// space or after a folder's slash where there is one, else between two
// characters, never inside one. Here every character is 10 pixels wide.
TEST(SdlDriver, AMessageBreaksWhereItsLinesWouldNotFit) {
    const auto measure = [](const std::string& s) {
        int characters = 0;
        for (unsigned char c : s) characters += (c & 0xC0) != 0x80;
        return characters * 10;
    };
    using Lines = std::vector<std::string>;
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"", {""}},
        {"short", {"short"}},
        {"two\nlines", {"two", "lines"}},
        {"one two three four", {"one two", "three four"}},
        {"/home/ann/velmora/replays/x.vrp", {"/home/ann/", "velmora/", "replays/", "x.vrp"}},
        {"abcdefghijklmnop", {"abcdefghij", "klmnop"}},
        {"\xE3\x83\xB4\xE3\x82\xA7\xE3\x83\xAB\xE3\x83\xA2\xE3\x83\xA9\xE3\x83\xB4\xE3\x82\xA7\xE3\x83\xAB\xE3\x83\xA2"
         "\xE3\x83\xA9"
         "\xE3\x83\xB4\xE3\x82\xA7",
         {"\xE3\x83\xB4\xE3\x82\xA7\xE3\x83\xAB\xE3\x83\xA2\xE3\x83\xA9\xE3\x83\xB4\xE3\x82\xA7\xE3\x83\xAB\xE3\x83\xA2"
          "\xE3\x83\xA9",
          "\xE3\x83\xB4\xE3\x82\xA7"}},
    };
    for (const auto& c : cases) EXPECT_EQ(BreakLines(c.text, 100, measure), c.lines) << c.text;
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

// The voice's output: samples as the device takes them, in buffers of any size.
std::vector<Sint16> Play(host::sdl::Voice& voice, int count, int buffer = 64) {
    std::vector<Sint16> out(static_cast<size_t>(count));
    for (int at = 0; at < count; at += buffer) voice.Fill(out.data() + at, std::min(buffer, count - at));
    return out;
}

// A sound cut short fades: from where it was cut its own samples go on under a
// gain that starts near 1, never rises, and ends near 0 within 2 to 10 ms at
// 22050 Hz, adding no step of more than a fiftieth of full scale; everything
// before the cut is exact (checked by the caller), and so is what follows.
void ExpectRamp(const std::vector<Sint16>& out, size_t cut, const std::vector<Sint16>& wouldPlay,
                const std::vector<Sint16>& after, const char* what) {
    SCOPED_TRACE(what);
    const auto followedBy = [&](size_t at) {
        return at + after.size() <= out.size() && std::equal(after.begin(), after.end(), out.begin() + at);
    };
    size_t end = cut;
    while (end < cut + wouldPlay.size() && !followedBy(end)) ++end;
    ASSERT_TRUE(followedBy(end)) << "what follows the ramp is not whole";
    EXPECT_GE(end - cut, 44u) << "a ramp shorter than 2 ms";
    EXPECT_LE(end - cut, 220u) << "a ramp longer than 10 ms";
    double gain = 1.0;
    for (size_t i = cut; i < end; ++i) {
        const double c = wouldPlay[i - cut], g = out[i] / c;
        ASSERT_GE(g, 0.0) << "sample " << i;
        ASSERT_LE(g, gain + 1.0 / std::abs(c)) << "the gain rose at sample " << i;
        if (i == cut) {
            EXPECT_GE(g, 0.95);
        } else {
            // The sound's own steps, and a fiftieth of full scale more.
            EXPECT_LE(std::abs(out[i] - out[i - 1]), std::abs(c - wouldPlay[i - cut - 1]) + 32768 / 50)
                << "a step at sample " << i;
        }
        gain = g;
    }
    EXPECT_LE(gain, 0.05) << "the ramp ends in a step";
}

TEST(SdlSound, ACutSoundFadesOutInAFewMillisecondsAndTheNextStartsWhole) {
    using host::sdl::Voice;
    // Loud and far from zero, so a step at the cut would click; every sample its own.
    std::vector<Sint16> tune(1000), beep(300);
    for (size_t i = 0; i < tune.size(); ++i) tune[i] = static_cast<Sint16>(20000 + i);
    for (size_t i = 0; i < beep.size(); ++i) beep[i] = static_cast<Sint16>(1000 + 10 * i);
    const auto from = [](const std::vector<Sint16>& s, size_t at, size_t n, bool loop) {
        std::vector<Sint16> v;
        for (size_t i = 0; i < n && (loop || at + i < s.size()); ++i) v.push_back(s[(at + i) % s.size()]);
        return v;
    };
    const std::vector<Sint16> silence(300, 0);

    {  // STOP: the tune fades where it was, then silence.
        Voice v;
        v.Start(tune.data(), 1000, true);
        std::vector<Sint16> out = Play(v, 500);
        EXPECT_EQ(out, from(tune, 0, 500, false)) << "before the cut";
        v.Stop();
        const std::vector<Sint16> rest = Play(v, 600, 37);
        out.insert(out.end(), rest.begin(), rest.end());
        ExpectRamp(out, 500, from(tune, 500, 300, true), silence, "stopped");
    }
    {  // A new sound over a playing one, cut across the loop's seam.
        Voice v;
        v.Start(tune.data(), 1000, true);
        std::vector<Sint16> out = Play(v, 1960);
        v.Start(beep.data(), 300, false);
        const std::vector<Sint16> rest = Play(v, 800, 100);
        out.insert(out.end(), rest.begin(), rest.end());
        ExpectRamp(out, 1960, from(tune, 960, 300, true), beep, "replaced at the seam");
        EXPECT_EQ(std::vector<Sint16>(out.end() - 100, out.end()), std::vector<Sint16>(100, 0)) << "the beep looped";
    }
    {  // A sound that ends during its ramp: the next starts where it ended.
        Voice v;
        v.Start(beep.data(), 300, false);
        std::vector<Sint16> out = Play(v, 280);
        v.Start(tune.data(), 1000, false);
        const std::vector<Sint16> rest = Play(v, 200);
        out.insert(out.end(), rest.begin(), rest.end());
        for (size_t i = 280; i < 300; ++i) EXPECT_LE(out[i], beep[i]) << "sample " << i;
        EXPECT_EQ(std::vector<Sint16>(out.begin() + 300, out.end()), from(tune, 0, 180, false)) << "the tune";
    }
    {  // A cut during a ramp goes on with the same ramp; the last sound asked for follows.
        Voice v;
        v.Start(tune.data(), 1000, true);
        std::vector<Sint16> out = Play(v, 100);
        v.Start(beep.data(), 300, false);
        std::vector<Sint16> rest = Play(v, 30);
        out.insert(out.end(), rest.begin(), rest.end());
        v.Stop();
        v.Start(beep.data() + 100, 200, false);
        rest = Play(v, 400, 7);
        out.insert(out.end(), rest.begin(), rest.end());
        ExpectRamp(out, 100, from(tune, 100, 300, true), from(beep, 100, 200, false), "cut twice");
    }
    {  // Nothing to cut: a sound starts at once; one that ends by itself ends exactly.
        Voice v;
        v.Stop();
        v.Start(beep.data(), 300, false);
        std::vector<Sint16> whole = from(beep, 0, 300, false);
        whole.resize(400, 0);
        EXPECT_EQ(Play(v, 400, 50), whole);
    }
}

// SDL's audio thread wakes for every buffer, also while its device is paused:
// a device that has played only silence for a while is closed, and the next
// sound opens it again; a rest shorter than that keeps it, as opening one on
// a sound server costs tens of milliseconds. SDL's disk driver, whose file
// each opening would start again, stays open.
TEST(SdlSound, ADeviceClosesAfterAWhileOfSilenceExceptOneWritingAFile) {
    using host::sdl::Sound;
    const std::string file = ::testing::TempDir() + "velmora-sound.raw";
    SDL_setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::vector<Uint8> samples(2000);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<Uint8>(i % 2 ? 0x40 : 0x10);
    const std::vector<Uint8> wave = Wave(16, 22050, samples);
    constexpr DWORD T = 100000;  // the clock the driver would pass
    for (const char* driver : {"dummy", "disk"}) {
        SCOPED_TRACE(driver);
        const bool closes = std::strcmp(driver, "dummy") == 0;
        ASSERT_EQ(SDL_AudioInit(driver), 0) << SDL_GetError();
        Sound sound;
        ASSERT_TRUE(sound.Open());
        ASSERT_TRUE(sound.Play(wave.data(), SND_ASYNC | SND_LOOP));
        EXPECT_EQ(sound.Idle(T), closes ? Sound::LOOK_WHILE_PLAYING_MS : INFINITE) << "while a sound plays";
        EXPECT_TRUE(sound.DeviceOpen()) << "closed while a sound plays";
        ASSERT_TRUE(sound.Play(nullptr, 0));
        // The stop fades out on the audio thread within a few milliseconds:
        // the first look that finds silence is at T.
        for (int i = 0; i < 200 && sound.Idle(T) == Sound::LOOK_WHILE_PLAYING_MS; ++i) SDL_Delay(10);
        const DWORD rest = Sound::SILENCE_BEFORE_CLOSE_MS;
        EXPECT_EQ(sound.Idle(T + rest - 1), closes ? 1 : INFINITE) << "a rest shorter than the while";
        EXPECT_TRUE(sound.DeviceOpen()) << "closed at a short rest";
        // A sound in the rest starts it again.
        ASSERT_TRUE(sound.Play(wave.data(), SND_ASYNC));
        sound.Idle(T + rest - 1);
        for (int i = 0; i < 200 && sound.Idle(T + rest) == Sound::LOOK_WHILE_PLAYING_MS; ++i) SDL_Delay(10);
        EXPECT_EQ(sound.Idle(T + 2 * rest - 1), closes ? 1 : INFINITE) << "the rest counts from the last sound";
        EXPECT_TRUE(sound.DeviceOpen());
        EXPECT_EQ(sound.Idle(T + 2 * rest), INFINITE);
        EXPECT_EQ(sound.DeviceOpen(), !closes) << "after the whole while of silence";
        EXPECT_TRUE(sound.IsOpen()) << "the program still has a sound device";
        EXPECT_TRUE(sound.Play(nullptr, 0));
        EXPECT_EQ(sound.DeviceOpen(), !closes) << "a stop opens nothing";
        EXPECT_TRUE(sound.Play(wave.data(), SND_ASYNC));
        EXPECT_TRUE(sound.DeviceOpen());
        sound.Close();
        SDL_AudioQuit();
    }
    std::remove(file.c_str());
}
