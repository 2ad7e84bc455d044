// The side panel: the opponent's portrait, the round banner, the score lamps
// and the four command buttons.
#pragma once

#include "game/rally.h"

#include <cstdint>

struct SpriteSlot;

constexpr int32_t BTN_HELP = 0;
constexpr int32_t BTN_SOUND = 1;
constexpr int32_t BTN_NEW_GAME = 2;
constexpr int32_t BTN_EXIT = 3;
constexpr int32_t BUTTON_COUNT = 4;
constexpr int32_t BUTTON_WIDTH = 128;
constexpr int32_t BUTTON_HEIGHT = 32;

struct ButtonDef {
    int32_t x;
    int32_t y;
    uint8_t highlightFrame;
};

extern const ButtonDef BUTTON_DEFS[BUTTON_COUNT];
extern SpriteSlot* g_roundBannerSprite;
extern SpriteSlot* g_portraitSprite;
extern SpriteSlot* g_comLamps[MOST_POINTS_TO_WIN];
extern SpriteSlot* g_playerLamps[MOST_POINTS_TO_WIN];

// Returns this module's globals to their values at program start.
void ResetSidePanel();

// The help file the HELP button opens when it is there, and the help page
// it opens otherwise (both beside the program).
extern const char HELP_FILE[];
extern const char HELP_PAGE[];

int32_t CreateSidePanel();
int32_t UpdateSidePanel();
void UpdateScoreLamps();
void CreateButton(int32_t id);
int32_t UpdateButton();
void DoButtonAction();
// True while a press holds HELP, NEW GAME or EXIT down: only then does where
// the cursor is change a frame without a press (leaving the button lets it
// go). SOUND acts on the press alone.
bool CommandButtonHeld();
