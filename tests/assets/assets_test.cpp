// The committed pictures, sounds, icon and round files keep the contracts the
// program reads them by. Pictures, sounds and the icon are read back as the
// game reads them, through the resources of this executable; the round files
// from beside it.
#include "beside_program.h"
#include "game/opponents.h"
#include "gfx/scene.h"
#include "platform/win32.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint8_t KEY = 123;
constexpr uint32_t PIXELS_AT = 14 + 40 + 1024;
constexpr uint32_t ROUND_FILE_SIZE = PIXELS_AT + 300 * 400;
static_assert(PIXELS_AT == 1078 && ROUND_FILE_SIZE == 121078, "file header, info header, 256 colours, pixels");

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

struct Blob {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

Blob Resource(LPCSTR type, int id) {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(id), type);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(nullptr, found);
    if (!loaded) return {};
    return {static_cast<const uint8_t*>(LockResource(loaded)), SizeofResource(nullptr, found)};
}

std::vector<uint8_t> ReadFile(const char* name) {
    std::vector<uint8_t> out;
    if (FILE* f = std::fopen(name, "rb")) {
        uint8_t buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.insert(out.end(), buf, buf + n);
        std::fclose(f);
    }
    return out;
}

// An 8-bit BMP file image, checked as the picture loader and the round loader rely on it.
struct Picture {
    const uint8_t* data;
    int32_t width, height, stride;

    uint8_t At(int32_t x, int32_t y) const { return data[PIXELS_AT + (height - 1 - y) * stride + x]; }
    const uint8_t* Colour(int i) const { return data + 54 + 4 * i; }  // blue, green, red, reserved
    bool IsRgb(int i, uint8_t r, uint8_t g, uint8_t b) const {
        return Colour(i)[2] == r && Colour(i)[1] == g && Colour(i)[0] == b;
    }
};

void ExpectBmp(const uint8_t* d, size_t size, int32_t width, int32_t height, Picture& out) {
    ASSERT_GE(size, PIXELS_AT);
    const int32_t stride = (width + 3) & ~3;
    EXPECT_EQ(0, std::memcmp(d, "BM", 2));
    EXPECT_EQ(PIXELS_AT, U32(d + 10)) << "bfOffBits";
    EXPECT_EQ(static_cast<uint32_t>(stride * height), U32(d + 2) - U32(d + 10)) << "bfSize - bfOffBits";
    EXPECT_EQ(size, U32(d + 2)) << "the whole file is stored";
    EXPECT_EQ(40u, U32(d + 14));
    EXPECT_EQ(width, I32(d + 18));
    EXPECT_EQ(height, I32(d + 22)) << "positive: bottom-up";
    EXPECT_EQ(1, U16(d + 26));
    EXPECT_EQ(8, U16(d + 28));
    EXPECT_EQ(0u, U32(d + 30)) << "uncompressed";
    ASSERT_GE(size, PIXELS_AT + static_cast<size_t>(stride) * height);
    out = {d, width, height, stride};
}

Picture LoadPicture(int id, int32_t width, int32_t height) {
    Blob b = Resource("DIB", id);
    Picture p{};
    EXPECT_NE(nullptr, b.data) << "DIB " << id;
    if (b.data) ExpectBmp(b.data, b.size, width, height, p);
    return p;
}

