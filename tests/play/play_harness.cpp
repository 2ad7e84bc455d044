#include "play_harness.h"

#include "app/app.h"
#include "app/game_flow.h"
#include "app/program_folder.h"
#include "game/collision.h"
#include "game/mallet.h"
#include "game/match.h"
#include "game/puck.h"
#include "game/rally.h"
#include "game/settings.h"
#include "gfx/scene.h"
#include "gfx/sprite_list.h"
#include "gfx/surface.h"
#include "resource.h"
#include "sound/sound.h"
#include "tasks/task_list.h"
#include "ui/splash.h"

namespace play {
namespace {

Settings g_answer;
int g_menus;

uint32_t PaletteColor(int index) {
    const PALETTEENTRY& e = g_palette.logPalette.entries[index];
    return (uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue;
}

void Answer(HWND dialog, int templateId) {
    if (templateId != IDD_SETTINGS) return;  // splashes end by their own timer
    ++g_menus;
    const auto command = [dialog](int id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
    command(IDC_COM_LEVEL_0 + g_answer.comLevel);
    command(IDC_SPEED_0 + g_answer.gameSpeed);
    command(IDC_LENGTH_0 + g_answer.matchLength);
    command(g_answer.soundOn ? IDC_SOUND_ON : IDC_SOUND_OFF);
    command(g_answer.start ? IDOK : IDCANCEL);
}

}  // namespace

void ResetGame() {
    ResetGameState();
    host::Reset();
    g_menus = 0;
}

void AnswerMenuWith(const Settings& settings) { g_answer = settings; }
int MenusOpened() { return g_menus; }

void StartProgram(const Settings& settings, const char* commandLine) {
    OpenProgram(settings, commandLine);
    Frames(3);
}

void OpenProgram(const Settings& settings, const char* commandLine) {
    ResetGame();
    // The program started from that line: its path is the line's, whose
    // quotes the directory scan drops.
    if (commandLine) {
        host::SetCommandLine(commandLine);
        host::SetModulePath(commandLine);
    }
    host::SetDpi(settings.dpi);
    host::SetWorkArea(settings.screen);
    ReadProgramDirectory();
    AnswerMenuWith(settings);
    host::SetDialogDriver(Answer);
    host::SetTimeLimit(3600000);
    g_hWnd = CreateMainWindow(GetModuleHandleA(nullptr), SW_SHOW);
    InitDefaults();
}

void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // left for the test to see
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void Frame() {
    PumpMessages();
    host::Advance(21);
    RunFrame();
}

void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

void MoveCursor(int32_t x, int32_t y) { host::MoveCursorToClient(g_hWnd, x, y); }

void Press(int32_t x, int32_t y) {
    MoveCursor(x, y);
    PostMessageA(g_hWnd, WM_LBUTTONDOWN, 1, MAKELPARAM(x, y));
}

void Release(int32_t x, int32_t y) {
    MoveCursor(x, y);
    PostMessageA(g_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void Click(int32_t x, int32_t y) {
    Press(x, y);
    Release(x, y);
}

void PressEnter() { host::PressKey(g_hWnd, VK_RETURN); }
void PressEscape() { host::PressKey(g_hWnd, VK_ESCAPE); }

bool ShowsFrame(int32_t frame, int32_t x, int32_t y, int32_t scale) {
    const FrameDef& f = FRAME_DEFS[frame];
    const CDibSurface& sheet = g_images[f.image];
    const uint8_t key = *sheet.PixelAt(0, 0);
    for (int r = 0; r < f.height * scale; ++r)
        for (int c = 0; c < f.width * scale; ++c) {
            const uint8_t v = *sheet.PixelAt(f.x + c / scale, f.y + r / scale);
            if (v != key && host::ScreenPixel(g_hWnd, x * scale + c, y * scale + r) != PaletteColor(v)) return false;
        }
    return true;
}

bool ShowsBackground(int32_t x, int32_t y, int32_t width, int32_t height) {
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            if (host::ScreenPixel(g_hWnd, x + c, y + r) != PaletteColor(*g_images[1].PixelAt(x + c, y + r)))
                return false;
    return true;
}

}  // namespace play
