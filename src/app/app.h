// Program entry, the main window, the main loop and the frame routine.
#pragma once

#include "platform/win32.h"

#include <cstdint>

// Frames run when more than this many milliseconds have passed since the last one.
constexpr uint32_t FRAME_MS = 20;
constexpr int32_t CLIENT_WIDTH = 600;
constexpr int32_t CLIENT_HEIGHT = 440;
constexpr int32_t APP_DIR_SIZE = 256;

extern HWND g_hWnd;
extern char g_appDir[APP_DIR_SIZE];
extern int32_t g_active;
extern uint8_t g_mouseDown;
extern uint8_t g_mouseUp;
extern POINT g_cursorPos;
extern POINT g_clientOrigin;

// Fills g_appDir with the directory part of the command line, ending in a backslash.
void GetProgramDirectory(const char* commandLine);
HWND CreateMainWindow(HINSTANCE instance, int showCommand);
int32_t SizeClientArea(HWND window, int32_t width, int32_t height);
void InitDefaults();
int32_t RunMainLoop();
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void RunFrame();

// The frame clock: milliseconds of 1 ms resolution, wrapping at 32 bits.
uint32_t FrameClockMs();

// Appends a file name to g_appDir for one call and cuts it back afterwards.
// Returns false, leaving g_appDir untouched, when the path would not fit.
class AppDirPath {
public:
    explicit AppDirPath(const char* fileName);
    ~AppDirPath();
    AppDirPath(const AppDirPath&) = delete;
    AppDirPath& operator=(const AppDirPath&) = delete;
    bool Fits() const { return m_fits; }
    const char* Path() const { return g_appDir; }

private:
    size_t m_length;
    bool m_fits;
};

// Holds a device context of a window for the length of one routine.
class WindowDC {
public:
    explicit WindowDC(HWND window) : m_window(window), m_dc(GetDC(window)) {}
    ~WindowDC() {
        if (m_dc) ReleaseDC(m_window, m_dc);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC Get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HWND m_window;
    HDC m_dc;
};
