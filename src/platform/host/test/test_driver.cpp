/*
 * Runs the program on a simulated clock kept in the shared state of S(), so waits end without real
 * time passing. Sleep and WaitForInput first let the idle hook post input or move the clock, then
 * hand what remains to Pass, which advances the clock or, past the time limit, posts quit.
 * CurrentDriver answers with the one TestDriver while no driver is installed, and Clock and
 * Changed go through it.
 */
#include "test_driver.h"

#include "platform/host/core/state.h"
#include "platform/host/core/timer.h"

namespace host {

using namespace detail;

DWORD TestDriver::Now() { return S().now; }

void TestDriver::Sleep(DWORD ms) {
    State& s = S();
    const DWORD until = s.now + ms;
    if (s.idleHook) s.idleHook(ms);
    // The signed difference survives clock wrap: a sleep of 32 from 0xFFFFFFF0 ends at 0x10.
    // Nothing passes if the hook already got there.
    if (static_cast<int32_t>(until - s.now) > 0) Pass(until - s.now);
}

void TestDriver::WaitForInput(DWORD timeout) {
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

bool TestDriver::Pass(DWORD wait) {
    State& s = S();
    // Summed in 64 bits, so a huge wait cannot wrap below the limit.
    if (wait == INFINITE || static_cast<uint64_t>(s.now - s.timeLimitFrom) + wait > s.timeLimit) {
        s.timedOut = true;
        s.quitPosted = true;
        return false;
    }
    s.now += wait;
    return true;
}

void TestDriver::DialogIdle(HWND dialog, int templateId) {
    if (S().dialogDriver)
        S().dialogDriver(dialog, templateId);
    else if (!HasTimer(FromHandle(dialog)))
        Send(FromHandle(dialog), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

UINT TestDriver::WaveDevices() { return S().waveDevices; }

BOOL TestDriver::PlaySound(const void* wave, DWORD flags) {
    S().soundCalls.push_back({wave, flags, S().now});
    return TRUE;
}

RECT TestDriver::WorkArea() { return S().workArea; }

namespace {

TestDriver& TheTestDriver() {
    static TestDriver* driver = new TestDriver;  // outlives the game's globals
    return *driver;
}

Driver*& Installed() {
    static Driver* driver = nullptr;
    return driver;
}

}  // namespace

Driver& CurrentDriver() {
    Driver* d = Installed();
    return d ? *d : TheTestDriver();
}

void SetDriver(Driver* driver) { Installed() = driver; }

}  // namespace host

namespace host::detail {

DWORD Clock() { return host::CurrentDriver().Now(); }
void Changed(Window* w) { host::CurrentDriver().WindowChanged(w); }

}  // namespace host::detail
