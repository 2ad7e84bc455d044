#include "web_driver.h"

#include "platform/host/core/compose.h"
#include "platform/host/core/cursor.h"
#include "platform/host/core/state.h"
#include "platform/host/core/window.h"
#include "web_host.h"

#include <algorithm>
#include <cstring>

namespace host::web {

using detail::S;
using detail::Window;

namespace {

Window* MainWindow() {
    Window* w = S().mainWindow;
    return w && !w->destroyed ? w : nullptr;
}

// The screen position of the main window's client area: the origin of the picture.
POINT Base() {
    Window* main = MainWindow();
    return main ? detail::ClientOrigin(main) : POINT{0, 0};
}

// Mouse moves are merged as the system merges them: a move still waiting in
// the queue for the same window takes the new position.
void PostMouse(Window* w, UINT message, POINT screen) {
    const POINT o = detail::ClientOrigin(w);
    const LPARAM at = MAKELPARAM(screen.x - o.x, screen.y - o.y);
    auto& queue = S().queue;
    if (message == WM_MOUSEMOVE && !queue.empty() && queue.back().message == WM_MOUSEMOVE &&
        queue.back().hwnd == detail::ToHandle(w)) {
        queue.back().lParam = at;
        queue.back().pt = screen;
        return;
    }
    const WPARAM buttons = message == WM_LBUTTONDOWN ? 1 : 0;
    PostMessageA(detail::ToHandle(w), message, buttons, at);
}

// A picture of width x height with its top-left corner at (left, top) of the
// client area's picture, clipped to it.
void Blit(const uint32_t* from, int width, int height, int left, int top, uint32_t* pixels) {
    const int x0 = std::max(0, -left), x1 = std::min(width, CLIENT_W - left);
    const int y0 = std::max(0, -top), y1 = std::min(height, CLIENT_H - top);
    if (x1 <= x0) return;
    for (int y = y0; y < y1; ++y)
        std::memcpy(pixels + static_cast<size_t>(top + y) * CLIENT_W + left + x0,
                    from + static_cast<size_t>(y) * width + x0, static_cast<size_t>(x1 - x0) * 4);
}

// The canvas takes bytes R, G, B, A.
uint32_t Rgba(uint32_t rgb) { return 0xFF000000u | ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16); }

// The WAVE image's size from its RIFF header; 0 when it is none.
size_t WaveSize(const uint8_t* p) {
    if (std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return 0;
    const uint32_t riff = p[4] | (p[5] << 8) | (p[6] << 16) | (static_cast<uint32_t>(p[7]) << 24);
    constexpr uint32_t LARGEST_WAVE = 64u << 20;
    return riff >= 4 && riff <= LARGEST_WAVE ? riff + 8 : 0;
}

}  // namespace

Driver::Driver()
    : m_next(static_cast<size_t>(CLIENT_W) * CLIENT_H, 0),
      m_shown(m_next.size(), 0xFFFFFFFFu),  // no colour: the first picture goes whole
      m_rgba(m_next.size(), 0) {}

DWORD Driver::Now() { return static_cast<DWORD>(static_cast<uint64_t>(velmora_now())); }

void Driver::Sleep(DWORD ms) {
    Present();
    velmora_wait(static_cast<int32_t>(std::min<DWORD>(ms, 0x7FFFFFFF)), 0);
    // What came meanwhile is queued, as a sleeping Windows program finds it.
    TakeEvents();
}

// Shows what changed, then suspends until an event arrives or the wait (cut
// to the next timer) is over.
void Driver::WaitForInput(DWORD timeout) {
    Present();
    TakeEvents();
    if (detail::MessageAvailable()) return;
    const DWORD wait = detail::UntilNextTimer(timeout);
    if (wait == 0) return;
    velmora_wait(wait == INFINITE ? -1 : static_cast<int32_t>(std::min<DWORD>(wait, 0x7FFFFFFF)), 1);
    TakeEvents();
}

void Driver::WindowChanged(Window*) { m_dirty = true; }

UINT Driver::WaveDevices() { return velmora_has_sound() ? 1 : 0; }

BOOL Driver::PlaySound(const void* wave, DWORD flags) {
    if (!wave) return velmora_play(nullptr, 0, 0) ? TRUE : FALSE;
    const auto* image = static_cast<const uint8_t*>(wave);
    const size_t size = WaveSize(image);
    if (size == 0) return FALSE;
    return velmora_play(image, static_cast<int32_t>(size), (flags & SND_LOOP) ? 1 : 0) ? TRUE : FALSE;
}

RECT Driver::WorkArea() {
    const POINT o = Base();
    return {o.x, o.y, o.x + CLIENT_W, o.y + CLIENT_H};
}

// The site's pages open by their names beside the page.
bool Driver::OpenDocument(const std::string& hostPath) {
    const size_t slash = hostPath.rfind('/');
    const std::string name = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
    return velmora_open(name.data(), static_cast<int32_t>(name.size())) != 0;
}

void Driver::TakeEvents() {
    Event e;
    while (velmora_next_event(&e)) Handle(e);
}

void Driver::Handle(const Event& e) {
    switch (e.type) {
    case EVENT_MOUSE_MOVE:
        HandleMouse(e.a, e.b, WM_MOUSEMOVE);
        break;
    case EVENT_MOUSE_DOWN:
        HandleMouse(e.a, e.b, WM_LBUTTONDOWN);
        break;
    case EVENT_MOUSE_UP:
        HandleMouse(e.a, e.b, WM_LBUTTONUP);
        break;
    case EVENT_MOUSE_LEAVE:
        detail::CursorOver(nullptr);
        break;
    case EVENT_KEY_DOWN:
    case EVENT_KEY_UP:
        HandleKey(static_cast<WPARAM>(e.a), e.type == EVENT_KEY_DOWN, e.b != 0);
        break;
    case EVENT_FOCUS_LOST:
        FocusLost();
        break;
    case EVENT_FOCUS_GAINED:
        FocusGained();
        break;
    default:
        break;
    }
}

// Input never reaches a disabled window; a held button keeps the mouse in
// the window it went down in.
void Driver::HandleMouse(int x, int y, UINT message) {
    const POINT base = Base();
    const POINT screen = {base.x + x, base.y + y};
    S().cursor = screen;
    Window* under = detail::TopWindowAt(screen);
    detail::CursorOver(under);
    Window* target = m_pressed && !m_pressed->destroyed ? m_pressed : under;
    if (message == WM_LBUTTONDOWN) m_pressed = target;
    if (message == WM_LBUTTONUP) m_pressed = nullptr;
    if (target && target->enabled) PostMouse(target, message, screen);
}

// Keys go to the window with the focus, as the system sends them.
void Driver::HandleKey(WPARAM vk, bool down, bool repeat) {
    Window* target = S().focus && !S().focus->destroyed ? S().focus : S().active;
    if (!vk || !target || target->destroyed) return;
    if (down)
        PostMessageA(detail::ToHandle(target), WM_KEYDOWN, vk, repeat ? 0x40000001 : 1);
    else
        PostMessageA(detail::ToHandle(target), WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
}

// The page stands for the main window and every window over it: losing the
// focus deactivates the active one of them, as the system does when the user
// turns to another program, and play stops.
void Driver::FocusLost() {
    Window* active = S().active && !S().active->destroyed ? S().active : nullptr;
    if (active && m_focused) {
        m_lastActive = active;
        S().active = nullptr;
        detail::Send(active, WM_ACTIVATE, WA_INACTIVE, 0);
        detail::Changed(active);
    }
    m_focused = false;
}

void Driver::FocusGained() {
    if (!m_focused && !S().active && m_lastActive && !m_lastActive->destroyed) {
        S().active = m_lastActive;
        detail::Send(m_lastActive, WM_ACTIVATE, WA_ACTIVE, 0);
        detail::Changed(m_lastActive);
    }
    m_lastActive = nullptr;
    m_focused = true;
}

// Only when something changed: the windows composed again, and only the band
// of rows that differs from the canvas goes to it (the game copies its whole
// frame every 21 ms, also when nothing moved).
void Driver::Present() {
    Window* main = MainWindow();
    if (!m_dirty || !main || !main->visible) return;
    m_dirty = false;
    Compose();
    const size_t row = CLIENT_W * 4;
    int top = 0, bottom = CLIENT_H;
    while (top < bottom && std::memcmp(&m_next[top * CLIENT_W], &m_shown[top * CLIENT_W], row) == 0) ++top;
    while (bottom > top && std::memcmp(&m_next[(bottom - 1) * CLIENT_W], &m_shown[(bottom - 1) * CLIENT_W], row) == 0)
        --bottom;
    if (bottom <= top) return;
    const size_t from = static_cast<size_t>(top) * CLIENT_W, to = static_cast<size_t>(bottom) * CLIENT_W;
    std::copy(m_next.begin() + from, m_next.begin() + to, m_shown.begin() + from);
    for (size_t i = from; i < to; ++i) m_rgba[i] = Rgba(m_next[i]);
    velmora_present(reinterpret_cast<const uint8_t*>(&m_rgba[from]), top, bottom);
}

// Every visible top-level window in the order made (dialogs over their
// owner), each at its place relative to the main window's client area: the
// main window's client pixels as they are, the others with their frames and
// what their controls drew.
void Driver::Compose() {
    Window* main = MainWindow();
    // Black where the main window's pixels do not reach (before it has its size).
    if (main->screenW < CLIENT_W || main->screenH < CLIENT_H) std::fill(m_next.begin(), m_next.end(), 0);
    const POINT base = Base();
    for (const auto& w : S().windows) {
        if (w->destroyed || !w->visible || !detail::IsTopLevel(w.get())) continue;
        if (w.get() == main) {
            Blit(w->screen.data(), w->screenW, w->screenH, 0, 0, m_next.data());
            continue;
        }
        int width, height;
        detail::ComposeWindow(w.get(), true, &m_scratch, &width, &height);
        Blit(m_scratch.data(), width, height, w->x - base.x, w->y - base.y, m_next.data());
    }
}

}  // namespace host::web
