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

    int m_width, m_height;                       // the picture's
    ShownPicture m_picture;                      // what the canvas shows
    std::vector<uint32_t> m_rgba;                // the same, as the canvas takes it: bytes R, G, B, A
    Band m_bands[ShownPicture::MAX_RECTS] = {};  // what goes to the canvas
};

}  // namespace host::web
