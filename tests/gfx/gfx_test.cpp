// Surfaces, palette and composition as the window shows them: these hold on
// Windows and in the host stand-in alike, read back from the window's pixels.
#include "app/app.h"
#include "gfx/row_copy.h"
#include "gfx/scene.h"
#include "gfx/sprite_list.h"
#include "gfx/surface.h"
#include "gfx_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace gfx_test;

namespace {

// The static's initialiser runs on the first call only, so all the tests share one window. It
// stores the handle in g_hWnd as well, because the fixture takes its device context from that
// global. A failed creation is kept too: the null stays, and each later SetUp stops at its first
// check.
HWND TheWindow() {
    static HWND window = [] {
        g_hWnd = CreateMainWindow(GetModuleHandleA(nullptr), SW_SHOW);
        return g_hWnd;
    }();
    return window;
}

// PeekMessageA returns zero once the queue is empty, so this drains what is waiting and returns
// instead of blocking for the next message. A paint message stays pending until the window
// procedure validates the area, so a handler that did not would keep the loop running.
void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// The palette selected in a device context, found by swapping a probe in and out.
HPALETTE SelectedPalette(HDC dc, HPALETTE probe) {
    // SelectPalette returns the palette it replaces, so the first call reads the answer and the
    // second puts it back. The probe must be a valid palette, since a failed selection returns
    // null and tells nothing about the context.
    HPALETTE selected = SelectPalette(dc, probe, FALSE);
    SelectPalette(dc, selected, FALSE);
    return selected;
}

// Gives each test the shared window's device context and a fresh g_palette, and checks afterwards
// that the test left no palette selected.
class Gdi : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(TheWindow(), nullptr);
        PumpMessages();
        ResetGraphics();
        dc = GetDC(g_hWnd);
        ASSERT_NE(dc, nullptr);
        const std::vector<RGBQUAD> probeQuads = TestQuads(99);
        probe.CreateFromRgbQuads(probeQuads.data(), 256);
        // Read before any test code selects a palette, so TearDown has a baseline to compare with.
        // The probe is only swapped in and out, never realized, so its colours do not reach the
        // screen.
        originalPalette = SelectedPalette(dc, probe.palette);
        const std::vector<RGBQUAD> quads = TestQuads();
        g_palette.CreateFromRgbQuads(quads.data(), 256);
    }
    void TearDown() override {
        // This has to come before ReleaseDC, because the check selects palettes into dc and needs
        // it still valid.
        EXPECT_EQ(SelectedPalette(dc, probe.palette), originalPalette) << "a palette was left selected";
        EXPECT_EQ(g_palette.savedPalette, nullptr);
        ReleaseDC(g_hWnd, dc);
        ResetGraphics();
    }

    // Gives the colour on the window, not a palette index, so expectations go through ColorOf and
    // TestQuad. GetPixel returns CLR_INVALID outside the clipping region, so the point has to lie
    // in the visible client area.
    COLORREF Shown(int x, int y) const { return GetPixel(dc, x, y); }
    // Paints the whole client area with one palette index.
    void PaintWindow(uint8_t index) {
        // A failed ASSERT here returns from this helper only; the calling test is marked as failed
        // but goes on.
        CDibSurface plain;
        ASSERT_EQ(plain.CreateBlank(dc, 600, 440, &g_palette, index), 1);
        // Declared after the surface and so destroyed before it: the palette selection ends while
        // the surface still exists.
        PaletteBracket bracket(&g_palette, dc);
        plain.Blit(dc, 0, 0, 0, 0, 0, 0);
    }

    HDC dc = nullptr;
    CGamePalette probe;
    HPALETTE originalPalette = nullptr;
};

// Both surfaces hold index 10 everywhere but are made with different palettes, then drawn under
// the later one. Each must show the colour its own palette gave that index.
TEST_F(Gdi, ASectionKeepsTheColoursOfThePaletteSelectedWhenItWasMade) {
    CDibSurface early;
    ASSERT_EQ(early.CreateBlank(dc, 16, 16, &g_palette, 10), 1);
    CGamePalette later;
    const std::vector<RGBQUAD> laterQuads = TestQuads(40);
    later.CreateFromRgbQuads(laterQuads.data(), 256);
    CDibSurface late;
    ASSERT_EQ(late.CreateBlank(dc, 16, 16, &later, 10), 1);
    {
        // With the later palette selected for both blits, a surface that looked its colours up at
        // drawing time would show the later colour in both squares.
        PaletteBracket bracket(&later, dc);
        EXPECT_EQ(early.Blit(dc, 0, 0, 0, 0, 0, 0), 1);
        EXPECT_EQ(late.Blit(dc, 16, 0, 0, 0, 0, 0), 1);
    }
    // The squares are 16 pixels wide and side by side, so x = 5 falls in the first and x = 21,
    // which is 16 + 5, at the same place in the second.
    EXPECT_EQ(Shown(5, 5), ColorOf(TestQuad(10)));
    EXPECT_EQ(Shown(21, 5), ColorOf(TestQuad(10, 40)));
    // Guards the two checks above: if both palettes gave index 10 the same colour, they would pass
    // whichever palette was used.
    EXPECT_NE(ColorOf(TestQuad(10)), ColorOf(TestQuad(10, 40)));
}

