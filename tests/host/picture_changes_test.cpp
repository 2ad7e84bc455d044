// What the core tells a driver about the picture's pixels: a blit to a
// top-level window names the rectangle of the picture it changed (the rows
// whose pixels changed, across the blit's columns), or nothing when it
// changed none; anything else is a change of the whole window. And the part
// of the picture such a driver composes again.
#include "platform/host/driver.h"
#include "platform/host/host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// A driver that records what it is told of the picture, its clock standing
// still and its waits over at once; the rest is the contract's defaults.
class RecordingDriver : public host::Driver {
public:
    DWORD Now() override { return 0; }
    void Sleep(DWORD) override {}
    void WaitForInput(DWORD) override {}
    void WindowChanged(host::detail::Window*) override {
        ++wholes;
        if (shown) shown->Whole();
    }
    void WindowAreaChanged(host::detail::Window*, const RECT& picture) override {
        areas.push_back(picture);
        if (shown) shown->Area(picture);
    }
    RECT WorkArea() override { return {0, 0, 640, 480}; }

    int wholes = 0;
    std::vector<RECT> areas;
    host::ShownPicture* shown = nullptr;  // told of every change, as a driver that keeps one does
};

// An 8-bit picture of width x height in two colours: 0 black, 1 white.
class TwoColours {
public:
    TwoColours(int width, int height) : m_width(width) {
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colours[2];
        } info = {};
        info.header = {sizeof info.header, width, -height, 1, 8, BI_RGB, 0, 0, 0, 2, 0};
        info.colours[1] = {0xFF, 0xFF, 0xFF, 0};
        void* bits = nullptr;
        m_dib = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<uint8_t*>(bits);
        m_dc = CreateCompatibleDC(nullptr);
        m_old = SelectObject(m_dc, m_dib);
    }
    ~TwoColours() {
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
        DeleteObject(m_dib);
    }
    // Rows top..bottom-1 white (the stride of an 8-bit row is its width rounded up to 4).
    void White(int top, int bottom) {
        const int stride = (m_width + 3) & ~3;
        for (int y = top; y < bottom; ++y) std::memset(m_bits + static_cast<size_t>(y) * stride, 1, m_width);
    }
    HDC Dc() const { return m_dc; }

private:
    int m_width;
    HBITMAP m_dib = nullptr;
    uint8_t* m_bits = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};

class PictureChanges : public ::testing::Test {
protected:
    void SetUp() override {
        host::Reset();
        host::SetDriver(&m_driver);
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "PictureChangesTest";
        ASSERT_NE(RegisterClassExA(&wc), 0);
        // Frameless, so that client and screen coordinates agree.
        m_main = CreateWindowExA(0, "PictureChangesTest", "", WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr, nullptr,
                                 nullptr);
        m_over = CreateWindowExA(0, "PictureChangesTest", "", WS_VISIBLE, 120, 90, 60, 40, m_main, nullptr, nullptr,
                                 nullptr);
        m_button = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 50, 20, m_main,
                                   reinterpret_cast<HMENU>(1), nullptr, nullptr);
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        Forget();
    }
    void TearDown() override {
        host::Reset();
        host::SetDriver(nullptr);
    }
    void Forget() {
        m_driver.wholes = 0;
        m_driver.areas.clear();
    }
    static bool Blit(HWND to, int x, int y, int width, int height, const TwoColours& from) {
        HDC dc = GetDC(to);
        const BOOL done = BitBlt(dc, x, y, width, height, from.Dc(), 0, 0, SRCCOPY);
        ReleaseDC(to, dc);
        return done != FALSE;
    }

    RecordingDriver m_driver;
    HWND m_main = nullptr, m_over = nullptr, m_button = nullptr;
};

