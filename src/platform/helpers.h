// The program's main window and directory, and the guards that lend them to
// one routine: a device context of a window, a file name beside the program.
#pragma once

#include "platform/win32.h"

#include <cstddef>
#include <cstdint>

// The longest Windows path, 260 characters, at up to 3 bytes each in UTF-8,
// and the closing zero.
constexpr int32_t APP_DIR_SIZE = 260 * 3 + 1;

// The main window; null until it is made.
extern HWND g_hWnd;
// The program's directory, ending in a backslash.
extern char g_appDir[APP_DIR_SIZE];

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

// A resource of the program's module as it is mapped: its bytes and their
// count, or null and 0 where there is none.
struct ResourceBytes {
    const uint8_t* data;
    DWORD size;
};
ResourceBytes FindResourceBytes(LPCSTR type, LPCSTR name);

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
