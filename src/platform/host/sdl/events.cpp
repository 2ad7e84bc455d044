// SDL's events as the host's reports: what they mean for the windows is the
// core's. Ctrl+1..4, Alt+Enter and F11 are the window's own.
#include "sdl_driver.h"

#include "keys.h"
#include "x11_moves.h"

namespace host::sdl {

// SDL_PollEvent reads the display again at every call, a trip to the X
// server for each event a pointer at 1 kHz queued: one read, then the queue.
void Driver::TakeEventsNow() {
    SDL_PumpEvents();
    SDL_Event events[64];
    int count;
    while ((count = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
        count = MergeMouseMoves(events, count);
        for (int i = 0; i < count; ++i) Handle(events[i]);
    }
    FitOnceFramed();
    FollowPointerOutside();
}

// Outside the window SDL reports no moves, and the last one it gave stops
// at the window's edge; but the game's target may lie anywhere, as Windows
// tells a program where its cursor is wherever it is. So while the program
// has the focus and the pointer is out of the window, its place on the
// screen is asked at each look at the events (each frame of play) and
// reported when it moved.
void Driver::FollowPointerOutside() {
    if (!m_shown || !m_focused || SDL_GetMouseFocus() == m_window) {
        m_outside = false;
        return;
    }
    int x, y;
    if (!PointerOnX11(m_window, &x, &y)) {
        int wx, wy;
        SDL_GetGlobalMouseState(&x, &y);
        SDL_GetWindowPosition(m_window, &wx, &wy);
        x -= wx;
        y -= wy;
    }
    if (m_outside && x == m_outsideX && y == m_outsideY) return;
    m_outside = true;
    m_outsideX = x;
    m_outsideY = y;
    HandleMouse(x, y, WM_MOUSEMOVE);
}

int MergeMouseMoves(SDL_Event* events, int count) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const SDL_Event& e = events[i];
        if (i + 1 < count && e.type == SDL_MOUSEMOTION && events[i + 1].type == SDL_MOUSEMOTION &&
            events[i + 1].motion.windowID == e.motion.windowID && events[i + 1].motion.state == e.motion.state)
            continue;
        events[kept++] = e;
    }
    return kept;
}

void Driver::Handle(const SDL_Event& e) {
    if ((e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN) && m_notice.Up()) PutNoticeAway();
    switch (e.type) {
    case SDL_QUIT:
        CloseRequested();
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(e.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(e.key);
        break;
    case SDL_MOUSEMOTION:
        HandleMouse(e.motion.x, e.motion.y, WM_MOUSEMOVE);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
            HandleMouse(e.button.x, e.button.y, e.type == SDL_MOUSEBUTTONDOWN ? WM_LBUTTONDOWN : WM_LBUTTONUP);
        break;
    default:
        break;
    }
}

// The SDL window stands for the main window and every window over it.
void Driver::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        m_redraw = true;
        break;
    case SDL_WINDOWEVENT_LEAVE:
        InjectMouseLeave();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m_focused = false;
        FocusLost();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_focused = true;
        FocusGained();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        Minimized();
        break;
    case SDL_WINDOWEVENT_RESTORED:
        Restored();
        m_redraw = true;
        break;
    default:
        break;
    }
}

// Ctrl+1..4 and Alt+Enter or F11 belong to the window itself; other keys go
// to the window with the focus, as the system sends them.
void Driver::HandleKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode k = key.keysym.sym;
    const Uint16 mods = key.keysym.mod;
    if ((mods & KMOD_CTRL) && k >= SDLK_1 && k <= SDLK_4) {
        if (key.type == SDL_KEYDOWN) SetScale(k - SDLK_0);
        return;
    }
    if (k == SDLK_F11 || ((mods & KMOD_ALT) && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
        if (key.type == SDL_KEYDOWN && !key.repeat) ToggleFullscreen();
        return;
    }
    InjectKey(VirtualKey(k), key.type == SDL_KEYDOWN, key.repeat != 0);
}

void Driver::HandleMouse(int x, int y, UINT message) {
    int ow, oh;
    OutputSize(&ow, &oh);
    int ww, wh;
    SDL_GetWindowSize(m_window, &ww, &wh);
    // Mouse positions are in window points; the picture is placed in output pixels.
    const int px = ww > 0 ? x * ow / ww : x, py = wh > 0 ? y * oh / wh : y;
    InjectMouse(ToClient(PlaceClient(m_picture, ow, oh, m_fullscreen, m_scale), px, py), message);
}

}  // namespace host::sdl
