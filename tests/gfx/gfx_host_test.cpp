// Picture loading, failure paths and resource counts, driven through the host stand-in.
#include "app/app.h"
#include "app/game_flow.h"
#include "gfx/scene.h"
#include "gfx/sprite_list.h"
#include "gfx/surface.h"
#include "gfx_fixtures.h"
#include "platform/host/host.h"
#include "resource.h"
#include "tasks/task_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace gfx_test;

namespace {

// A whole 8-bit BMP file as a picture resource holds it.
struct BmpFile {
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    std::vector<RGBQUAD> colors = TestQuads();
    std::vector<uint8_t> pixels;

    BmpFile(int32_t width, int32_t height, int salt) {
        const int32_t stride = (width + 3) & ~3;
        file.bfType = 0x4D42;
        file.bfOffBits = BMP_PIXELS_OFFSET;
        file.bfSize = BMP_PIXELS_OFFSET + stride * height;
        info.biSize = 40;
        info.biWidth = width;
        info.biHeight = height;
        info.biPlanes = 1;
        info.biBitCount = 8;
        colors = TestQuads(salt);
        pixels.resize(static_cast<size_t>(stride) * height);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 13 + salt) % 134);
    }
    // A header of this size with no pixels after it.
    void Empty(int32_t width, int32_t height) {
        info.biWidth = width;
        info.biHeight = height;
        pixels.clear();
        file.bfSize = file.bfOffBits;
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> b(14 + 40 + colors.size() * sizeof(RGBQUAD));
        std::memcpy(b.data(), &file, 14);
        std::memcpy(b.data() + 14, &info, 40);
        std::memcpy(b.data() + 54, colors.data(), colors.size() * sizeof(RGBQUAD));
        b.insert(b.end(), pixels.begin(), pixels.end());
        return b;
    }
};

constexpr int TEST_ID = 900;

class HostGfx : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGraphics();
        host::Reset();
        dc = GetDC(nullptr);
        baseDCs = host::LiveDCs();
    }
    void TearDown() override {
        ReleaseDC(nullptr, dc);
        ResetGraphics();
        EXPECT_EQ(host::LiveGdiObjects(), 0);
        EXPECT_EQ(host::LiveDCs(), 0);
        host::RemoveResource("DIB", TEST_ID);
        host::Reset();
    }
    int Load(CDibSurface& surface, const std::vector<uint8_t>& bytes, CGamePalette* palette = &g_palette) {
        host::SetResource("DIB", TEST_ID, bytes);
        return surface.LoadFromResource(dc, "DIB", MAKEINTRESOURCEA(TEST_ID), palette);
    }

    HDC dc = nullptr;
    int baseDCs = 0;
};

TEST_F(HostGfx, HeaderValidationLooksAtTypeCompressionPlanesAndBitCount) {
    struct Case {
        const char* what;
        WORD type;
        DWORD compression;
        WORD planes, bits;
        bool valid;
    };
    const Case cases[] = {
        {"a plain 8-bit picture", 0x4D42, 0, 1, 8, true},
        {"not BM", 0x4142, 0, 1, 8, false},
        {"run-length compressed", 0x4D42, 1, 1, 8, false},
        {"two planes", 0x4D42, 0, 2, 8, false},
        {"4 bits", 0x4D42, 0, 1, 4, false},
        {"24 bits", 0x4D42, 0, 1, 24, false},
    };
    for (const Case& c : cases) {
        BITMAPFILEHEADER file{};
        BITMAPINFOHEADER info{};
        file.bfType = c.type;
        info.biCompression = c.compression;
        info.biPlanes = c.planes;
        info.biBitCount = c.bits;
        EXPECT_EQ(CDibSurface::IsValidBitmapHeader(file, info), c.valid) << c.what;
    }
}