TEST_F(Gdi, BlitCopiesARectangleAndZeroSizeMeansTheWholePicture) {
    // A uniform background makes any pixel written outside the two rectangles visible in the last
    // loop.
    PaintWindow(0);
    CDibSurface picture;
    // A width of 41 is not a multiple of four, so each row is padded to 44 bytes. A blit that took
    // the rows as 41 bytes apart would shear the picture.
    ASSERT_EQ(picture.CreateBlank(dc, 41, 30, &g_palette, 0), 1);
    FillPattern(picture, 1);
    {
        PaletteBracket bracket(&g_palette, dc);
        EXPECT_EQ(picture.Blit(dc, 100, 50, 0, 0, 0, 0), 1);
        // The arguments after the context are target x and y, width and height, then source x and
        // y. This copies 10 by 5 pixels from (3, 4) in the picture to (200, 50) in the window.
        EXPECT_EQ(picture.Blit(dc, 200, 50, 10, 5, 3, 4), 1);
    }
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 41; ++x)
            ASSERT_EQ(Shown(100 + x, 50 + y), ColorOf(TestQuad(*picture.PixelAt(x, y)))) << x << "," << y;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(Shown(200 + x, 50 + y), ColorOf(TestQuad(*picture.PixelAt(3 + x, 4 + y)))) << x << "," << y;
    const COLORREF background = ColorOf(TestQuad(0));
    // The first three points lie just past the whole picture: 100 + 41 = 141 on the right, 50 + 30
    // = 80 below, and (99, 49) diagonally before its corner. The last two do the same for the
    // small copy, at 200 + 10 and 50 + 5.
    for (POINT outside : {POINT{141, 50}, POINT{100, 80}, POINT{99, 49}, POINT{210, 50}, POINT{200, 55}})
        EXPECT_EQ(Shown(outside.x, outside.y), background) << outside.x << "," << outside.y;
}

// The stride is the width rounded up to a multiple of four: 601 gives 604, and 1 and 3 both give
// 4. Only the low byte of the fill counts, so 0x1FF fills with 0xFF and 256 with 0.
TEST_F(Gdi, CreateBlankRoundsTheStrideAndFillsWithTheLowByte) {
    struct Case {
        int32_t width, height, fill;
        int32_t stride;
        uint8_t byte;
    };
    const Case cases[] = {
        {600, 440, 0, 600, 0}, {528, 384, 123, 528, 123}, {601, 3, 0x1FF, 604, 0xFF},
        {1, 2, 7, 4, 7},       {3, 1, 256, 4, 0},
    };
    for (const Case& c : cases) {
        CDibSurface surface;
        ASSERT_EQ(surface.CreateBlank(dc, c.width, c.height, &g_palette, c.fill), 1);
        EXPECT_EQ(surface.Stride(), c.stride);
        EXPECT_EQ(surface.header.biSize, 40u);
        EXPECT_EQ(surface.header.biPlanes, 1);
        EXPECT_EQ(surface.header.biBitCount, 8);
        EXPECT_EQ(surface.header.biCompression, 0u);
        // Counts the padding too, so the fill must reach all the bytes of each row and not just
        // the visible pixels. For width 601 and height 3 that is 604 * 3 = 1812 bytes.
        const size_t bytes = static_cast<size_t>(c.stride) * c.height;
        EXPECT_EQ(std::count(surface.bits, surface.bits + bytes, c.byte), static_cast<std::ptrdiff_t>(bytes))
            << c.width;
    }
}

// Release returns 1 only when there was a section to delete. It may be called on a surface that
// was never created and again after a release, and both calls return 0.
TEST_F(Gdi, ReleaseDeletesTheSectionOnce) {
    CDibSurface surface;
    EXPECT_EQ(surface.Release(), 0);
    // A null palette is accepted here, so a surface can be made without one.
    ASSERT_EQ(surface.CreateBlank(dc, 8, 8, nullptr, 0), 1);
    EXPECT_EQ(surface.Release(), 1);
    EXPECT_EQ(surface.bitmap, nullptr);
    EXPECT_EQ(surface.Release(), 0);
    // Drawing a released surface is refused with 0 and does not have to be guarded by the caller.
    EXPECT_EQ(surface.Blit(dc, 0, 0, 0, 0, 0, 0), 0);
}