TEST(PictureResources, HaveTheirSizeAndEightBitBottomUpLayout) {
    const struct {
        int id;
        int32_t w, h;
    } cases[] = {{IDB_MAIN_SCREEN, 600, 440},
                 {IDB_SPRITE_SHEET, 528, 384},
                 {IDB_TITLE, 376, 300},
                 {IDB_PUBLISHER_LOGO, 376, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_NE(nullptr, LoadPicture(c.id, c.w, c.h).data);
    }
}

TEST(PictureResources, MainScreenAndSpriteSheetShareOneTableWithTheFixedEntries) {
    const Picture screen = LoadPicture(IDB_MAIN_SCREEN, 600, 440), sheet = LoadPicture(IDB_SPRITE_SHEET, 528, 384);
    ASSERT_TRUE(screen.data && sheet.data);
    EXPECT_EQ(0, std::memcmp(screen.Colour(0), sheet.Colour(0), 1024));
    EXPECT_TRUE(sheet.IsRgb(0, 0, 0, 0));
    EXPECT_TRUE(sheet.IsRgb(KEY, 255, 0, 255));
    for (int i = 138; i <= 237; ++i) EXPECT_TRUE(sheet.IsRgb(i, 0, 0, 0)) << "entry " << i << " is the rounds'";
    for (const Picture* p : {&screen, &sheet})
        for (int32_t y = 0; y < p->height; ++y)
            for (int32_t x = 0; x < p->width; ++x) ASSERT_LE(p->At(x, y), 133) << x << "," << y;
    for (int32_t y = 0; y < screen.height; ++y)
        for (int32_t x = 0; x < screen.width; ++x)
            ASSERT_NE(KEY, screen.At(x, y)) << "magenta on screen at " << x << "," << y;
}

TEST(PictureResources, SplashPicturesHaveTablesOfTheirOwn) {
    const Picture sheet = LoadPicture(IDB_SPRITE_SHEET, 528, 384);
    for (int id : {IDB_TITLE, IDB_PUBLISHER_LOGO}) {
        const Picture p = LoadPicture(id, 376, 300);
        ASSERT_TRUE(p.data && sheet.data);
        EXPECT_NE(0, std::memcmp(p.Colour(0), sheet.Colour(0), 1024)) << id;
    }
}

bool InsideAnyFrame(int32_t x, int32_t y) {
    for (int f = 1; f <= FRAME_COUNT; ++f) {
        const FrameDef& d = FRAME_DEFS[f];
        if (x >= d.x && x < d.x + d.width && y >= d.y && y < d.y + d.height) return true;
    }
    return false;
}

TEST(SpriteSheet, KeyColourIsTheTopLeftPixelAndFillsEverythingOutsideTheFrames) {
    const Picture sheet = LoadPicture(IDB_SPRITE_SHEET, 528, 384);
    ASSERT_TRUE(sheet.data);
    EXPECT_EQ(KEY, sheet.data[PIXELS_AT + (sheet.height - 1) * sheet.stride]) << "display (0, 0)";
    for (int32_t y = 0; y < sheet.height; ++y)
        for (int32_t x = 0; x < sheet.width; ++x) {
            if (!InsideAnyFrame(x, y)) {
                ASSERT_EQ(KEY, sheet.At(x, y)) << x << "," << y;
            }
        }
}

enum class Shape { Disc, Banner, Opaque, Button };

Shape ShapeOf(int frame) {
    // Portraits are also drawn without the key, in the settings menu.
    for (const OpponentDef& o : OPPONENTS)
        if (frame == o.portraitFrame) return Shape::Opaque;
    if (frame <= FRAME_LAMP_DARK) return Shape::Disc;  // puck, mallets, lamps: discs
    if (frame >= FRAME_PAUSE_LABEL && frame <= FRAME_NEW_GAME_LIT) return Shape::Button;
    return Shape::Banner;  // lettering on the key colour
}

TEST(SpriteSheet, EveryFrameIsDrawnInsideItsRectangleWithTheKeyWhereTheBackgroundShows) {
    const Picture sheet = LoadPicture(IDB_SPRITE_SHEET, 528, 384);
    ASSERT_TRUE(sheet.data);
    for (int f = 1; f <= FRAME_COUNT; ++f) {
        SCOPED_TRACE(f);
        const FrameDef& d = FRAME_DEFS[f];
        ASSERT_EQ(0, d.image);
        ASSERT_LE(d.x + d.width, sheet.width);
        ASSERT_LE(d.y + d.height, sheet.height);
        int drawn = 0, keyed = 0;
        for (int r = 0; r < d.height; ++r)
            for (int c = 0; c < d.width; ++c) (sheet.At(d.x + c, d.y + r) == KEY ? keyed : drawn)++;
        EXPECT_GT(drawn, d.width * d.height / 8) << "the frame shows something";
        const uint8_t corners[] = {sheet.At(d.x, d.y), sheet.At(d.x + d.width - 1, d.y),
                                   sheet.At(d.x, d.y + d.height - 1), sheet.At(d.x + d.width - 1, d.y + d.height - 1)};
        switch (ShapeOf(f)) {
        case Shape::Disc:
        case Shape::Banner:
            for (uint8_t v : corners) EXPECT_EQ(KEY, v);
            if (ShapeOf(f) == Shape::Banner) {
                EXPECT_GT(keyed, d.width * d.height / 4) << "the background shows around the letters";
            }
            break;
        case Shape::Opaque:
            EXPECT_EQ(0, keyed);
            break;
        case Shape::Button:
            // The face reaches every edge, so the lit button covers the unlit one.
            EXPECT_NE(KEY, sheet.At(d.x + d.width / 2, d.y));
            EXPECT_NE(KEY, sheet.At(d.x + d.width / 2, d.y + d.height - 1));
            EXPECT_NE(KEY, sheet.At(d.x, d.y + d.height / 2));
            EXPECT_NE(KEY, sheet.At(d.x + d.width - 1, d.y + d.height / 2));
            break;
        }
    }
}

TEST(SpriteSheet, DiscsAreRoundAndFillTheirSquare) {
    const Picture sheet = LoadPicture(IDB_SPRITE_SHEET, 528, 384);
    ASSERT_TRUE(sheet.data);
    // The puck touches the walls with its edge: it spans its whole 32 pixel frame.
    for (int f : {1, 2, 3}) {
        SCOPED_TRACE(f);
        const FrameDef& d = FRAME_DEFS[f];
        const int mid = d.width / 2;
        EXPECT_NE(KEY, sheet.At(d.x + mid, d.y));
        EXPECT_NE(KEY, sheet.At(d.x, d.y + mid));
        EXPECT_NE(KEY, sheet.At(d.x + d.width - 1, d.y + mid));
        EXPECT_NE(KEY, sheet.At(d.x + mid, d.y + d.height - 1));
        EXPECT_EQ(KEY, sheet.At(d.x + 2, d.y + 2));
    }
}

TEST(MainScreen, EachLitButtonCoversItsUnlitButtonExactly) {
    const Picture screen = LoadPicture(IDB_MAIN_SCREEN, 600, 440), sheet = LoadPicture(IDB_SPRITE_SHEET, 528, 384);
    ASSERT_TRUE(screen.data && sheet.data);
    // Where a lit frame lets the screen show through, the screen must be the panel
    // around the button, not a piece of the unlit button.
    const struct {
        int frame;
        int32_t x, y;
    } cases[] = {{FRAME_HELP_LIT, 456, 285},
                 {FRAME_SOUND_LIT, 456, 321},
                 {FRAME_NEW_GAME_LIT, 456, 357},
                 {FRAME_EXIT_LIT, 456, 393},
                 {FRAME_PAUSE_LABEL, 105, 411}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        const FrameDef& d = FRAME_DEFS[c.frame];
        for (int r = 0; r < d.height; ++r)
            for (int col = 0; col < d.width; ++col) {
                if (sheet.At(d.x + col, d.y + r) != KEY) continue;
                const int32_t outside = col < d.width / 2 ? c.x - 1 : c.x + d.width;
                EXPECT_EQ(screen.At(outside, c.y + r), screen.At(c.x + col, c.y + r)) << col << "," << r;
            }
        // The unlit button differs from the panel: there is a button to light.
        EXPECT_NE(screen.At(c.x - 1, c.y + d.height / 2), screen.At(c.x + 8, c.y + d.height / 2));
    }
}

TEST(RoundFiles, AreThreeHundredByFourHundredWithValuesIntoTheirFirstHundredColours) {
    std::vector<uint32_t> commonest;
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "data" + std::to_string(i) + ".dat";
        SCOPED_TRACE(name);
        const std::vector<uint8_t> file = ReadFile(BesideTestProgram(name).c_str());
        ASSERT_EQ(ROUND_FILE_SIZE, file.size());
        Picture p{};
        ExpectBmp(file.data(), file.size(), 300, 400, p);
        ASSERT_NE(nullptr, p.data);
        std::map<uint8_t, int> counts;
        for (size_t k = PIXELS_AT; k < file.size(); ++k) {
            ASSERT_LT(file[k], 100) << "byte " << k;
            counts[file[k]]++;
        }
        const auto top = std::max_element(counts.begin(), counts.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
        const uint8_t* c = p.Colour(top->first);
        commonest.push_back(c[0] | (c[1] << 8) | (c[2] << 16));
    }
    // Five clearly different surfaces: no two share their main colour.
    std::vector<uint32_t> sorted = commonest;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.end(), std::adjacent_find(sorted.begin(), sorted.end()));
}

