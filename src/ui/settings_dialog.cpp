#include "ui/settings_dialog.h"

#include "game/settings.h"
#include "gfx/scene.h"
#include "platform/helpers.h"
#include "sound/sound.h"
#include "ui/held_keys.h"

#include <algorithm>

namespace {

// Each row holds one control per choice of its setting. The opponents' rows
// grow with the opponent table, into the ids that follow them.
static_assert(IDC_PORTRAIT_0 + COM_LEVELS <= IDC_COM_LEVEL_0, "the portraits' ids run into the strengths'");
static_assert(IDC_COM_LEVEL_0 + COM_LEVELS <= IDC_SPEED_0, "the strengths' ids run into the speeds'");
static_assert(IDC_SPEED_4 - IDC_SPEED_0 + 1 == GAME_SPEEDS);
static_assert(IDC_LENGTH_2 - IDC_LENGTH_0 + 1 == MATCH_LENGTHS);

bool InRow(int32_t id, int32_t first, int32_t count) { return id >= first && id < first + count; }

void CheckCurrentSettings(HWND dialog) {
    CheckDlgButton(dialog, IDC_COM_LEVEL_0 + g_comLevel, BST_CHECKED);
    CheckDlgButton(dialog, IDC_SPEED_0 + g_gameSpeed, BST_CHECKED);
    CheckDlgButton(dialog, IDC_LENGTH_0 + g_matchLength, BST_CHECKED);
    CheckDlgButton(dialog, g_soundOn != 0 ? IDC_SOUND_ON : IDC_SOUND_OFF, BST_CHECKED);
}

// The auto radio buttons move their own check marks; a choice only needs
// copying into its setting.
INT_PTR OnCommand(HWND dialog, int32_t id) {
    if (id == IDOK) {
        PlaySoundNow(SE_START);  // also with sound off
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    if (InRow(id, IDC_COM_LEVEL_0, COM_LEVELS)) {
        g_comLevel = id - IDC_COM_LEVEL_0;
    } else if (InRow(id, IDC_SPEED_0, GAME_SPEEDS)) {
        g_gameSpeed = id - IDC_SPEED_0;
    } else if (InRow(id, IDC_LENGTH_0, MATCH_LENGTHS)) {
        g_matchLength = id - IDC_LENGTH_0;
    } else if (id == IDC_SOUND_ON) {
        g_soundOn = 1;
        PlaySoundLoop(SE_MENU_MUSIC);  // from its beginning, also when already playing
    } else if (id == IDC_SOUND_OFF) {
        g_soundOn = 0;
        StopSound();
    }
    return FALSE;
}

// The largest whole enlargement of the frame that fits the item: the
// template grows with the monitor's DPI, and whole pixels keep it crisp.
int32_t PortraitScale(const RECT& item, const FrameDef& f) {
    const int32_t across = (item.right - item.left) / f.width;
    const int32_t down = (item.bottom - item.top) / f.height;
    const int32_t fits = across < down ? across : down;
    return fits < 1 ? 1 : fits;
}

// Every redraw copies the whole portrait, whatever the item's state.
void DrawPortrait(const DRAWITEMSTRUCT& item) {
    const int32_t id = static_cast<int32_t>(item.CtlID);
    if (!InRow(id, IDC_PORTRAIT_0, COM_LEVELS)) return;
    const FrameDef& f = FRAME_DEFS[OPPONENTS[id - IDC_PORTRAIT_0].portraitFrame];
    DrawImageRegion(f.image, item.hDC, 0, 0, f.width, f.height, f.x, f.y, PortraitScale(item.rcItem, f));
}

// The template puts the menu's client area at the top-left corner of the
// owner's; in fullscreen the picture starts further in, and the menu goes with
// it. Where the picture is cut at the monitor's edges, the corner stays.
void KeepOverThePicture(HWND dialog, HWND owner, bool always = false) {
    POINT picture = {std::max<LONG>(g_displayOrigin.x, 0), std::max<LONG>(g_displayOrigin.y, 0)};
    POINT client = {0, 0};
    RECT r;
    if ((!always && picture.x == 0 && picture.y == 0) || !ClientToScreen(owner, &picture) ||
        !ClientToScreen(dialog, &client) || !GetWindowRect(dialog, &r))
        return;
    SetWindowPos(dialog, nullptr, r.left + picture.x - client.x, r.top + picture.y - client.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
}

}  // namespace

INT_PTR RunSettingsDialog(HWND owner) {
    if (g_soundOn != 0) PlaySoundLoop(SE_MENU_MUSIC);
    const CHeldKeyGuard heldKeys;
    return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SETTINGS), owner, SettingsDlgProc,
                           reinterpret_cast<LPARAM>(owner));
}

INT_PTR CALLBACK SettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        KeepOverThePicture(dialog, reinterpret_cast<HWND>(lParam));
        CheckCurrentSettings(dialog);
        return TRUE;  // the focus goes to START, the default button
    case WM_COMMAND:
        return OnCommand(dialog, LOWORD(wParam));
    case WM_DRAWITEM:
        DrawPortrait(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return FALSE;
    case WM_PICTURE_MOVED:
        KeepOverThePicture(dialog, g_hWnd, true);
        return TRUE;
    default:
        return FALSE;
    }
}
