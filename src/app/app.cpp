#include "app/app.h"

#include "app/frame_pacing.h"
#include "app/game_flow.h"
#include "app/replay_session.h"
#include "app/window_scale.h"
#include "game/input.h"
#include "game/rally.h"
#include "game/settings.h"
#include "game/side_panel.h"
#include "gfx/scene.h"
#include "gfx/sprite_list.h"
#include "gfx/surface.h"
#include "resource.h"
#include "sound/sound.h"
#include "tasks/task_list.h"

#include <algorithm>
#include <iterator>

HDC g_windowDC;
int32_t g_active;
int32_t g_minimized;
uint8_t g_mouseDown;
uint8_t g_mouseUp;
POINT g_cursorPos;
POINT g_clientOrigin;

namespace {

// The last frame found a rally at rest and its tasks changed nothing: until a
// message comes, or the cursor moves while it matters, every further frame
// would compose the same scene and change nothing again.
bool s_frameIdle;
// At rest the cursor changes a frame only while a press holds a button down
// (leaving it lets go): then the loop looks where the cursor is at each
// frame's time, as it can leave the window unreported. Otherwise it sleeps
// until a message other than a mouse move.
bool s_cursorMatters;
// The sprites and tasks as they were before the tasks of the frame ran.
SpriteSlot s_spritesBefore[SPRITE_SLOTS];
TaskSlot s_tasksBefore[TASK_SLOTS];

}  // namespace

void ResetFrameLatches() {
    g_active = 0;
    g_minimized = 0;
    g_mouseDown = g_mouseUp = 0;
    g_cursorPos = g_clientOrigin = POINT{0, 0};
    s_frameIdle = false;
    s_cursorMatters = false;
}

bool FramesAtRest() { return s_frameIdle; }

namespace {

// Key messages' lParam: Alt was held (WM_SYSKEYDOWN), the key was already down (a repeat).
constexpr LPARAM ALT_HELD = LPARAM{1} << 29;
constexpr LPARAM KEY_WAS_DOWN = LPARAM{1} << 30;

const char WINDOW_CLASS[] = "Velmora";
const char WINDOW_TITLE[] = "Tundrel 「 ヴェルモラ 」";
constexpr DWORD WINDOW_STYLE = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// On a palette display the system hands the hardware palette to the window in
// front: realise ours and draw the whole last frame again, so its pixels map
// to the colours the palette now has. True when there was a palette to realise.
bool RealizeAndRepaint(HWND window) {
    WindowDC dc(window);
    if (!dc || !RealizeGamePalette(dc.Get())) return false;
    const int32_t keptMode = g_drawMode;
    g_drawMode = DRAW_FULL;
    Present(dc.Get());
    g_drawMode = keptMode;
    return true;
}

// After a frame that changed nothing, with no message since: the frame due
// now would do the same again unless the cursor moved. The window cannot
// have moved, as that comes with messages.
bool CursorWhereTheLastFrameSawIt() {
    POINT cursor;
    GetCursorPos(&cursor);
    return cursor.x == g_cursorPos.x && cursor.y == g_cursorPos.y;
}

void RememberSpritesAndTasks() {
    std::copy(std::begin(g_spriteList.slots), std::end(g_spriteList.slots), s_spritesBefore);
    std::copy(std::begin(g_taskList.slots), std::end(g_taskList.slots), s_tasksBefore);
}

// After the tasks: nothing they did would show, sound or act in the next
// frame, and nothing in the rally moves or counts by itself.
bool TasksChangedNothing() {
    return g_drawMode == DRAW_FULL && g_pendingSound == 0 && g_gameState == GS_PLAY && RallyAtRest() &&
           std::equal(std::begin(g_spriteList.slots), std::end(g_spriteList.slots), s_spritesBefore) &&
           std::equal(std::begin(g_taskList.slots), std::end(g_taskList.slots), s_tasksBefore);
}

}  // namespace

