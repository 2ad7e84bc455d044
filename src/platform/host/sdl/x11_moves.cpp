#include "x11_moves.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace host::sdl {

bool TakeCoreMouseMoves(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    const Window xwindow = info.info.x11.window;
    int opcode, event, error;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return false;
    int count = 0;
    if (XIEventMask* masks = XIGetSelectedEvents(display, xwindow, &count)) {
        for (int i = 0; i < count; ++i)
            if (XI_Motion < masks[i].mask_len * 8) XIClearMask(masks[i].mask, XI_Motion);
        XISelectEvents(display, xwindow, masks, count);
        XFree(masks);
    }
    unsigned char none[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask root = {XIAllMasterDevices, static_cast<int>(sizeof none), none};
    XISelectEvents(display, DefaultRootWindow(display), &root, 1);
    return true;
}

bool PointerOnX11(SDL_Window* window, int* x, int* y) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Window root, child;
    int rootX, rootY;
    unsigned int buttons;
    return XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, x, y, &buttons);
}

}  // namespace host::sdl
