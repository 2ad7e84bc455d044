// The rules the core applies to what a driver reports: where keys and clicks
// go, activation as the program loses and regains the focus, the main
// window's size and close. Every driver reports through these calls, so the
// test driver checks the rules for all of them.
#include "platform/host/driver.h"
#include "platform/host/host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace {

struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Seen> g_seen;

LRESULT CALLBACK Recording(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ACTIVATE || message == WM_SIZE || message == WM_CLOSE) {
        g_seen.push_back({hwnd, message, wParam, lParam});
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class WindowRules : public ::testing::Test {
protected:
    void SetUp() override {
        host::Reset();
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = Recording;
        wc.lpszClassName = "WindowRulesTest";
        ASSERT_NE(RegisterClassExA(&wc), 0);
        // Frameless, so that client and screen coordinates agree.
        m_main = Make(0, 0, 200, 150, nullptr);
        m_button = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 50, 20, m_main,
                                   reinterpret_cast<HMENU>(1), nullptr, nullptr);
        Drain();
        g_seen.clear();
    }
    void TearDown() override {
        host::Reset();
        g_seen.clear();
    }
    HWND Make(int x, int y, int w, int h, HWND owner) {
        return CreateWindowExA(0, "WindowRulesTest", "", WS_VISIBLE, x, y, w, h, owner, nullptr, nullptr, nullptr);
    }
    // The posted messages, taken from the queue.
    static std::vector<MSG> Drain() {
        std::vector<MSG> posted;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            if (m.message != WM_PAINT)
                posted.push_back(m);
            else
                DispatchMessageA(&m);
        return posted;
    }
    static std::vector<Seen> Activations() {
        std::vector<Seen> a;
        for (const Seen& s : g_seen)
            if (s.message == WM_ACTIVATE) a.push_back(s);
        return a;
    }
    HWND m_main = nullptr, m_button = nullptr;
};

TEST_F(WindowRules, AKeyGoesToTheFocusElseTheActiveWindow) {
    struct Case {
        const char* name;
        bool focusButton, destroyFocus;
        bool expectButton;  // else the main window
    };
    const Case cases[] = {
        {"the focused control", true, false, true},
        {"no focus: the active window", false, false, false},
        {"the focus destroyed: the active window", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFocus(c.focusButton ? m_button : nullptr);
        if (c.destroyFocus) DestroyWindow(m_button);
        host::InjectKey(VK_SPACE, true, false);
        const std::vector<MSG> posted = Drain();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].message, UINT(WM_KEYDOWN));
        EXPECT_EQ(posted[0].wParam, WPARAM(VK_SPACE));
        EXPECT_EQ(posted[0].hwnd, c.expectButton ? m_button : m_main);
        if (c.destroyFocus) SetUp();
    }
}

TEST_F(WindowRules, KeysCarryTheirRepeatAndTransitionBits) {
    const struct {
        bool down, repeat;
        UINT message;
        LPARAM lParam;
    } cases[] = {
        {true, false, WM_KEYDOWN, 1},
        {true, true, WM_KEYDOWN, 0x40000001},
        {false, false, WM_KEYUP, static_cast<LPARAM>(0xC0000001u)},
    };
    for (const auto& c : cases) {
        host::InjectKey('A', c.down, c.repeat);
        const std::vector<MSG> posted = Drain();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].message, c.message);
        EXPECT_EQ(posted[0].lParam, c.lParam);
    }
}

TEST_F(WindowRules, WithNoWindowToTakeItAKeyIsDropped) {
    DestroyWindow(m_main);
    ASSERT_EQ(GetActiveWindow(), nullptr);
    host::InjectKey(VK_RETURN, true, false);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(WindowRules, LosingTheFocusDeactivatesTheActiveWindowOnceAndRegainingItActivatesItAgain) {
    HWND dialog = Make(20, 20, 80, 60, m_main);  // the dialog over the main window is the active one
    ASSERT_EQ(GetActiveWindow(), dialog);
    g_seen.clear();
    host::FocusLost();
    host::FocusLost();  // a second report changes nothing
    EXPECT_EQ(GetActiveWindow(), nullptr);
    host::FocusGained();
    host::FocusGained();
    EXPECT_EQ(GetActiveWindow(), dialog);
    const std::vector<Seen> a = Activations();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].window, dialog);
    EXPECT_EQ(a[0].wParam, WPARAM(WA_INACTIVE));
    EXPECT_EQ(a[1].window, dialog);
    EXPECT_EQ(a[1].wParam, WPARAM(WA_ACTIVE));
}

