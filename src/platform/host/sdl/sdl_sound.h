// Sound output of the native program: PlaySoundA's one sound at a time,
// played once or looped without a seam, through an SDL audio device.
#pragma once

#include "platform/host/winapi.h"

#include <SDL.h>

namespace host::sdl {

// What the device plays: one sound at a time, 16-bit mono, once or looped.
// A sound cut short (stopped, or another started over it) is not cut off at
// once, which would click: its next samples go on under a falling ramp of
// RAMP samples, then the new sound starts from its first sample.
class Voice {
public:
    static constexpr int RAMP = 110;  // 5 ms at 22050 Hz

    void Start(const Sint16* samples, Uint32 count, bool loop);
    void Stop() { Start(nullptr, 0, false); }
    // Nothing plays or waits to: the device would only play silence.
    bool Silent() const { return !m_samples && !m_next; }
    // Called by the device for its next count samples.
    void Fill(Sint16* out, int count);

private:
    // Past the sound's last sample: back to its first, or the end.
    void Advance();
    void StartNext();

    const Sint16* m_samples = nullptr;
    Uint32 m_count = 0, m_at = 0;
    bool m_loop = false;
    int m_ramp = 0;  // samples of the ramp still to go; 0: none under way
    const Sint16* m_next = nullptr;
    Uint32 m_nextCount = 0;
    bool m_nextLoop = false;
};

class Sound {
public:
    static constexpr DWORD SILENCE_BEFORE_CLOSE_MS = 2000;
    static constexpr DWORD LOOK_WHILE_PLAYING_MS = 100;

    // Called once at start-up: false when no audio device opens (silent play).
    bool Open();
    // Called once at exit, after the last sound call.
    void Close();
    // True once Open succeeded, also while the device is suspended.
    bool IsOpen() const { return m_opened; }
    // Called by PlaySoundA: a WAVE image in memory, or null to stop. A
    // suspended device is opened again first.
    BOOL Play(const void* wave, DWORD flags);
    // Called as the program waits, with the clock: a device that has played
    // only silence for SILENCE_BEFORE_CLOSE_MS is closed until the next sound,
    // as SDL's audio thread wakes for every buffer even while the device is
    // paused, and opening one costs tens of milliseconds on a sound server
    // (some outputs click): not at every rest. Returns in how many ms to look
    // again, INFINITE when nothing is left to close.
    DWORD Idle(DWORD now);
    // The device is open now (not suspended).
    bool DeviceOpen() const { return m_device != 0; }
    const SDL_AudioSpec& Format() const { return m_format; }

private:
    struct Converted {
        const void* wave = nullptr;
        Uint8* samples = nullptr;  // in the device's format
        Uint32 length = 0;
    };
    static constexpr int CACHE_SIZE = 16;

    const Converted* Find(const void* wave);
    bool OpenDevice();
    static void SDLCALL Feed(void* self, Uint8* stream, int length);
    void Fill(Uint8* stream, int length);

    SDL_AudioDeviceID m_device = 0;
    bool m_opened = false;
    // SDL's disk driver writes what it plays to a file, which every opening
    // starts again: it stays open.
    bool m_keepOpen = false;
    bool m_silent = false;  // the device has played silence since m_silentSince
    DWORD m_silentSince = 0;
    SDL_AudioSpec m_format = {};
    Converted m_cache[CACHE_SIZE];
    Voice m_voice;  // changed only with the device locked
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
