// Sound output of the native program: PlaySoundA's one sound at a time,
// played once or looped without a seam, through an SDL audio device.
#pragma once

#include "platform/host/winapi.h"

#include <SDL.h>

namespace host::sdl {

class Sound {
public:
    // Called once at start-up: false when no audio device opens (silent play).
    bool Open();
    // Called once at exit, after the last sound call.
    void Close();
    bool IsOpen() const { return m_device != 0; }
    // Called by PlaySoundA: a WAVE image in memory, or null to stop.
    BOOL Play(const void* wave, DWORD flags);
    const SDL_AudioSpec& Format() const { return m_format; }

private:
    struct Converted {
        const void* wave = nullptr;
        Uint8* samples = nullptr;  // in the device's format
        Uint32 length = 0;
    };
    static constexpr int CACHE_SIZE = 16;

    const Converted* Find(const void* wave);
    static void SDLCALL Feed(void* self, Uint8* stream, int length);
    void Fill(Uint8* stream, int length);

    SDL_AudioDeviceID m_device = 0;
    SDL_AudioSpec m_format = {};
    Converted m_cache[CACHE_SIZE];
    // What the device plays; changed only with the device locked.
    const Converted* m_playing = nullptr;
    Uint32 m_at = 0;
    bool m_loop = false;
};

// Reads a PCM WAVE image (8 or 16 bits) bounded by its RIFF size; false when it is
// not one. data points into the image.
struct WaveInfo {
    SDL_AudioFormat format = 0;
    int channels = 0;
    int rate = 0;
    const Uint8* data = nullptr;
    Uint32 length = 0;
};
bool ReadWave(const void* image, WaveInfo* out);

}  // namespace host::sdl
