// The driver contract: what differs between a test and a player. A driver
// gives the clock and the waiting, reports what the user did, presents the
// windows' pixels and plays the sounds; the core (windows, messages, GDI,
// palettes, resources, dialogs) owns every rule about what a report means:
// the active window, the focus, where a key or a click goes, the messages
// sent and the composition of the screen.
//
// Every entry has a default, that of a driver with no screen, no input and
// no sound: it does nothing or says that it cannot. A driver overrides only
// what it has. One that shows the picture and takes input usually has Open,
// Block, TakeEvents and Present (the core's waits are made of those three),
// and sound, documents or messages where it has them.
//
// The test driver (the default, test/test_driver.h) keeps the stand-in
// deterministic: a clock the test advances, input the test posts, screens and
// sounds recorded. The SDL driver of the native program and the browser's
// supply a real clock, a real window and sound.
#pragma once

#include "winapi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {
namespace detail {
struct Window;
}

// For a driver that shows only what changed: the picture it shows, and what
// changed since. The driver passes on every change it hears of (WindowChanged:
// Whole, WindowAreaChanged: Area; the defaults do); Take composes what changed
// and names the rectangles of the picture that now differ from what the
// driver showed, which it then shows from Shown().
class ShownPicture {
public:
    // More rectangles than the few things that move in a frame cost more
    // calls than the pixels they leave out.
    static constexpr int MAX_RECTS = 8;

    // Once the picture's size is known, before the first Take: nothing is
    // shown yet, so the first picture goes whole.
    void Start(int width, int height);
    bool Started() const { return m_width > 0; }
    void Whole();
    void Area(const RECT& picture);
    // Something changed since the last Take.
    bool Pending() const { return m_pending; }
    // Composes what changed, writes the rectangles that differ from what was
    // shown to rects[0..MAX_RECTS) (they may overlap) and returns their count,
    // 0 when nothing does.
    int Take(RECT* rects);
    // The whole picture as the driver shows it after the last Take, row by row.
    const uint32_t* Shown() const { return m_shown.data(); }

private:
    int ChangedBands(RECT* rects) const;
    bool ChangedColumns(int y, int* left, int* right) const;

    int m_width = 0, m_height = 0;
    bool m_pending = true;
    bool m_whole = true;            // more than blits changed: the whole picture is compared
    std::vector<uint32_t> m_next;   // the composed picture, 0xRRGGBB
    std::vector<uint32_t> m_shown;  // what the driver shows
    RECT m_areas[MAX_RECTS] = {};   // what blits changed since the last Take
    int m_areaCount = 0;
};

// What ends a Block besides its time.
enum class Wake {
    NEVER,               // a Sleep: input waits in the queue
    ON_INPUT,            // any event the driver reads
    ON_INPUT_BUT_MOVES,  // any but a mouse move, which the system merges anyway
};

class Driver {
public:
    virtual ~Driver() = default;

    // ---- start and end: called by host::RunProgram -------------------------
    // Called once the program's facts are told, before its first window:
    // false, with a message for the player, when the driver cannot run (no
    // display). By default there is nothing to open.
    virtual bool Open(std::string* error);
    // Called once after the program returned.
    virtual void Close() {}

    // ---- the clock and the waits ------------------------------------------
    // Called by timeGetTime, timers and message times: the clock in ms. By
    // default the system's monotonic clock (none in the browser: 0).
    virtual DWORD Now();
    // Called by Sleep. Input that comes meanwhile waits in the queue, as the
    // system queues it for a sleeping thread. By default: Present, a Block
    // that wakes for nothing, TakeEvents.
    virtual void Sleep(DWORD ms);
    // Called by the message readers when the queue holds nothing to deliver:
    // returns once input was posted or timeoutMs passed (INFINITE: no limit),
    // or sooner (the readers look again). By default the core's wait: Present,
    // TakeEvents, and while no message is ready a Block until the first timer
    // or the timeout (waking on mouse moves only when the wait asks for
    // them), then TakeEvents.
    virtual void WaitForInput(DWORD timeoutMs);

    // ---- what the core's waits are made of --------------------------------
    // Shows what changed since the last call (Picture() says what).
    virtual void Present() {}
    // Reads the events that came and reports them (the reports below).
    virtual void TakeEvents() {}
    // Sleeps until an event that `wake` names is there to read or ms passed
    // (INFINITE: no limit); it may return sooner. By default, with no events
    // to wait for, it sleeps the time, a second at most (in the browser it
    // cannot sleep).
    virtual void Block(DWORD ms, Wake wake);