TEST_F(Gdi, RealizeWithoutAPaletteDoesNothing) {
    // Undoes what SetUp created. The second half of the test then succeeds on the same context,
    // which shows that the 0 came from the absent palette and not from dc.
    g_palette.Delete();
    EXPECT_EQ(RealizeGamePalette(dc), 0);
    const std::vector<RGBQUAD> quads = TestQuads();
    g_palette.CreateFromRgbQuads(quads.data(), 256);
    EXPECT_EQ(RealizeGamePalette(dc), 1);
}

// RGBQUAD stores blue, green, red and a reserved byte, while PALETTEENTRY stores red, green, blue
// and flags. The quad {1, 2, 3, 9} therefore becomes red 3, green 2, blue 1, and the 9 is dropped
// for a flag of 0.
TEST_F(Gdi, PaletteEntriesAreTheQuadsTurnedRound) {
    CGamePalette palette;
    const RGBQUAD quads[3] = {{1, 2, 3, 9}, {4, 5, 6, 9}, {7, 8, 9, 9}};
    // Set beforehand so that a write past the count shows: with a count of 2 only entries 0 and 1
    // may change, although the array passed holds a third quad.
    palette.logPalette.entries[2] = {50, 50, 50, 0};
    EXPECT_EQ(palette.CreateFromRgbQuads(quads, 2), 1);
    EXPECT_EQ(palette.logPalette.palVersion, 0x300);
    // The number of entries stays at 256 even when fewer quads are given.
    EXPECT_EQ(palette.logPalette.palNumEntries, 256);
    const PALETTEENTRY& first = palette.logPalette.entries[0];
    EXPECT_EQ(first.peRed, 3);
    EXPECT_EQ(first.peGreen, 2);
    EXPECT_EQ(first.peBlue, 1);
    EXPECT_EQ(first.peFlags, 0);
    EXPECT_EQ(palette.logPalette.entries[1].peRed, 6);
    EXPECT_EQ(palette.logPalette.entries[2].peRed, 50);  // beyond the count: untouched
    EXPECT_NE(palette.palette, nullptr);
}

// ---- sprites ---------------------------------------------------------------

// The copies in each form the processor has, from plain rows to the widest.
class InEveryForm : public ::testing::TestWithParam<RowCopyForm> {
protected:
    void SetUp() override {
        // The comparison relies on the enumerators being ordered from plain to widest. GTEST_SKIP
        // returns from SetUp and keeps the test body from running, so an unsupported form is never
        // selected.
        if (GetParam() > WidestRowCopyForm()) GTEST_SKIP() << "the processor lacks this form";
        UseRowCopyForm(GetParam());
    }
    // The chosen form is global state that outlives the test. Without this, tests outside these
    // suites would run with whatever form came last.
    void TearDown() override { UseRowCopyForm(WidestRowCopyForm()); }
};

// The result becomes the last part of the test's name, so it must be unique within the suite and
// hold only letters, digits and underscores.
std::string FormName(const ::testing::TestParamInfo<RowCopyForm>& info) {
    switch (info.param) {
    case ROW_COPY_PLAIN:
        return "Plain";
    case ROW_COPY_AVX2:
        return "Avx2";
    case ROW_COPY_MASKS:
        return "Masks";
    }
    return "Unknown";
}

using KeyedRow = InEveryForm;
INSTANTIATE_TEST_SUITE_P(Forms, KeyedRow, ::testing::Values(ROW_COPY_PLAIN, ROW_COPY_AVX2, ROW_COPY_MASKS), FormName);

