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

void Driver::WindowChanged(detail::Window*) {
    m_dirty = true;
    m_whole = true;
}

// It joins a rectangle it meets, so that a sprite's old and new places go as
// one; past the last free place, the last one grows.
void Driver::WindowAreaChanged(detail::Window*, const RECT& picture) {
    m_dirty = true;
    if (m_whole) return;
    const RECT r = {std::max<LONG>(picture.left, 0), std::max<LONG>(picture.top, 0),
                    std::min<LONG>(picture.right, m_width), std::min<LONG>(picture.bottom, m_height)};
    if (r.right <= r.left || r.bottom <= r.top) return;
    int into = m_areaCount < MAX_BANDS ? -1 : m_areaCount - 1;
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

// The page shows the text over the picture until the player's next tap or
// key, and the console keeps it.
void Driver::ShowMessage(const char* caption, const char* text) {
    host::Driver::ShowMessage(caption, text);
    velmora_notice(text, static_cast<int32_t>(std::strlen(text)));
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

// Only what changed goes to the canvas: after blits alone the rectangles
// they changed, composed again; after anything else (a window shown, hidden,
// moved or painted) the bands of rows of the whole picture that differ from
// what the canvas shows, each cut to the columns that differ in it.
void Driver::Present() {
    if (!m_dirty || !ShownMainWindow()) return;
    int count = 0;
    if (m_whole) {
        ComposePicture(m_next.data(), m_width, m_height, m_width);
        count = ChangedBands();
    } else {
        for (int i = 0; i < m_areaCount; ++i) {
            const RECT& a = m_areas[i];
            ComposePictureArea(a, m_next.data(), m_width, m_height, m_width);
            m_bands[count++] = Band{a.left, a.top, a.right - a.left, a.bottom - a.top};
        }
    }
    m_dirty = m_whole = false;
    m_areaCount = 0;
    if (count == 0) return;
    // Converted in place, so that the page puts each rectangle straight from
    // the one picture, and rectangles that grew into each other may overlap.
    for (int i = 0; i < count; ++i) {
        const Band& b = m_bands[i];
        for (int row = b.top; row < b.top + b.height; ++row) {
            const size_t at = static_cast<size_t>(row) * m_width + b.left;
            std::copy(&m_next[at], &m_next[at] + b.width, &m_shown[at]);
            std::transform(&m_next[at], &m_next[at] + b.width, &m_rgba[at], Rgba);
        }
    }
    velmora_present(reinterpret_cast<const uint8_t*>(m_rgba.data()), m_bands, count);
}

// The bands of rows where the composed picture differs from the canvas, into
// m_bands: a band ends at its first unchanged row, and past the last band
// that fits the rest of the picture is one.
int Driver::ChangedBands() {
    int count = 0;
    int y = 0;
    while (y < m_height) {
        int left, right;
        if (!ChangedColumns(y, &left, &right)) {
            ++y;
            continue;
        }
        const int top = y;
        for (++y; y < m_height; ++y) {
            int l, r;
            if (!ChangedColumns(y, &l, &r)) {
                if (count + 1 < MAX_BANDS) break;
                continue;
            }
            left = std::min(left, l);
            right = std::max(right, r);
        }
        m_bands[count++] = Band{left, top, right - left, y - top};
    }
    return count;
}

// The first and one past the last column where row y of the composed
// picture differs from the canvas; false when it does not.
bool Driver::ChangedColumns(int y, int* left, int* right) const {
    const uint32_t* a = &m_next[static_cast<size_t>(y) * m_width];
    const uint32_t* b = &m_shown[static_cast<size_t>(y) * m_width];
    if (std::memcmp(a, b, m_width * 4) == 0) return false;
    int l = 0, r = m_width;
    while (a[l] == b[l]) ++l;
    while (a[r - 1] == b[r - 1]) --r;
    *left = l;
    *right = r;
    return true;
}

}  // namespace host::web
