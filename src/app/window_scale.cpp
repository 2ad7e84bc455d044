#include "app/window_scale.h"

#include "app/app.h"
#include "gfx/scene.h"
#include "platform/scale.h"

#include <limits>

namespace {

const char* const SCALE_LABELS[] = {"1x", "2x", "3x", "4x"};
static_assert(sizeof SCALE_LABELS / sizeof SCALE_LABELS[0] == MAX_DISPLAY_SCALE, "one label per scale");

UINT ScaleCommand(int32_t scale) { return IDM_SCALE_FIRST + IDM_SCALE_STEP * static_cast<UINT>(scale - 1); }

// Where the player's last choice of scale is kept, as a DWORD.
const char SETTINGS_KEY[] = "Software\\Tundrel\\Velmora";
const char SCALE_VALUE[] = "Scale";

// The scale last chosen in the menu, or 0 when none is stored or what is
// stored is not a scale (another type or size, a number out of range).
int32_t StoredScale() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SETTINGS_KEY, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return 0;
    DWORD type = REG_NONE, value = 0, size = sizeof value;
    const LONG read = RegQueryValueExA(key, SCALE_VALUE, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) return 0;
    if (value < MIN_DISPLAY_SCALE || value > MAX_DISPLAY_SCALE) return 0;
    return static_cast<int32_t>(value);
}

// A scale that cannot be kept only costs the choice at the next start.
void StoreScale(int32_t scale) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, SETTINGS_KEY, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return;
    const DWORD value = static_cast<DWORD>(scale);
    RegSetValueExA(key, SCALE_VALUE, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

using GetDpiForWindowProc = UINT(WINAPI*)(HWND);

// Looked up, not linked: Windows 7 and 8 do not have it, and the program must start there.
GetDpiForWindowProc DpiForWindowCall() {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    if (!user32) return nullptr;
    FARPROC found = GetProcAddress(user32, "GetDpiForWindow");
    return reinterpret_cast<GetDpiForWindowProc>(reinterpret_cast<void (*)()>(found));
}

// The monitor the window is on, or the nearest: its whole rectangle and its
// work area.
bool MonitorOf(HWND window, MONITORINFO* info) {
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    *info = {};
    info->cbSize = sizeof *info;
    return monitor && GetMonitorInfoA(monitor, info);
}

// The work area of the window's monitor: where a window can be seen whole.
bool WorkAreaOf(HWND window, RECT* area) {
    MONITORINFO info;
    if (MonitorOf(window, &info)) {
        *area = info.rcWork;
        return true;
    }
    return SystemParametersInfoA(SPI_GETWORKAREA, 0, area, 0) != FALSE;
}

// The frame is measured on the window as it is, as SizeClientArea does: its
// borders and caption at the monitor's DPI, whatever its styles. False while
// there is nothing to measure (a minimised window has no client area).
bool LargestFittingScale(HWND window, int32_t* largest) {
    RECT client, outer, area;
    if (!GetClientRect(window, &client) || !GetWindowRect(window, &outer) || !WorkAreaOf(window, &area)) return false;
    if (client.right <= 0 || client.bottom <= 0) return false;
    const LONG frameWidth = (outer.right - outer.left) - client.right;
    const LONG frameHeight = (outer.bottom - outer.top) - client.bottom;
    *largest = LargestScale(CLIENT_WIDTH, CLIENT_HEIGHT, area.right - area.left - frameWidth,
                            area.bottom - area.top - frameHeight, MIN_DISPLAY_SCALE, MAX_DISPLAY_SCALE);
    return true;
}

// The scale wanted, lowered to the largest whose window fits the screen.
int32_t FittingScale(HWND window, int32_t wanted) {
    int32_t largest = MAX_DISPLAY_SCALE;
    LargestFittingScale(window, &largest);
    return wanted < largest ? wanted : largest;
}

// The window as it was before fullscreen, to go back to.
struct Windowed {
    LONG_PTR style;
    RECT rect;
    int32_t scale;
};
bool s_fullscreen;
Windowed s_windowed;

// Left as they are while the window cannot be measured (minimised). In
// fullscreen every choice is grayed: they are the window's sizes.
void EnableFittingScales(HWND window) {
    int32_t largest = MAX_DISPLAY_SCALE;
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu) return;
    if (s_fullscreen)
        largest = 0;
    else if (!LargestFittingScale(window, &largest))
        return;
    for (int32_t scale = MIN_DISPLAY_SCALE; scale <= MAX_DISPLAY_SCALE; ++scale)
        EnableMenuItem(menu, ScaleCommand(scale), MF_BYCOMMAND | (scale <= largest ? MF_ENABLED : MF_GRAYED));
}

void AddScaleChoices(HWND window) {
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu) return;
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    for (int32_t scale = MIN_DISPLAY_SCALE; scale <= MAX_DISPLAY_SCALE; ++scale)
        AppendMenuA(menu, MF_STRING, ScaleCommand(scale), SCALE_LABELS[scale - 1]);
}