TEST_F(WindowRules, AWindowGoneWhileTheFocusWasAwayIsNotActivated) {
    HWND dialog = Make(20, 20, 80, 60, m_main);
    host::FocusLost();
    g_seen.clear();
    DestroyWindow(dialog);
    host::FocusGained();
    EXPECT_TRUE(Activations().empty());
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

// Destroyed windows (and their system menus) are freed as the program takes
// its next message, and their handles are never given again: a stale handle,
// or a message posted to a window that is gone, reaches no later window.
TEST_F(WindowRules, ADestroyedWindowsHandleNamesNoLaterWindow) {
    std::set<HWND> handles = {m_main, m_button};
    HWND previous = nullptr;
    for (int i = 0; i < 100; ++i) {
        HWND dialog = Make(20, 20, 80, 60, m_main);
        HWND child = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, dialog,
                                     reinterpret_cast<HMENU>(1), nullptr, nullptr);
        EXPECT_TRUE(handles.insert(dialog).second) << "window " << i;
        EXPECT_TRUE(handles.insert(child).second) << "child " << i;
        // Posted to the window before, taken after it is gone and the next one is made.
        EXPECT_FALSE(previous && IsWindow(previous));
        HMENU menu = GetSystemMenu(dialog, FALSE);
        ASSERT_NE(menu, nullptr);
        PostMessageA(dialog, WM_CLOSE, 0, 0);
        DestroyWindow(dialog);
        EXPECT_FALSE(AppendMenuA(menu, MF_STRING, 1, "gone")) << "its system menu went with it";
        previous = dialog;
        EXPECT_FALSE(IsWindow(dialog));
        EXPECT_FALSE(IsWindow(child));
        EXPECT_EQ(GetDlgItem(dialog, 1), nullptr);
        EXPECT_FALSE(PostMessageA(dialog, WM_USER, 0, 0));
        Make(30, 30, 20, 20, m_main);  // a window made before the stale message is taken
        g_seen.clear();
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        EXPECT_TRUE(g_seen.empty()) << "a message for a window gone reached " << g_seen[0].window;
    }
    EXPECT_TRUE(IsWindow(m_main));
    EXPECT_TRUE(IsWindow(m_button));
}

LRESULT CALLBACK GoneWhilePainting(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcA(hwnd, message, wParam, lParam);
    // Gone, and messages taken, before the procedure returns to its caller.
    DestroyWindow(hwnd);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    return 0;
}

