#include "app/game_flow.h"

#include "app/app.h"
#include "app/replay_session.h"
#include "game/rally.h"
#include "game/side_panel.h"
#include "gfx/scene.h"
#include "gfx/sprite_list.h"
#include "gfx/surface.h"
#include "resource.h"
#include "sound/sound.h"
#include "tasks/task_list.h"
#include "ui/settings_dialog.h"
#include "ui/splash.h"

// Called first in every frame. The next state is written after the step, so
// a value stored while a dialog of the step ran is overwritten.
int32_t StepGameFlow() {
    // A replay that has had all its frames ends its match as Escape would.
    if (ReplayRunOut() && g_gameState == GS_PLAY) g_gameState = GS_MENU;
    const int32_t state = g_gameState;
    if (state == GS_PLAY) return 1;
    g_prevState = state;
    switch (state) {
    case GS_SPLASH:
        // A replay starts straight into its match.
        if (!ReplayPending()) RunSplashScreens();
        g_gameState = GS_LOAD;
        break;
    case GS_LOAD:
        LoadMainPictures();
        g_gameState = GS_MENU;
        break;
    case GS_MENU:
        EnterMenu();
        g_gameState = GS_PLAY;
        break;
    default:
        break;
    }
    return 1;
}

void RunSplashScreens() {
    ShowSplash(g_hWnd, "DIB", IDB_PUBLISHER_LOGO);
    ShowSplash(g_hWnd, "DIB", IDB_TITLE);
}

void LoadMainPictures() {
    WindowDC dc(g_hWnd);
    LoadPictures(dc.Get(), IDB_SPRITE_SHEET, IDB_MAIN_SCREEN);
    g_bgIndex = 1;
}

// Ends whatever match was running, then runs the settings dialog; START
// begins a new match, anything else ends the program. A replay waiting to be
// played begins its match instead of the dialog.
void EnterMenu() {
    EndMatchRecord();
    g_taskList.Clear();
    g_spriteList.RemoveAll();
    // Nothing of the match outlives it: its last sound would cut the menu's
    // START sound in this same frame, and the frame after the menu draws a
    // new scene on a new back buffer, so it must be a full one that knows no
    // removed sprite.
    g_pendingSound = 0;
    g_drawMode = DRAW_FULL;
    g_playerMalletSprite = g_comMalletSprite = g_puckSprite = nullptr;
    if (ReplayPending()) {
        ApplyReplaySettings();
        StartMatch();
    } else if (RunSettingsDialog(g_hWnd) == IDOK) {
        StartMatch();
    } else {
        PostQuitMessage(0);
    }
}

// A new match from round 0, stopped, with the settings as they are now.
void StartMatch() {
    BeginMatchRecord();
    g_round = 0;
    g_comScore = 0;
    g_playerScore = 0;
    StartRally();
    CreateSidePanel();
    for (int32_t id = 0; id < BUTTON_COUNT; ++id) CreateButton(id);
}
