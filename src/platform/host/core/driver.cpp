// The driver contract's defaults: those of a driver with no screen, no input
// and no sound, and the core's waits, made of a driver's Present, TakeEvents
// and Block.
#include "platform/host/driver.h"
#include "platform/host/host.h"

#include <time.h>

#include <algorithm>
#include <cstdio>

namespace host {

bool Driver::Open(std::string*) { return true; }

// The browser's module has no system clock of its own: its driver brings the page's.
DWORD Driver::Now() {
#if defined(__wasi__)
    return 0;
#else
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<DWORD>(static_cast<uint64_t>(t.tv_sec) * 1000 + static_cast<uint64_t>(t.tv_nsec) / 1000000);
#endif
}

void Driver::Sleep(DWORD ms) {
    Present();
    Block(ms, Wake::NEVER);
    // What came meanwhile is queued, as a sleeping Windows program finds it.
    TakeEvents();
}

void Driver::WaitForInput(DWORD timeout) {
    Present();
    TakeEvents();
    if (detail::MessageAvailable()) return;
    const DWORD wait = detail::UntilNextTimer(timeout);
    if (wait == 0) return;
    Block(wait, detail::WaitWakesOnMouseMoves() ? Wake::ON_INPUT : Wake::ON_INPUT_BUT_MOVES);
    TakeEvents();
}

void Driver::Block(DWORD ms, Wake) {
#if defined(__wasi__)
    (void)ms;
#else
    const DWORD slept = std::min<DWORD>(ms, 1000);
    const timespec t = {static_cast<time_t>(slept / 1000), static_cast<long>(slept % 1000) * 1000000};
    nanosleep(&t, nullptr);
#endif
}

void Driver::WindowChanged(detail::Window*) {
    if (!m_mainShown)
        if (HWND main = ShownMainWindow()) {
            m_mainShown = true;
            MainWindowShown(main);
        }
    Picture().Whole();
}

void Driver::WindowAreaChanged(detail::Window*, const RECT& picture) { Picture().Area(picture); }

RECT Driver::WorkArea() {
    const RECT picture = PictureRect();
    const ProgramFacts& facts = CurrentProgramFacts();
    return {picture.left, picture.top, picture.left + facts.pictureWidth, picture.top + facts.pictureHeight};
}

void Driver::ShowMessage(const char* caption, const char* text) { std::fprintf(stderr, "%s: %s\n", caption, text); }

ShownPicture& Driver::Picture() {
    if (!m_picture.Started()) {
        const ProgramFacts& facts = CurrentProgramFacts();
        m_picture.Start(std::max(1, facts.pictureWidth), std::max(1, facts.pictureHeight));
    }
    return m_picture;
}

}  // namespace host