TEST_F(HostGfx, ALoadIsRefusedWhenTheHeadersPromiseMoreThanIsThere) {
    struct Case {
        const char* what;
        void (*spoil)(BmpFile&, std::vector<uint8_t>&);
        int result;
    };
    const Case cases[] = {
        {"a sound picture", [](BmpFile&, std::vector<uint8_t>&) {}, 1},
        {"4 bits per pixel", [](BmpFile& f, std::vector<uint8_t>&) { f.info.biBitCount = 4; }, 0},
        {"24 bits per pixel", [](BmpFile& f, std::vector<uint8_t>&) { f.info.biBitCount = 24; }, 0},
        {"run-length compressed", [](BmpFile& f, std::vector<uint8_t>&) { f.info.biCompression = 1; }, 0},
        {"more pixels than the section",
         [](BmpFile& f, std::vector<uint8_t>& extra) {
             f.file.bfSize += 4;
             extra.resize(4);
         },
         0},
        {"fewer pixels than the section", [](BmpFile& f, std::vector<uint8_t>&) { f.file.bfSize -= 8; }, 1},
        {"pixels past the end of the resource", [](BmpFile& f, std::vector<uint8_t>&) { f.pixels.pop_back(); }, 0},
        {"no room for the colour table",
         [](BmpFile& f, std::vector<uint8_t>&) {
             f.pixels.clear();
             f.colors.resize(255);
             f.file.bfSize = f.file.bfOffBits;
         },
         0},
        {"offset past the size", [](BmpFile& f, std::vector<uint8_t>&) { f.file.bfOffBits = f.file.bfSize + 1; }, 0},
        {"no height", [](BmpFile& f, std::vector<uint8_t>&) { f.info.biHeight = 0; }, 0},
        {"top-down rows", [](BmpFile& f, std::vector<uint8_t>&) { f.info.biHeight = -f.info.biHeight; }, 0},
        {"a longer info header", [](BmpFile& f, std::vector<uint8_t>&) { f.info.biSize = 108; }, 0},
        // With no pixels to copy, only the size itself can refuse these.
        {"no height, no pixels", [](BmpFile& f, std::vector<uint8_t>&) { f.Empty(13, 0); }, 0},
        {"top-down rows, no pixels", [](BmpFile& f, std::vector<uint8_t>&) { f.Empty(13, -7); }, 0},
        {"no width, no pixels", [](BmpFile& f, std::vector<uint8_t>&) { f.Empty(0, 7); }, 0},
        {"negative width, no pixels", [](BmpFile& f, std::vector<uint8_t>&) { f.Empty(-13, 7); }, 0},
    };
    for (const Case& c : cases) {
        BmpFile bmp(13, 7, 0);
        std::vector<uint8_t> extra;
        c.spoil(bmp, extra);
        std::vector<uint8_t> bytes = bmp.Bytes();
        bytes.insert(bytes.end(), extra.begin(), extra.end());

        CDibSurface surface;
        ASSERT_EQ(surface.CreateBlank(dc, 4, 4, nullptr, 9), 1);  // what a failed load must not keep
        EXPECT_EQ(Load(surface, bytes), c.result) << c.what;
        EXPECT_EQ(surface.bitmap != nullptr, c.result == 1) << c.what;
        if (c.result == 1) {
            const size_t copied = bmp.file.bfSize - bmp.file.bfOffBits;
            EXPECT_EQ(std::memcmp(surface.bits, bmp.pixels.data(), copied), 0) << c.what;
            EXPECT_EQ(surface.Width(), 13);
            EXPECT_EQ(surface.Height(), 7);
        }
        EXPECT_EQ(g_palette.savedPalette, nullptr);
        g_palette.Delete();
    }
}

TEST_F(HostGfx, AMissingResourceKeepsThePictureAndALaterLoadWorks) {
    CDibSurface surface;
    ASSERT_EQ(Load(surface, BmpFile(8, 8, 1).Bytes()), 1);
    HBITMAP kept = surface.bitmap;
    host::RemoveResource("DIB", TEST_ID);
    EXPECT_EQ(surface.LoadFromResource(dc, "DIB", MAKEINTRESOURCEA(TEST_ID), &g_palette), 0);
    EXPECT_EQ(surface.bitmap, kept);

    BmpFile bad(8, 8, 2);
    bad.file.bfType = 0;
    EXPECT_EQ(Load(surface, bad.Bytes()), 0);
    EXPECT_EQ(surface.bitmap, nullptr);
    const BmpFile good(6, 5, 3);
    EXPECT_EQ(Load(surface, good.Bytes()), 1);
    EXPECT_EQ(std::memcmp(surface.bits, good.pixels.data(), good.pixels.size()), 0);
}

