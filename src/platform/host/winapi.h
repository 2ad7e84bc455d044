// Host stand-in for the Win32 calls the game and its tests make.
// Declarations written from the documented behaviour of each call; the native
// build links the implementation in this folder instead of the system's.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- basic types -----------------------------------------------------------
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
// DWORD and LONG are fixed at 32 bits because a plain long has 64 on 64-bit Linux. The bitmap
// headers below and the wrap of millisecond clocks both depend on this width.
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef unsigned int UINT;
typedef int INT;
typedef char CHAR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
// These follow the pointer's width, so a message parameter or result can carry an address. Storing
// one in a DWORD or int on the way would cut off its upper half in a 64-bit build.
typedef intptr_t INT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t UINT_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef WORD ATOM;
typedef DWORD COLORREF;
typedef DWORD* LPDWORD;
typedef WORD LANGID;

#define WINAPI
#define CALLBACK
#define APIENTRY

#ifndef TRUE
// BOOL is a plain int, and a Win32 call may report success with another non-zero value. Test
// results for zero or non-zero rather than comparing them with TRUE.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Handles are distinct pointer types, as with the system's strict typing.
#define HOST_DECLARE_HANDLE(name) \
    struct name##__ {             \
        int unused;               \
    };                            \
    typedef struct name##__* name
// As void*, this accepts each of the typed handles below without a cast, while C++ demands a cast
// for the way back. Mixing up two typed handles, say an HWND and an HDC, does not compile.
typedef void* HANDLE;
typedef void* HGDIOBJ;
HOST_DECLARE_HANDLE(HWND);
HOST_DECLARE_HANDLE(HDC);
HOST_DECLARE_HANDLE(HINSTANCE);
HOST_DECLARE_HANDLE(HICON);
HOST_DECLARE_HANDLE(HBRUSH);
HOST_DECLARE_HANDLE(HMENU);
HOST_DECLARE_HANDLE(HBITMAP);
HOST_DECLARE_HANDLE(HPALETTE);
HOST_DECLARE_HANDLE(HRSRC);
HOST_DECLARE_HANDLE(HFONT);
HOST_DECLARE_HANDLE(HMONITOR);
HOST_DECLARE_HANDLE(HKEY);
HOST_DECLARE_HANDLE(HHOOK);
// Plain aliases, so the compiler does not tell a module from an instance or a cursor from an icon.
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
typedef HANDLE HGLOBAL;

// The result is unsigned. A signed coordinate packed in a message parameter must be cast to short
// after extraction: LOWORD(0xFFFF) is 65535, where the position meant is -1.
#define LOWORD(l) ((WORD)(((UINT_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((UINT_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((UINT_PTR)(w)) & 0xff))
// The first argument becomes the low half: MAKELONG(0x5678, 0x1234) is 0x12345678. Both are cut to
// 16 bits first, so a negative low half cannot spill into the high one.
#define MAKELONG(a, b) ((LONG)(((WORD)(((UINT_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((UINT_PTR)(b)) & 0xffff))) << 16))
// The step through DWORD keeps the upper half of a 64-bit parameter zero. MAKELPARAM(0, 0x8000)
// gives 0x80000000; converted straight from the signed LONG it would become 0xFFFFFFFF80000000.
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
// Carries a number in the place of a name pointer; the result must never be read as a string. Only
// 16 bits survive: 70000 would turn into 4464.
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
// True when nothing is set above the low 16 bits, which marks a number made by MAKEINTRESOURCEA.
// Code that takes a name must ask this before it reads the characters.
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)
// Red sits in the lowest byte: RGB(0x12, 0x34, 0x56) is 0x00563412. This is the reverse of the
// 0xRRGGBB pixels the drivers and the text drawing use, so a value passed between the two needs
// its red and blue exchanged.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) (LOBYTE(c))
#define GetGValue(c) (LOBYTE(((WORD)(c)) >> 8))
#define GetBValue(c) (LOBYTE((c) >> 16))

// ---- structures ------------------------------------------------------------
struct POINT {
    LONG x;
    LONG y;
};
// Right and bottom lie just outside the rectangle, so its width is right - left with no 1 added:
// left 0 and right 1024 cover columns 0 to 1023. Equal edges make it empty.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef POINT* LPPOINT;

