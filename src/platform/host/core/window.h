// Windows: what the stand-in keeps of each, and the rules about them shared
// by the other parts (place, size, activation, focus, painting).
#pragma once

#include "platform/host/winapi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host::detail {

struct Menu;

// Outer frame of a captioned top-level window: border on each side and caption.
constexpr int FRAME_BORDER = 3;
constexpr int CAPTION_HEIGHT = 23;

struct Window {
    HWND handle = nullptr;  // never another window's, while the program runs
    std::string className;
    std::string title;
    DWORD style = 0;
    DWORD exStyle = 0;
    WNDPROC proc = nullptr;
    Window* parent = nullptr;   // for child controls
    Window* owner = nullptr;    // for top-level windows and dialogs
    int id = 0;                 // control id of a child
    int x = 0, y = 0;           // outer top-left: screen for top-level, parent client for children
    int width = 0, height = 0;  // outer size
    bool visible = false;
    bool enabled = true;
    bool destroyed = false;
    bool needsPaint = false;
    bool needsErase = false;
    UINT checked = BST_UNCHECKED;
    int realizeCount = 0;  // RealizePalette on its DCs with a program palette selected
    HBRUSH background = nullptr;
    std::vector<uint32_t> screen;  // client pixels as 0xRRGGBB, row-major, top-down
    std::vector<uint8_t> drawn;    // 1 where something was drawn since the last uncovering
    int screenW = 0, screenH = 0;
    // Dialog text: the template's font in pixels, 0 for the stand-in's default.
    int fontPixels = 0;
    bool fontMincho = false;
    bool pushed = false;  // a button held down by the mouse or the space bar
    std::vector<Window*> children;
    HDC ownDC = nullptr;                 // made at the first GetDC when the class has CS_OWNDC
    UINT dpi = USER_DEFAULT_SCREEN_DPI;  // of the monitor the window is on
    Menu* systemMenu = nullptr;
};

Window* FromHandle(HWND window);  // null when not a live window
inline HWND ToHandle(const Window* w) { return w ? w->handle : nullptr; }
// Called where the program takes its next message: frees the windows
// destroyed since, unless a window procedure is still running (its callers
// up the stack may still hold one of them).
void FreeDestroyedWindows();

// Not a child: a window with a frame of its own, placed on the screen.
bool IsTopLevel(const Window* w);

// Client-area origin of a window in screen coordinates.
POINT ClientOrigin(const Window* w);
// Client size of a window.
void ClientSize(const Window* w, int* cx, int* cy);
// Resizes the recorded screen to the client size, keeping what fits.
void SyncScreen(Window* w);
// Sends a message to a window procedure at once.
LRESULT Send(Window* w, UINT message, WPARAM wParam, LPARAM lParam);
// Makes a window the active one, sending WM_ACTIVATE to the old and new.
void Activate(Window* w);
// Fills a window's client area with its class background (black).
void EraseToBackground(Window* w);
// Marks a window for repaint with erase (what uncovering a window does).
void Invalidate(Window* w);
// Gives the focus to a window (or none), repainting the controls whose look depends on it.
void MoveFocus(Window* w);
// Tells the driver that a window's pixels, place or visibility changed.
void Changed(Window* w);
// Tells the driver that a blit changed a top-level window's client pixels
// inside `client` only (the driver hears the rectangle in the picture's pixels).
void ChangedArea(Window* w, const RECT& client);

}  // namespace host::detail
