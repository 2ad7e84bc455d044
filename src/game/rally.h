// The play of one match: the rally task, goals and scoring, the point pause,
// rounds and the result banner.
#pragma once

#include "game/settings.h"
#include "gfx/frames.h"

#include <cstdint>

struct SpriteSlot;

extern int32_t g_paused;       // 1 while the rally is stopped
extern int32_t g_reloadRound;  // 1 = the rally sets up the next round at its next run
extern int32_t g_serveSide;    // 0 = the puck is served in the player's half, 1 = the computer's
extern int32_t g_round;        // round index 0..MOST_ROUNDS - 1
extern int32_t g_comScore;
extern int32_t g_playerScore;
extern SpriteSlot* g_pauseButtonSprite;

// Returns this module's globals to their values at program start.
void ResetRally();

// Points needed to win, by match length (a 1, 3 or 5 point match).
inline constexpr uint8_t POINTS_TO_WIN[MATCH_LENGTHS] = {1, 2, 3};
constexpr int32_t MOST_POINTS_TO_WIN = POINTS_TO_WIN[MATCH_LENGTHS - 1];
// The longest match: every round but the last gives each side a point short of winning.
constexpr int32_t MOST_ROUNDS = 2 * MOST_POINTS_TO_WIN - 1;
static_assert(MOST_ROUNDS == FRAME_ROUND_BANNERS, "a banner for every round");
// Each round's picture is a file of the program's folder, the first round's
// this one; a later round's has its number at ROUND_FILE_DIGIT.
inline constexpr char FIRST_ROUND_FILE[] = "data1.dat";
constexpr int32_t ROUND_FILE_DIGIT = 4;
static_assert(FIRST_ROUND_FILE[ROUND_FILE_DIGIT] == '1' && MOST_ROUNDS <= 9, "one digit numbers the rounds");
// Result banner frame: index 0 won, 1 lost.
inline constexpr int32_t RESULT_FRAMES[2] = {FRAME_YOU_WIN, FRAME_YOU_LOSE};

constexpr int32_t POINT_PAUSE_FRAMES = 80;
constexpr int32_t RESULT_BANNER_FRAMES = 180;

// True in a stopped rally with no point being handled and no round to set up:
// nothing on the rink moves or counts frames, only the player's input acts.
bool RallyAtRest();

int32_t StartRally();
int32_t UpdateRally();
void ResetRound();
void HandleGoal();
int32_t SetServePosition();
void StartPointPause();
int32_t UpdatePointPause();
int32_t ShowResult(int32_t resultIndex);
int32_t UpdateResultBanner();
