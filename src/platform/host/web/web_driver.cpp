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

bool Driver::Open(std::string*) {
    m_width = CurrentProgramFacts().pictureWidth;
    m_height = CurrentProgramFacts().pictureHeight;
    m_rgba.assign(static_cast<size_t>(m_width) * m_height, 0);
    return true;
}

DWORD Driver::Now() { return static_cast<DWORD>(static_cast<uint64_t>(velmora_now())); }

// A wait that does not ask for mouse moves sleeps through them, as the system
// merges them anyway: a pointer moving over a stopped game wakes nothing.
void Driver::Block(DWORD ms, host::Wake wake) {
    const Wake page = wake == host::Wake::NEVER      ? WAKE_NEVER
                      : wake == host::Wake::ON_INPUT ? WAKE_ON_INPUT
                                                     : WAKE_ON_INPUT_BUT_MOVES;
    velmora_wait(ms == INFINITE ? -1 : static_cast<int32_t>(std::min<DWORD>(ms, 0x7FFFFFFF)), page);
}

UINT Driver::WaveDevices() { return velmora_has_sound() ? 1 : 0; }

BOOL Driver::PlaySound(const void* wave, DWORD flags) {
    if (!wave) return velmora_play(nullptr, 0, 0) ? TRUE : FALSE;
    const auto* image = static_cast<const uint8_t*>(wave);
    const size_t size = WaveSize(image);
    if (size == 0) return FALSE;
    return velmora_play(image, static_cast<int32_t>(size), (flags & SND_LOOP) ? 1 : 0) ? TRUE : FALSE;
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

// Only what changed goes to the canvas, converted to its bytes.
void Driver::Present() {
    if (!Picture().Pending() || !ShownMainWindow()) return;
    RECT rects[ShownPicture::MAX_RECTS];
    const int count = Picture().Take(rects);
    if (count == 0) return;
    // Converted in place, so that the page puts each rectangle straight from
    // the one picture, and rectangles that grew into each other may overlap.
    const uint32_t* shown = Picture().Shown();
    for (int i = 0; i < count; ++i) {
        const RECT& r = rects[i];
        m_bands[i] = Band{r.left, r.top, r.right - r.left, r.bottom - r.top};
        for (LONG row = r.top; row < r.bottom; ++row) {
            const size_t at = static_cast<size_t>(row) * m_width + r.left;
            std::transform(shown + at, shown + at + (r.right - r.left), &m_rgba[at], Rgba);
        }
    }
    velmora_present(reinterpret_cast<const uint8_t*>(m_rgba.data()), m_bands, count);
}

}  // namespace host::web