struct WaveCase {
    int id;
    uint32_t rate;
    uint16_t bits;
    double seconds;
    bool loops;
};

TEST(WaveResources, AreMonoPcmOfTheirFormatAndLength) {
    const WaveCase cases[] = {{IDW_HIT, 11025, 8, 0.24, false},   {IDW_WALL, 11025, 8, 0.27, false},
                              {IDW_GOAL, 11025, 8, 0.31, false},  {IDW_START, 11025, 8, 0.47, false},
                              {IDW_PAUSE, 11025, 8, 0.39, false}, {IDW_WIN, 22050, 16, 2.66, false},
                              {IDW_LOSE, 22050, 16, 4.11, false}, {IDW_MENU_MUSIC, 22050, 16, 20.2, true}};
    for (const WaveCase& c : cases) {
        SCOPED_TRACE(c.id);
        const Blob b = Resource("WAVE", c.id);
        ASSERT_NE(nullptr, b.data);
        ASSERT_GE(b.size, 44u);
        const uint8_t* d = b.data;
        EXPECT_EQ(0, std::memcmp(d, "RIFF", 4));
        EXPECT_EQ(b.size - 8, U32(d + 4)) << "RIFF size";
        EXPECT_EQ(0, std::memcmp(d + 8, "WAVEfmt ", 8));
        EXPECT_EQ(16u, U32(d + 16)) << "a 16-byte format chunk";
        EXPECT_EQ(1, U16(d + 20)) << "PCM";
        EXPECT_EQ(1, U16(d + 22)) << "mono";
        EXPECT_EQ(c.rate, U32(d + 24));
        EXPECT_EQ(c.rate * c.bits / 8, U32(d + 28));
        EXPECT_EQ(c.bits / 8, U16(d + 32));
        EXPECT_EQ(c.bits, U16(d + 34));
        ASSERT_EQ(0, std::memcmp(d + 36, "data", 4)) << "the data chunk follows at once";
        const uint32_t bytes = U32(d + 40);
        ASSERT_LE(44u + bytes, b.size);
        const double seconds = bytes / (c.bits / 8.0) / c.rate;
        EXPECT_NEAR(c.seconds, seconds, c.seconds * 0.05);

        // Samples as -1..1; no clipping, no click at either end (or, for the loop, at the seam).
        const size_t n = bytes / (c.bits / 8);
        auto sample = [&](size_t i) {
            return c.bits == 8 ? (d[44 + i] - 128) / 128.0 : static_cast<int16_t>(U16(d + 44 + 2 * i)) / 32768.0;
        };
        double peak = 0;
        for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(sample(i)));
        EXPECT_LT(peak, 0.9) << "headroom below full scale";
        EXPECT_GT(peak, 0.5) << "loud enough";
        EXPECT_LT(std::abs(sample(0)), 0.02);
        if (c.loops) {
            EXPECT_LT(std::abs(sample(n - 1) - sample(0)), 0.02) << "the end runs on into the start";
        } else {
            EXPECT_LT(std::abs(sample(n - 1)), 0.02);
        }
    }
}

