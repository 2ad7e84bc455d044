// Shared state of the host stand-in's parts (kernel, windows, GDI, dialogs).
#pragma once

#include "host.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host::detail {

// Outer frame of a captioned top-level window: border on each side and caption.
constexpr int FRAME_BORDER = 3;
constexpr int CAPTION_HEIGHT = 23;

struct Menu {
    struct Item {
        UINT flags;
        UINT_PTR id;
        std::string text;
        bool checked;
    };
    std::vector<Item> items;
};

struct Window {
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

struct GdiObject {
    enum Kind { BITMAP, PALETTE } kind;
    explicit GdiObject(Kind k) : kind(k) {}
    virtual ~GdiObject() = default;
};

struct Palette : GdiObject {
    Palette() : GdiObject(PALETTE) {}
    PALETTEENTRY entries[256] = {};
    int count = 0;
};

// A section's pixels. The system maps them on a page of their own, so copies
// into them start as aligned as they would on Windows.
class SectionPixels {
public:
    void assign(size_t size, uint8_t fill) {
        m_bytes.reset(static_cast<uint8_t*>(::operator new[](size, PAGE)));
        std::memset(m_bytes.get(), fill, size);
    }
    uint8_t* data() const { return m_bytes.get(); }
    uint8_t& operator[](size_t i) const { return m_bytes[i]; }

private:
    static constexpr std::align_val_t PAGE{4096};
    struct Free {
        void operator()(uint8_t* bytes) const { ::operator delete[](bytes, PAGE); }
    };
    std::unique_ptr<uint8_t[], Free> m_bytes;
};

struct Bitmap : GdiObject {
    Bitmap() : GdiObject(BITMAP) {}
    int width = 0, height = 0, stride = 0;
    bool bottomUp = true;
    SectionPixels bits;
    uint32_t colors[256] = {};  // 0xRRGGBB of each index, fixed when the section was made
    int selectedIn = 0;         // number of memory DCs holding it
};

struct DC {
    Window* window = nullptr;    // null for a memory DC
    Bitmap* bitmap = nullptr;    // selected bitmap of a memory DC (null = the 1x1 default)
    Palette* palette = nullptr;  // selected logical palette (null = default palette)
    bool fromGetDC = false;
    bool ownedByWindow = false;  // a class DC of CS_OWNDC: lives and dies with its window
    int stretchMode = BLACKONWHITE;
};

struct Timer {
    Window* window;
    UINT_PTR id;
    UINT elapse;
    DWORD due;
};

// This executable's own path in Windows form (backslashes): the program
// directory is then the build folder, where the round files and the help are
// copied beside the programs.
std::string OwnPath();

struct State {
    DWORD now = 0;
    DWORD timeLimit = 600000;
    DWORD timeLimitFrom = 0;
    bool timedOut = false;
    IdleHook idleHook;
    std::string modulePath = OwnPath();
    std::string commandLine = '"' + OwnPath() + '"';
    UINT codePage = 65001;
    LANGID uiLanguage = 0x0411;  // Japanese
    UINT waveDevices = 1;
    std::map<std::string, int> failNext;

    std::vector<std::unique_ptr<Window>> windows;  // the live ones
    // Destroyed windows stay allocated, so that no later window gets the
    // handle of an old one; their pixels are given back.
    std::vector<std::unique_ptr<Window>> destroyedWindows;
    std::vector<Window*> classesOrder;
    std::map<std::string, WNDCLASSEXA> classes;
    std::deque<MSG> queue;
    bool quitPosted = false;
    int quitCode = 0;
    Window* active = nullptr;
    Window* focus = nullptr;
    bool keyDown[256] = {};  // keys as the last message taken from the queue left them
    Window* mainWindow = nullptr;
    POINT cursor = {0, 0};
    Window* mouseTracked = nullptr;  // the window that asked for WM_MOUSELEAVE
    int cursorCount = 0;
    std::vector<Timer> timers;
    UINT dpi = USER_DEFAULT_SCREEN_DPI;  // the system's, and that of new windows
    bool hasDpiForWindow = true;
    RECT workArea = {0, 0, 1024, 768};  // the test driver's monitor
    std::vector<std::unique_ptr<Menu>> menus;

    std::vector<std::unique_ptr<DC>> dcs;
    std::vector<std::unique_ptr<GdiObject>> gdiObjects;
    int blitCount = 0;

    std::vector<SoundCall> soundCalls;
    std::vector<HelpCall> helpCalls;
    DialogDriver dialogDriver;

    int comInits = 0;
    DWORD comFlags = 0;
};

State& S();

// The driver's clock, for timers and message times.
DWORD Clock();
// Tells the driver that a window's pixels, place or visibility changed.
void Changed(Window* w);

Window* FromHandle(HWND window);  // null when not a live window
inline HWND ToHandle(Window* w) { return reinterpret_cast<HWND>(w); }
DC* FromHandle(HDC dc);  // null when not a live DC
inline HDC ToHandle(DC* dc) { return reinterpret_cast<HDC>(dc); }
GdiObject* FromGdiHandle(HGDIOBJ object);  // null when not a live bitmap or palette

// Client-area origin of a window in screen coordinates.
POINT ClientOrigin(const Window* w);
// Client size of a window.
void ClientSize(const Window* w, int* cx, int* cy);
// Resizes the recorded screen to the client size, keeping what fits.
void SyncScreen(Window* w);
// The top-level window whose client area holds a screen point, topmost first.
Window* TopWindowAt(POINT screen);
// Called by every driver when the cursor moved, with the window now under it:
// the window that asked for WM_MOUSELEAVE gets it once the cursor left it.
void CursorOver(Window* w);
// Sends a message to a window procedure at once.
LRESULT Send(Window* w, UINT message, WPARAM wParam, LPARAM lParam);
// Makes a window the active one, sending WM_ACTIVATE to the old and new.
void Activate(Window* w);
// Waits until a message is available or the timeout passes, driving the idle
// hook and timers; returns true if the queue then holds a message.
bool WaitForMessage(DWORD timeoutMs);
// Delivers due paint and timer messages; called by the message readers.
void GeneratePending();
bool ConsumeFailure(const char* call);
// Fills a window's client area with its class background (black).
void EraseToBackground(Window* w);
// Marks a window for repaint with erase (what uncovering a window does).
void Invalidate(Window* w);
// Gives the focus to a window (or none), repainting the controls whose look depends on it.
void MoveFocus(Window* w);
// Frees a window's own device context, if it has one (the window is going away).
void FreeOwnDC(Window* w);

// The procedure of every button control, in a dialog or made on its own.
LRESULT CALLBACK DialogButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Writes 0xRRGGBB pixels, row-major, as an RGB PNG file.
bool WritePng(const std::vector<uint32_t>& pixels, int width, int height, const std::string& path);

// Resources, from the .res file.
void EnsureResourcesLoaded();

// GDI parts reset by Reset().
uint32_t DefaultPaletteColor(int index);

}  // namespace host::detail
