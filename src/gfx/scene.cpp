// Placeholder until the scene composition lands: the window stays black.
#include "gfx/scene.h"

int32_t g_drawMode;
int32_t g_bgIndex;
int ComposeFrame() { return 0; }
int Present(HDC) { return 0; }
