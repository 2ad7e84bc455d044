// What differs between a test and a player: the clock and waiting, input,
// showing a window's pixels, sound output and opening a document. Windows,
// GDI, palettes, resources and dialogs are one implementation above it.
//
// The test driver (the default) keeps the stand-in deterministic: a clock the
// test advances, input the test posts, screens and sounds recorded. The SDL
// driver of the native program supplies a real clock, a real window and sound.
#pragma once

#include "winapi.h"

#include <string>

namespace host {
namespace detail {
struct Window;
}

class Driver {
public:
    virtual ~Driver() = default;

    // Called by timeGetTime, GetTickCount, timers and message times: the clock in ms.
    virtual DWORD Now() = 0;
    // Called by Sleep.
    virtual void Sleep(DWORD ms) = 0;
    // Called by the message readers when the queue holds nothing to deliver:
    // returns once input was posted or timeoutMs passed (INFINITE: no limit).
    virtual void WaitForInput(DWORD timeoutMs) = 0;
    // Called whenever a window's pixels, place or visibility changed (a blit
    // or paint to it, shown, hidden, moved, destroyed).
    virtual void WindowChanged(detail::Window* window) = 0;
    // Called by waveOutGetNumDevs.
    virtual UINT WaveDevices() = 0;
    // Called by PlaySoundA: a WAVE image in memory with its flags, or null to stop.
    virtual BOOL PlaySound(const void* wave, DWORD flags) = 0;
    // Called by a modal dialog's loop once the dialog is up and whenever its
    // queue is empty, before it waits.
    virtual void DialogIdle(HWND dialog, int templateId) = 0;
    // Called by DialogBoxParamA as it places a dialog: the screen rectangle
    // a DS_CENTER template is centred in and every dialog is kept within.
    virtual RECT WorkArea() = 0;
    // Called by ShellExecuteA's "open" with the document's host path.
    virtual bool OpenDocument(const std::string& hostPath) = 0;
};

// The driver in use; the test driver unless SetDriver installed another.
Driver& CurrentDriver();
// Called once by a program before its first window; null restores the test driver.
void SetDriver(Driver* driver);

namespace detail {
// For drivers: true when a message is ready for the readers.
bool MessageAvailable();
// For drivers: the timeout cut to the moment the first timer is due.
DWORD UntilNextTimer(DWORD timeoutMs);
}  // namespace detail

}  // namespace host