// The fullscreen window over its monitor's whole rectangle, the picture at
// the largest whole scale that fits it (which may pass 4x), centred; a
// monitor smaller than the picture shows its middle. False when the window
// could not be placed.
bool CoverMonitor(HWND window) {
    MONITORINFO info;
    if (!MonitorOf(window, &info)) return false;
    const RECT& m = info.rcMonitor;
    const LONG width = m.right - m.left, height = m.bottom - m.top;
    if (!SetWindowPos(window, HWND_TOP, m.left, m.top, width, height, SWP_FRAMECHANGED)) return false;
    g_displayScale = LargestScale(CLIENT_WIDTH, CLIENT_HEIGHT, width, height, MIN_DISPLAY_SCALE,
                                  std::numeric_limits<int32_t>::max());
    g_displayOrigin = POINT{(width - CLIENT_WIDTH * g_displayScale) / 2, (height - CLIENT_HEIGHT * g_displayScale) / 2};
    // The erase that follows paints the black around and the whole picture.
    InvalidateRect(window, nullptr, TRUE);
    return true;
}

void EnterFullscreen(HWND window) {
    Windowed windowed = {GetWindowLongPtrA(window, GWL_STYLE), {}, g_displayScale};
    if (!GetWindowRect(window, &windowed.rect)) return;
    // The style is 32 bits whatever LONG_PTR is.
    const DWORD popup = (static_cast<DWORD>(windowed.style) & ~static_cast<DWORD>(WS_CAPTION)) | WS_POPUP;
    SetWindowLongPtrA(window, GWL_STYLE, static_cast<LONG_PTR>(popup));
    if (!CoverMonitor(window)) {
        SetWindowLongPtrA(window, GWL_STYLE, windowed.style);
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        return;
    }
    s_windowed = windowed;
    s_fullscreen = true;
    EnableFittingScales(window);
}

void LeaveFullscreen(HWND window) {
    s_fullscreen = false;
    g_displayOrigin = POINT{0, 0};
    SetWindowLongPtrA(window, GWL_STYLE, s_windowed.style);
    const RECT& r = s_windowed.rect;
    SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_FRAMECHANGED);
    // The screen may have changed meanwhile: the largest that fits now if that one no longer does.
    SetWindowScale(window, FittingScale(window, s_windowed.scale));
}

}  // namespace

bool IsFullscreen() { return s_fullscreen; }

void ToggleFullscreen(HWND window) {
    if (s_fullscreen)
        LeaveFullscreen(window);
    else
        EnterFullscreen(window);
}

int32_t ScaleForDpi(UINT dpi) {
    const int32_t scale = static_cast<int32_t>(dpi / USER_DEFAULT_SCREEN_DPI);
    if (scale < MIN_DISPLAY_SCALE) return MIN_DISPLAY_SCALE;
    return scale > MAX_DISPLAY_SCALE ? MAX_DISPLAY_SCALE : scale;
}

UINT WindowDpi(HWND window) {
    if (const GetDpiForWindowProc dpiForWindow = DpiForWindowCall()) {
        const UINT dpi = dpiForWindow(window);
        if (dpi != 0) return dpi;
    }
    WindowDC dc(window);
    const int dpi = dc ? GetDeviceCaps(dc.Get(), LOGPIXELSX) : 0;
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

// Sized first: the window is already on the screen at its first size. The
// player's stored choice wins while its window fits the screen.
int32_t InitWindowScale(HWND window) {
    s_fullscreen = false;
    const int32_t stored = StoredScale();
    const int32_t scale = stored != 0 && FittingScale(window, stored) == stored
                              ? stored
                              : FittingScale(window, ScaleForDpi(WindowDpi(window)));
    const int32_t sized = SetWindowScale(window, scale);
    AddScaleChoices(window);
    if (HMENU menu = GetSystemMenu(window, FALSE))
        CheckMenuRadioItem(menu, IDM_SCALE_FIRST, IDM_SCALE_LAST, ScaleCommand(g_displayScale), MF_BYCOMMAND);
    EnableFittingScales(window);
    return sized;
}

int32_t SetWindowScale(HWND window, int32_t scale) {
    if (scale < MIN_DISPLAY_SCALE || scale > MAX_DISPLAY_SCALE) return 0;
    g_displayScale = scale;
    if (HMENU menu = GetSystemMenu(window, FALSE))
        CheckMenuRadioItem(menu, IDM_SCALE_FIRST, IDM_SCALE_LAST, ScaleCommand(scale), MF_BYCOMMAND);
    const int32_t sized = SizeClientArea(window, CLIENT_WIDTH * scale, CLIENT_HEIGHT * scale);
    EnableFittingScales(window);
    // The erase that follows shows the whole picture at the new size.
    InvalidateRect(window, nullptr, TRUE);
    return sized;
}

bool OnScaleCommand(HWND window, WPARAM command) {
    const UINT id = static_cast<UINT>(command & 0xFFF0);
    if (id < IDM_SCALE_FIRST || id > IDM_SCALE_LAST) return false;
    if (s_fullscreen) return true;  // grayed: fullscreen has its own scale
    const int32_t scale = static_cast<int32_t>((id - IDM_SCALE_FIRST) / IDM_SCALE_STEP) + MIN_DISPLAY_SCALE;
    // A grayed choice can still be posted; the window would not fit.
    if (FittingScale(window, scale) == scale && SetWindowScale(window, scale)) StoreScale(scale);
    return true;
}

// The suggested rectangle keeps the window under the cursor while it is
// dragged across; its size is then made exact for the new scale and frame.
void OnDpiChanged(HWND window, WPARAM dpis, const RECT* suggested) {
    if (s_fullscreen) return;  // the window's scale is fitted again on the way back
    if (suggested)
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER);
    SetWindowScale(window, FittingScale(window, ScaleForDpi(LOWORD(dpis))));
}

void OnDisplayChanged(HWND window) {
    if (s_fullscreen) CoverMonitor(window);  // a new resolution: the monitor covered again
    EnableFittingScales(window);
}
