#include "game/rally.h"

#include "game/game_state.h"
#include "game/input.h"
#include "game/mallet.h"
#include "game/match.h"
#include "game/puck.h"
#include "game/settings.h"
#include "gfx/round_picture.h"
#include "gfx/scene.h"
#include "gfx/sprite_list.h"
#include "platform/helpers.h"
#include "sound/sound.h"
#include "tasks/task_list.h"

#include <cstring>

int32_t g_paused;
int32_t g_reloadRound;
int32_t g_serveSide;
int32_t g_round;
int32_t g_comScore;
int32_t g_playerScore;
SpriteSlot* g_pauseButtonSprite;

void ResetRally() {
    g_paused = g_reloadRound = g_serveSide = 0;
    g_round = g_comScore = g_playerScore = 0;
    g_pauseButtonSprite = nullptr;
}

namespace {

constexpr uint8_t MALLET_PRIORITY = 80;
constexpr uint8_t PUCK_PRIORITY = 15;
constexpr uint8_t LABEL_PRIORITY = 100;
constexpr int32_t PAUSE_X = 105, PAUSE_Y = 411, PAUSE_W = 128, PAUSE_H = 24;
constexpr int32_t RESULT_X = 50, RESULT_Y = 173;

// A disc's sprite sits at its centre truncated toward zero, less 16.
void PlaceAt(SpriteSlot* sprite, double x, double y) {
    sprite->x = static_cast<int32_t>(x) - 16;
    sprite->y = static_cast<int32_t>(y) - 16;
}

void PlaceGameSprites() {
    PlaceAt(g_playerMalletSprite, g_match->player->x, g_match->player->y);
    PlaceAt(g_comMalletSprite, g_match->computer->x, g_match->computer->y);
    PlaceAt(g_puckSprite, g_match->puck->x, g_match->puck->y);
}

void RememberGameSprites() {
    g_prevPlayerMalletPos = {g_playerMalletSprite->x, g_playerMalletSprite->y};
    g_prevComMalletPos = {g_comMalletSprite->x, g_comMalletSprite->y};
    g_prevPuckPos = {g_puckSprite->x, g_puckSprite->y};
}

void LoadRoundPictureOfRound() {
    char fileName[sizeof FIRST_ROUND_FILE];
    std::memcpy(fileName, FIRST_ROUND_FILE, sizeof fileName);
    fileName[ROUND_FILE_DIGIT] = static_cast<char>('1' + g_round);
    WindowDC dc(g_hWnd);
    LoadRoundPicture(dc.Get(), fileName, g_bgIndex);
}

bool CursorOnPauseButton() {
    const int32_t x = g_input.cursor.x;
    const int32_t y = g_input.cursor.y;
    return x >= PAUSE_X && x < PAUSE_X + PAUSE_W && y >= PAUSE_Y && y < PAUSE_Y + PAUSE_H;
}

// Adds a task of priority 40 and gives it its work words; the running task
// stays current.
TaskSlot* AddTask(TaskProc callback) {
    TaskSlot* task = &g_taskList.slots[g_taskList.Add(40, callback)];
    task->work[1] = 0;
    return task;
}

}  // namespace

// Called by the game flow when START was chosen, after the scores were reset.
int32_t StartRally() {
    g_taskList.Add(10, UpdateRally);
    BindMatch();
    g_match->Reset();
    g_goal = 0;
    g_serveSide = 0;
    SetServePosition();
    g_playerMalletSprite = g_spriteList.InsertAt(MALLET_PRIORITY, 0, 0, FRAME_PLAYER_MALLET);
    g_comMalletSprite = g_spriteList.InsertAt(MALLET_PRIORITY, 0, 0, FRAME_COM_MALLET);
    g_puckSprite = g_spriteList.InsertAt(PUCK_PRIORITY, 0, 0, FRAME_PUCK);
    PlaceGameSprites();
    RememberGameSprites();
    g_pauseButtonSprite = g_spriteList.InsertAt(LABEL_PRIORITY, PAUSE_X, PAUSE_Y, 0);
    g_paused = 1;
    g_reloadRound = 0;
    LoadRoundPictureOfRound();
    return 1;
}

bool RallyAtRest() { return g_match != nullptr && g_paused == 1 && g_goal == 0 && g_reloadRound == 0; }

int32_t UpdateRally() {
    if (g_goal != 0) return 1;  // a point is being handled
    if (g_reloadRound) ResetRound();
    if (g_paused == 0) {
        g_match->Step();
        RememberGameSprites();
        PlaceGameSprites();
        HandleGoal();
        g_drawMode = DRAW_DIRTY;
    }
    // Uses the state after this frame's step: a click that starts play moves
    // the puck from the next frame on.
    if (g_input.pressed && CursorOnPauseButton()) {
        g_paused = g_paused ? 0 : 1;
        g_pendingSound = SE_PAUSE;
        g_drawMode = DRAW_FULL;
    }
    g_pauseButtonSprite->frame = g_paused == 1 ? 0 : FRAME_PAUSE_LABEL;
    return 1;
}

void ResetRound() {
    g_match->Reset();
    SetServePosition();
    PlaceGameSprites();
    RememberGameSprites();
    LoadRoundPictureOfRound();
    g_reloadRound = 0;
}

void HandleGoal() {
    if (g_goal == 0) return;
    StartPointPause();
    g_pendingSound = SE_GOAL;
    if (g_goal == 1) {
        g_serveSide = 0;
        g_comScore += 1;
    } else if (g_goal == 2) {
        g_serveSide = 1;
        g_playerScore += 1;
    }
}

int32_t SetServePosition() {
    g_match->puck->y = g_serveSide == 0 ? 285.0 : 125.0;
    return static_cast<int32_t>(g_match->puck->y);
}

void StartPointPause() { AddTask(UpdatePointPause); }

int32_t UpdatePointPause() {
    if (g_curTask->work[1] < POINT_PAUSE_FRAMES) {
        g_curTask->work[1] += 1;
        return 1;
    }
    const int32_t needed = POINTS_TO_WIN[g_matchLength];
    const bool lost = g_comScore >= needed;
    const bool won = g_playerScore >= needed;  // tested second, so it prevails
    if (won) {
        ShowResult(0);
        g_pendingSound = SE_WIN;
    } else if (lost) {
        ShowResult(1);
        g_pendingSound = SE_LOSE;
    } else {
        g_goal = 0;
        g_round += 1;
        g_reloadRound = 1;
        g_paused = 1;
    }
    return 0;
}

int32_t ShowResult(int32_t resultIndex) {
    const SpriteSlot* banner = g_spriteList.InsertAt(LABEL_PRIORITY, RESULT_X, RESULT_Y, RESULT_FRAMES[resultIndex]);
    AddTask(UpdateResultBanner)->work[0] = banner->index;
    return 1;
}

int32_t UpdateResultBanner() {
    if (g_curTask->work[1] > RESULT_BANNER_FRAMES || g_input.pressed) {
        g_gameState = GS_MENU;
        g_spriteList.Remove(g_curTask->work[0]);
        return 0;
    }
    g_curTask->work[1] += 1;
    return 1;
}