// Called by WinMain; a null handle means the window could not be made, and
// then neither the window nor its class is left behind.
HWND CreateMainWindow(HINSTANCE instance, int showCommand) {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    // The window's own device context is kept for its life: taking and
    // releasing a common one every frame costs more than the frame's drawing.
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = MainWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_VELMORA));
    wc.hIconSm = wc.hIcon;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = WINDOW_CLASS;
    if (!RegisterClassExA(&wc)) return nullptr;

    HWND window = CreateWindowExA(0, WINDOW_CLASS, WINDOW_TITLE, WINDOW_STYLE, CW_USEDEFAULT, CW_USEDEFAULT, 640, 480,
                                  nullptr, nullptr, instance, nullptr);
    g_windowDC = window ? GetDC(window) : nullptr;
    if (!window || !InitWindowScale(window)) {
        if (window) {
            DestroyWindow(window);
            // Its WM_DESTROY asked to quit a loop that never started.
            MSG quit;
            PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        }
        g_windowDC = nullptr;
        UnregisterClassA(WINDOW_CLASS, instance);
        return nullptr;
    }

    UpdateWindow(window);
    ShowWindow(window, showCommand);
    SetFocus(window);
    g_active = 1;
    ShowCursor(TRUE);
    return window;
}

// Gives the window a client area of exactly width x height, whatever its frame.
int32_t SizeClientArea(HWND window, int32_t width, int32_t height) {
    RECT client;
    RECT outer;
    if (!GetClientRect(window, &client)) return 0;
    if (!GetWindowRect(window, &outer)) return 0;
    const int32_t cx = (outer.right - outer.left) - (client.right - client.left) + width;
    const int32_t cy = (outer.bottom - outer.top) - (client.bottom - client.top) + height;
    return SetWindowPos(window, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE) ? 1 : 0;
}

void InitDefaults() {
    g_spriteList.images = g_images;
    g_bgIndex = -1;
    LoadSounds();
    g_soundOn = 1;
    g_cursorPos = {0, 0};
    g_mouseDown = 0;
    g_mouseUp = 0;
    g_comLevel = DEFAULT_COM_LEVEL;
    g_gameSpeed = 2;
    g_matchLength = 1;
    g_gameState = GS_SPLASH;
    g_drawMode = DRAW_FULL;
}

uint32_t FrameClockMs() { return timeGetTime(); }