// A window destroyed by its own procedure is freed only once no procedure
// runs: what called it still looks at it as it returns (the sanitizers see
// any read of a window freed too soon).
TEST_F(WindowRules, AWindowGoneInsideItsOwnProcedureOutlivesTheCall) {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = GoneWhilePainting;
    wc.lpszClassName = "GoneWhilePainting";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    HWND w = CreateWindowExA(0, "GoneWhilePainting", "", WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    MSG paint;
    ASSERT_TRUE(PeekMessageA(&paint, w, WM_PAINT, WM_PAINT, PM_REMOVE));
    DispatchMessageA(&paint);
    EXPECT_FALSE(IsWindow(w));
    Drain();
}

TEST_F(WindowRules, ClicksGoToTheWindowUnderTheCursorButNeverToADisabledOne) {
    HWND over = Make(100, 50, 50, 50, m_main);
    struct Case {
        const char* name;
        POINT at;
        bool disableOver;
        HWND expect;  // null: nothing posted
        LPARAM lParam;
    } const cases[] = {
        {"the main window", {20, 30}, false, m_main, MAKELPARAM(20, 30)},
        {"the window over it, in its client coordinates", {110, 60}, false, over, MAKELPARAM(10, 10)},
        {"a disabled window", {110, 60}, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnableWindow(over, !c.disableOver);
        host::InjectMouse(c.at, WM_LBUTTONDOWN);
        host::InjectMouse(c.at, WM_LBUTTONUP);
        const std::vector<MSG> posted = Drain();
        if (!c.expect) {
            EXPECT_TRUE(posted.empty());
            continue;
        }
        ASSERT_EQ(posted.size(), 2u);
        EXPECT_EQ(posted[0].hwnd, c.expect);
        EXPECT_EQ(posted[0].message, UINT(WM_LBUTTONDOWN));
        EXPECT_EQ(posted[0].wParam, WPARAM(1));
        EXPECT_EQ(posted[0].lParam, c.lParam);
        EXPECT_EQ(posted[1].message, UINT(WM_LBUTTONUP));
    }
}

TEST_F(WindowRules, AHeldButtonKeepsTheMouseAndMovesMerge) {
    HWND over = Make(100, 50, 50, 50, m_main);
    host::InjectMouse({20, 30}, WM_LBUTTONDOWN);
    host::InjectMouse({110, 60}, WM_MOUSEMOVE);  // over the other window, still the main window's
    host::InjectMouse({120, 70}, WM_MOUSEMOVE);
    host::InjectMouse({120, 70}, WM_LBUTTONUP);
    host::InjectMouse({121, 70}, WM_MOUSEMOVE);  // released: the window under it again
    const std::vector<MSG> posted = Drain();
    ASSERT_EQ(posted.size(), 4u);
    EXPECT_EQ(posted[1].message, UINT(WM_MOUSEMOVE));
    EXPECT_EQ(posted[1].hwnd, m_main);
    EXPECT_EQ(posted[1].lParam, MAKELPARAM(120, 70));  // the two moves as one, at the last place
    EXPECT_EQ(posted[2].hwnd, m_main);
    EXPECT_EQ(posted[3].hwnd, over);
    EXPECT_EQ(posted[3].lParam, MAKELPARAM(21, 20));
}

TEST_F(WindowRules, MinimisingAndRestoringTellTheMainWindowItsSizeOnce) {
    host::Minimized();
    host::Minimized();
    host::Restored();
    host::Restored();
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].wParam, WPARAM(SIZE_MINIMIZED));
    EXPECT_EQ(g_seen[1].wParam, WPARAM(SIZE_RESTORED));
    EXPECT_EQ(g_seen[1].lParam, MAKELPARAM(200, 150));
}

TEST_F(WindowRules, ClosingAsksTheMainWindowUnlessADialogHoldsItDisabled) {
    host::CloseRequested();
    std::vector<MSG> posted = Drain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, UINT(WM_CLOSE));
    EXPECT_EQ(posted[0].hwnd, m_main);
    EnableWindow(m_main, FALSE);
    host::CloseRequested();
    posted = Drain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, UINT(WM_QUIT));
}

TEST_F(WindowRules, TheCursorLeavingTheProgramEndsTheTrackedWindowsHoverOnce) {
    host::InjectMouse({20, 30}, WM_MOUSEMOVE);
    TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_main, 0};
    ASSERT_TRUE(TrackMouseEvent(&track));
    Drain();
    host::InjectMouseLeave();
    host::InjectMouseLeave();
    const std::vector<MSG> posted = Drain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, UINT(WM_MOUSELEAVE));
    EXPECT_EQ(posted[0].hwnd, m_main);
}

