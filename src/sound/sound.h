// Sound events and their playback from the WAVE resources.
#pragma once

#include "resource.h"

#include <cstdint>
#include <iterator>

// The sound events by code; 0 is no event. A new event goes before SE_END,
// and its row into SOUNDS.
enum SoundEvent : int32_t {
    SE_NONE,
    SE_HIT,         // a mallet strikes the puck
    SE_WALL,        // the puck bounces off a wall
    SE_GOAL,        // a goal
    SE_START,       // START in the game menu
    SE_PAUSE,       // the START/PAUSE button toggled
    SE_WIN,         // the match is won
    SE_LOSE,        // the match is lost
    SE_MENU_MUSIC,  // the game menu's tune, looping
    SE_END
};
constexpr int32_t SOUND_EVENTS = SE_END - 1;

struct SoundDef {
    // Both values are named: a row that leaves one out does not compile.
    constexpr SoundDef(SoundEvent event_, int32_t wave_) : event(event_), wave(wave_) {}

    SoundEvent event;
    int32_t wave;  // the id of its WAVE resource
};

// One row an event, in the order of their codes.
inline constexpr SoundDef SOUNDS[] = {
    {SE_HIT, IDW_HIT},     {SE_WALL, IDW_WALL}, {SE_GOAL, IDW_GOAL}, {SE_START, IDW_START},
    {SE_PAUSE, IDW_PAUSE}, {SE_WIN, IDW_WIN},   {SE_LOSE, IDW_LOSE}, {SE_MENU_MUSIC, IDW_MENU_MUSIC},
};

namespace sound_checks {

constexpr bool RowsFollowTheCodes() {
    for (int32_t k = 0; k < static_cast<int32_t>(std::size(SOUNDS)); ++k)
        if (SOUNDS[k].event != k + 1) return false;
    return true;
}

constexpr bool WavesAreOwn() {
    for (size_t k = 0; k < std::size(SOUNDS); ++k)
        for (size_t j = 0; j < k; ++j)
            if (SOUNDS[k].wave == SOUNDS[j].wave) return false;
    return true;
}

}  // namespace sound_checks

static_assert(std::size(SOUNDS) == SOUND_EVENTS, "every sound event has its row");
static_assert(sound_checks::RowsFollowTheCodes(), "the rows go in the order of the events' codes");
static_assert(sound_checks::WavesAreOwn(), "no two events share a wave");

// The loaded wave of each event, by row; null where it could not be loaded.
extern const uint8_t* g_waveData[SOUND_EVENTS];
extern uint8_t g_soundDevice;
// One pending event for the next frame, 0 = none; the last post in a frame wins.
extern int32_t g_pendingSound;

// Returns this module's globals to their values at program start.
void ResetSound();

void LoadSounds();
// Plays the event posted for this frame when the player has sound on
// (the menu's setting), and clears the post either way.
void PlayPendingSound(bool soundOn);
void StopSound();
void PlaySoundNow(int32_t event);
void PlaySoundLoop(int32_t event);
