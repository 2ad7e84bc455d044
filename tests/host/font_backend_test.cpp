// The font backend is replaceable: a program's own backend measures and draws
// every dialog text, and a build without one still lays out and runs dialogs.
#include "platform/host/font_backend.h"
#include "platform/host/host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each character a 6 x 10 block of the ink colour: where a text went shows.
class BlockFonts : public host::FontBackend {
public:
    struct Drawn {
        std::string text;
        bool bold;
        int x, y;
    };
    std::vector<std::string> measured;
    std::vector<Drawn> drawn;
    int opens = 0, closes = 0;

    bool Open(std::string* problem) override {
        ++opens;
        *problem = "blocks only";
        return true;
    }
    host::TextSize Measure(const host::TextFont&, const std::string& text) override {
        measured.push_back(text);
        return {6 * static_cast<int>(text.size()), 10};
    }
    void Draw(const host::Pixels& into, const host::TextFont& font, const std::string& text, int x, int y,
              uint32_t color, const RECT& clip) override {
        drawn.push_back({text, font.bold, x, y});
        for (int py = std::max<int>(y, clip.top); py < std::min<int>({y + 10, clip.bottom, into.height}); ++py)
            for (int px = std::max<int>(x, clip.left);
                 px < std::min<int>({x + 6 * static_cast<int>(text.size()), clip.right, into.width}); ++px) {
                if (px < 0 || py < 0) continue;
                into.pixels[py * into.width + px] = color;
                if (into.drawn) into.drawn[py * into.width + px] = 1;
            }
    }
    void Close() override { ++closes; }
};

LRESULT CALLBACK Plain(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class FontBackend : public ::testing::Test {
protected:
    void SetUp() override {
        host::Reset();
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = Plain;
        wc.lpszClassName = "FontBackendTest";
        ASSERT_NE(RegisterClassExA(&wc), 0);
        m_top = CreateWindowExA(0, "FontBackendTest", "Caption", WS_CAPTION | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                nullptr, nullptr, nullptr);
        ASSERT_NE(m_top, nullptr);
    }
    void TearDown() override {
        host::SetFontBackend(nullptr);
        host::Reset();
    }
    // A push button 100 x 24 with the text, painted.
    HWND Button(const char* text) {
        HWND b = CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 100, 24, m_top,
                                 reinterpret_cast<HMENU>(1), nullptr, nullptr);
        UpdateWindow(b);
        return b;
    }
    HWND m_top = nullptr;
};

TEST_F(FontBackend, AProvidedBackendMeasuresAndDrawsControlsAndCaptions) {
    BlockFonts fonts;
    host::SetFontBackend(&fonts);
    HWND b = Button("START");
    ASSERT_EQ(fonts.drawn.size(), 1u);
    EXPECT_EQ(fonts.drawn[0].text, "START");
    EXPECT_FALSE(fonts.drawn[0].bold);
    EXPECT_EQ(fonts.measured, std::vector<std::string>{"START"});
    // Centred on the face by the measured size: 30 x 10 in 100 x 24.
    EXPECT_EQ(fonts.drawn[0].x, 35);
    EXPECT_EQ(fonts.drawn[0].y, 7);
    int blocked = 0;
    for (int y = 7; y < 17; ++y)
        for (int x = 35; x < 65; ++x) blocked += host::ScreenPixel(b, x, y) == 0x000000;
    EXPECT_EQ(blocked, 30 * 10);

    // The caption, in bold, when the window is seen with its frame.
    std::vector<uint32_t> pixels;
    int width, height;
    host::WindowImage(m_top, true, &pixels, &width, &height);
    ASSERT_EQ(fonts.drawn.size(), 2u);
    EXPECT_EQ(fonts.drawn[1].text, "Caption");
    EXPECT_TRUE(fonts.drawn[1].bold);
}

TEST_F(FontBackend, StartUpResetAndRestoreGoToTheBackendInUse) {
    BlockFonts fonts;
    host::SetFontBackend(&fonts);
    std::string problem;
    EXPECT_TRUE(host::OpenDialogFonts(&problem));
    EXPECT_EQ(problem, "blocks only");
    EXPECT_EQ(fonts.opens, 1);
    host::Reset();
    EXPECT_EQ(fonts.closes, 1);

    host::SetFontBackend(nullptr);
    SetUp();
    Button("START");
    EXPECT_TRUE(fonts.drawn.empty());
}

#if VELMORA_FONT_BACKEND_NONE
// Without a backend the controls keep their layout and show no text, and the
// start-up check says why.
TEST_F(FontBackend, ABuildWithoutOneDrawsNoTextAndSaysSo) {
    std::string problem;
    EXPECT_FALSE(host::OpenDialogFonts(&problem));
    EXPECT_NE(problem.find("VELMORA_FONT_BACKEND"), std::string::npos) << problem;
    HWND b = Button("START");
    for (int y = 5; y < 19; ++y)
        for (int x = 5; x < 95; ++x) EXPECT_EQ(host::ScreenPixel(b, x, y), 0xC0C0C0u) << x << "," << y;
}
#endif

}  // namespace
