// Round pictures read from files beside the program, driven through the host stand-in.
#include "gfx/round_picture.h"

#include "app/app.h"
#include "gfx/scene.h"
#include "gfx/surface.h"
#include "gfx_fixtures.h"
#include "platform/host/host.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace gfx_test;

namespace {

RGBQUAD RoundQuad(int k, int salt) {
    return {static_cast<BYTE>(k + salt), static_cast<BYTE>(200 - k), static_cast<BYTE>(salt * 3), 0};
}

// A round picture file: colour k from RoundQuad, pixel value chosen per display position.
std::vector<uint8_t> RoundFileBytes(int salt, uint8_t (*value)(int x, int y, int salt), size_t size = ROUND_FILE_SIZE) {
    std::vector<uint8_t> b(ROUND_FILE_SIZE, 0);
    b[0] = 'B';
    b[1] = 'M';
    for (int k = 0; k < 256; ++k) {
        const RGBQUAD q = k < ROUND_COLORS ? RoundQuad(k, salt) : RGBQUAD{255, 255, 255, 0};
        std::memcpy(&b[54 + 4 * k], &q, 4);
    }
    for (int y = 0; y < ROUND_HEIGHT; ++y)
        for (int x = 0; x < ROUND_WIDTH; ++x) b[1078 + (ROUND_HEIGHT - 1 - y) * ROUND_WIDTH + x] = value(x, y, salt);
    b.resize(size, 0xEE);
    return b;
}

uint8_t Pattern(int x, int y, int salt) { return static_cast<uint8_t>((x + 3 * y + salt) % ROUND_COLORS); }

// Out-of-range values at the four corners show how every byte is mapped.
uint8_t CornerValues(int x, int y, int salt) {
    if (x == 0 && y == 0) return 0;
    if (x == ROUND_WIDTH - 1 && y == 0) return 99;
    if (x == 0 && y == ROUND_HEIGHT - 1) return 117;
    if (x == ROUND_WIDTH - 1 && y == ROUND_HEIGHT - 1) return 118;
    return Pattern(x, y, salt);
}

class RoundPicture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGraphics();
        host::Reset();
        folder = ::testing::TempDir() + "velmora_rounds_" + std::to_string(getpid());
        mkdir(folder.c_str(), 0755);
        SetAppDir(folder + "\\");
        dc = GetDC(nullptr);
        const std::vector<RGBQUAD> quads = TestQuads();
        g_palette.CreateFromRgbQuads(quads.data(), 256);
        ASSERT_EQ(g_images[1].CreateBlank(dc, 600, 440, &g_palette, 0), 1);
        FillPattern(g_images[1], 0);
        ASSERT_EQ(g_backBuffer.CreateBlank(dc, 600, 440, &g_palette, 0), 1);
    }
    void TearDown() override {
        for (const std::string& f : written) std::remove(f.c_str());
        rmdir(folder.c_str());
        ReleaseDC(nullptr, dc);
        ResetGraphics();
        EXPECT_EQ(host::LiveGdiObjects(), 0);
        EXPECT_EQ(host::LiveDCs(), 0);
        host::Reset();
    }
    static void SetAppDir(const std::string& dir) {
        ASSERT_LT(dir.size(), sizeof g_appDir);
        std::memcpy(g_appDir, dir.c_str(), dir.size() + 1);
    }
    void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr) << path;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        written.push_back(path);
    }

    std::string folder;
    std::vector<std::string> written;
    HDC dc = nullptr;
};

TEST_F(RoundPicture, PastesIntoTheRinkAndTakesPaletteEntries138To237) {
    const std::string dir = g_appDir;
    const PALETTEENTRY before = g_palette.logPalette.entries[0];
    const Picture original = Snapshot(g_images[1]);
    for (int salt : {1, 2}) {  // the second round replaces all of the first
        const std::string name = "data" + std::to_string(salt) + ".dat";
        Write(folder + "/" + name, RoundFileBytes(salt, CornerValues, ROUND_FILE_SIZE + 100 * (salt - 1)));
        const int objects = host::LiveGdiObjects();
        // Marks in the old back buffer: the new one must not show them.
        std::memset(g_backBuffer.bits, 7, 600 * 440);

        ASSERT_EQ(LoadRoundPicture(dc, name.c_str(), 1), 1);
        EXPECT_EQ(g_appDir, dir);

        Picture expected = original;
        for (int y = 0; y < ROUND_HEIGHT; ++y)
            for (int x = 0; x < ROUND_WIDTH; ++x)
                expected.At(18 + x, 5 + y) = static_cast<uint8_t>(CornerValues(x, y, salt) + 138);
        EXPECT_EQ(Snapshot(g_images[1]).pixels, expected.pixels);
        EXPECT_EQ(*g_images[1].PixelAt(18, 5), 138);
        EXPECT_EQ(*g_images[1].PixelAt(317, 5), 237);
        EXPECT_EQ(*g_images[1].PixelAt(18, 404), 255);
        EXPECT_EQ(*g_images[1].PixelAt(317, 404), 0);

        for (int i = 0; i < 256; ++i) {
            const PALETTEENTRY& e = g_palette.logPalette.entries[i];
            const RGBQUAD q = i >= 138 && i <= 237 ? RoundQuad(i - 138, salt) : TestQuad(i);
            EXPECT_EQ(RGB(e.peRed, e.peGreen, e.peBlue), ColorOf(q)) << "entry " << i;
            EXPECT_EQ(e.peFlags, 0);
        }
        EXPECT_EQ(std::memcmp(&g_palette.logPalette.entries[0], &before, sizeof before), 0);

        // A new, blank back buffer in place of the old; no handle is left behind.
        // Its handle may well be the old one's (the allocator reuses the
        // place): what shows it is new is that it takes the colours of this
        // round's entries, which a section only does when made after the change.
        ASSERT_NE(g_backBuffer.bitmap, nullptr);
        EXPECT_EQ(std::count(g_backBuffer.bits, g_backBuffer.bits + 600 * 440, 0), 600 * 440);
        EXPECT_EQ(host::LiveGdiObjects(), objects);
        EXPECT_EQ(g_palette.savedPalette, nullptr);
        HWND window = CreateWindowExA(0, "STATIC", "", WS_VISIBLE, 0, 0, 600, 440, nullptr, nullptr, nullptr, nullptr);
        HDC windowDC = GetDC(window);
        for (int k : {0, 99}) {
            *g_backBuffer.PixelAt(k, 0) = static_cast<uint8_t>(138 + k);
            ASSERT_EQ(g_backBuffer.Blit(windowDC, 0, 0, 0, 0, 0, 0), 1);
            EXPECT_EQ(GetPixel(windowDC, k, 0), ColorOf(RoundQuad(k, salt))) << "entry " << 138 + k;
        }
        ReleaseDC(window, windowDC);
        DestroyWindow(window);
    }
}