struct MONITORINFO {
    // The caller fills this with the structure's size before GetMonitorInfoA; the other fields are
    // the answer.
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
};
typedef MONITORINFO* LPMONITORINFO;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// Unlike a window procedure, a dialog procedure returns non-zero for a message it handled and zero
// to leave it to the dialog's default handling. It does not call DefWindowProcA itself.
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
typedef LRESULT(CALLBACK* HOOKPROC)(int, WPARAM, LPARAM);
// Only a carrier for an address: cast it to the function's real signature before calling, after
// checking for null.
typedef INT_PTR(WINAPI* FARPROC)();

struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};

// Red comes first here and blue first in RGBQUAD, so copying a colour table from one to the other
// must go field by field. The equal size of 4 bytes makes a block copy compile and swap red with
// blue.
struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    // The first of palNumEntries entries; the rest follow directly in memory. The caller allocates
    // for them: 256 colours take 8 + 255 * 4 = 1028 bytes.
    PALETTEENTRY palPalEntry[1];
};

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

#pragma pack(push, 2)
// Packing to 2 bytes puts bfSize at offset 2, as in the file. With natural alignment it would move
// to offset 4 and the structure would grow from 14 to 16 bytes, so a header read straight from a
// file would be misread.
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    // Counted from the start of the file, not from the end of the headers. With a full table of
    // 256 colours the pixels can start at 14 + 40 + 256 * 4 = 1078.
    DWORD bfOffBits;
};
#pragma pack(pop)

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    // A positive height means the bottom row is stored first, a negative one the top row. Code
    // that walks the rows takes the sign for the direction and the absolute value for the count.
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    // May be 0 for BI_RGB, where the size follows from the dimensions. Each row is padded to a
    // multiple of 4 bytes: 5 pixels of 8 bits take 8 bytes, not 5.
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    // Zero stands for the full table of the bit depth, so 256 colours at 8 bits, not for an empty
    // one.
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // The first entry of a table that runs on past the structure. With 256 colours the whole takes
    // 40 + 256 * 4 = 1064 bytes, which the caller must provide.
    RGBQUAD bmiColors[1];
};

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

// Left incomplete, so a caller can pass a pointer, such as null, but cannot create one or look
// inside.
struct SECURITY_ATTRIBUTES;
struct OVERLAPPED;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
typedef OVERLAPPED* LPOVERLAPPED;

// These four are laid over raw file or colour table bytes. A changed field type or packing stops
// the build here instead of shifting every later field at run time.
static_assert(sizeof(BITMAPFILEHEADER) == 14, "file header is 14 bytes");
static_assert(sizeof(BITMAPINFOHEADER) == 40, "info header is 40 bytes");
static_assert(sizeof(RGBQUAD) == 4, "colour table entry is 4 bytes");
static_assert(sizeof(PALETTEENTRY) == 4, "palette entry is 4 bytes");

// ---- constants -------------------------------------------------------------
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_SETTINGCHANGE 0x001A
#define WM_DRAWITEM 0x002B
#define WM_DISPLAYCHANGE 0x007E
// Comes before WM_CREATE, and WM_NCDESTROY comes after WM_DESTROY as a window's last message. Data
// tied to a window must therefore last until WM_NCDESTROY if its procedure uses it for every
// message.
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSCHAR 0x0106
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_MOUSELEAVE 0x02A3
#define WM_DPICHANGED 0x02E0
#define WM_QUERYNEWPALETTE 0x030F
#define WM_PALETTECHANGED 0x0311
// Numbers from here up to 0x7FFF are free for a window class's private messages.
#define WM_USER 0x0400

// System commands: the low four bits of WM_SYSCOMMAND's wParam are the system's own.
#define SC_MOVE 0xF010
// Compare these with wParam & 0xFFF0: a received 0xF063 still means SC_CLOSE, but a direct
// comparison would miss it.
#define SC_MINIMIZE 0xF020
#define SC_CLOSE 0xF060

#define MF_STRING 0x0000L
// The flags of value 0 are only names for the absence of another flag and cannot be tested with &.
// An item is enabled when neither MF_GRAYED nor MF_DISABLED is set.
#define MF_BYCOMMAND 0x0000L
#define MF_ENABLED 0x0000L
#define MF_GRAYED 0x0001L
#define MF_DISABLED 0x0002L
#define MF_UNCHECKED 0x0000L
#define MF_CHECKED 0x0008L
#define MF_SEPARATOR 0x0800L