TEST_P(KeyedRow, MatchesThePlainRuleForEveryLengthAndAlignment) {
    // The fixed seed gives the same bytes on each run, so a failure can be reproduced from the
    // reported count, offset and share.
    std::mt19937 random(7);
    // How often a byte is the key: never, always, one in three, one in eight,
    // a keyed run of 11 bytes (a sprite's transparent corner) before opaque
    // ones, and 32 keyed bytes then one in three (a whole keyed block before
    // mixed ones, as in a banner's lettering).
    enum Share { NONE, ALL, THIRD, EIGHTH, RUN, BLOCK };
    for (Share share : {NONE, ALL, THIRD, EIGHTH, RUN, BLOCK}) {
        for (int32_t count = 0; count <= 72; ++count) {
            for (int32_t offset = 0; offset < 8; ++offset) {
                const uint8_t key = static_cast<uint8_t>(random());
                // The longest row ends at 7 + 72 = 79, so at least one byte follows it. Comparing
                // the whole buffer therefore catches writes on either side of the row.
                std::vector<uint8_t> src(80), dst(80);
                for (size_t i = 0; i < src.size(); ++i) {
                    const bool inBlock = i >= static_cast<size_t>(offset) && i < offset + 32u;
                    const bool keyed = share == ALL || (share == THIRD && random() % 3 == 0) ||
                                       (share == EIGHTH && random() % 8 == 0) ||
                                       (share == RUN && i >= static_cast<size_t>(offset) && i < offset + 11u) ||
                                       (share == BLOCK && (inBlock || random() % 3 == 0));
                    // Adding 1 to 255 modulo 256 can never give the key back. For key 250 a
                    // remainder of 5 gives 256, stored as 0, and the largest remainder, 254, gives
                    // 505, stored as 249.
                    src[i] = keyed ? key : static_cast<uint8_t>(key + 1 + random() % 255);
                }
                for (uint8_t& v : dst) v = static_cast<uint8_t>(random());
                // Starts as a copy of the target, so keyed positions and bytes outside the row are
                // expected to keep their old values.
                std::vector<uint8_t> expected = dst;
                for (int32_t i = 0; i < count; ++i)
                    if (src[offset + i] != key) expected[offset + i] = src[offset + i];
                // Without room past the row, and with the rest of the buffer
                // as room, which lets a short row go as one wide block.
                const std::vector<uint8_t> before = dst;
                CopyKeyedRow(dst.data() + offset, src.data() + offset, count, key);
                ASSERT_EQ(dst, expected) << "count " << count << " offset " << offset << " share " << share;
                // The first copy has already put the result in dst. Without going back, a second
                // copy that did nothing would pass.
                dst = before;
                // One row, so the steps of 0 are never needed. The room is what remains from the
                // row's start to the end of the buffer, 73 bytes at offset 7. A wide block may
                // touch those bytes but must leave their values as they were.
                CopyKeyedRows(dst.data() + offset, 0, src.data() + offset, 0, count, 1, key,
                              static_cast<ptrdiff_t>(dst.size()) - offset);
                ASSERT_EQ(dst, expected) << "with room: count " << count << " offset " << offset << " share " << share;
            }
        }
    }
}

using PlainRows = InEveryForm;
// KeyedRow and PlainRows are aliases of one fixture class. The macros go by the name written, so
// each is a suite of its own and needs its own instantiation.
INSTANTIATE_TEST_SUITE_P(Forms, PlainRows, ::testing::Values(ROW_COPY_PLAIN, ROW_COPY_AVX2, ROW_COPY_MASKS), FormName);

TEST_P(PlainRows, CopyEveryLengthWithEachRowsOwnStepAndNothingPast) {
    // Larger than the longest row with its offset, 72 + 7 = 79, so rows never overlap and at least
    // 11 bytes lie between them to show an overrun.
    constexpr ptrdiff_t STEP = 90;
    std::mt19937 random(3);
    for (int32_t width = 0; width <= 72; ++width)
        for (int32_t offset : {0, 1, 7}) {
            std::vector<uint8_t> from(3 * STEP), to(3 * STEP);
            for (uint8_t& v : from) v = static_cast<uint8_t>(random());
            for (uint8_t& v : to) v = static_cast<uint8_t>(random());
            // Rows run down toward lower addresses, as in a picture.
            std::vector<uint8_t> expected = to;
            for (int32_t r = 0; r < 3; ++r)
                for (int32_t i = 0; i < width; ++i)
                    expected[(2 - r) * STEP + offset + i] = from[(2 - r) * STEP + offset + i];
            // Both pointers start at the last row and the negative step walks back. At offset 7
            // the rows begin at bytes 187, 97 and 7, the same order as in the expectation.
            CopyRows(to.data() + 2 * STEP + offset, -STEP, from.data() + 2 * STEP + offset, -STEP, width, 3);
            ASSERT_EQ(to, expected) << "width " << width << " offset " << offset;
        }
}

// Adds what a composition needs to the base fixture: the sprite sheet in image 0, the background
// in image 1 and a blank back buffer of the window's size.
class Scene : public Gdi {
protected:
    void SetUp() override {
        // Must run first, since the surfaces below are created from its dc and g_palette.
        Gdi::SetUp();
        ASSERT_EQ(g_images[0].CreateBlank(dc, 528, 384, &g_palette, 0), 1);
        ASSERT_EQ(g_images[1].CreateBlank(dc, 600, 440, &g_palette, 0), 1);
        ASSERT_EQ(g_backBuffer.CreateBlank(dc, 600, 440, &g_palette, 0), 1);
        FillSheet(g_images[0], SHEET_KEY, 11);
        FillPattern(g_images[1], 5);
        g_bgIndex = 1;
    }

    // Every client pixel against a picture of palette indices.
    void ExpectWindowShows(const Picture& expected) const {
        // Counts all the wrong pixels but describes only the first five, so a broken frame does
        // not print up to 264,000 messages.
        int wrong = 0;
        for (int y = 0; y < 440; ++y)
            for (int x = 0; x < 600; ++x)
                if (Shown(x, y) != ColorOf(TestQuad(expected.At(x, y))) && ++wrong <= 5)
                    ADD_FAILURE() << "window pixel " << x << "," << y << " is not index " << int(expected.At(x, y));
        EXPECT_EQ(wrong, 0);
    }
};