    // ---- the screen --------------------------------------------------------
    // Called whenever a window's pixels, place or visibility changed (a blit
    // or paint to it, shown, hidden, moved, destroyed). By default Picture()
    // is told, and MainWindowShown once the main window first shows.
    virtual void WindowChanged(detail::Window* window);
    // Called instead when a blit changed nothing but client pixels of a
    // top-level window, all of them inside `picture` (a rectangle of the
    // picture, in its pixels, which may reach past it). By default Picture()
    // is told, to compose that part again.
    virtual void WindowAreaChanged(detail::Window* window, const RECT& picture);
    // Called by the default WindowChanged once, when the main window first
    // shows: the driver may show its own window then (title: WindowTitle).
    virtual void MainWindowShown(HWND main) { (void)main; }
    // Called by DialogBoxParamA as it places a dialog: the screen rectangle
    // a DS_CENTER template is centred in and every dialog is kept within. By
    // default the picture (PictureRect, at the program's picture size).
    virtual RECT WorkArea();
    // Called by a modal dialog's loop once the dialog is up and whenever its
    // queue is empty, before it waits. By default nothing: the player answers.
    virtual void DialogIdle(HWND dialog, int templateId) {
        (void)dialog;
        (void)templateId;
    }

    // ---- sound, documents, messages ---------------------------------------
    // Called by waveOutGetNumDevs. By default none.
    virtual UINT WaveDevices() { return 0; }
    // Called by PlaySoundA: a WAVE image in memory with its flags, or null to
    // stop. By default it cannot play.
    virtual BOOL PlaySound(const void* wave, DWORD flags) {
        (void)wave;
        (void)flags;
        return FALSE;
    }
    // Called by ShellExecuteA's "open" with the document's host path. By
    // default it cannot open one.
    virtual bool OpenDocument(const std::string& hostPath) {
        (void)hostPath;
        return false;
    }
    // Called by MessageBoxA, whose boxes here have only OK: tells the player
    // `text`. A driver may show it and go on without waiting for the answer;
    // by default the text goes to the error stream (a driver that shows it
    // keeps that line, for scripts).
    virtual void ShowMessage(const char* caption, const char* text);

protected:
    // What WindowChanged and WindowAreaChanged told, for Present: started at
    // the program's picture size at its first use.
    ShownPicture& Picture();

private:
    ShownPicture m_picture;
    bool m_mainShown = false;
};

// The driver in use; the test driver unless SetDriver installed another.
Driver& CurrentDriver();
// Called once by a program before its first window; null restores the test driver.
void SetDriver(Driver* driver);

// ---- reports: called by a driver, from within WaitForInput, as the user acts --
// The mouse moved (WM_MOUSEMOVE) or its left button went down or up
// (WM_LBUTTONDOWN, WM_LBUTTONUP) at a point of the picture, in its pixels
// (the main window's client area; outside it is fine). The core moves the
// cursor, posts the message to the window under it (or the one a held button
// went down in), never to a disabled one, and merges a move with one still
// waiting in the queue for the same window.
void InjectMouse(POINT picture, UINT message);
// The cursor left the program's windows.
void InjectMouseLeave();
// A key went down (again when held: repeat) or up, as a virtual-key code. The
// core posts it to the window with the focus, else to the active window.
void InjectKey(WPARAM key, bool down, bool repeat);
// The program lost the keyboard focus to another one, or got it back: its
// active window is deactivated and later activated again with WM_ACTIVATE.
void FocusLost();
void FocusGained();
// The program's window was minimised or restored: the main window is told its
// new size with WM_SIZE.
void Minimized();
void Restored();
// The user asked to close the program's window: the main window gets
// WM_CLOSE, or, while a dialog holds it disabled, the program ends as at the
// end of a session.
void CloseRequested();

// ---- presenting: called by a driver when it shows the screen -----------------
// The picture's place on the stand-in's screen: the main window's client
// area (at 0, 0 and empty before there is one).
RECT PictureRect();
// Every visible top-level window in the order made (dialogs over their
// owner), each at its place relative to the picture: the main window's
// client pixels as they are, the others with their frames and what their
// controls drew; black where no window is. `pitch` counts pixels.
void ComposePicture(uint32_t* pixels, int width, int height, int pitch);
// The same inside `area` of the picture only (clipped to it); the pixels
// around it are left as they are.
void ComposePictureArea(const RECT& area, uint32_t* pixels, int width, int height, int pitch);
// The main window once it is shown, or null; its title is host::WindowTitle's.
HWND ShownMainWindow();
// For a driver that keeps what it shows: the band of rows [*top, *bottom) in
// which a composed picture `next` differs from `shown` (both width x height,
// row by row), the part that needs to go to the screen; false when none does.
bool ChangedRows(const uint32_t* next, const uint32_t* shown, int width, int height, int* top, int* bottom);

namespace detail {
// For drivers: true when a message is ready for the readers (one of the kinds
// the current wait wakes for, or a message was sent during it).
bool MessageAvailable();
// For drivers: whether the current wait wakes for mouse moves; one that does
// not may sleep through them, as the system merges them anyway.
bool WaitWakesOnMouseMoves();
// For drivers: the timeout cut to the moment the first timer is due.
DWORD UntilNextTimer(DWORD timeoutMs);
}  // namespace detail

}  // namespace host