#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002
#define MONITORINFOF_PRIMARY 0x00000001
#define SPI_SETWORKAREA 0x002F
#define SPI_GETWORKAREA 0x0030

// The density of unscaled layout: at 144 dots per inch sizes grow by 144 / 96 = 1.5.
#define USER_DEFAULT_SCREEN_DPI 96
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define BLACKONWHITE 1
#define COLORONCOLOR 3
#define HALFTONE 4

#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_F11 0x7A

#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
// A class style, for WNDCLASSEXA's style field. In a window's own style the same bit would mean
// something else.
#define CS_OWNDC 0x0020
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
// Two bits, WS_BORDER and WS_DLGFRAME together. Test with (style & WS_CAPTION) == WS_CAPTION, as
// the glyph recorder does; a mere non-zero test would also accept a window that has just a border.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
// Shares its bit with WS_MINIMIZEBOX, as WS_TABSTOP does with WS_MAXIMIZEBOX. The pair meant
// depends on the window: group and tab stop for controls, the boxes for windows with a caption.
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_EX_TRANSPARENT 0x00000020L
#define CW_USEDEFAULT ((int)0x80000000)

// The SWP_NO flags switch arguments off: with SWP_NOSIZE the width and height passed are ignored,
// with SWP_NOMOVE the position.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_FRAMECHANGED 0x0020
#define HWND_TOP ((HWND)0)
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_SENDMESSAGE 0x0040
#define QS_ALLINPUT 0x04FF
// Without this flag a wait ignores input that an earlier peek saw but left in the queue, and could
// sleep although a message is there.
#define MWMO_INPUTAVAILABLE 0x0004
// A message wait reports input as WAIT_OBJECT_0 plus the number of handles, so with no handles the
// answer for input is 0.
#define WAIT_OBJECT_0 0
#define WAIT_TIMEOUT 258
// The largest DWORD, so it must be singled out before any arithmetic or narrowing: added to a
// clock it would act as a step of -1. TestDriver::Pass and the web driver's Block both check for
// it first.
#define INFINITE 0xFFFFFFFF

#define BLACK_BRUSH 4
// The same number as IDI_APPLICATION. Only the call it is given to, LoadCursorA or LoadIconA,
// tells them apart.
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)

#define DIB_RGB_COLORS 0
// With this usage the colour table holds 16-bit indexes into the selected palette instead of
// RGBQUAD entries, so it takes half the room.
#define DIB_PAL_COLORS 1
#define BI_RGB 0
#define BI_RLE8 1
#define SRCCOPY ((DWORD)0x00CC0020)
// Has its top byte set, which RGB never does, so it cannot be mistaken for a colour, white
// (0x00FFFFFF) included.
#define CLR_INVALID 0xFFFFFFFF

#define GENERIC_READ 0x80000000
#define GENERIC_WRITE 0x40000000
#define CREATE_ALWAYS 2
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define FILE_SHARE_READ 0x00000001
#define OPEN_EXISTING 3
#define FILE_ATTRIBUTE_NORMAL 0x00000080
// What CreateFileA returns on failure. It is not null, so a null check would take a failed open
// for a good handle.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
#define CP_ACP 0

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
// The sound argument is then the address of a WAVE image, not a name. Together with SND_ASYNC the
// image must stay in memory until the sound has ended or been stopped.
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008

#define HELP_CONTENTS 0x0003L

#define IDOK 1
#define IDCANCEL 2
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_CLICK 0x00F5
// Being 0, it leaves a WM_COMMAND's wParam equal to the control's id: MAKEWPARAM(IDOK, BN_CLICKED)
// is 1. Handlers should still take the id with LOWORD, as other notices fill the high half.
#define BN_CLICKED 0
#define ODT_BUTTON 4
#define ODA_DRAWENTIRE 0x0001