// The composition in each form of the copies the processor has.
class SceneInEveryForm : public Scene, public ::testing::WithParamInterface<RowCopyForm> {
protected:
    void SetUp() override {
        // The scene is built before the form is checked, so TearDown finds the same state to undo
        // whether or not the test was skipped.
        Scene::SetUp();
        if (GetParam() > WidestRowCopyForm()) GTEST_SKIP() << "the processor lacks this form";
        UseRowCopyForm(GetParam());
    }
    void TearDown() override {
        UseRowCopyForm(WidestRowCopyForm());
        Scene::TearDown();
    }
};
INSTANTIATE_TEST_SUITE_P(Forms, SceneInEveryForm, ::testing::Values(ROW_COPY_PLAIN, ROW_COPY_AVX2, ROW_COPY_MASKS),
                         FormName);

TEST_P(SceneInEveryForm, EveryFrameIsDrawnAsThePlainPerPixelRule) {
    struct Key {
        uint8_t key;
        unsigned seed;
    };
    CDibSurface target;  // room for the widest frame, and edges on every side
    ASSERT_EQ(target.CreateBlank(dc, 299, 90, &g_palette, 0), 1);
    for (Key k : {Key{SHEET_KEY, 1}, Key{0, 2}, Key{7, 3}}) {  // the key is whatever the sheet's top-left holds
        FillSheet(g_images[0], k.key, k.seed);
        // Taken again for each key, because the reference must draw from the sheet just filled.
        const Picture sheet = Snapshot(g_images[0]);
        // Runs past both ends of the frame table on purpose: numbers outside it must give the same
        // result as the reference rule, without disturbing the target.
        for (int32_t frame = -1; frame <= FRAME_COUNT + 1; ++frame) {
            // (280, -5): the top row ends a few bytes before the end of the picture.
            for (POINT at : {POINT{20, 10}, POINT{-20, -9}, POINT{290, 80}, POINT{0, 89}, POINT{280, -5}}) {
                FillPattern(target, frame);
                Picture expected = Snapshot(target);
                ReferenceSprite(expected, sheet, frame, at.x, at.y);
                SpriteSlot slot = {100, 2, 1, 0, at.x, at.y, frame};
                g_spriteList.dstSurface = &target;
                // BlitSprite draws into the list's dstSurface, so that must point to the target
                // first. The comparison covers the whole target and so also catches pixels written
                // outside the sprite.
                g_spriteList.BlitSprite(slot);
                ASSERT_EQ(Snapshot(target).pixels, expected.pixels)
                    << "frame " << frame << " at " << at.x << "," << at.y << " key " << int(k.key);
            }
        }
    }
}

