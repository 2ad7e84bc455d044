// The SDL2 driver of the native program: one SDL window shows the main
// window's client area and every window over it at an integer scale, SDL's
// events become the stand-in's mouse and key messages, the clock is SDL's and
// waits sleep on SDL's event queue.
#pragma once

#include "notice.h"
#include "platform/host/driver.h"
#include "sdl_sound.h"

#include <SDL.h>

#include <string>

namespace host::sdl {

constexpr int MAX_SCALE = 4;

// The picture the driver shows: the main window's client area, in pixels.
struct PictureSize {
    int width = 0, height = 0;
};

// The largest scale whose window fits the usable area, at least 1.
int FittingScale(PictureSize picture, int usableWidth, int usableHeight);

// Where the client area lies in a window's drawable: scale and offset.
struct Placement {
    int scale = 1;
    int x = 0, y = 0;
};
// Windowed the picture fills the window; fullscreen it is the largest integer
// scale that fits, centred, the rest black.
Placement PlaceClient(PictureSize picture, int outputWidth, int outputHeight, bool fullscreen, int windowedScale);
// A window position back to the client pixel under it (floor division, so
// positions left of or above the picture stay outside it).
POINT ToClient(const Placement& p, int x, int y);

// 32-bit pixels, 0xRRGGBB, `pitch` pixels a row.
struct Pixels {
    Uint32* pixels;
    int width, height, pitch;
};
// The picture's pixels inside `area` (in its pixels), each as a block of
// p.scale x p.scale pixels at its place in `out`, cut to it: the rectangle of
// `out` they went to, empty when none.
SDL_Rect PutScaled(const Uint32* picture, int pictureWidth, const RECT& area, const Placement& p, const Pixels& out);

// The user's UI language from the locale variables, the first one set
// winning as for messages (LC_ALL, LC_MESSAGES, LANG): Japanese for the
// language code ja, US English for anything else, as Windows falls back.
LANGID UiLanguage(const char* lcAll, const char* lcMessages, const char* lang);

// Drops each mouse move that the next event, a move over the same window
// with the same buttons down, supersedes, as Windows merges WM_MOUSEMOVE: a
// pointer reporting a thousand times a second gives one move a drain, while a
// move between a press and a release stays between them. The events kept
// move to the front, in order; returns how many.
int MergeMouseMoves(SDL_Event* events, int count);

class Driver : public host::Driver {
public:
    // Called by host::RunProgram before any game window, once the program's
    // facts are told: false with a message when no display can be opened.
    bool Open(std::string* error) override;
    // Called after the game returned.
    void Close() override;

    DWORD Now() override;
    // Sleeps on SDL's queue; a wait with no time limit looks at the sound
    // device now and then (sdl_sound.h).
    void Block(DWORD ms, Wake wake) override;
    // Reads the display's events once and reports every event that came.
    void TakeEvents() override;
    // Only what changed goes to the window, at the window's scale.
    void Present() override;
    void MainWindowShown(HWND main) override;
    UINT WaveDevices() override;
    BOOL PlaySound(const void* wave, DWORD flags) override;
    bool OpenDocument(const std::string& hostPath) override;
    // The line on the error stream, for scripts, and the text over the
    // picture until the player's next click or key, which the game takes too.
    void ShowMessage(const char* caption, const char* text) override;

    int Scale() const { return m_scale; }
    // The display went away while the program ran.
    bool DisplayLost() const { return m_displayLost; }

private:
    // Runs f, which uses the display, unless the display went away; when it
    // has, the game is asked once to close, as when its window is closed.
    template <class F>
    void Watched(F&& f);
    void DisplayGone();
    void TakeEventsNow();
    void PresentNow();
    void ShowWindowNow(HWND main);
    // events.cpp: SDL's events as the host's reports.
    void Handle(const SDL_Event& e);
    void HandleWindowEvent(const SDL_WindowEvent& e);
    void HandleKey(const SDL_KeyboardEvent& key);
    void HandleMouse(int x, int y, UINT message);
    void FollowPointerOutside();
    void PutNoticeAway();
    void WaitForNoticeSeen();
    // window.cpp: the window's scale and fullscreen.
    int LargestScale();
    // The scale the window started at, made to fit once its frame is known,
    // where the window manager did not tell it before the window showed.
    void FitOnceFramed();
    void SetScale(int scale);
    void ToggleFullscreen();
    // present.cpp
    SDL_Surface* Target(SDL_Surface* window);
    void OutputSize(int* width, int* height);

    SDL_Window* m_window = nullptr;
    SDL_Surface* m_staging = nullptr;  // for a window whose pixels are not 0xRRGGBB
    Sound m_sound;
    PictureSize m_picture;
    int m_iconGroup = 0;
    int m_scale = 1;
    bool m_fullscreen = false;
    bool m_shown = false;
    bool m_redraw = false;  // the whole window needs drawing whatever the pixels
    bool m_focused = false;
    bool m_fitOnceFramed = false;
    Notice m_notice;
    bool m_noticeChanged = false;  // shown or put away since the last Present
    bool m_ended = false;          // the program returned: its last picture stays
    bool m_displayLost = false;
    // The pointer was last seen outside the window, at this window point.
    bool m_outside = false;
    int m_outsideX = 0, m_outsideY = 0;
};

}  // namespace host::sdl
