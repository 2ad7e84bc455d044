#include "game/side_panel.h"

#include "game/game_state.h"
#include "game/input.h"
#include "game/rally.h"
#include "game/settings.h"
#include "gfx/scene.h"
#include "gfx/sprite_list.h"
#include "platform/helpers.h"
#include "tasks/task_list.h"

const ButtonDef BUTTON_DEFS[BUTTON_COUNT] = {
    {456, 285, FRAME_HELP_LIT},
    {456, 321, FRAME_SOUND_LIT},
    {456, 357, FRAME_NEW_GAME_LIT},
    {456, 393, FRAME_EXIT_LIT},
};
SpriteSlot* g_roundBannerSprite;
SpriteSlot* g_portraitSprite;
SpriteSlot* g_comLamps[MOST_POINTS_TO_WIN];
SpriteSlot* g_playerLamps[MOST_POINTS_TO_WIN];

void ResetSidePanel() {
    g_roundBannerSprite = g_portraitSprite = nullptr;
    for (SpriteSlot*& lamp : g_comLamps) lamp = nullptr;
    for (SpriteSlot*& lamp : g_playerLamps) lamp = nullptr;
}

const char HELP_FILE[] = "Velmora.hlp";
const char HELP_PAGE[] = "Velmora.html";

namespace {

constexpr uint8_t PANEL_PRIORITY = 100;
constexpr int32_t LAMP_X = 332, LAMP_STEP = 16, COM_LAMP_Y = 77, PLAYER_LAMP_Y = 389;

SpriteSlot* InsertSprite(int32_t x, int32_t y, int32_t frame) {
    return g_spriteList.InsertAt(PANEL_PRIORITY, x, y, frame);
}

int32_t LampsPerRow() { return POINTS_TO_WIN[g_matchLength]; }

// Windows Help where its file is installed; otherwise the help page in the
// system's viewer. A path that would not fit the directory buffer is skipped.
void OpenHelp() {
    {
        AppDirPath hlp(HELP_FILE);
        if (hlp.Fits() && GetFileAttributesA(hlp.Path()) != INVALID_FILE_ATTRIBUTES) {
            WinHelpA(g_hWnd, hlp.Path(), HELP_CONTENTS, 0);
            return;
        }
    }
    AppDirPath page(HELP_PAGE);
    if (page.Fits()) ShellExecuteA(g_hWnd, "open", page.Path(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

// Called by the game flow once per match, after the rally is set up.
int32_t CreateSidePanel() {
    g_taskList.Add(20, UpdateSidePanel);
    g_roundBannerSprite = InsertSprite(320, 173, FRAME_ROUND_BANNER + g_round);
    g_portraitSprite = InsertSprite(332, 5, Opponent(g_comLevel).portraitFrame);
    for (int32_t i = 0; i < LampsPerRow(); ++i) {
        g_comLamps[i] = InsertSprite(LAMP_X + LAMP_STEP * i, COM_LAMP_Y, FRAME_LAMP_DARK);
        g_playerLamps[i] = InsertSprite(LAMP_X + LAMP_STEP * i, PLAYER_LAMP_Y, FRAME_LAMP_DARK);
    }
    return 1;
}

// Never asks for a redraw: scores and round change only while every frame is full.
int32_t UpdateSidePanel() {
    UpdateScoreLamps();
    g_roundBannerSprite->frame = FRAME_ROUND_BANNER + g_round;
    return 1;
}

void UpdateScoreLamps() {
    for (int32_t i = 0; i < LampsPerRow(); ++i) {
        g_comLamps[i]->frame = i < g_comScore ? FRAME_LAMP_LIT : FRAME_LAMP_DARK;
        g_playerLamps[i]->frame = i < g_playerScore ? FRAME_LAMP_LIT : FRAME_LAMP_DARK;
    }
}

void CreateButton(int32_t id) {
    TaskSlot* const running = g_curTask;
    const ButtonDef& def = BUTTON_DEFS[id];
    SpriteSlot* sprite = InsertSprite(def.x, def.y, 0);
    g_curTask = &g_taskList.slots[g_taskList.Add(20, UpdateButton)];
    g_curTask->work[0] = sprite->index;
    g_curTask->work[1] = id;
    g_curTask->work[2] = 0;
    if (id == BTN_SOUND) {
        if (g_soundOn) sprite->frame = def.highlightFrame;
        g_curTask->work[2] = g_soundOn;
    }
    g_curTask = running;
}

int32_t UpdateButton() {
    SpriteSlot& sprite = g_spriteList.slots[g_curTask->work[0]];
    const int32_t id = g_curTask->work[1];
    int32_t& pressed = g_curTask->work[2];
    const int32_t shownFrame = sprite.frame;

    const int32_t cx = g_input.cursor.x;
    const int32_t cy = g_input.cursor.y;
    const bool inside =
        sprite.x <= cx && cx < sprite.x + BUTTON_WIDTH && sprite.y <= cy && cy < sprite.y + BUTTON_HEIGHT;
    if (inside) {
        if (id == BTN_SOUND) {
            if (g_input.pressed) {
                g_soundOn = g_soundOn ? 0 : 1;
                pressed = g_soundOn;
            }
        } else if (pressed == 0) {
            // A press and a release latched in one frame (a quick tap) are a
            // whole click: press, then release inside.
            if (g_input.pressed && g_input.released)
                DoButtonAction();
            else if (g_input.pressed)
                pressed = 1;
        } else if (g_input.released) {
            DoButtonAction();
            pressed = 0;
        }
    } else if (id != BTN_SOUND) {
        pressed = 0;
    }

    sprite.frame = pressed ? BUTTON_DEFS[id].highlightFrame : 0;
    if (sprite.frame != shownFrame) g_drawMode = DRAW_FULL;
    return 1;
}

bool CommandButtonHeld() {
    for (const TaskSlot& task : g_taskList.slots)
        if (task.priority != 0 && task.callback == UpdateButton && task.work[1] != BTN_SOUND && task.work[2] != 0)
            return true;
    return false;
}

void DoButtonAction() {
    switch (g_curTask->work[1]) {
    case BTN_HELP:
        if (!g_inputReplayed) OpenHelp();
        break;
    case BTN_NEW_GAME:
        g_gameState = GS_MENU;
        break;
    case BTN_EXIT:
        // The recorded match ended here: so does its playback, to the menu.
        if (g_inputReplayed)
            g_gameState = GS_MENU;
        else
            PostQuitMessage(0);
        break;
    default:
        break;
    }
}