// Random layouts: sprites over one another and across every edge, on pictures
// of many sizes, narrower than a copy block among them, where the block of one
// row reaches into the next; then whole and dirty frames of the back buffer.
// Every pixel is the plain rule's, drawn in order.
TEST_P(SceneInEveryForm, RandomLayoutsAreDrawnAsThePlainPerPixelRule) {
    std::mt19937 random(17);
    const Picture sheet = Snapshot(g_images[0]);
    // Gives positions from -frameSize - 4 to size + 3, so a sprite can be inside, cross an edge or
    // miss the picture by a few pixels. For size 90 and a frame of 32 the range is -36 to 93.
    const auto somewhere = [&](int32_t size, int32_t frameSize) {
        return static_cast<int32_t>(random() % static_cast<uint32_t>(size + frameSize + 8)) - frameSize - 4;
    };
    for (int layout = 0; layout < 400; ++layout) {
        CDibSurface target;
        const int32_t width = 1 + static_cast<int32_t>(random() % 90), height = 1 + static_cast<int32_t>(random() % 40);
        ASSERT_EQ(target.CreateBlank(dc, width, height, &g_palette, 0), 1);
        FillPattern(target, layout);
        Picture expected = Snapshot(target);
        g_spriteList.dstSurface = &target;
        for (int i = 0, sprites = 1 + static_cast<int>(random() % 5); i < sprites; ++i) {
            const int32_t frame = 1 + static_cast<int32_t>(random() % FRAME_COUNT);
            const FrameDef& f = FRAME_DEFS[frame];
            const SpriteSlot slot = {100, 2, 1, 0, somewhere(width, f.width), somewhere(height, f.height), frame};
            // Reference and real sprite are drawn in the same order, since where sprites overlap
            // the later one wins.
            ReferenceSprite(expected, sheet, frame, slot.x, slot.y);
            g_spriteList.BlitSprite(slot);
        }
        ASSERT_EQ(Snapshot(target).pixels, expected.pixels) << "layout " << layout << ", " << width << " x " << height;
    }

    const Picture background = Snapshot(g_images[1]);
    for (int layout = 0; layout < 40; ++layout) {
        ResetSpriteList();
        // Set after the reset so that the list has its sheets again before ComposeFrame draws from
        // it.
        g_spriteList.images = g_images;
        std::vector<SpriteSpec> sprites;
        for (int i = 0, count = static_cast<int>(random() % 18); i < count; ++i) {
            // Includes frame 0, unlike the layouts above, so the list also holds sprites with the
            // frame used for hiding.
            const int32_t frame = static_cast<int32_t>(random() % (FRAME_COUNT + 1));
            sprites.push_back({static_cast<uint8_t>(1 + random() % 3), somewhere(600, FRAME_DEFS[frame].width),
                               somewhere(440, FRAME_DEFS[frame].height), frame});
        }
        for (const SpriteSpec& s : sprites) g_spriteList.InsertAt(s.priority, s.x, s.y, s.frame);
        Picture expected = background;
        // Sprites are inserted in random order of priority, so the expectation has to be sorted
        // into drawing order first.
        for (const SpriteSpec& s : InDrawingOrder(sprites)) ReferenceSprite(expected, sheet, s.frame, s.x, s.y);
        g_drawMode = DRAW_FULL;
        ComposeFrame();
        ASSERT_EQ(Snapshot(g_backBuffer).pixels, expected.pixels) << "whole frame, layout " << layout;

        // A dirty frame over it: three old squares back to the background, three sprites drawn.
        SpriteSlot game[3];
        POINT* previous[3] = {&g_prevPlayerMalletPos, &g_prevComMalletPos, &g_prevPuckPos};
        for (int i = 0; i < 3; ++i) {
            const int32_t frame = static_cast<int32_t>(random() % 4);
            game[i] = {80, 2, 1, 0, somewhere(600, 32), somewhere(440, 32), frame};
            *previous[i] = {somewhere(600, 32), somewhere(440, 32)};
            // All three old squares go back to the background before any sprite is drawn. If each
            // were restored just before its own sprite, a later square could wipe out a sprite
            // already drawn.
            for (int r = 0; r < DIRTY_SQUARE; ++r)
                for (int c = 0; c < DIRTY_SQUARE; ++c) {
                    const int64_t x = int64_t{previous[i]->x} + c, y = int64_t{previous[i]->y} + r;
                    if (expected.Inside(x, y)) expected.At(x, y) = background.At(x, y);
                }
        }
        for (const SpriteSlot& s : game) ReferenceSprite(expected, sheet, s.frame, s.x, s.y);
        // The globals point into an array local to this pass, so they are set anew for each layout
        // and cleared after the loop.
        g_playerMalletSprite = &game[0];
        g_comMalletSprite = &game[1];
        g_puckSprite = &game[2];
        g_drawMode = DRAW_DIRTY;
        // The back buffer still holds the whole frame from above, so sprites of the list outside
        // the three squares must survive.
        ComposeFrame();
        ASSERT_EQ(Snapshot(g_backBuffer).pixels, expected.pixels) << "dirty frame, layout " << layout;
    }
    g_playerMalletSprite = g_comMalletSprite = g_puckSprite = nullptr;
}

TEST_F(Scene, CopyBlockCopiesTheSamePlaceAndClipsToBothSurfaces) {
    CDibSurface small;
    ASSERT_EQ(small.CreateBlank(dc, 50, 40, &g_palette, 0), 1);
    FillPattern(small, 9);
    const Picture from = Snapshot(small);
    struct Case {
        int32_t x, y, width, height;
    };
    // The place is the same in source and target. At (30, 30) only 20 by 10 pixels of the 50 by 40
    // source remain, and at (-10, -7) 22 by 25. An empty or negative size, or a block wholly to
    // the left, changes nothing.
    for (Case c : {Case{0, 0, 32, 32}, Case{10, 5, 32, 32}, Case{-10, -7, 32, 32}, Case{30, 30, 32, 32},
                   Case{5, 5, 32, 0}, Case{5, 5, 32, -3}, Case{5, 5, 0, 9}, Case{-40, 0, 32, 32}}) {
        FillPattern(g_backBuffer, 77);
        Picture expected = Snapshot(g_backBuffer);
        // Checking against the source is enough, because the small picture lies entirely within
        // the back buffer's bounds.
        for (int32_t r = 0; r < c.height; ++r)
            for (int32_t col = 0; col < c.width; ++col)
                if (from.Inside(c.x + col, c.y + r)) expected.At(c.x + col, c.y + r) = from.At(c.x + col, c.y + r);
        CopyBlock(small, g_backBuffer, c.x, c.y, c.width, c.height);
        EXPECT_EQ(Snapshot(g_backBuffer).pixels, expected.pixels)
            << c.x << "," << c.y << " " << c.width << "x" << c.height;
    }
}

