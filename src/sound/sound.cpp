#include "sound/sound.h"

#include "platform/helpers.h"
#include "platform/win32.h"

const uint8_t* g_waveData[SOUND_EVENTS];
uint8_t g_soundDevice;
int32_t g_pendingSound;

void ResetSound() {
    for (const uint8_t*& wave : g_waveData) wave = nullptr;
    g_soundDevice = 0;
    g_pendingSound = 0;
}

namespace {

constexpr DWORD PLAY_ONCE = SND_ASYNC | SND_NODEFAULT | SND_MEMORY;
constexpr DWORD PLAY_LOOP = PLAY_ONCE | SND_LOOP;

// An event outside 1..8 plays nothing, which with a null sound only stops.
const char* WaveOf(int32_t event) {
    if (event < 1 || event > SOUND_EVENTS) return nullptr;
    return reinterpret_cast<const char*>(g_waveData[event - 1]);
}

void StopAndPlay(int32_t event, DWORD flags) {
    PlaySoundA(nullptr, nullptr, 0);
    PlaySoundA(WaveOf(event), nullptr, flags);
}

}  // namespace

// Called once by InitDefaults, after the main window exists.
void LoadSounds() {
    g_soundDevice = static_cast<uint8_t>(waveOutGetNumDevs() & 0xFF);
    if (g_soundDevice == 0) return;
    for (int k = 0; k < SOUND_EVENTS; ++k)
        g_waveData[k] = FindResourceBytes("WAVE", MAKEINTRESOURCEA(SOUNDS[k].wave & 0xFFFF)).data;
    g_pendingSound = 0;
}

// Called by RunFrame once per frame, after the screen update and before the tasks.
// Without a device the event is dropped all the same: it belongs to the one
// frame, and what the game holds must not depend on the machine's sound.
void PlayPendingSound(bool soundOn) {
    if (g_soundDevice != 0 && g_pendingSound != 0 && soundOn) StopAndPlay(g_pendingSound, PLAY_ONCE);
    g_pendingSound = 0;
}

void StopSound() {
    if (g_soundDevice != 0) PlaySoundA(nullptr, nullptr, 0);
}

void PlaySoundNow(int32_t event) {
    if (g_soundDevice != 0) StopAndPlay(event, PLAY_ONCE);
}

void PlaySoundLoop(int32_t event) {
    if (g_soundDevice != 0) StopAndPlay(event, PLAY_LOOP);
}
