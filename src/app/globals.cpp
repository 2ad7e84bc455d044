// The program's global objects, defined together so that they are constructed
// in this order before WinMain and destroyed in the reverse order after it,
// and the one reset of every module's globals.
#include "app/app.h"
#include "app/replay_session.h"
#include "game/collision.h"
#include "game/game_state.h"
#include "game/input.h"
#include "game/mallet.h"
#include "game/match.h"
#include "game/puck.h"
#include "game/rally.h"
#include "game/settings.h"
#include "game/side_panel.h"
#include "gfx/scene.h"
#include "gfx/sprite_list.h"
#include "gfx/surface.h"
#include "sound/sound.h"
#include "tasks/task_list.h"
#include "ui/splash.h"

CSpriteList g_spriteList;
CTaskList g_taskList;
CGamePalette g_palette;
CDibSurface g_backBuffer;
CDibSurface g_images[2];
CPlayerMallet g_playerMallet;
CComMallet g_comMallet;
CPuck g_puck;
CMatch g_matchObject;
CDibSurface g_splashImage;
CGamePalette g_splashPalette;
CReplay g_recording;
CReplay g_playback;

void ResetGameState() {
    ResetTaskList();
    ResetSpriteList();
    ResetScene();
    ResetSurfaces();
    ResetSplash();
    ResetPuck();
    ResetCollision();
    ResetMallets();
    ResetMatch();
    ResetRally();
    ResetSidePanel();
    ResetSettings();
    ResetGameFlowState();
    ResetInput();
    ResetSound();
    ResetFrameLatches();
    ResetReplaySession();
}