TEST_F(RoundPicture, TheNextFullFrameShowsTheNewRinkInItsColours) {
    Write(folder + "/data1.dat", RoundFileBytes(4, Pattern));
    ASSERT_EQ(LoadRoundPicture(dc, "data1.dat", 1), 1);
    HWND window = CreateWindowExA(0, "STATIC", "", WS_VISIBLE, 0, 0, 600, 440, nullptr, nullptr, nullptr, nullptr);
    HDC windowDC = GetDC(window);
    g_bgIndex = 1;
    ComposeFrame();
    Present(windowDC);
    struct Case {
        int x, y;
        RGBQUAD color;
    };
    const Case cases[] = {
        {18, 5, RoundQuad(Pattern(0, 0, 4), 4)},
        {317, 404, RoundQuad(Pattern(299, 399, 4), 4)},
        {100, 200, RoundQuad(Pattern(82, 195, 4), 4)},
        {17, 5, TestQuad(*g_images[1].PixelAt(17, 5))},
        {318, 404, TestQuad(*g_images[1].PixelAt(318, 404))},
        {200, 405, TestQuad(*g_images[1].PixelAt(200, 405))},
    };
    for (const Case& c : cases) EXPECT_EQ(GetPixel(windowDC, c.x, c.y), ColorOf(c.color)) << c.x << "," << c.y;
    ReleaseDC(window, windowDC);
    DestroyWindow(window);
}

TEST_F(RoundPicture, AFailedLoadChangesNothing) {
    // A directory 16 bytes short of the buffer with its backslash: long, yet
    // a short name still fits.
    constexpr size_t DIR = APP_DIR_SIZE - 16;
    std::string deep = folder;
    std::vector<std::string> made;
    while (deep.size() < DIR - 11) {
        deep += "/" + std::string(std::min<size_t>(40, DIR - 12 - deep.size()), 'd');
        mkdir(deep.c_str(), 0755);
        made.push_back(deep);
    }
    deep.resize(DIR - 1, 'e');
    mkdir(deep.c_str(), 0755);
    made.push_back(deep);
    const std::string longName(20, 'n');  // DIR + 20 bytes do not fit
    Write(deep + "/" + longName, RoundFileBytes(1, Pattern));
    Write(deep + "/ok.dat", RoundFileBytes(1, Pattern));
    Write(folder + "/short.dat", RoundFileBytes(1, Pattern, ROUND_FILE_SIZE - 1));
    Write(folder + "/headers.dat", RoundFileBytes(1, Pattern, 1078));

    struct Case {
        const char* what;
        std::string dir, name;
    };
    const Case cases[] = {
        {"missing file", folder + "\\", "data5.dat"},
        {"one byte short", folder + "\\", "short.dat"},
        {"no pixels", folder + "\\", "headers.dat"},
        {"a folder, not a file", folder + "\\", ""},
        {"directory and name too long", deep + "\\", longName},
    };
    for (const Case& c : cases) {
        SetAppDir(c.dir);
        const Picture picture = Snapshot(g_images[1]);
        HPALETTE palette = g_palette.palette;
        HBITMAP backBuffer = g_backBuffer.bitmap;
        PALETTEENTRY entries[256];
        std::memcpy(entries, g_palette.logPalette.entries, sizeof entries);

        EXPECT_EQ(LoadRoundPicture(dc, c.name.c_str(), 1), 0) << c.what;
        EXPECT_EQ(g_appDir, c.dir) << c.what;
        EXPECT_EQ(g_palette.palette, palette) << c.what;
        EXPECT_EQ(std::memcmp(entries, g_palette.logPalette.entries, sizeof entries), 0) << c.what;
        EXPECT_EQ(g_backBuffer.bitmap, backBuffer) << c.what;
        EXPECT_EQ(Snapshot(g_images[1]).pixels, picture.pixels) << c.what;
    }
    SetAppDir(deep + "\\");
    EXPECT_EQ(LoadRoundPicture(dc, "ok.dat", 1), 1);  // the long directory itself is fine

    for (const std::string& f : written) std::remove(f.c_str());
    written.clear();
    for (auto it = made.rbegin(); it != made.rend(); ++it) rmdir(it->c_str());
}

}  // namespace
