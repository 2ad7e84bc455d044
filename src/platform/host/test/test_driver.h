// The test driver, the host's default: the clock moves only when the test or
// a wait moves it, input comes from the test (host.h), screens stay in each
// window's pixels and sounds are recorded, so whole matches run
// deterministically in milliseconds. A driver for a tool may build on it.
#pragma once

#include "platform/host/driver.h"

namespace host {

class TestDriver : public Driver {
public:
    DWORD Now() override;
    // Input may come while the program sleeps: the idle hook sees the sleep
    // as a wait, and the clock ends at least the sleep later.
    void Sleep(DWORD ms) override;
    // The idle hook may post input or move the clock; otherwise the clock
    // jumps to the first timer or the timeout. A wait without either lasts
    // until the hook posts, the clock moving a millisecond at a time, as a
    // player's time passes while the program sleeps. A wait past the time
    // limit posts WM_QUIT instead, so a stuck program cannot hang a test.
    void WaitForInput(DWORD timeoutMs) override;
    // The test's dialog driver answers; without one a dialog that runs a
    // timer of its own (the splash) is left to end by it, and any other ends
    // with IDOK.
    void DialogIdle(HWND dialog, int templateId) override;
    // The pixels are the record.
    void WindowChanged(detail::Window*) override {}
    void WindowAreaChanged(detail::Window*, const RECT&) override {}
    UINT WaveDevices() override;
    BOOL PlaySound(const void* wave, DWORD flags) override;  // recorded: host::SoundCalls
    RECT WorkArea() override;  // one monitor, 1024 x 768 unless a test sets it (host::SetWorkArea)
    bool OpenDocument(const std::string&) override { return true; }

protected:
    // Moves the clock by the wait; false when that would pass the time limit.
    bool Pass(DWORD wait);
};

}  // namespace host
