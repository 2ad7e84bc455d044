// What the drivers report, and what it means for the windows: the core's one
// copy of the rules every driver relies on.
#include "platform/host/core/compose.h"
#include "platform/host/core/cursor.h"
#include "platform/host/core/message_queue.h"
#include "platform/host/core/state.h"
#include "platform/host/core/window.h"
#include "platform/host/driver.h"

#include <algorithm>
#include <cstring>

namespace host::detail {
namespace {

Window* Live(Window* w) { return w && !w->destroyed ? w : nullptr; }

Window* MainOrNull() { return Live(S().mainWindow); }

// The screen position of the main window's client area: the origin of the picture.
POINT Base() {
    Window* main = MainOrNull();
    return main ? ClientOrigin(main) : POINT{0, 0};
}

void PostMouse(Window* w, UINT message, POINT screen) {
    const POINT o = ClientOrigin(w);
    const POINT client = {screen.x - o.x, screen.y - o.y};
    if (message == WM_MOUSEMOVE) {
        PostMouseMove(w, client, screen);
        return;
    }
    const WPARAM buttons = message == WM_LBUTTONDOWN ? 1 : 0;
    PostMessageA(ToHandle(w), message, buttons, MAKELPARAM(client.x, client.y));
}

// A picture of width x height with its top-left corner at (left, top) of the
// screen's picture, clipped to `clip` of it.
void Blit(const uint32_t* from, int width, int height, int left, int top, uint32_t* pixels, const RECT& clip,
          int pitch) {
    const int x0 = std::max<int>(0, clip.left - left), x1 = std::min<int>(width, clip.right - left);
    const int y0 = std::max<int>(0, clip.top - top), y1 = std::min<int>(height, clip.bottom - top);
    if (x1 <= x0) return;
    for (int y = y0; y < y1; ++y)
        std::memcpy(pixels + static_cast<size_t>(top + y) * pitch + left + x0,
                    from + static_cast<size_t>(y) * width + x0, static_cast<size_t>(x1 - x0) * 4);
}

}  // namespace

void ChangedArea(Window* w, const RECT& client) {
    const POINT o = ClientOrigin(w), base = Base();
    const LONG dx = o.x - base.x, dy = o.y - base.y;
    host::CurrentDriver().WindowAreaChanged(w,
                                            {client.left + dx, client.top + dy, client.right + dx, client.bottom + dy});
}

}  // namespace host::detail

using namespace host::detail;

namespace host {

// Input never reaches a disabled window; a held button keeps the mouse in
// the window it went down in.
void InjectMouse(POINT picture, UINT message) {
    State& s = S();
    const POINT base = Base();
    const POINT screen = {base.x + picture.x, base.y + picture.y};
    s.cursor = screen;
    Window* under = TopWindowAt(screen);
    CursorOver(under);
    Window* target = Live(s.pressed) ? s.pressed : under;
    if (message == WM_LBUTTONDOWN) s.pressed = target;
    if (message == WM_LBUTTONUP) s.pressed = nullptr;
    if (target && target->enabled) PostMouse(target, message, screen);
}

void InjectMouseLeave() { CursorOver(nullptr); }

void InjectKey(WPARAM key, bool down, bool repeat) {
    State& s = S();
    Window* target = Live(s.focus) ? s.focus : Live(s.active);
    if (!key || !target) return;
    if (down)
        PostMessageA(ToHandle(target), WM_KEYDOWN, key, repeat ? 0x40000001 : 1);
    else
        PostMessageA(ToHandle(target), WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

// While another program is in front this one has no active window, and a
// dialog's caption shows it.
void FocusLost() {
    State& s = S();
    if (Window* active = Live(s.active); active && s.programFocused) {
        s.activeBeforeFocusLost = active;
        s.active = nullptr;
        Send(active, WM_ACTIVATE, WA_INACTIVE, 0);
        Changed(active);
    }
    s.programFocused = false;
}

void FocusGained() {
    State& s = S();
    if (Window* last = Live(s.activeBeforeFocusLost); !s.programFocused && !s.active && last) {
        s.active = last;
        Send(last, WM_ACTIVATE, WA_ACTIVE, 0);
        Changed(last);
    }
    s.activeBeforeFocusLost = nullptr;
    s.programFocused = true;
}

void Minimized() {
    State& s = S();
    if (Window* main = MainOrNull(); main && !s.minimized) Send(main, WM_SIZE, SIZE_MINIMIZED, 0);
    s.minimized = true;
}

void Restored() {
    State& s = S();
    if (Window* main = MainOrNull(); main && s.minimized) {
        int cx, cy;
        ClientSize(main, &cx, &cy);
        Send(main, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cx, cy));
    }
    s.minimized = false;
}

void CloseRequested() {
    if (Window* main = MainOrNull(); main && main->enabled)
        PostMessageA(ToHandle(main), WM_CLOSE, 0, 0);
    else
        PostQuitMessage(0);
}

RECT PictureRect() {
    Window* main = MainOrNull();
    if (!main) return {0, 0, 0, 0};
    const POINT o = ClientOrigin(main);
    int cx, cy;
    ClientSize(main, &cx, &cy);
    return {o.x, o.y, o.x + cx, o.y + cy};
}

void ComposePicture(uint32_t* pixels, int width, int height, int pitch) {
    ComposePictureArea({0, 0, width, height}, pixels, width, height, pitch);
}

void ComposePictureArea(const RECT& area, uint32_t* pixels, int width, int height, int pitch) {
    const RECT clip = {std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0), std::min<LONG>(area.right, width),
                       std::min<LONG>(area.bottom, height)};
    if (clip.right <= clip.left || clip.bottom <= clip.top) return;
    State& s = S();
    Window* main = MainOrNull();
    // Black where the main window's pixels do not reach (before it has its size).
    if (!main || !main->visible || main->screenW < width || main->screenH < height)
        for (int y = clip.top; y < clip.bottom; ++y)
            std::memset(pixels + static_cast<size_t>(y) * pitch + clip.left, 0, (clip.right - clip.left) * 4u);
    const POINT base = Base();
    for (const auto& w : s.windows) {
        if (w->destroyed || !w->visible || !IsTopLevel(w.get())) continue;
        if (w.get() == main) {
            Blit(w->screen.data(), w->screenW, w->screenH, 0, 0, pixels, clip, pitch);
            continue;
        }
        int ww, wh;
        ComposeWindow(w.get(), true, &s.composed, &ww, &wh);
        Blit(s.composed.data(), ww, wh, w->x - base.x, w->y - base.y, pixels, clip, pitch);
    }
}

HWND ShownMainWindow() {
    Window* main = MainOrNull();
    return main && main->visible ? ToHandle(main) : nullptr;
}

bool ChangedRows(const uint32_t* next, const uint32_t* shown, int width, int height, int* top, int* bottom) {
    const size_t row = static_cast<size_t>(width) * 4;
    auto same = [&](int y) {
        return std::memcmp(next + static_cast<size_t>(y) * width, shown + static_cast<size_t>(y) * width, row) == 0;
    };
    int t = 0, b = height;
    while (t < b && same(t)) ++t;
    while (b > t && same(b - 1)) --b;
    *top = t;
    *bottom = b;
    return b > t;
}

}  // namespace host

