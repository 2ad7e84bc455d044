// The browser driver: the page's canvas shows the main window's client area
// and every window over it, the page's pointer, touch and key events become
// the stand-in's messages, the clock is the page's and every wait suspends
// the program until an event or the due time.
#pragma once

#include "platform/host/driver.h"
#include "web_host.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host::web {

class Driver : public host::Driver {
public:
    // Called once the program's facts are told: the canvas shows a picture
    // of their size.
    bool Open(std::string* error) override;

    DWORD Now() override;
    // Suspends the program until an event `wake` names or the time.
    void Block(DWORD ms, host::Wake wake) override;
    void TakeEvents() override;
    void Present() override;
    UINT WaveDevices() override;
    BOOL PlaySound(const void* wave, DWORD flags) override;
    bool OpenDocument(const std::string& hostPath) override;
    void ShowMessage(const char* caption, const char* text) override;

private:
    void Handle(const struct Event& e);

    int m_width = 0, m_height = 0;               // the picture's
    std::vector<uint32_t> m_rgba;                // what the canvas shows: bytes R, G, B, A
    Band m_bands[ShownPicture::MAX_RECTS] = {};  // what goes to the canvas
};

}  // namespace host::web
