// Test control of the host stand-in: the clock, input, the recorded screen,
// sounds and help calls, and the counts of device contexts and GDI objects.
// Only native tests and tools include this; game code never does.
#pragma once

#include "winapi.h"

#include <functional>
#include <string>
#include <vector>

namespace host {

// Puts the whole stand-in back to its start state: no windows, empty queue,
// clock at 0, no records, default settings (one wave device, code page 65001,
// Japanese user interface).
// Called by a test before it starts a scenario.
void Reset();

// ---- the clock (milliseconds, unsigned 32-bit like the system's) -----------
DWORD Now();
void SetTime(DWORD ms);
void Advance(DWORD ms);

// Called whenever the program waits for a message or a timeout with an empty
// queue; the argument is the wait's timeout (INFINITE for none). The hook may
// post messages, move the cursor or change the clock. If the queue is still
// empty afterwards, the clock moves on by the timeout; a wait without one
// moves it by 1 ms and asks the hook again. A Sleep is seen as such a wait,
// and its clock ends at least the sleep later whatever the hook posted.
using IdleHook = std::function<void(DWORD timeoutMs)>;
void SetIdleHook(IdleHook hook);

// Safety net for tests: a wait that would take the clock more than ms past
// the moment of this call posts WM_QUIT (and marks TimedOut()), so a stuck
// program cannot hang a test.
void SetTimeLimit(DWORD ms);
bool TimedOut();

// ---- the program -----------------------------------------------------------
// What the host is told about the program it runs: the facts a driver needs
// before the program's first window could show them. A program's entry (a
// driver's main) hands them over before it installs its driver; Reset keeps
// them. The game's are ProgramOnHost()'s.
struct ProgramFacts {
    // The main window's client area in pixels: the picture a driver shows,
    // and the size of its window or canvas at scale 1.
    int pictureWidth = 0, pictureHeight = 0;
    int iconGroup = 0;          // the RT_GROUP_ICON resource a driver gives its window; 0: none
    const char* dataFile = "";  // a file of the program's data folder, by which an entry finds that folder
    // Answers a command line that asks for no game (its usage, its version, a
    // wrong option) and gives the exit status, else -1: an entry asks it
    // before it opens a display, which such an answer does not need.
    int (*answerAlone)(const char* commandLine) = nullptr;
};
void SetProgramFacts(const ProgramFacts& facts);
const ProgramFacts& CurrentProgramFacts();
// Defined by the program, natively only, as WinMain is (src/app/host_program.cpp).
const ProgramFacts& ProgramOnHost();

class Driver;
// What a driver's main hands the host to start the program.
struct StartUp {
    // The program: its facts and its entry, the game's own unless a caller
    // gives others (taken where the caller builds this, so that the program's
    // entry links them).
    ProgramFacts facts = ProgramOnHost();
    int(WINAPI* winMain)(HINSTANCE, HINSTANCE, LPSTR, int) = WinMain;
    // The program's file as a host path ("/usr/games/velmora", or in Windows
    // form): its folder is where the game reads its data.
    std::string programPath;
    std::vector<std::string> arguments;  // those after the program's own
    LANGID uiLanguage = 0x0409;
    // The compiled resources: their bytes, or where those are null, the file.
    const uint8_t* resources = nullptr;
    size_t resourcesSize = 0;
    std::string resourceFile;
};
// A program's whole start-up and end: tells the host the program's facts,
// the resources, the command line (the path quoted, then each argument), the
// module path and the language; opens the dialogs' fonts, then the driver
// (Driver::Open), installs it and runs the program's WinMain; then removes the
// driver and closes it. Returns WinMain's status, or `failed` after one line
// on the error stream ("velmora: ...") when the program cannot start.
int RunProgram(const StartUp& start, Driver& driver, int failed = 1);

// ---- process settings ------------------------------------------------------
// The running program's own file as a host path ("/usr/games/velmora"); empty
// where the system cannot tell (in the browser).
std::string ProgramFile();
// Reset makes both this executable's own path (in Windows form), the command
// line quoted, so that the program finds the data files copied beside it.
void SetCommandLine(const std::string& line);
void SetModulePath(const std::string& path);  // what GetModuleFileNameA gives
void SetCodePage(UINT codePage);              // 932 or 65001 for the lead-byte test
// One argument as the Windows command line carries it (in double quotes, its
// quotes and the backslashes before them escaped), for the programs' start-up
// to put their own arguments after the program's path.
std::string QuoteArgument(const char* argument);
// The user's UI language, which chooses among the languages of a resource as
// FindResourceA does: language-neutral, then this language, then its primary
// language with no sublanguage, then US English, then the neutral default,
// then the first one there is.
void SetUiLanguage(LANGID language);
void SetWaveDevices(UINT count);
// The DPI of the system and of windows made from now on (96 by default).
// Without the per-window call GetProcAddress finds no GetDpiForWindow, as on
// systems older than Windows 10.
void SetDpi(UINT dpi, bool hasDpiForWindow = true);
// The compiled resource file (.res) that FindResourceA reads.
bool LoadResourceFile(const std::string& path);
// The same from the bytes of a compiled resource file (the native program's own).
bool LoadResourceData(const uint8_t* data, size_t size);
// Adds or replaces one resource (a test fixture) in every language it has, so
// that it is found whatever the UI language; with a language, adds or
// replaces that language only. Earlier data stays valid, as locked resources
// do for the process.
void SetResource(const std::string& type, int id, const std::vector<uint8_t>& data);
void SetResource(const std::string& type, int id, LANGID language, const std::vector<uint8_t>& data);
// Removes a resource in every language.
void RemoveResource(const std::string& type, int id);
// The resources of a type ("#5": the dialog templates) that have an integer
// id, one entry for each language each comes in, in the file's order.
struct ResourceEntry {
    int id;
    LANGID language;
};
std::vector<ResourceEntry> ResourcesOfType(const std::string& type);
// Frees the data of replaced and removed resources. A fuzz target calls it
// between runs, when no pointer from LockResource is held any more.
void DropRetiredResources();
// Makes the next RegisterClassExA, CreateWindowExA, SetWindowPos,
// CreateDIBSection, CreatePalette, CreateCompatibleDC, BitBlt or
// ShellExecuteA fail.
void FailNext(const std::string& call);

// ---- windows and input -----------------------------------------------------
HWND MainWindow();  // the first top-level window created, or null
std::string WindowTitle(HWND window);
DWORD WindowStyle(HWND window);
std::string WindowClass(HWND window);
std::vector<HWND> Children(HWND window);  // in creation (template) order
// Posts a mouse message to the window under the client point and sets the cursor.
void MoveCursorToClient(HWND window, int x, int y);
// Input as the user gives it: nothing reaches a disabled window, and a key
// meant for one goes to the window with the focus.
void ClickClient(HWND window, int x, int y);  // left down and up at a client point
void PressKey(HWND window, WPARAM key);       // WM_KEYDOWN
// A repeat of a key held down: WM_KEYDOWN with the previous-state bit set.
void RepeatKey(HWND window, WPARAM key);
void ReleaseKey(HWND window, WPARAM key);  // WM_KEYUP
// The key pressed with Alt held: WM_SYSKEYDOWN, with the previous-state bit set for a repeat.
void PressAltKey(HWND window, WPARAM key, bool repeat = false);
// The window dragged onto a monitor of another DPI: WM_DPICHANGED is sent with
// a suggested rectangle of the outer size scaled by the ratio of the DPIs.
void MoveToMonitor(HWND window, UINT dpi);
// A choice in the window's system menu: WM_SYSCOMMAND posted with its id,
// whether or not the item is grayed (as another program may post it).
void SystemCommand(HWND window, UINT id);
// The test driver's one monitor, all of it work area (1024 x 768 at 0, 0
// after Reset). With WM_DISPLAYCHANGE (a new resolution) or WM_SETTINGCHANGE
// (a taskbar moved: SPI_SETWORKAREA) every top-level window is then sent that
// message, as the system does; with 0 none is told.
void SetWorkArea(const RECT& area, UINT message = 0);

// ---- the recorded screen ---------------------------------------------------
// What BitBlt last put at a client pixel, as 0xRRGGBB; black where nothing was drawn.
uint32_t ScreenPixel(HWND window, int x, int y);
int ScreenWidth(HWND window);
// All of a window's recorded client pixels, row by row from the top; null when none.
const uint32_t* ScreenPixels(HWND window);
int ScreenHeight(HWND window);
bool SaveScreenPng(HWND window, const std::string& path);
// The window as the user sees it: its client pixels with what its child
// controls drew on top, and with `withFrame` its border and caption around
// them (the picture is then the window's outer size). The presenting driver
// shows it; tests save it to look at dialogs.
void WindowImage(HWND window, bool withFrame, std::vector<uint32_t>* pixels, int* width, int* height);
bool SaveWindowPng(HWND window, bool withFrame, const std::string& path);
// Number of BitBlt calls to a window since Reset.
int BlitCount();

// ---- resources alive -------------------------------------------------------
int LiveDCs();         // GetDC and CreateCompatibleDC not yet released or deleted
int OwnDCs();          // windows' own device contexts (CS_OWNDC), freed with their windows
int LiveGdiObjects();  // bitmaps and palettes not yet deleted

// ---- sound and help records ------------------------------------------------
struct SoundCall {
    const void* sound;  // null for a stop
    DWORD flags;
    DWORD time;
};
const std::vector<SoundCall>& SoundCalls();
void ClearSoundCalls();
// The system's beeps since Reset: DefWindowProcA's for an Alt key no menu has.
int Beeps();

struct HelpCall {
    std::string api;  // "WinHelpA" or "ShellExecuteA"
    std::string file;
    UINT command;
    bool apartment;  // COM was initialised apartment-threaded on the thread at the call
};
const std::vector<HelpCall>& HelpCalls();
void ClearHelpCalls();

// ---- registry --------------------------------------------------------------
// The current user's registry, in memory and empty after Reset. Key paths are
// below HKEY_CURRENT_USER ("Software\\Tundrel\\Velmora"), compared without case
// like value names. Setting a value makes its key and the keys above it.
void SetRegistryValue(const std::string& key, const std::string& name, DWORD type, const std::vector<uint8_t>& data);
// False when the key or the value does not exist.
bool RegistryValue(const std::string& key, const std::string& name, DWORD* type, std::vector<uint8_t>* data);
// Handles from RegOpenKeyExA and RegCreateKeyExA not yet closed.
int OpenRegistryKeys();

// ---- COM -------------------------------------------------------------------
// Successful CoInitializeEx calls not yet balanced by CoUninitialize, and the
// concurrency flags of the first of them.
int ComInitCount();
DWORD ComFlags();

// ---- palettes --------------------------------------------------------------
// RealizePalette calls on a window's device contexts with a logical palette
// of the program selected (not the default one) since Reset.
int RealizeCount(HWND window);

// ---- dialogs ---------------------------------------------------------------
// Finds and opens the Japanese font of dialog texts (fontconfig, or the file
// named by VELMORA_FONT). False, with a message that names the Debian package
// to install, when none can be found or read; the native program then exits
// before it opens any window.
bool OpenDialogFonts(std::string* problem);
// Drives a modal dialog while it runs: called once the dialog has handled
// WM_INITDIALOG, and again each time its loop is idle, until EndDialog.
// Without a driver, a dialog that runs a timer of its own (the splash) ends
// by it, and any other ends with IDOK.
using DialogDriver = std::function<void(HWND dialog, int templateId)>;
void SetDialogDriver(DialogDriver driver);
// Posts a left click at the centre of a dialog's control, in the dialog's
// client area, for the dialog to deliver to the control under it.
void ClickControl(HWND dialog, int id);
// What uncovering a window does: its recorded pixels and those of its
// children are lost and every one of them is marked for repaint.
void Uncover(HWND window);

}  // namespace host