namespace host {

void ShownPicture::Start(int width, int height) {
    m_width = width;
    m_height = height;
    m_next.assign(static_cast<size_t>(width) * height, 0);
    m_shown.assign(m_next.size(), 0xFFFFFFFFu);  // no colour: the first picture goes whole
    m_pending = m_whole = true;
    m_areaCount = 0;
}

void ShownPicture::Whole() { m_pending = m_whole = true; }

// It joins a rectangle it meets, so that a sprite's old and new places go as
// one; past the last free place, the last one grows.
void ShownPicture::Area(const RECT& picture) {
    m_pending = true;
    if (m_whole) return;
    const RECT r = {std::max<LONG>(picture.left, 0), std::max<LONG>(picture.top, 0),
                    std::min<LONG>(picture.right, m_width), std::min<LONG>(picture.bottom, m_height)};
    if (r.right <= r.left || r.bottom <= r.top) return;
    int into = m_areaCount < MAX_RECTS ? -1 : m_areaCount - 1;
    for (int i = 0; i < m_areaCount && into < 0; ++i) {
        const RECT& a = m_areas[i];
        if (r.left <= a.right && a.left <= r.right && r.top <= a.bottom && a.top <= r.bottom) into = i;
    }
    if (into < 0) {
        m_areas[m_areaCount++] = r;
        return;
    }
    RECT& a = m_areas[into];
    a = {std::min(a.left, r.left), std::min(a.top, r.top), std::max(a.right, r.right), std::max(a.bottom, r.bottom)};
}

// After blits alone the rectangles they changed, composed again (those that
// grew into each other may overlap); after anything else (a window shown,
// hidden, moved or painted) the bands of rows of the whole picture that
// differ from what was shown, each cut to the columns that differ in it.
int ShownPicture::Take(RECT* rects) {
    int count = 0;
    if (m_whole) {
        ComposePicture(m_next.data(), m_width, m_height, m_width);
        count = ChangedBands(rects);
    } else {
        for (int i = 0; i < m_areaCount; ++i) {
            ComposePictureArea(m_areas[i], m_next.data(), m_width, m_height, m_width);
            rects[count++] = m_areas[i];
        }
    }
    m_pending = m_whole = false;
    m_areaCount = 0;
    for (int i = 0; i < count; ++i)
        for (LONG y = rects[i].top; y < rects[i].bottom; ++y) {
            const size_t at = static_cast<size_t>(y) * m_width + rects[i].left;
            std::memcpy(&m_shown[at], &m_next[at], static_cast<size_t>(rects[i].right - rects[i].left) * 4);
        }
    return count;
}

// A band ends at its first unchanged row, and past the last band that fits
// the rest of the picture is one.
int ShownPicture::ChangedBands(RECT* rects) const {
    int first, end;
    if (!ChangedRows(m_next.data(), m_shown.data(), m_width, m_height, &first, &end)) return 0;
    int count = 0;
    int y = first;
    while (y < end) {
        int left, right;
        if (!ChangedColumns(y, &left, &right)) {
            ++y;
            continue;
        }
        const int top = y;
        for (++y; y < end; ++y) {
            int l, r;
            if (!ChangedColumns(y, &l, &r)) {
                if (count + 1 < MAX_RECTS) break;
                continue;
            }
            left = std::min(left, l);
            right = std::max(right, r);
        }
        rects[count++] = {left, top, right, y};
    }
    return count;
}

// The first and one past the last column where row y of the composed
// picture differs from what was shown; false when it does not.
bool ShownPicture::ChangedColumns(int y, int* left, int* right) const {
    const uint32_t* a = &m_next[static_cast<size_t>(y) * m_width];
    const uint32_t* b = &m_shown[static_cast<size_t>(y) * m_width];
    if (std::memcmp(a, b, m_width * 4u) == 0) return false;
    int l = 0, r = m_width;
    while (a[l] == b[l]) ++l;
    while (a[r - 1] == b[r - 1]) --r;
    *left = l;
    *right = r;
    return true;
}

}  // namespace host