// Messages go before frames. Between them the loop sleeps to the next
// frame's time, or until a message while no frame could change anything.
int32_t RunMainLoop() {
    timeBeginPeriod(1);
    FramePacing pacing;
    MSG msg;
    for (;;) {
        const bool framesStopped = g_active != 1 || g_minimized != 0;
        const FramePacing::Step step = pacing.NextStep(FrameClockMs(), framesStopped, s_frameIdle && !s_cursorMatters);
        switch (step.action) {
        case FramePacing::LOOK:
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    timeEndPeriod(1);
                    return static_cast<int32_t>(msg.wParam);
                }
                // Any message may change what the next frame does; a mouse
                // move only while the cursor matters at rest.
                if (msg.message != WM_MOUSEMOVE || s_cursorMatters) s_frameIdle = false;
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            break;
        case FramePacing::SLEEP:
            Sleep(step.ms);
            break;
        case FramePacing::WAIT:
            MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT & ~QS_MOUSEMOVE, MWMO_INPUTAVAILABLE);
            pacing.Woke(FrameClockMs());
            break;
        case FramePacing::FRAME:
            // At rest with a button held, only the cursor can change the
            // frame due now: if it is where the last frame saw it, that frame
            // would repeat. It can leave the window unreported, so the loop looks.
            if (s_frameIdle && CursorWhereTheLastFrameSawIt()) break;
            pacing.FrameRan();
            RunFrame();
            break;
        case FramePacing::SHOW:
            MsgWaitForMultipleObjectsEx(0, nullptr, 0, 0, 0);
            break;
        }
    }
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        if (g_windowDC) ReleaseDC(window, g_windowDC);
        g_windowDC = nullptr;
        PostQuitMessage(0);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE) {
            WindowDC dc(window);
            if (dc) RealizeGamePalette(dc.Get());
            g_active = 1;
        } else {
            g_active = 0;
        }
        return 0;
    case WM_SIZE:
        // A window may be minimised while it stays active (Wine sends no
        // WA_INACTIVE then): play must not go on unseen.
        if (wParam == SIZE_MINIMIZED)
            g_minimized = 1;
        else if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED)
            g_minimized = 0;
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_ERASEBKGND: {
        const int32_t keptMode = g_drawMode;
        g_drawMode = DRAW_FULL;
        bool presented = false;
        // Fullscreen shows black around the picture: the class's brush first.
        if (IsFullscreen()) DefWindowProcA(window, message, wParam, lParam);
        {
            WindowDC dc(window);
            presented = dc && Present(dc.Get()) == 1;
        }
        if (!presented) return DefWindowProcA(window, message, wParam, lParam);
        g_drawMode = keptMode;
        return 0;
    }
    case WM_SYSKEYDOWN:
        if (wParam == VK_RETURN && (lParam & ALT_HELD)) {
            if (!(lParam & KEY_WAS_DOWN)) ToggleFullscreen(window);  // held, it switches once
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_SYSCHAR:
        if (wParam == '\r') return 0;  // the Alt+Enter just taken: no beep for a missing menu key
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_KEYDOWN:
        if (wParam == VK_F11) {
            if (!(lParam & KEY_WAS_DOWN)) ToggleFullscreen(window);
        } else if (wParam == VK_RETURN) {
            g_mouseDown = 1;  // Enter counts as a left-button press
        } else if (wParam == VK_ESCAPE) {
            if (g_prevState == GS_MENU)
                g_gameState = GS_MENU;
            else
                PostQuitMessage(0);
        }
        return 0;
    case WM_LBUTTONDOWN:
        g_mouseDown = 1;
        return 0;
    case WM_LBUTTONUP:
        g_mouseUp = 1;
        return 0;
    case WM_QUERYNEWPALETTE:
        return RealizeAndRepaint(window) ? TRUE : FALSE;
    case WM_PALETTECHANGED:
        // Our own realisation changed the palette: nothing to do, and no loop.
        if (reinterpret_cast<HWND>(wParam) != window) RealizeAndRepaint(window);
        return 0;
    case WM_SYSCOMMAND:
        if (OnScaleCommand(window, wParam)) return 0;
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_DPICHANGED:
        OnDpiChanged(window, wParam, reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_DISPLAYCHANGE:
        OnDisplayChanged(window);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_SETTINGCHANGE:
        if (wParam == SPI_SETWORKAREA) OnDisplayChanged(window);
        return DefWindowProcA(window, message, wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// One frame: what the tasks change here is composed, shown and heard at the
// start of the next one.
void RunFrame() {
    StepGameFlow();
    const int32_t composedMode = g_drawMode;
    ComposeFrame();
    if (g_windowDC) PresentChanges(g_windowDC);
    PlayPendingSound(g_soundOn != 0);
    GetCursorPos(&g_cursorPos);
    g_clientOrigin = g_displayOrigin;
    ClientToScreen(g_hWnd, &g_clientOrigin);
    g_input = MakeFrameInput(g_cursorPos, g_clientOrigin, g_displayScale, g_mouseDown != 0, g_mouseUp != 0);
    TakeFrameInput();
    g_drawMode = DRAW_FULL;
    RememberSpritesAndTasks();
    g_taskList.RunAll();
    TraceFrame();
    g_mouseDown = 0;
    g_mouseUp = 0;
    // A dirty composition is checked by the whole one that follows it. A
    // replay's next frame may press START without any message coming.
    s_frameIdle = composedMode == DRAW_FULL && !PlayingReplay() && TasksChangedNothing();
    s_cursorMatters = CommandButtonHeld();
}
