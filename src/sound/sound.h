// Sound events and their playback from the WAVE resources.
#pragma once

#include <cstdint>

constexpr int32_t SE_HIT = 1;
constexpr int32_t SE_WALL = 2;
constexpr int32_t SE_GOAL = 3;
constexpr int32_t SE_START = 4;
constexpr int32_t SE_PAUSE = 5;
constexpr int32_t SE_WIN = 6;
constexpr int32_t SE_LOSE = 7;
constexpr int32_t SE_MENU_MUSIC = 8;
constexpr int32_t SOUND_EVENTS = 8;

// WAVE resource id of events 1..8; the 0 ends the table.
extern const int32_t SOUND_RESOURCE_IDS[SOUND_EVENTS + 1];
extern const uint8_t* g_waveData[SOUND_EVENTS];
extern uint8_t g_soundDevice;
// One pending event for the next frame, 0 = none; the last post in a frame wins.
extern int32_t g_pendingSound;

// Returns this module's globals to their values at program start.
void ResetSound();

void LoadSounds();
const uint8_t* LoadResourceData(const char* type, int32_t id);
void PlayPendingSound();
void StopSound();
void PlaySoundNow(int32_t event);
void PlaySoundLoop(int32_t event);
