// The window: its scale, fullscreen, and showing it with the main window.
#include "sdl_driver.h"

#include "display_choice.h"
#include "icon.h"
#include "platform/host/host.h"
#include "platform/scale.h"
#include "x11_frame.h"

#include <algorithm>

namespace host::sdl {

int FittingScale(PictureSize picture, int usableWidth, int usableHeight) {
    return LargestScale(picture.width, picture.height, usableWidth, usableHeight, 1, MAX_SCALE);
}

void Driver::ShowWindowNow(HWND main) {
    SDL_SetWindowTitle(m_window, WindowTitle(main).c_str());
    if (SDL_Surface* icon = m_iconGroup ? LoadIconSurface(m_iconGroup) : nullptr) {
        SDL_SetWindowIcon(m_window, icon);
        SDL_FreeSurface(icon);
    }
    SDL_ShowWindow(m_window);
    if (m_fullscreen) SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_RaiseWindow(m_window);
    m_shown = true;
    m_redraw = true;
}

// The largest scale whose window, with the frame the window manager gives
// it, fits the usable area of the display the window is on now: worked out
// at every choice and at the start, so a new resolution, work area or display
// counts. SDL learns the frame only once the window shows; before, the
// window manager is asked.
int Driver::LargestScale() {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 && SDL_GetDisplayBounds(display, &usable) != 0) return 1;
    Frame f;
    if (m_fullscreen) return FittingScale(m_picture, usable.w, usable.h);
    if (SDL_GetWindowBordersSize(m_window, &f.top, &f.left, &f.bottom, &f.right) != 0) f = Frame();
    const bool none = f.top == 0 && f.left == 0 && f.bottom == 0 && f.right == 0;
    // A window manager slow to answer leaves the start's scale to be looked
    // at again once the window shows with its frame (FitOnceFramed).
    if (none && !FrameOnX11(m_window, m_shown ? 0 : 500, &f) && !m_shown) m_fitOnceFramed = true;
    return FittingScale(m_picture, usable.w - f.left - f.right, usable.h - f.top - f.bottom);
}

void Driver::FitOnceFramed() {
    if (!m_fitOnceFramed || !m_shown) return;
    Frame f;
    if (SDL_GetWindowBordersSize(m_window, &f.top, &f.left, &f.bottom, &f.right) != 0 ||
        (f.top == 0 && f.left == 0 && f.bottom == 0 && f.right == 0))
        return;
    m_fitOnceFramed = false;
    if (m_fullscreen) return;
    const int fits = LargestScale();
    if (m_scale <= fits) return;
    m_scale = fits;
    SDL_SetWindowSize(m_window, m_picture.width * m_scale, m_picture.height * m_scale);
    m_redraw = true;
}

// A scale whose window would not fit is refused: nothing changes.
void Driver::SetScale(int scale) {
    if (scale < 1 || scale > MAX_SCALE || scale > LargestScale()) return;
    m_scale = scale;
    if (!m_fullscreen) SDL_SetWindowSize(m_window, m_picture.width * m_scale, m_picture.height * m_scale);
    m_redraw = true;
    SaveDisplayChoice({m_scale, m_fullscreen});
}

// Back in a window the scale is the one chosen, unless the display no longer
// has room for it: then the largest that fits.
void Driver::ToggleFullscreen() {
    m_fullscreen = !m_fullscreen;
    SDL_SetWindowFullscreen(m_window, m_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!m_fullscreen) {
        m_scale = std::min(m_scale, LargestScale());
        SDL_SetWindowSize(m_window, m_picture.width * m_scale, m_picture.height * m_scale);
    }
    m_redraw = true;
    SaveDisplayChoice({m_scale, m_fullscreen});
}

}  // namespace host::sdl