// A driver reports the pointer wherever it is, also outside the picture: the
// cursor goes there, as GetCursorPos tells the game, and no window is told
// of a move it is not under, unless a button held in it keeps the mouse.
TEST_F(WindowRules, APointOutsideThePictureMovesTheCursorThere) {
    POINT origin = {0, 0};
    ClientToScreen(m_main, &origin);
    struct Case {
        const char* name;
        POINT at;
        bool held;
    } const cases[] = {
        {"past the bottom right", {220, 170}, false},
        {"above and left", {-30, -4}, false},
        {"with the button held in the main window", {230, 160}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.held) host::InjectMouse({20, 30}, WM_LBUTTONDOWN);
        Drain();
        host::InjectMouse(c.at, WM_MOUSEMOVE);
        POINT cursor;
        ASSERT_TRUE(GetCursorPos(&cursor));
        EXPECT_EQ(cursor.x, origin.x + c.at.x);
        EXPECT_EQ(cursor.y, origin.y + c.at.y);
        const std::vector<MSG> posted = Drain();
        if (!c.held) {
            EXPECT_TRUE(posted.empty());
            continue;
        }
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].hwnd, m_main);
        EXPECT_EQ(posted[0].lParam, MAKELPARAM(c.at.x, c.at.y));
        host::InjectMouse(c.at, WM_LBUTTONUP);
    }
}

// Fills a window's client area with one colour through a blit, as the game draws.
void Fill(HWND window, uint32_t rgb) {
    RECT r;
    GetClientRect(window, &r);
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colour;
    } info = {};
    info.header = {sizeof info.header, r.right, -r.bottom, 1, 8, BI_RGB, 0, 0, 0, 1, 0};
    info.colour = {static_cast<BYTE>(rgb), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb >> 16), 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, dib);
    HDC dc = GetDC(window);
    EXPECT_TRUE(BitBlt(dc, 0, 0, r.right, r.bottom, memory, 0, 0, SRCCOPY));
    ReleaseDC(window, dc);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(dib);
}

TEST_F(WindowRules, ThePictureStacksTheShownWindowsInTheOrderMadeClippedAndBlackBeyondTheMainWindow) {
    constexpr uint32_t MAIN = 0x112233, FIRST = 0x445566, SECOND = 0x778899, HIDDEN = 0xAABBCC;
    const HWND first = Make(150, 100, 80, 60, m_main);   // runs past the main window's right and bottom
    const HWND second = Make(170, 120, 20, 10, m_main);  // made later: over the first
    const HWND hidden = Make(30, 30, 40, 40, m_main);
    ShowWindow(hidden, SW_HIDE);
    Fill(m_main, MAIN);
    Fill(first, FIRST);
    Fill(second, SECOND);
    Fill(hidden, HIDDEN);
    // Wider than the main window, with a pitch beyond the width: a pixel of the
    // padding must stay as it was.
    constexpr int W = 210, H = 150, PITCH = 216;
    constexpr uint32_t UNTOUCHED = 0xDEADBEEF;
    std::vector<uint32_t> picture(static_cast<size_t>(PITCH) * H, UNTOUCHED);
    host::ComposePicture(picture.data(), W, H, PITCH);
    auto inside = [](int x, int y, int left, int top, int w, int h) {
        return x >= left && y >= top && x < left + w && y < top + h;
    };
    int wrong = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < PITCH; ++x) {
            uint32_t expect = x >= W                           ? UNTOUCHED
                              : inside(x, y, 170, 120, 20, 10) ? SECOND
                              : inside(x, y, 150, 100, 80, 60) ? FIRST
                              : x >= 200                       ? 0u
                                                               : MAIN;
            if (picture[static_cast<size_t>(y) * PITCH + x] != expect && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                              << picture[static_cast<size_t>(y) * PITCH + x] << ", not " << expect;
        }
    EXPECT_EQ(wrong, 0);
}

