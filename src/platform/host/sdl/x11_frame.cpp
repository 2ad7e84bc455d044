/*
 * Reads a window's frame widths from a property on the X server, and can have the window manager
 * set it before the window shows. FrameOnX11 tries the property first; only with a positive wait
 * does it check for a window manager, send the request and poll. The output is written only when
 * the result is true.
 */
#include "x11_frame.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace host::sdl {
namespace {

bool ReadFrame(Display* display, Window window, Frame* frame) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    const bool read = XGetWindowProperty(display, window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                                         &after, &data) == Success &&
                      type == XA_CARDINAL && format == 32 && count == 4;
    if (read) {
        // The property's order is left, right, top, bottom, while Frame starts at top: 1, 2, 30, 4
        // becomes top 30, left 1, bottom 4, right 2.
        const auto* v = reinterpret_cast<const long*>(data);  // format 32 comes as longs
        *frame = {static_cast<int>(v[2]), static_cast<int>(v[0]), static_cast<int>(v[3]), static_cast<int>(v[1])};
    }
    if (data) XFree(data);
    return read;
}

bool WindowManagerRuns(Display* display) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const bool runs = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                         &format, &count, &after, &data) == Success &&
                      type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return runs;
}

}  // namespace

bool FrameOnX11(SDL_Window* window, int waitMs, Frame* frame) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    const Window xwindow = info.info.x11.window;
    if (ReadFrame(display, xwindow, frame)) return true;
    if (waitMs <= 0) return false;
    // With nobody to answer, the wait would run its full length, so a zero frame counts as the
    // answer.
    if (!WindowManagerRuns(display)) {
        *frame = Frame();
        return true;
    }
    XEvent request = {};
    request.xclient.type = ClientMessage;
    request.xclient.window = xwindow;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    // The event goes to the root window with the substructure masks, since that is where a window
    // manager listens.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
    // The answer is a property the window manager sets: looked at until it is.
    const Uint32 until = SDL_GetTicks() + static_cast<Uint32>(waitMs);
    // The signed difference keeps the deadline right when the tick counter wraps: from 0xFFFFFFF0,
    // 500 ms ends at 0x1E4, and at 0xFFFFFFFA 490 ms remain.
    do {
        SDL_Delay(5);
        if (ReadFrame(display, xwindow, frame)) return true;
    } while (static_cast<Sint32>(until - SDL_GetTicks()) > 0);
    return false;
}

}  // namespace host::sdl
