// The driver's start and end, its clock and its waits. The rest by job:
// events.cpp (SDL's events as reports) with keys.cpp, window.cpp (the
// window's scale, fullscreen, showing it) with icon.cpp, present.cpp (the
// picture at its scale), process.cpp (the document opener), sdl_sound.cpp,
// display_choice.cpp, x11_moves.cpp.
#include "sdl_driver.h"

#include "display_choice.h"
#include "platform/host/host.h"
#include "process.h"
#include "x11_lost.h"
#include "x11_moves.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace host::sdl {

bool Driver::Open(std::string* error) {
    // A few small rectangles a frame go straight into the window's own
    // pixels (shared memory with the X server where it has MIT-SHM): cheaper
    // than a texture the size of the window, above all where OpenGL is itself
    // emulated in software. SDL_FRAMEBUFFER_ACCELERATION still chooses.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    const ProgramFacts& program = CurrentProgramFacts();
    m_picture = {program.pictureWidth, program.pictureHeight};
    m_iconGroup = program.iconGroup;
    if (m_picture.width <= 0 || m_picture.height <= 0) {
        *error = "the program told no picture size";
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        *error = std::string("cannot open a display: ") + SDL_GetError();
        return false;
    }
    // SDL falls back to drawing off screen when there is no display; a player
    // would see nothing, so only an explicit SDL_VIDEODRIVER may choose it.
    const char* video = SDL_GetCurrentVideoDriver();
    const bool invisible = video && (std::strcmp(video, "offscreen") == 0 || std::strcmp(video, "dummy") == 0);
    if (invisible && !SDL_getenv("SDL_VIDEODRIVER")) {
        *error = "cannot open a display: no X11 or Wayland display (is DISPLAY set?)";
        SDL_Quit();
        return false;
    }
    m_window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_picture.width, m_picture.height,
                                SDL_WINDOW_HIDDEN);
    if (!m_window || !SDL_GetWindowSurface(m_window)) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    // The window's scale fits by the rule the player's choices keep to,
    // frame and all; the player's last scale only while it still fits.
    const DisplayChoice stored = LoadDisplayChoice();
    const int fits = LargestScale();
    m_scale = stored.scale > 0 && stored.scale <= fits ? stored.scale : fits;
    m_fullscreen = stored.fullscreen;
    if (m_scale > 1) {
        SDL_SetWindowSize(m_window, m_picture.width * m_scale, m_picture.height * m_scale);
        SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    TakeCoreMouseMoves(m_window);  // a pump's cost grows with the moves it reads
    NoteLostDisplay(m_window);
    // No audio device is no fault: the game plays silent, as on Windows. The
    // sound libraries tried on the way report every failure on stderr (ALSA
    // alone eight lines without a sound card): the player gets one line.
    const int savedStderr = QuietStderr();
    const bool audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    const bool sound = audio && m_sound.Open();
    const std::string why = SDL_GetError();
    RestoreStderr(savedStderr);
    if (audio && !sound) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (!sound) std::fprintf(stderr, "velmora: no sound (%s); playing silent\n", why.c_str());
    return true;
}

void Driver::ShowMessage(const char* caption, const char* text) {
    host::Driver::ShowMessage(caption, text);
    if (!m_window || m_displayLost) return;
    m_notice.Show(text, m_picture.width, m_picture.height);
    m_noticeChanged = true;
}

void Driver::PutNoticeAway() {
    m_notice.Dismiss();
    m_redraw = true;  // the picture under it
}

// A message the program gave as it ended (a replay it could not save) stays
// over its last picture until the player has seen it: a click, a key, or
// closing the window.
void Driver::WaitForNoticeSeen() {
    m_ended = true;
    bool seen = false;
    while (m_shown && m_notice.Up() && !seen && !m_displayLost)
        Watched([&] {
            PresentNow();
            SDL_Event e = {};
            seen = !SDL_WaitEvent(&e) || e.type == SDL_QUIT || e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN ||
                   (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
            if (e.type == SDL_WINDOWEVENT) m_redraw = true;
        });
}

void Driver::Close() {
    m_sound.Close();
    // The display's library knows its connection is broken: SDL's video is
    // left as it is, the process's end takes it.
    if (m_displayLost) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    WaitForNoticeSeen();
    if (m_staging) SDL_FreeSurface(m_staging);
    if (m_window) SDL_DestroyWindow(m_window);
    m_staging = nullptr;
    m_window = nullptr;
    SDL_Quit();
}

DWORD Driver::Now() { return SDL_GetTicks(); }

template <class F>
void Driver::Watched(F&& f) {
    if (m_displayLost) return;
    auto call = [](void* context) { (*static_cast<std::remove_reference_t<F>*>(context))(); };
    if (!WatchingDisplay(call, &f)) DisplayGone();
}

// SDL cannot wait for some events only, and a pointer reporting a thousand
// times a second would wake the program as often: a timed wait that does not
// ask for mouse moves sleeps to its end, and the core then reads all that
// came, its moves merged into one. Every wait looks at the sound device,
// which closes after a while of silence; one with no time limit wakes to
// look while the device is open.
void Driver::Block(DWORD ms, Wake wake) {
    if (wake == Wake::NEVER || (ms != INFINITE && wake == Wake::ON_INPUT_BUT_MOVES)) {
        m_sound.Idle(Now());
        SDL_Delay(ms);
        return;
    }
    // Gone, the display has no events to wait for: the game is closing.
    if (m_displayLost) {
        SDL_Delay(std::min<DWORD>(ms, 10));
        return;
    }
    Watched([&] {
        const DWORD start = Now();
        for (;;) {
            const DWORD look = m_sound.Idle(Now());
            const DWORD passed = Now() - start;
            const DWORD left = ms == INFINITE ? INFINITE : ms - std::min(ms, passed);
            const DWORD wait = std::min(look, left);
            // With no event asked for, the one that came stays queued for TakeEvents.
            if (SDL_WaitEventTimeout(nullptr,
                                     wait == INFINITE ? -1 : static_cast<int>(std::min<DWORD>(wait, 0x7FFFFFFF))))
                return;
            if (wait == left) return;
        }
    });
}

void Driver::TakeEvents() {
    Watched([this] { TakeEventsNow(); });
}

void Driver::Present() {
    Watched([this] { PresentNow(); });
}

void Driver::MainWindowShown(HWND main) {
    Watched([this, main] { ShowWindowNow(main); });
}

// The game closes as at the end of a session: the match is saved, and so is
// the replay being recorded; nothing is shown any more.
void Driver::DisplayGone() {
    if (m_displayLost) return;
    m_displayLost = true;
    std::fprintf(stderr, "velmora: the display went away; the game ends\n");
    CloseRequested();
}

UINT Driver::WaveDevices() { return m_sound.IsOpen() ? 1 : 0; }

BOOL Driver::PlaySound(const void* wave, DWORD flags) { return m_sound.Play(wave, flags); }

}  // namespace host::sdl
