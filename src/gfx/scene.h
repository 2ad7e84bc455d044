// The composition and presentation of every frame.
#pragma once

#include "gfx/frames.h"
#include "platform/win32.h"

#include <cstdint>

struct SpriteSlot;
class CDibSurface;

constexpr int32_t DRAW_FULL = 0;
constexpr int32_t DRAW_DIRTY = 1;
// The square around a game sprite that a dirty frame restores and presents.
constexpr int32_t DIRTY_SQUARE = 32;

// Window pixels per picture pixel on each axis, 1..4 in the window (more in
// fullscreen): the picture stays 600 x 440 and is shown enlarged; only
// presentation and the cursor know it.
constexpr int32_t MIN_DISPLAY_SCALE = 1;
constexpr int32_t MAX_DISPLAY_SCALE = 4;
extern int32_t g_displayScale;
// Where the picture's top-left pixel is in the client area: 0, 0 in the
// window, centred in the black around it in fullscreen (the menu follows it).
extern POINT g_displayOrigin;

extern int32_t g_drawMode;
extern int32_t g_bgIndex;
extern SpriteSlot* g_playerMalletSprite;
extern SpriteSlot* g_comMalletSprite;
extern SpriteSlot* g_puckSprite;
extern POINT g_prevPlayerMalletPos;
extern POINT g_prevComMalletPos;
extern POINT g_prevPuckPos;
// True when ComposeFrame has written the back buffer since the presentation
// last made what the window shows equal to all of it.
extern bool g_composedSinceShown;

// Returns this module's globals to their values at program start.
void ResetScene();

int ComposeFrame();
int RestoreBackground(int32_t index);
void CopyBlock(const CDibSurface& source, CDibSurface& destination, int32_t x, int32_t y, int32_t width,
               int32_t height);
// Everything the mode asks for: the whole back buffer, or the dirty squares.
int Present(HDC hdc);
void PresentDirty(HDC hdc);
// What the frame routine calls: of what Present would copy, only the pixels
// that differ from what the window shows; nothing at all when none does.
// Presents as Present does while the window's pixels are not known.
int PresentChanges(HDC hdc);
// Draws the region enlarged by scale (see CDibSurface::Blit).
int DrawImageRegion(int32_t index, HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX,
                    int32_t srcY, int32_t scale = 1);
