// The test driver: the clock moves only when the test or a wait moves it,
// input comes from the test, screens stay in each window's pixels and sounds
// are recorded, so whole matches run deterministically in milliseconds.
#include "platform/host/core/state.h"
#include "platform/host/core/timer.h"
#include "platform/host/driver.h"

namespace host::detail {
namespace {

class TestDriver : public Driver {
public:
    DWORD Now() override { return S().now; }
    // Input may come while the program sleeps: the idle hook sees the sleep
    // as a wait, and the clock ends at least the sleep later.
    void Sleep(DWORD ms) override {
        State& s = S();
        const DWORD until = s.now + ms;
        if (s.idleHook) s.idleHook(ms);
        if (static_cast<int32_t>(until - s.now) > 0) Pass(until - s.now);
    }

    // The idle hook may post input or move the clock; otherwise the clock
    // jumps to the first timer or the timeout. A wait without either lasts
    // until the hook posts, the clock moving a millisecond at a time, as a
    // player's time passes while the program sleeps. A wait past the time
    // limit posts WM_QUIT instead, so a stuck program cannot hang a test.
    void WaitForInput(DWORD timeout) override {
        State& s = S();
        for (;;) {
            if (s.idleHook) s.idleHook(timeout);
            if (MessageAvailable()) return;
            const DWORD wait = UntilNextTimer(timeout);
            if (wait != INFINITE || !s.idleHook) {
                Pass(wait);
                return;
            }
            if (!Pass(1)) return;
        }
    }

    // Moves the clock by the wait; false when that would pass the time limit.
    bool Pass(DWORD wait) {
        State& s = S();
        if (wait == INFINITE || static_cast<uint64_t>(s.now - s.timeLimitFrom) + wait > s.timeLimit) {
            s.timedOut = true;
            s.quitPosted = true;
            return false;
        }
        s.now += wait;
        return true;
    }

    // The test's dialog driver answers; without one a dialog that runs a
    // timer of its own (the splash) is left to end by it, and any other ends
    // with IDOK.
    void DialogIdle(HWND dialog, int templateId) override {
        if (S().dialogDriver)
            S().dialogDriver(dialog, templateId);
        else if (!HasTimer(FromHandle(dialog)))
            Send(FromHandle(dialog), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }

    void WindowChanged(Window*) override {}  // the pixels are the record
    UINT WaveDevices() override { return S().waveDevices; }

    BOOL PlaySound(const void* wave, DWORD flags) override {
        S().soundCalls.push_back({wave, flags, S().now});
        return TRUE;
    }

    RECT WorkArea() override { return S().workArea; }  // one monitor, 1024 x 768 unless a test sets it
    bool OpenDocument(const std::string&) override { return true; }
};

TestDriver& TheTestDriver() {
    static TestDriver* driver = new TestDriver;  // outlives the game's globals
    return *driver;
}

Driver*& Installed() {
    static Driver* driver = nullptr;
    return driver;
}

}  // namespace

DWORD Clock() { return host::CurrentDriver().Now(); }
void Changed(Window* w) { host::CurrentDriver().WindowChanged(w); }

}  // namespace host::detail

namespace host {

Driver& CurrentDriver() {
    Driver* d = detail::Installed();
    return d ? *d : detail::TheTestDriver();
}

void SetDriver(Driver* driver) { detail::Installed() = driver; }

}  // namespace host