#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_AUTORADIOBUTTON 0x00000009L
#define BS_GROUPBOX 0x00000007L
#define BS_OWNERDRAW 0x0000000BL
// The button kinds are numbers, not flags, so mask first and then compare. BS_OWNERDRAW (0xB)
// contains all the bits of BS_AUTORADIOBUTTON (0x9), and a test with & alone would confuse them.
#define BS_TYPEMASK 0x0000000FL
#define BS_BITMAP 0x00000080L
#define BS_CENTER 0x00000300L
#define BS_FLAT 0x00008000L
#define SS_CENTER 0x00000001L
#define DS_3DLOOK 0x0004L
#define DS_SETFONT 0x0040L
#define DS_MODALFRAME 0x0080L
#define DS_CENTER 0x0800L

#define SW_SHOWDEFAULT 10

// ---- kernel ----------------------------------------------------------------
LPSTR GetCommandLineA();
// True means the next byte belongs to the same character. Loops over text step two bytes then, or
// they could take a trail byte for a backslash or another ASCII character.
BOOL IsDBCSLeadByte(BYTE testChar);
HMODULE GetModuleHandleA(LPCSTR moduleName);
DWORD GetCurrentThreadId();  // the one thread's
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
// Knows the calls that only newer systems have: GetDpiForWindow.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security, DWORD creation,
                   DWORD flags, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);
BOOL CloseHandle(HANDLE object);
// Writing files: CreateFileA with GENERIC_WRITE and CREATE_ALWAYS makes or
// empties the file.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped);
BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags);
// Writes what the file's buffers hold through to the disk.
BOOL FlushFileBuffers(HANDLE file);
// The standard output and error of the process: never closed.
#define STD_OUTPUT_HANDLE ((DWORD)-11)
#define STD_ERROR_HANDLE ((DWORD)-12)
HANDLE GetStdHandle(DWORD which);
DWORD GetCurrentProcessId();
BOOL DeleteFileA(LPCSTR fileName);
BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES security);
// Shows nothing: the text goes to the standard error stream.
#define MB_OK 0x00000000
#define MB_ICONERROR 0x00000010
#define MB_ICONWARNING 0x00000030
#define MB_ICONINFORMATION 0x00000040
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask, DWORD flags);
void Sleep(DWORD milliseconds);

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
// Takes the handle from FindResourceA, not the one LoadResource returned. The order is find, load,
// lock, with the size asked from the first handle.
DWORD SizeofResource(HMODULE module, HRSRC resource);

// ---- windows and messages --------------------------------------------------
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
// Sends WM_NCCREATE and WM_CREATE before it returns, so the window procedure runs while the
// caller's own HWND variable is still unset.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND window);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Returns whether the window was visible before, not whether the call worked.
BOOL ShowWindow(HWND window, int command);
BOOL UpdateWindow(HWND window);
HWND SetFocus(HWND window);
HWND GetFocus();
HWND GetActiveWindow();
// Moves a counter rather than setting a state, and the cursor shows while it is 0 or more. Each
// hide needs one matching show.
int ShowCursor(BOOL show);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL ClientToScreen(HWND window, LPPOINT point);
BOOL ScreenToClient(HWND window, LPPOINT point);
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);

// Asks for WM_MOUSELEAVE when the cursor leaves the window's client area; the
// request ends with that message, so a window asks again when the mouse is back.
#define TME_LEAVE 0x00000002
#define TME_CANCEL 0x80000000
typedef struct tagTRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
} TRACKMOUSEEVENT, *LPTRACKMOUSEEVENT;
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track);
int GetWindowTextA(HWND window, LPSTR text, int maxCount);
LONG_PTR GetWindowLongPtrA(HWND window, int index);
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
BOOL IsWindow(HWND window);
BOOL IsWindowEnabled(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
UINT GetDpiForWindow(HWND window);

HMENU GetSystemMenu(HWND window, BOOL revert);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
UINT GetMenuState(HMENU menu, UINT id, UINT flags);
int GetMenuStringA(HMENU menu, UINT id, LPSTR text, int maxCount, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT id, UINT enable);

HMONITOR MonitorFromWindow(HWND window, DWORD flags);
BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info);
BOOL SystemParametersInfoA(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni);

BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMsg);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Returns after the window procedure has handled the message, so the caller's code can be
// re-entered. PostMessageA only queues it, and pointers it carries must stay valid until it is
// dispatched.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HGDIOBJ GetStockObject(int object);

