// Sprite frames and the composition and presentation of every frame.
#pragma once

#include "platform/win32.h"

#include <cstdint>

struct SpriteSlot;
class CDibSurface;

constexpr int32_t DRAW_FULL = 0;
constexpr int32_t DRAW_DIRTY = 1;
constexpr int32_t FRAME_COUNT = 23;

// Frame ids of the sprite sheet, as the game uses them.
constexpr int32_t FRAME_PUCK = 1;
constexpr int32_t FRAME_PLAYER_MALLET = 2;
constexpr int32_t FRAME_COM_MALLET = 3;
constexpr int32_t FRAME_LAMP_LIT = 4;
constexpr int32_t FRAME_LAMP_DARK = 5;
constexpr int32_t FRAME_PORTRAIT = 6;  // + opponent strength 0..4
constexpr int32_t FRAME_PAUSE_LABEL = 11;
constexpr int32_t FRAME_ROUND_BANNER = 16;  // + round index 0..4
// The square around a game sprite that a dirty frame restores and presents.
constexpr int32_t DIRTY_SQUARE = 32;

struct FrameDef {
    uint16_t image;
    uint16_t x;
    uint16_t y;
    uint16_t width;
    uint16_t height;
};
static_assert(sizeof(FrameDef) == 10, "five 16-bit fields");

// Frames by id 1..23; entry 0 is unused (frame 0 is never drawn).
extern const FrameDef FRAME_DEFS[FRAME_COUNT + 1];

extern int32_t g_drawMode;
extern int32_t g_bgIndex;
extern SpriteSlot* g_playerMalletSprite;
extern SpriteSlot* g_comMalletSprite;
extern SpriteSlot* g_puckSprite;
extern POINT g_prevPlayerMalletPos;
extern POINT g_prevComMalletPos;
extern POINT g_prevPuckPos;

int ComposeFrame();
int RestoreBackground(int32_t index);
void CopyBlock(const CDibSurface& source, CDibSurface& destination, int32_t x, int32_t y, int32_t width,
               int32_t height);
int Present(HDC hdc);
void PresentDirty(HDC hdc);
int DrawImageRegion(int32_t index, HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX,
                    int32_t srcY);

// The colour-keyed copy of one row: every source byte that differs from key
// is stored at the same offset of dst.
void CopyKeyedRow(uint8_t* dst, const uint8_t* src, int32_t count, uint8_t key);