TEST_F(Scene, AFullFrameShowsTheBackgroundAndEverySpriteByPriority) {
    InsertMatchSprites();
    const Picture sheet = Snapshot(g_images[0]);
    Picture expected = Snapshot(g_images[1]);
    for (const SpriteSpec& s : InDrawingOrder(MatchSprites())) ReferenceSprite(expected, sheet, s.frame, s.x, s.y);

    FillPattern(g_backBuffer, 3);  // last frame's leftovers are all overwritten
    EXPECT_EQ(ComposeFrame(), 1);
    EXPECT_EQ(Snapshot(g_backBuffer).pixels, expected.pixels);
    EXPECT_EQ(Present(dc), 1);
    ExpectWindowShows(expected);
}

TEST_P(SceneInEveryForm, ADirtyFrameTouchesOnlyTheGameSpritesSquares) {
    InsertMatchSprites();
    // A first frame is composed and presented so that buffer and window start out equal. From here
    // on back models the buffer and shown models the window, which may fall behind it.
    ComposeFrame();
    Present(dc);
    const Picture sheet = Snapshot(g_images[0]);
    const Picture background = Snapshot(g_images[1]);
    Picture back = Snapshot(g_backBuffer);
    Picture shown = back;

    struct Step {
        POINT player, com, puck;
        int32_t playerFrame;
    };
    // In the fourth step 568 + 32 = 600 and 408 + 32 = 440 fit exactly, while 569 and 409 put one
    // column or row outside. Each step starts from the places the step before left.
    const Step steps[] = {
        {{250, 300}, {152, 64}, {160, 70}, 2},    // the mallet jumps 100 pixels; the puck runs onto the other one
        {{255, 305}, {150, 60}, {158, 68}, 0},    // the player's mallet is hidden: its squares still go out
        {{-10, -12}, {20, 5}, {590, 430}, 2},     // squares that cross the edges
        {{568, 408}, {569, 100}, {100, 409}, 2},  // one square just inside, two one pixel over an edge
        {{300, 300}, {301, 200}, {200, 301}, 2},  // from the last step's places
        // Squares inside, but the top row of a mallet in the corner ends at the
        // last byte of the buffer: no block may reach past it.
        {{300, 305}, {569, 0}, {205, 301}, 2},
    };
    for (const Step& step : steps) {
        MoveGameSprite(g_playerMalletSprite, g_prevPlayerMalletPos, step.player.x, step.player.y);
        MoveGameSprite(g_comMalletSprite, g_prevComMalletPos, step.com.x, step.com.y);
        MoveGameSprite(g_puckSprite, g_prevPuckPos, step.puck.x, step.puck.y);
        g_playerMalletSprite->frame = step.playerFrame;
        g_spriteList.slots[7].frame = FRAME_PORTRAIT + 3;  // the portrait changes, which only a full frame shows
        g_drawMode = DRAW_DIRTY;
        // A mark down the left edge, where a row running over the right edge would land.
        for (int y = 0; y < 440; ++y) back.At(0, y) = *g_backBuffer.PixelAt(0, y) = 200;

        // Read after the moves, so these are the squares that the dirty frame has to restore.
        const POINT old[3] = {g_prevPlayerMalletPos, g_prevComMalletPos, g_prevPuckPos};
        for (POINT p : old)
            for (int r = 0; r < 32; ++r)
                for (int c = 0; c < 32; ++c)
                    if (back.Inside(p.x + c, p.y + r)) back.At(p.x + c, p.y + r) = background.At(p.x + c, p.y + r);
        // The puck comes last, so it lies over the mallets where they meet.
        for (const SpriteSlot* s : {g_playerMalletSprite, g_comMalletSprite, g_puckSprite})
            ReferenceSprite(back, sheet, s->frame, s->x, s->y);
        const POINT now[3] = {step.player, step.com, step.puck};
        // The window receives the old and the new squares of each sprite and nothing else. Changes
        // elsewhere in the buffer, such as the mark outside these squares, must not reach it.
        for (const POINT* squares : {old, now})
            for (int i = 0; i < 3; ++i)
                for (int r = 0; r < 32; ++r)
                    for (int c = 0; c < 32; ++c) {
                        const int x = squares[i].x + c, y = squares[i].y + r;
                        if (shown.Inside(x, y)) shown.At(x, y) = back.At(x, y);
                    }

        EXPECT_EQ(ComposeFrame(), 1);
        EXPECT_EQ(Snapshot(g_backBuffer).pixels, back.pixels);
        EXPECT_EQ(Present(dc), 1);
        ExpectWindowShows(shown);
    }
}