// A style set with SetWindowLongPtrA is taken as the window's frame at the
// next SetWindowPos with SWP_FRAMECHANGED: the client area and its pixels
// follow, the outer rectangle stays. Other indices change nothing.
TEST_F(WindowRules, AChangedStyleTakesItsFrameWhenSetWindowPosSaysSo) {
    const LONG_PTR frameless = GetWindowLongPtrA(m_main, GWL_STYLE);
    const LONG_PTR framed = frameless | WS_CAPTION;
    EXPECT_EQ(SetWindowLongPtrA(m_main, GWL_STYLE, framed), frameless);
    EXPECT_EQ(GetWindowLongPtrA(m_main, GWL_STYLE), framed);
    EXPECT_EQ(SetWindowLongPtrA(m_main, 0, 5), 0);
    EXPECT_EQ(GetWindowLongPtrA(m_main, GWL_STYLE), framed);
    EXPECT_EQ(SetWindowLongPtrA(nullptr, GWL_STYLE, framed), 0);
    struct Step {
        LONG_PTR style;
        int width, height;  // of the client area and its pixels
    };
    for (const Step& step : {Step{framed, 194, 121}, Step{frameless, 200, 150}}) {
        SetWindowLongPtrA(m_main, GWL_STYLE, step.style);
        ASSERT_TRUE(
            SetWindowPos(m_main, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED));
        RECT client = {}, outer = {};
        GetClientRect(m_main, &client);
        GetWindowRect(m_main, &outer);
        EXPECT_EQ(client.right, step.width);
        EXPECT_EQ(client.bottom, step.height);
        EXPECT_EQ(host::ScreenWidth(m_main), step.width);
        EXPECT_EQ(host::ScreenHeight(m_main), step.height);
        EXPECT_EQ(outer.right - outer.left, 200);
        EXPECT_EQ(outer.bottom - outer.top, 150);
    }
}

// TranslateMessage gives a system key's character as WM_SYSCHAR, taken next;
// a key without one, or a key pressed without Alt, gives nothing.
TEST_F(WindowRules, ASystemKeyIsTranslatedToItsCharacterTakenNext) {
    struct Case {
        UINT message;
        WPARAM key;
        WPARAM character;  // 0: none
    };
    const Case cases[] = {
        {WM_SYSKEYDOWN, VK_RETURN, '\r'}, {WM_SYSKEYDOWN, 'A', 'a'},  {WM_SYSKEYDOWN, '7', '7'},
        {WM_SYSKEYDOWN, VK_SPACE, ' '},   {WM_SYSKEYDOWN, VK_F11, 0}, {WM_KEYDOWN, VK_RETURN, 0},
    };
    for (const Case& c : cases) {
        PostMessageA(m_main, c.message, c.key, 0x20000001);
        PostMessageA(m_main, WM_USER, 0, 0);
        MSG m;
        ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(TranslateMessage(&m), c.character != 0 ? TRUE : FALSE) << c.key;
        const std::vector<MSG> next = Drain();
        ASSERT_EQ(next.size(), c.character != 0 ? 2u : 1u) << c.key;
        if (c.character == 0) continue;
        EXPECT_EQ(next[0].message, UINT(WM_SYSCHAR)) << c.key;
        EXPECT_EQ(next[0].wParam, c.character) << c.key;
        EXPECT_EQ(next[0].lParam, 0x20000001) << c.key;
    }
}

TEST_F(WindowRules, OnlyTheBandOfRowsThatDiffersIsToBeShownAgain) {
    constexpr int W = 3, H = 6;
    const struct {
        const char* name;
        std::vector<int> changed;  // rows of the new picture that differ
        bool any;
        int top, bottom;
    } cases[] = {
        {"nothing", {}, false, 0, 0},
        {"one row inside", {2}, true, 2, 3},
        {"rows apart: all between them", {1, 4}, true, 1, 5},
        {"the first and the last", {0, H - 1}, true, 0, H},
        {"only the last pixel of the last row", {-1}, true, H - 1, H},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> shown(W * H, 0x123456), next = shown;
        for (int row : c.changed) {
            if (row < 0)
                next.back() = 0;
            else
                next[row * W + 1] = 0;
        }
        int top = -1, bottom = -1;
        EXPECT_EQ(host::ChangedRows(next.data(), shown.data(), W, H, &top, &bottom), c.any);
        if (!c.any) continue;
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(bottom, c.bottom);
    }
}

}  // namespace