// Setting a timer again with the same window and id replaces it and starts its interval anew.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);

#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)

// ---- dialogs ---------------------------------------------------------------
// Message filter hooks of the thread (WH_MSGFILTER): a modal dialog's loop
// hands each message to them first (code MSGF_DIALOGBOX, the MSG as lParam),
// and one that returns non-zero keeps the dialog from handling it.
#define WH_MSGFILTER (-1)
#define MSGF_DIALOGBOX 0
HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
BOOL CallMsgFilterA(LPMSG msg, int code);
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam);
// Callable from within the dialog's own procedure; the result given here becomes DialogBoxParamA's
// return value once its loop ends.
BOOL EndDialog(HWND dialog, INT_PTR result);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL MapDialogRect(HWND dialog, LPRECT rect);

// ---- GDI -------------------------------------------------------------------
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC dc);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// Returns the object that was selected before. Keep it and select it back before deleting the new
// one or the DC.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
                DWORD rop);
int SetStretchBltMode(HDC dc, int mode);
int GetDeviceCaps(HDC dc, int index);
COLORREF GetPixel(HDC dc, int x, int y);

// ---- multimedia, help and shell --------------------------------------------
UINT waveOutGetNumDevs();
BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);
// Wraps to 0 after 2^32 ms, about 49.7 days. Compare times by their unsigned difference: from
// 0xFFFFFFF0 to 0x10 is 32 ms.
DWORD timeGetTime();
UINT timeBeginPeriod(UINT period);
UINT timeEndPeriod(UINT period);
BOOL WinHelpA(HWND window, LPCSTR helpFile, UINT command, ULONG_PTR data);
// The result is a status in the shape of a handle: values above 32 mean success, smaller ones such
// as SE_ERR_FNF are errors.
HINSTANCE ShellExecuteA(HWND window, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        INT showCommand);
DWORD GetFileAttributesA(LPCSTR fileName);
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define SE_ERR_FNF 2

// ---- registry --------------------------------------------------------------
typedef HKEY* PHKEY;
typedef DWORD REGSAM;
typedef BYTE* LPBYTE;
// The step through LONG extends the sign, so in a 64-bit build the key is 0xFFFFFFFF80000001. A
// comparison with a plain 0x80000001 would fail.
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
// Registry calls return an error code, so 0 is success, the reverse of the calls that return BOOL.
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_MORE_DATA 234L
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_CREATED_NEW_KEY 0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L
#define REG_NONE 0
#define REG_SZ 1
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_QWORD 11
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                     LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
// dataSize goes in as the buffer's room in bytes and comes out as the value's size; set it again
// before each call. ERROR_MORE_DATA means the buffer was too small.
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
// For REG_SZ the size counts the ending zero: "abc" is stored with 4 bytes.
LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LONG RegCloseKey(HKEY key);
// A key with no keys below it, and its values.
LONG RegDeleteKeyA(HKEY key, LPCSTR subKey);

// ---- COM -------------------------------------------------------------------
typedef LONG HRESULT;
#define S_OK ((HRESULT)0)
// Also a success: SUCCEEDED accepts it, while a comparison with S_OK would treat it as a failure.
#define S_FALSE ((HRESULT)1)
#define RPC_E_CHANGED_MODE ((HRESULT)0x80010106)
// Works by sign: error codes have the top bit set, so 0x80004005 is negative in the 32-bit LONG.
// In a wider type it would be positive and pass as success.
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
#define E_FAIL ((HRESULT)0x80004005)
// The user's folders: CSIDL_LOCAL_APPDATA is the XDG data home ($XDG_DATA_HOME,
// else ~/.local/share), in Windows form; CSIDL_FLAG_CREATE makes it if missing.
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_FLAG_CREATE 0x8000
HRESULT SHGetFolderPathA(HWND owner, int folder, HANDLE token, DWORD flags, LPSTR path);
#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_MULTITHREADED 0x0
#define COINIT_DISABLE_OLE1DDE 0x4
// Each successful call, S_FALSE included, needs its own CoUninitialize; a failed one such as
// RPC_E_CHANGED_MODE must have none.
HRESULT CoInitializeEx(LPVOID reserved, DWORD flags);
void CoUninitialize();

// The native entry point: the stand-in's main() calls it like the system would.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
