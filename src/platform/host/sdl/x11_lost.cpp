#include "x11_lost.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <csetjmp>

namespace host::sdl {
namespace {

bool g_lost = false;
std::jmp_buf* g_watching = nullptr;  // the innermost WatchingDisplay's

// Called by Xlib for any display whose connection broke: no message of
// Xlib's, the driver says what happened.
int OnIoError(Display*) {
    g_lost = true;
    return 0;
}

// Called by Xlib after OnIoError, in place of its exit, from inside the call
// that met the broken connection: back to where the driver made the call.
// Nothing but C frames of SDL and Xlib lie between, and neither library is
// asked for the display again.
void OnIoErrorExit(Display*, void*) {
    g_lost = true;
    if (g_watching) std::longjmp(*g_watching, 1);
}

}  // namespace

bool NoteLostDisplay(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    XSetIOErrorHandler(OnIoError);
    XSetIOErrorExitHandler(info.info.x11.display, OnIoErrorExit, nullptr);
    return true;
}

bool WatchingDisplay(void (*call)(void*), void* context) {
    if (g_lost) return false;
    std::jmp_buf here;
    std::jmp_buf* outer = g_watching;
    g_watching = &here;
    if (setjmp(here) == 0) call(context);
    g_watching = outer;
    return !g_lost;
}

}  // namespace host::sdl