TEST_F(HostGfx, TheFirstPictureDefinesThePaletteAndLaterOnesKeepIt) {
    CDibSurface first, second;
    ASSERT_EQ(Load(first, BmpFile(8, 8, 0).Bytes()), 1);
    HPALETTE palette = g_palette.palette;
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(Load(second, BmpFile(8, 8, 60).Bytes()), 1);
    EXPECT_EQ(g_palette.palette, palette);
    for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY& e = g_palette.logPalette.entries[i];
        EXPECT_EQ(RGB(e.peRed, e.peGreen, e.peBlue), ColorOf(TestQuad(i))) << i;
    }
    // Both show the first picture's colours.
    HWND window = CreateWindowExA(0, "STATIC", "", WS_VISIBLE, 0, 0, 40, 20, nullptr, nullptr, nullptr, nullptr);
    HDC windowDC = GetDC(window);
    {
        PaletteBracket bracket(&g_palette, windowDC);
        second.Blit(windowDC, 0, 0, 0, 0, 0, 0);
    }
    EXPECT_EQ(GetPixel(windowDC, 2, 0), ColorOf(TestQuad(*second.PixelAt(2, 0))));
    ReleaseDC(window, windowDC);
    DestroyWindow(window);
}

TEST_F(HostGfx, EveryFailureClosesTheBracketAndLeavesNoDeviceContext) {
    const BmpFile bmp(8, 8, 0);
    host::SetResource("DIB", TEST_ID, bmp.Bytes());
    CDibSurface surface;
    ASSERT_EQ(surface.CreateBlank(dc, 8, 8, nullptr, 0), 1);

    host::FailNext("CreateDIBSection");
    EXPECT_EQ(surface.LoadFromResource(dc, "DIB", MAKEINTRESOURCEA(TEST_ID), &g_palette), 0);
    EXPECT_EQ(surface.bitmap, nullptr);
    EXPECT_EQ(g_palette.savedPalette, nullptr);
    ASSERT_NE(g_palette.palette, nullptr);
    EXPECT_EQ(DeleteObject(g_palette.palette), TRUE) << "the palette is still selected somewhere";
    g_palette.palette = nullptr;

    g_palette.CreateFromRgbQuads(bmp.colors.data(), 256);
    host::FailNext("CreateDIBSection");
    EXPECT_EQ(surface.CreateBlank(dc, 8, 8, &g_palette, 0), 0);
    EXPECT_EQ(surface.bitmap, nullptr);
    EXPECT_EQ(g_palette.savedPalette, nullptr);

    ASSERT_EQ(surface.CreateBlank(dc, 8, 8, &g_palette, 0), 1);
    host::FailNext("CreateCompatibleDC");
    EXPECT_EQ(surface.Blit(dc, 0, 0, 0, 0, 0, 0), 0);
    host::FailNext("BitBlt");
    EXPECT_EQ(surface.Blit(dc, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(surface.Blit(dc, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(host::LiveDCs(), baseDCs);
    EXPECT_EQ(DeleteObject(surface.bitmap), TRUE) << "the section is still selected in a memory context";
    surface.bitmap = nullptr;
    EXPECT_EQ(DeleteObject(g_palette.palette), TRUE);
    g_palette.palette = nullptr;
}

// A section held in a memory context of its own stays there until it is
// released: copies from it make no other context, and releasing it deletes
// the context and then the section.
TEST_F(HostGfx, AHeldSectionIsCopiedFromItsOwnContextAndReleasedWithIt) {
    CDibSurface surface;
    EXPECT_EQ(surface.HeldDC(dc), nullptr) << "no section, no context";
    ASSERT_EQ(surface.CreateBlank(dc, 8, 8, nullptr, 0), 1);
    host::FailNext("CreateCompatibleDC");
    EXPECT_EQ(surface.HeldDC(dc), nullptr);
    EXPECT_EQ(host::LiveDCs(), baseDCs);

    HDC held = surface.HeldDC(dc);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(surface.HeldDC(dc), held);
    host::FailNext("CreateCompatibleDC");
    EXPECT_EQ(surface.Blit(dc, 0, 0, 0, 0, 0, 0), 1) << "a copy from the held context, not a new one";
    EXPECT_EQ(CreateCompatibleDC(dc), nullptr) << "the failure was still waiting";
    EXPECT_EQ(host::LiveDCs(), baseDCs + 1);

    EXPECT_EQ(surface.Release(), 1) << "the section is deleted although it was held";
    EXPECT_EQ(surface.HeldDC(dc), nullptr);
    EXPECT_EQ(host::LiveDCs(), baseDCs);
    EXPECT_EQ(host::LiveGdiObjects(), 0);
}

class Pictures : public HostGfx {
protected:
    void SetUp() override {
        HostGfx::SetUp();
        host::SetResource("DIB", IDB_SPRITE_SHEET, sheet.Bytes());
        host::SetResource("DIB", IDB_MAIN_SCREEN, screen.Bytes());
    }
    void TearDown() override {
        host::RemoveResource("DIB", IDB_SPRITE_SHEET);
        host::RemoveResource("DIB", IDB_MAIN_SCREEN);
        HostGfx::TearDown();
    }
    const BmpFile sheet{528, 384, 0};
    const BmpFile screen{600, 440, 50};
};

TEST_F(Pictures, LoadPicturesTakesThePaletteFromTheSheetAndMakesABlankBackBuffer) {
    g_palette.CreateFromRgbQuads(screen.colors.data(), 256);  // an old palette is replaced
    EXPECT_EQ(LoadPictures(dc, IDB_SPRITE_SHEET, IDB_MAIN_SCREEN), 1);
    EXPECT_EQ(g_images[0].Width(), 528);
    EXPECT_EQ(g_images[1].Width(), 600);
    EXPECT_EQ(std::memcmp(g_images[1].bits, screen.pixels.data(), screen.pixels.size()), 0);
    EXPECT_EQ(g_palette.logPalette.entries[7].peGreen, TestQuad(7).rgbGreen);
    EXPECT_EQ(g_palette.savedPalette, nullptr);
    ASSERT_EQ(g_backBuffer.Width(), 600);
    ASSERT_EQ(g_backBuffer.Height(), 440);
    EXPECT_EQ(std::count(g_backBuffer.bits, g_backBuffer.bits + 600 * 440, 0), 600 * 440);
    EXPECT_EQ(host::LiveGdiObjects(), 4);  // three sections and the palette

    EXPECT_EQ(LoadPictures(dc, IDB_SPRITE_SHEET, IDB_MAIN_SCREEN), 1);
    EXPECT_EQ(host::LiveGdiObjects(), 4);
    EXPECT_EQ(host::LiveDCs(), baseDCs);
}

TEST_F(Pictures, LoadPicturesCarriesOnPastAMissingPicture) {
    host::RemoveResource("DIB", IDB_SPRITE_SHEET);
    EXPECT_EQ(LoadPictures(dc, IDB_SPRITE_SHEET, IDB_MAIN_SCREEN), 1);
    EXPECT_EQ(g_images[0].bitmap, nullptr);
    EXPECT_EQ(g_palette.logPalette.entries[7].peGreen, TestQuad(7, 50).rgbGreen);  // the screen's colours
    EXPECT_NE(g_backBuffer.bitmap, nullptr);

    // Composition goes on without the sprite sheet.
    g_bgIndex = 1;
    InsertMatchSprites();
    EXPECT_EQ(ComposeFrame(), 1);
    EXPECT_EQ(std::memcmp(g_backBuffer.bits, screen.pixels.data(), screen.pixels.size()), 0);
}

class Frames : public Pictures {
protected:
    void SetUp() override {
        Pictures::SetUp();
        g_hWnd = CreateMainWindow(GetModuleHandleA(nullptr), SW_SHOW);
        ASSERT_NE(g_hWnd, nullptr);
        InitDefaults();
        g_gameState = GS_PLAY;
    }
    void TearDown() override {
        DestroyWindow(g_hWnd);
        g_hWnd = nullptr;
        Pictures::TearDown();
    }
    COLORREF Shown(int x, int y) const {
        const uint32_t c = host::ScreenPixel(g_hWnd, x, y);
        return RGB(c >> 16, c >> 8, c);
    }
};

TEST_F(Frames, TheFrameRoutineComposesAndPresents) {
    LoadPictures(dc, IDB_SPRITE_SHEET, IDB_MAIN_SCREEN);
    g_bgIndex = 1;
    InsertMatchSprites();
    RunFrame();
    const Picture sheetPicture = Snapshot(g_images[0]);
    Picture expected = Snapshot(g_images[1]);
    for (const SpriteSpec& s : InDrawingOrder(MatchSprites()))
        ReferenceSprite(expected, sheetPicture, s.frame, s.x, s.y);
    for (POINT p : {POINT{0, 0}, POINT{140, 200}, POINT{150, 215}, POINT{599, 439}, POINT{340, 20}, POINT{470, 300}})
        EXPECT_EQ(Shown(p.x, p.y), ColorOf(TestQuad(expected.At(p.x, p.y)))) << p.x << "," << p.y;
    EXPECT_EQ(g_drawMode, DRAW_FULL);
    EXPECT_EQ(host::LiveDCs(), baseDCs + 1) << "only the back buffer's own memory context";
}

TEST_F(Frames, ErasingTheBackgroundPresentsTheWholeBackBufferAndKeepsTheMode) {
    // Before the back buffer exists the class brush erases to black.
    SendMessageA(g_hWnd, WM_ERASEBKGND, 0, 0);
    EXPECT_EQ(Shown(10, 10), RGB(0, 0, 0));

    LoadPictures(dc, IDB_SPRITE_SHEET, IDB_MAIN_SCREEN);
    g_bgIndex = 1;
    ComposeFrame();
    g_drawMode = DRAW_DIRTY;
    EXPECT_EQ(SendMessageA(g_hWnd, WM_ERASEBKGND, 0, 0), 0);
    EXPECT_EQ(g_drawMode, DRAW_DIRTY);
    for (POINT p : {POINT{0, 0}, POINT{333, 222}, POINT{599, 439}})
        EXPECT_EQ(Shown(p.x, p.y), ColorOf(TestQuad(*g_images[1].PixelAt(p.x, p.y)))) << p.x << "," << p.y;
    EXPECT_EQ(host::LiveDCs(), baseDCs + 1) << "only the back buffer's own memory context";
}

}  // namespace

// The frame routine copies only what differs from what the window shows, and
// everything whenever the window's pixels are not known.
class Presenting : public Frames {
protected:
    // The first pixel where the window differs from the whole back buffer, or -1.
    // The back buffer is read through its own memory context, the one
    // context it can be selected in.
    int FirstDifference() const {
        HDC memory = g_backBuffer.HeldDC(dc);
        int found = -1;
        for (int i = 0; i < 600 * 440 && found < 0; ++i)
            if (GetPixel(memory, i % 600, i / 600) != Shown(i % 600, i / 600)) found = i;
        return found;
    }
    // Blits of one frame.
    int Frame() {
        const int before = host::BlitCount();
        RunFrame();
        return host::BlitCount() - before;
    }
};

TEST_F(Presenting, OnlyWhatChangedGoesToTheWindowAndEverythingWhenItsPixelsAreUnknown) {
    LoadPictures(dc, 107, 106);
    g_bgIndex = 1;
    InsertMatchSprites();
    EXPECT_EQ(Frame(), 1) << "nothing is known of the window yet: the whole buffer";
    EXPECT_EQ(FirstDifference(), -1);
    EXPECT_EQ(Frame(), 0) << "the same composition again";

    // Two sprites far apart move: two copies, not the rows between them.
    g_spriteList.slots[2].x += 3;
    g_spriteList.slots[3].y += 2;
    EXPECT_EQ(Frame(), 2);
    EXPECT_EQ(FirstDifference(), -1);

    // The same pixels in a back buffer made under other colours.
    g_palette.Delete();
    const std::vector<RGBQUAD> other = TestQuads(77);
    g_palette.CreateFromRgbQuads(other.data(), 256);
    g_backBuffer.CreateBlank(dc, 600, 440, &g_palette, 0);
    EXPECT_EQ(host::LiveDCs(), baseDCs) << "the old back buffer's memory context went with it";
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(FirstDifference(), -1);
    EXPECT_EQ(host::LiveDCs(), baseDCs + 1) << "the new back buffer has one of its own";

    // A copy that failed leaves the window unknown.
    g_spriteList.slots[4].x += 1;
    host::FailNext("BitBlt");
    Frame();
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(FirstDifference(), -1);

    // Uncovered, the window's background erase shows everything; then nothing is left to do.
    host::Uncover(g_hWnd);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    EXPECT_EQ(FirstDifference(), -1);
    EXPECT_EQ(Frame(), 0);
}

// The back buffer is selected in one memory context from its first
// presentation until it is released: frames make no context of their own, and
// a new back buffer gets one when it is first shown.
TEST_F(Presenting, TheBackBufferStaysInOneMemoryContextUntilItIsReleased) {
    LoadPictures(dc, 107, 106);
    g_bgIndex = 1;
    InsertMatchSprites();
    EXPECT_EQ(host::LiveDCs(), baseDCs) << "none before the first presentation";
    EXPECT_EQ(Frame(), 1);
    const HDC held = g_backBuffer.heldDC;
    ASSERT_NE(held, nullptr);
    // A frame that made a context now would show nothing.
    host::FailNext("CreateCompatibleDC");
    for (int i = 0; i < 3; ++i) {
        g_spriteList.slots[2].x += 3;
        EXPECT_EQ(Frame(), 1);
        EXPECT_EQ(FirstDifference(), -1);
    }
    EXPECT_EQ(g_backBuffer.heldDC, held);
    EXPECT_EQ(host::LiveDCs(), baseDCs + 1);

    // With the failure still waiting, a new back buffer gets no context: its
    // first frame shows nothing and leaves the window unknown, the next one
    // makes the context and shows everything.
    g_backBuffer.CreateBlank(dc, 600, 440, &g_palette, 0);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(host::LiveDCs(), baseDCs);
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(FirstDifference(), -1);
    EXPECT_EQ(host::LiveDCs(), baseDCs + 1);
}

TEST_F(Presenting, ADirtyFrameCopiesEachMovedSpriteOnceWhereItsSquaresOverlap) {
    LoadPictures(dc, 107, 106);
    g_bgIndex = 1;
    InsertMatchSprites();
    Frame();
    // A dirty frame draws the puck over the banner that covers it in a full one.
    g_drawMode = DRAW_DIRTY;
    ComposeFrame();
    PresentChanges(g_windowDC);
    struct Case {
        const char* what;
        int dx, dy;  // the player's mallet's step
        int blits;
    };
    const Case cases[] = {
        {"not moved", 0, 0, 0},
        {"a short step", 4, -3, 1},
        {"a step longer than its square", 40, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_prevPlayerMalletPos = {g_playerMalletSprite->x, g_playerMalletSprite->y};
        g_playerMalletSprite->x += c.dx;
        g_playerMalletSprite->y += c.dy;
        g_drawMode = DRAW_DIRTY;
        const int before = host::BlitCount();
        ComposeFrame();
        PresentChanges(g_windowDC);
        EXPECT_EQ(host::BlitCount() - before, c.blits);
        EXPECT_EQ(FirstDifference(), -1);
    }
}

// A sprite's old and new squares that overlap go in one copy only when
// nothing else in the rectangle around both changed; a change outside both
// squares is no part of a dirty frame and stays unshown.
TEST_F(Presenting, OverlappingSquaresGoInOneCopyOnlyWhenNothingElseAroundThemChanged) {
    LoadPictures(dc, 107, 106);
    g_bgIndex = 1;
    InsertMatchSprites();
    Frame();
    // The old square at `from`, the new one 5 pixels right and 3 down: the
    // rectangle around both is 37 x 35, and the runs beside a square are
    // narrower than a word.
    const POINT from = {200, 380}, step = {5, 3};
    struct Case {
        const char* what;
        int dx, dy;  // the stray change, from the old square's corner
        int blits;
    };
    const Case cases[] = {
        {"in the old square", 31, 2, 1},
        {"in the new square", 36, 34, 1},
        {"right of the old square, above the new one", 34, 1, 2},
        {"left of the new square, below the old one", 2, 33, 2},
        {"the column after the old square, the row above the new one", 32, 2, 2},
        {"the column after the old square, the new one's first row", 32, 3, 1},
        {"the column left of the new square, the row below the old one", 4, 32, 2},
        {"the new square's first column, the row below the old one", 5, 32, 1},
        {"left of the rectangle", -1, 20, 1},
        {"below the rectangle", 20, 35, 1},
    };
    uint8_t fill = 20;  // new in every case, so both squares change
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++fill;
        g_drawMode = DRAW_FULL;
        Present(g_windowDC);
        g_prevComMalletPos = {g_comMalletSprite->x, g_comMalletSprite->y};
        g_prevPuckPos = {g_puckSprite->x, g_puckSprite->y};
        MoveGameSprite(g_playerMalletSprite, g_prevPlayerMalletPos, from.x + step.x, from.y + step.y);
        g_prevPlayerMalletPos = from;
        for (POINT corner : {from, POINT{from.x + step.x, from.y + step.y}})
            for (int y = 0; y < DIRTY_SQUARE; ++y)
                for (int x = 0; x < DIRTY_SQUARE; ++x) *g_backBuffer.PixelAt(corner.x + x, corner.y + y) = fill;
        *g_backBuffer.PixelAt(from.x + c.dx, from.y + c.dy) = fill + 100;
        g_composedSinceShown = true;
        g_drawMode = DRAW_DIRTY;
        const int before = host::BlitCount();
        PresentChanges(g_windowDC);
        EXPECT_EQ(host::BlitCount() - before, c.blits);
        const auto inSquare = [&](int x, int y) { return x >= 0 && x < DIRTY_SQUARE && y >= 0 && y < DIRTY_SQUARE; };
        const bool inSquares = inSquare(c.dx, c.dy) || inSquare(c.dx - step.x, c.dy - step.y);
        EXPECT_EQ(FirstDifference(), inSquares ? -1 : (from.y + c.dy) * 600 + from.x + c.dx);
    }
}

// A whole frame that follows a whole frame with the same sprites, places,
// frames and pictures leaves the buffer as it is; any of them changed, the
// buffer holds exactly what composing it again gives.
TEST_F(Presenting, AFrameComposesAgainWheneverWhatItDrawsChanged) {
    LoadPictures(dc, 107, 106);
    g_bgIndex = 1;
    InsertMatchSprites();
    struct Case {
        const char* what;
        void (*change)();
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"a sprite moved", [] { g_spriteList.slots[2].x += 5; }},
        {"a sprite took another frame", [] { g_spriteList.slots[3].frame = g_spriteList.slots[3].frame % 23 + 1; }},
        {"a sprite hidden", [] { g_spriteList.slots[4].frame = 0; }},
        {"a sprite removed", [] { g_spriteList.Remove(5); }},
        {"a sprite added", [] { g_spriteList.InsertAt(9, 200, 150, 3); }},
        {"the other background", [] { g_bgIndex = 0; }},
        {"no background", [] { g_bgIndex = -1; }},
        {"a dirty frame before",
         [] {
             g_bgIndex = 1;
             g_drawMode = DRAW_DIRTY;
             g_prevPlayerMalletPos = {g_playerMalletSprite->x, g_playerMalletSprite->y};
             g_playerMalletSprite->x += 30;
             ComposeFrame();
             PresentChanges(g_windowDC);
             g_drawMode = DRAW_FULL;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame();
        c.change();
        Frame();
        const std::vector<uint8_t> framed(g_backBuffer.bits, g_backBuffer.bits + g_backBuffer.ByteCount());
        EXPECT_EQ(FirstDifference(), -1);
        RestoreBackground(g_bgIndex);
        g_spriteList.Render(&g_backBuffer);
        EXPECT_TRUE(framed == std::vector<uint8_t>(g_backBuffer.bits, g_backBuffer.bits + g_backBuffer.ByteCount()));
    }
}
