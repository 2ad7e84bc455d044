// The browser driver: the page's canvas shows the main window's client area
// and every window over it, the page's pointer, touch and key events become
// the stand-in's messages, the clock is the page's and every wait suspends
// the program until an event or the due time.
#pragma once

#include "platform/host/driver.h"
#include "web_host.h"

#include <cstdint>
#include <vector>

namespace host::web {

class Driver : public host::Driver {
public:
    // Made once the program's facts are told (host::SetProgramFacts): the
    // canvas shows a picture of their size.
    Driver();

    DWORD Now() override;
    void Sleep(DWORD ms) override;
    void WaitForInput(DWORD timeoutMs) override;
    void DialogIdle(HWND, int) override {}  // the player answers
    void WindowChanged(detail::Window* window) override;
    void WindowAreaChanged(detail::Window* window, const RECT& picture) override;
    UINT WaveDevices() override;
    BOOL PlaySound(const void* wave, DWORD flags) override;
    RECT WorkArea() override;
    bool OpenDocument(const std::string& hostPath) override;
    void ShowMessage(const char* caption, const char* text) override;

private:
    void TakeEvents();
    void Handle(const struct Event& e);
    void Present();
    int ChangedBands();
    bool ChangedColumns(int y, int* left, int* right) const;

    // More rectangles than the few things that move in a frame cost more
    // calls than the pixels they leave out.
    static constexpr int MAX_BANDS = 8;

    bool m_dirty = true;
    int m_width, m_height;          // the picture's
    bool m_whole = true;            // more than blits changed: the whole picture is compared with the canvas
    std::vector<uint32_t> m_next;   // the composed picture, 0xRRGGBB
    std::vector<uint32_t> m_shown;  // what the canvas shows
    std::vector<uint32_t> m_rgba;   // what the canvas shows, as it takes it: bytes R, G, B, A
    RECT m_areas[MAX_BANDS] = {};   // what blits changed since the last picture
    int m_areaCount = 0;
    Band m_bands[MAX_BANDS] = {};  // what goes to the canvas
};

}  // namespace host::web