TEST_F(PictureChanges, ABlitNamesTheRowsItChangedAcrossItsColumnsInThePicturesPixels) {
    // The windows start black: a block whose rows 5..9 are white changes those rows alone.
    TwoColours block(40, 30);
    block.White(5, 10);
    const struct {
        const char* name;
        bool owned;  // to the window over the main one, else to the main window
        int x, y;
        bool expectArea;
        RECT area;
    } cases[] = {
        {"inside the main window", false, 10, 20, true, {10, 25, 50, 30}},
        {"the same pixels again", false, 10, 20, false, {}},
        {"cut by the main window's right edge", false, 180, 0, true, {180, 5, 200, 10}},
        {"to the window over it, at its place in the picture", true, 4, 2, true, {124, 97, 164, 102}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Forget();
        ASSERT_TRUE(Blit(c.owned ? m_over : m_main, c.x, c.y, 40, 30, block));
        EXPECT_EQ(m_driver.wholes, 0);
        ASSERT_EQ(m_driver.areas.size(), c.expectArea ? 1u : 0u);
        if (!c.expectArea) continue;
        const RECT& a = m_driver.areas[0];
        EXPECT_EQ(a.left, c.area.left);
        EXPECT_EQ(a.top, c.area.top);
        EXPECT_EQ(a.right, c.area.right);
        EXPECT_EQ(a.bottom, c.area.bottom);
    }
}

TEST_F(PictureChanges, ABlitToAControlOrAStretchedOneChangesTheWholeWindow) {
    TwoColours block(8, 8);
    block.White(0, 8);
    ASSERT_TRUE(Blit(m_button, 0, 0, 8, 8, block));
    EXPECT_EQ(m_driver.wholes, 1);
    EXPECT_TRUE(m_driver.areas.empty());

    Forget();
    HDC dc = GetDC(m_main);
    SetStretchBltMode(dc, COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(dc, 100, 100, 16, 16, block.Dc(), 0, 0, 8, 8, SRCCOPY));
    ReleaseDC(m_main, dc);
    EXPECT_EQ(m_driver.wholes + static_cast<int>(m_driver.areas.size()), 1);
    EXPECT_EQ(host::ScreenPixel(m_main, 115, 115), 0xFFFFFFu);
}

TEST_F(PictureChanges, TheAreaIsComposedWithTheWindowsOverItAndNothingAroundIt) {
    TwoColours white(200, 150);
    white.White(0, 150);
    ASSERT_TRUE(Blit(m_main, 0, 0, 200, 150, white));
    constexpr int W = 200, H = 150;
    constexpr uint32_t UNTOUCHED = 0xDEADBEEF;
    std::vector<uint32_t> picture(static_cast<size_t>(W) * H, UNTOUCHED);
    // Across the window over the main one (black, at 120, 90), and past the picture's bottom.
    const RECT area = {100, 80, 140, 400};
    host::ComposePictureArea(area, picture.data(), W, H, W);
    int wrong = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool inArea = x >= area.left && x < area.right && y >= area.top;
            const bool over = x >= 120 && y >= 90 && y < 130;
            const uint32_t expect = !inArea ? UNTOUCHED : over ? 0u : 0xFFFFFFu;
            if (picture[static_cast<size_t>(y) * W + x] != expect && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                              << picture[static_cast<size_t>(y) * W + x] << ", not " << expect;
        }
    EXPECT_EQ(wrong, 0);
}

// What a driver that keeps its picture shows: after blits only the rectangles
// they changed, after any other change the parts of the whole picture that
// differ, and nothing when nothing does; what it holds is then the picture.
TEST_F(PictureChanges, TheShownPictureNamesOnlyWhatDiffersFromWhatWasShown) {
    constexpr int W = 200, H = 150;
    host::ShownPicture shown;
    shown.Start(W, H);
    m_driver.shown = &shown;
    TwoColours block(40, 30), white(W, H);
    block.White(5, 10);
    white.White(0, H);
    const struct {
        const char* name;
        std::function<void()> change;
        std::vector<RECT> rects;
    } cases[] = {
        {"the first picture goes whole", [] {}, {{0, 0, W, H}}},
        {"nothing changed", [] {}, {}},
        {"a blit: its rows across its columns", [&] { Blit(m_main, 10, 20, 40, 30, block); }, {{10, 25, 50, 30}}},
        {"the same blit again changes nothing", [&] { Blit(m_main, 10, 20, 40, 30, block); }, {}},
        {"a whole change that changed no pixel", [&] { InvalidateRect(m_main, nullptr, FALSE); }, {}},
        {"two blits apart, each alone",
         [&] {
             Blit(m_main, 0, 100, 40, 30, block);
             Blit(m_main, 150, 0, 40, 30, block);
         },
         {{0, 105, 40, 110}, {150, 5, 190, 10}}},
        {"blits that meet, joined",
         [&] {
             Blit(m_main, 60, 60, 40, 30, block);
             Blit(m_main, 90, 63, 40, 30, block);
         },
         {{60, 65, 130, 73}}},
        {"a blit under the window over it comes with that window's pixels",
         [&] { Blit(m_main, 0, 0, W, H, white); },
         {{0, 0, W, H}}},
        {"the window over it moved: the rows that differ, cut to their columns",
         [&] { SetWindowPos(m_over, nullptr, 130, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
         {{120, 90, 190, 130}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        RECT rects[host::ShownPicture::MAX_RECTS];
        const int count = shown.Pending() ? shown.Take(rects) : 0;
        EXPECT_FALSE(shown.Pending());
        ASSERT_EQ(count, static_cast<int>(c.rects.size()));
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(rects[i].left, c.rects[i].left) << i;
            EXPECT_EQ(rects[i].top, c.rects[i].top) << i;
            EXPECT_EQ(rects[i].right, c.rects[i].right) << i;
            EXPECT_EQ(rects[i].bottom, c.rects[i].bottom) << i;
        }
        std::vector<uint32_t> picture(static_cast<size_t>(W) * H);
        host::ComposePicture(picture.data(), W, H, W);
        EXPECT_EQ(std::memcmp(shown.Shown(), picture.data(), picture.size() * 4), 0);
    }
    m_driver.shown = nullptr;
}

}  // namespace
