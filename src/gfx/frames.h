// The frames of the sprite sheet: every frame id, and beside them the table
// of where each frame lies on its picture.
#pragma once

#include <cstdint>

constexpr int32_t FRAME_NONE = 0;  // a slot with this frame is not drawn
constexpr int32_t FRAME_PUCK = 1;
constexpr int32_t FRAME_PLAYER_MALLET = 2;
constexpr int32_t FRAME_COM_MALLET = 3;
constexpr int32_t FRAME_LAMP_LIT = 4;
constexpr int32_t FRAME_LAMP_DARK = 5;
constexpr int32_t FRAME_PORTRAIT = 6;  // the weakest opponent's; the opponent table names each one's
constexpr int32_t FRAME_PAUSE_LABEL = 11;
constexpr int32_t FRAME_SOUND_LIT = 12;
constexpr int32_t FRAME_EXIT_LIT = 13;
constexpr int32_t FRAME_HELP_LIT = 14;
constexpr int32_t FRAME_NEW_GAME_LIT = 15;
constexpr int32_t FRAME_ROUND_BANNER = 16;  // + round index
constexpr int32_t FRAME_ROUND_BANNERS = 5;
constexpr int32_t FRAME_YOU_LOSE = 22;
constexpr int32_t FRAME_YOU_WIN = 23;
constexpr int32_t FRAME_COUNT = FRAME_YOU_WIN;

// The GAME OVER banner lies between the round banners and the results: a
// frame of the sheet that no sprite shows, keeping the ids after it.
static_assert(FRAME_ROUND_BANNER + FRAME_ROUND_BANNERS + 1 == FRAME_YOU_LOSE, "the banners fill the ids between");

struct FrameDef {
    uint16_t image;
    uint16_t x;
    uint16_t y;
    uint16_t width;
    uint16_t height;
};
static_assert(sizeof(FrameDef) == 10, "five 16-bit fields");

// Frames by id; entry FRAME_NONE is never drawn. The asset tools read this
// table from this file to draw the sprite sheet: keep its values plain numbers.
inline constexpr FrameDef FRAME_DEFS[FRAME_COUNT + 1] = {
    {0, 0, 0, 0, 0},         // FRAME_NONE
    {0, 0, 0, 32, 32},       // FRAME_PUCK
    {0, 32, 0, 31, 31},      // FRAME_PLAYER_MALLET
    {0, 64, 0, 31, 31},      // FRAME_COM_MALLET
    {0, 96, 0, 16, 16},      // FRAME_LAMP_LIT
    {0, 96, 16, 16, 16},     // FRAME_LAMP_DARK
    {0, 256, 0, 64, 64},     // FRAME_PORTRAIT + 0, the weakest
    {0, 320, 0, 64, 64},     // FRAME_PORTRAIT + 1
    {0, 384, 0, 64, 64},     // FRAME_PORTRAIT + 2
    {0, 256, 64, 64, 64},    // FRAME_PORTRAIT + 3
    {0, 320, 64, 64, 64},    // FRAME_PORTRAIT + 4, the strongest
    {0, 0, 32, 128, 24},     // FRAME_PAUSE_LABEL
    {0, 0, 64, 128, 32},     // FRAME_SOUND_LIT
    {0, 0, 96, 128, 32},     // FRAME_EXIT_LIT
    {0, 128, 32, 128, 32},   // FRAME_HELP_LIT
    {0, 128, 64, 128, 32},   // FRAME_NEW_GAME_LIT
    {0, 0, 128, 264, 64},    // FRAME_ROUND_BANNER + 0, ROUND 1
    {0, 0, 192, 264, 64},    // FRAME_ROUND_BANNER + 1
    {0, 0, 256, 264, 64},    // FRAME_ROUND_BANNER + 2
    {0, 0, 320, 264, 64},    // FRAME_ROUND_BANNER + 3
    {0, 264, 320, 264, 64},  // FRAME_ROUND_BANNER + 4, ROUND 5
    {0, 264, 128, 240, 64},  // the GAME OVER banner
    {0, 264, 192, 240, 64},  // FRAME_YOU_LOSE
    {0, 264, 256, 240, 64},  // FRAME_YOU_WIN
};
