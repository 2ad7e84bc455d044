// The program's global objects, defined together so that they are constructed
// in this order before WinMain and destroyed in the reverse order after it.
#include "game/mallet.h"
#include "game/match.h"
#include "game/puck.h"
#include "gfx/sprite_list.h"
#include "gfx/surface.h"
#include "tasks/task_list.h"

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
