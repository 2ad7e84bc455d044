#include "web_driver.h"

#include "platform/host/host.h"
#include "web_host.h"

#include <algorithm>
#include <cstring>

namespace host::web {

namespace {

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
    : m_width(CurrentProgramFacts().pictureWidth),
      m_height(CurrentProgramFacts().pictureHeight),
      m_next(static_cast<size_t>(m_width) * m_height, 0),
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

void Driver::WindowChanged(detail::Window*) { m_dirty = true; }

UINT Driver::WaveDevices() { return velmora_has_sound() ? 1 : 0; }

BOOL Driver::PlaySound(const void* wave, DWORD flags) {
    if (!wave) return velmora_play(nullptr, 0, 0) ? TRUE : FALSE;
    const auto* image = static_cast<const uint8_t*>(wave);
    const size_t size = WaveSize(image);
    if (size == 0) return FALSE;
    return velmora_play(image, static_cast<int32_t>(size), (flags & SND_LOOP) ? 1 : 0) ? TRUE : FALSE;
}

RECT Driver::WorkArea() {
    const RECT picture = PictureRect();
    return {picture.left, picture.top, picture.left + m_width, picture.top + m_height};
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

// The page's events as reports: what they mean for the windows is the core's.
void Driver::Handle(const Event& e) {
    switch (e.type) {
    case EVENT_MOUSE_MOVE:
        InjectMouse({e.a, e.b}, WM_MOUSEMOVE);
        break;
    case EVENT_MOUSE_DOWN:
        InjectMouse({e.a, e.b}, WM_LBUTTONDOWN);
        break;
    case EVENT_MOUSE_UP:
        InjectMouse({e.a, e.b}, WM_LBUTTONUP);
        break;
    case EVENT_MOUSE_LEAVE:
        InjectMouseLeave();
        break;
    case EVENT_KEY_DOWN:
    case EVENT_KEY_UP:
        InjectKey(static_cast<WPARAM>(e.a), e.type == EVENT_KEY_DOWN, e.b != 0);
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

// Only when something changed: the windows composed again, and only the band
// of rows that differs from the canvas goes to it (the game copies its whole
// frame every 21 ms, also when nothing moved).
void Driver::Present() {
    if (!m_dirty || !ShownMainWindow()) return;
    m_dirty = false;
    ComposePicture(m_next.data(), m_width, m_height, m_width);
    int top, bottom;
    if (!ChangedRows(m_next.data(), m_shown.data(), m_width, m_height, &top, &bottom)) return;
    const size_t from = static_cast<size_t>(top) * m_width, to = static_cast<size_t>(bottom) * m_width;
    std::copy(m_next.begin() + from, m_next.begin() + to, m_shown.begin() + from);
    for (size_t i = from; i < to; ++i) m_rgba[i] = Rgba(m_next[i]);
    velmora_present(reinterpret_cast<const uint8_t*>(&m_rgba[from]), top, bottom);
}

}  // namespace host::web