TEST(IconResource, HoldsSixteenThirtyTwoFortyEightAndTwoHundredFiftySixPixelImages) {
    const Blob group = Resource(MAKEINTRESOURCEA(14), IDI_VELMORA);  // RT_GROUP_ICON
    ASSERT_NE(nullptr, group.data);
    ASSERT_GE(group.size, 6u);
    EXPECT_EQ(1, U16(group.data + 2)) << "icons";
    const int count = U16(group.data + 4);
    ASSERT_EQ(group.size, 6u + 14u * count);
    std::vector<int> sizes;
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = group.data + 6 + 14 * i;
        sizes.push_back(e[0] == 0 ? 256 : e[0]);
        EXPECT_EQ(e[0], e[1]) << "square";
        EXPECT_NE(nullptr, Resource(MAKEINTRESOURCEA(3), U16(e + 12)).data) << "RT_ICON " << U16(e + 12);
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ((std::vector<int>{16, 32, 48, 256}), sizes);
}

// The manifest the program carries: UTF-8 as its code page, and an identity
// that fits a build for any processor.
TEST(ManifestResource, NamesAnyProcessorAndTheUtf8CodePage) {
    const Blob manifest = Resource(MAKEINTRESOURCEA(24), 1);  // RT_MANIFEST
    ASSERT_NE(nullptr, manifest.data);
    const std::string text(reinterpret_cast<const char*>(manifest.data), manifest.size);
    const size_t identity = text.find("<assemblyIdentity");
    ASSERT_NE(identity, std::string::npos);
    const std::string element = text.substr(identity, text.find('>', identity) - identity);
    EXPECT_NE(element.find("processorArchitecture=\"*\""), std::string::npos) << element;
    EXPECT_NE(text.find(">UTF-8</activeCodePage>"), std::string::npos);
}

}  // namespace