TEST_P(SceneInEveryForm, AnOverlappingPuckIsUnderTheMalletInFullFramesAndOverItInDirtyOnes) {
    InsertMatchSprites();
    // With both sprites at the same place, the one on top decides the pixel. A full frame goes by
    // priority and puts the mallet there; a dirty frame draws the puck last.
    g_puckSprite->x = g_comMalletSprite->x;
    g_puckSprite->y = g_comMalletSprite->y;
    const FrameDef& puck = FRAME_DEFS[FRAME_PUCK];
    const FrameDef& mallet = FRAME_DEFS[FRAME_COM_MALLET];
    int checked = 0;
    for (int32_t mode : {DRAW_FULL, DRAW_DIRTY}) {
        g_drawMode = mode;
        ComposeFrame();
        for (int r = 0; r < 31; ++r)
            for (int c = 0; c < 31; ++c) {
                const uint8_t p = *g_images[0].PixelAt(puck.x + c, puck.y + r);
                const uint8_t m = *g_images[0].PixelAt(mallet.x + c, mallet.y + r);
                // A pixel tells the order only where both sprites are opaque and have different
                // indices, so the others are passed over.
                if (p == SHEET_KEY || m == SHEET_KEY || p == m) continue;
                const uint8_t top = mode == DRAW_FULL ? m : p;
                ASSERT_EQ(*g_backBuffer.PixelAt(g_puckSprite->x + c, g_puckSprite->y + r), top) << mode;
                ++checked;
            }
    }
    // Makes sure that at least one such pixel was found; otherwise the loop could pass without
    // comparing anything.
    EXPECT_GT(checked, 0);
}

TEST_F(Scene, WithoutABackgroundTheBackBufferIsClearedInEitherMode) {
    g_bgIndex = -1;
    InsertMatchSprites();
    const Picture sheet = Snapshot(g_images[0]);
    for (int32_t mode : {DRAW_FULL, DRAW_DIRTY}) {
        // Leftovers over the whole buffer show that a dirty frame without a background clears
        // everything, not just the three squares.
        FillPattern(g_backBuffer, 1);
        g_drawMode = mode;
        Picture expected{600, 440, std::vector<uint8_t>(600 * 440, 0)};
        // A full frame expects all the sprites of the list, while a dirty one expects only the
        // three game sprites on the cleared buffer.
        for (const SpriteSpec& s : InDrawingOrder(MatchSprites()))
            if (mode == DRAW_FULL) ReferenceSprite(expected, sheet, s.frame, s.x, s.y);
        if (mode == DRAW_DIRTY)
            for (const SpriteSlot* s : {g_playerMalletSprite, g_comMalletSprite, g_puckSprite})
                ReferenceSprite(expected, sheet, s->frame, s->x, s->y);
        EXPECT_EQ(ComposeFrame(), 1);
        EXPECT_EQ(Snapshot(g_backBuffer).pixels, expected.pixels) << mode;
    }
}

TEST_F(Scene, NothingIsComposedOrPresentedBeforeTheBackBufferExists) {
    // Drawn straight to the window, without the back buffer, so the last check can tell whether a
    // refused Present still changed the pixel it samples.
    PaintWindow(4);
    g_backBuffer.Release();
    InsertMatchSprites();
    for (int32_t mode : {DRAW_FULL, DRAW_DIRTY}) {
        g_drawMode = mode;
        EXPECT_EQ(ComposeFrame(), 0);
        EXPECT_EQ(Present(dc), 0);
    }
    EXPECT_EQ(Shown(160, 310), ColorOf(TestQuad(4)));
}

TEST_F(Scene, ABlankBackBufferShowsIndexZero) {
    // Nothing is composed first: the window gets the zeros that the buffer was created with.
    EXPECT_EQ(Present(dc), 1);
    ExpectWindowShows(Picture{600, 440, std::vector<uint8_t>(600 * 440, 0)});
}

TEST_F(Scene, DrawImageRegionCopiesAFrameWithItsKeyPixels) {
    PaintWindow(2);
    const FrameDef& portrait = FRAME_DEFS[FRAME_PORTRAIT + 2];
    // Unlike a sprite, the region is copied as it is, so key pixels show in their own colour
    // instead of leaving the background.
    EXPECT_EQ(DrawImageRegion(portrait.image, dc, 0, 0, portrait.width, portrait.height, portrait.x, portrait.y), 1);
    int keyed = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint8_t v = *g_images[0].PixelAt(portrait.x + x, portrait.y + y);
            keyed += v == SHEET_KEY;
            ASSERT_EQ(Shown(x, y), ColorOf(TestQuad(v))) << x << "," << y;
        }
    // Without a key pixel in this frame the loop would not show how they are treated.
    EXPECT_GT(keyed, 0);
    // The frame covers 0 to 63 each way, so these two points lie just past its right and bottom
    // edges and must keep the painted index.
    EXPECT_EQ(Shown(64, 0), ColorOf(TestQuad(2)));
    EXPECT_EQ(Shown(0, 64), ColorOf(TestQuad(2)));
}

}  // namespace
