#include "sdl_sound.h"

#include <cstring>

namespace host::sdl {
namespace {

// The game's sounds are mono, 11025 and 22050 Hz: in 22050 Hz mono the longer
// ones and the looping tune need no conversion, so they play sample-exact.
// SDL turns this into whatever the hardware takes.
constexpr int DEVICE_RATE = 22050;
constexpr int DEVICE_CHANNELS = 1;
constexpr Uint16 DEVICE_SAMPLES = 512;  // about 23 ms a buffer
// A WAVE image larger than this is refused (the biggest sound is some 900 KB).
constexpr Uint32 LARGEST_WAVE = 64u << 20;

Uint32 Le32(const Uint8* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<Uint32>(p[3]) << 24); }
Uint16 Le16(const Uint8* p) { return static_cast<Uint16>(p[0] | (p[1] << 8)); }

}  // namespace

bool ReadWave(const void* image, WaveInfo* out) {
    const auto* p = static_cast<const Uint8*>(image);
    if (std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return false;
    const Uint32 riff = Le32(p + 4);
    if (riff < 4 || riff > LARGEST_WAVE) return false;
    const Uint8* end = p + 8 + riff;
    bool haveFormat = false;
    for (const Uint8* chunk = p + 12; end - chunk >= 8;) {
        const Uint32 size = Le32(chunk + 4);
        const Uint8* body = chunk + 8;
        if (size > static_cast<Uint32>(end - body)) return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            const Uint16 tag = Le16(body), bits = Le16(body + 14);
            if (tag != 1 || (bits != 8 && bits != 16)) return false;
            out->format = bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
            out->channels = Le16(body + 2);
            out->rate = static_cast<int>(Le32(body + 4));
            haveFormat = out->channels > 0 && out->rate > 0;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            out->data = body;
            out->length = size;
        }
        chunk = body + size + (size & 1);
    }
    return haveFormat && out->data;
}

void Voice::Start(const Sint16* samples, Uint32 count, bool loop) {
    m_next = count > 0 ? samples : nullptr;
    m_nextCount = m_next ? count : 0;
    m_nextLoop = loop;
    if (!m_samples)
        StartNext();
    else if (m_ramp == 0)
        m_ramp = RAMP;  // a ramp under way goes on from where it is
}

void Voice::StartNext() {
    m_samples = m_next;
    m_count = m_nextCount;
    m_loop = m_nextLoop;
    m_at = 0;
    m_ramp = 0;
    m_next = nullptr;
    m_nextCount = 0;
}

void Voice::Advance() {
    if (++m_at < m_count) return;
    m_at = 0;
    if (!m_loop) m_samples = nullptr;
}

void Voice::Fill(Sint16* out, int count) {
    while (count > 0) {
        if (!m_samples) {
            if (m_next) {
                StartNext();
                continue;
            }
            std::memset(out, 0, static_cast<size_t>(count) * sizeof *out);
            return;
        }
        if (m_ramp > 0) {
            // From just under full to just over zero: no step at either end.
            *out++ = static_cast<Sint16>(m_samples[m_at] * m_ramp / (RAMP + 1));
            --count;
            Advance();
            if (--m_ramp == 0 || !m_samples) StartNext();
            continue;
        }
        const Uint32 n = SDL_min(static_cast<Uint32>(count), m_count - m_at);
        std::memcpy(out, m_samples + m_at, n * sizeof *out);
        out += n;
        count -= static_cast<int>(n);
        m_at += n - 1;
        Advance();
    }
}

bool Sound::Open() {
    m_voice = Voice();
    m_opened = OpenDevice();
    const char* driver = SDL_GetCurrentAudioDriver();
    m_keepOpen = driver && std::strcmp(driver, "disk") == 0;
    return m_opened;
}

bool Sound::OpenDevice() {
    SDL_AudioSpec want = {};
    want.freq = DEVICE_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = DEVICE_CHANNELS;
    want.samples = DEVICE_SAMPLES;
    want.callback = Feed;
    want.userdata = this;
    // No changes allowed: SDL converts to the hardware's format behind the
    // device, so the format, and the sounds converted to it, stay the same
    // at every opening.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &m_format, 0);
    if (m_device == 0) return false;
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

DWORD Sound::Idle(DWORD now) {
    if (m_device == 0 || m_keepOpen) return INFINITE;
    SDL_LockAudioDevice(m_device);
    const bool silent = m_voice.Silent();
    SDL_UnlockAudioDevice(m_device);
    if (!silent) {
        m_silent = false;
        return LOOK_WHILE_PLAYING_MS;
    }
    if (!m_silent) {
        m_silent = true;
        m_silentSince = now;
    }
    const DWORD quiet = now - m_silentSince;
    if (quiet < SILENCE_BEFORE_CLOSE_MS) return SILENCE_BEFORE_CLOSE_MS - quiet;
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    m_silent = false;
    return INFINITE;
}

void Sound::Close() {
    if (m_device != 0) SDL_CloseAudioDevice(m_device);
    m_device = 0;
    m_opened = false;
    m_voice = Voice();
    for (Converted& c : m_cache) {
        SDL_free(c.samples);
        c = Converted();
    }
}

// Each sound is converted to the device's format once, the first time it plays.
const Sound::Converted* Sound::Find(const void* wave) {
    for (const Converted& c : m_cache)
        if (c.wave == wave) return &c;
    Converted* slot = nullptr;
    for (Converted& c : m_cache)
        if (!c.wave) {
            slot = &c;
            break;
        }
    WaveInfo info;
    if (!slot || !ReadWave(wave, &info)) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, info.format, static_cast<Uint8>(info.channels), info.rate, m_format.format,
                          m_format.channels, m_format.freq) < 0)
        return nullptr;
    cvt.len = static_cast<int>(info.length);
    cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(cvt.len) * cvt.len_mult));
    if (!cvt.buf) return nullptr;
    std::memcpy(cvt.buf, info.data, info.length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        SDL_free(cvt.buf);
        return nullptr;
    }
    const int frame = SDL_AUDIO_BITSIZE(m_format.format) / 8 * m_format.channels;
    slot->wave = wave;
    slot->samples = cvt.buf;
    slot->length = static_cast<Uint32>((cvt.needed ? cvt.len_cvt : cvt.len) / frame * frame);
    return slot;
}

// One sound at a time: a new one, or a stop, ends the one playing.
BOOL Sound::Play(const void* wave, DWORD flags) {
    if (!m_opened) return FALSE;
    if (m_device == 0) {
        if (!wave) return TRUE;  // nothing plays on a suspended device
        if (!OpenDevice()) return FALSE;
    }
    const Converted* next = wave ? Find(wave) : nullptr;
    if (next) m_silent = false;
    SDL_LockAudioDevice(m_device);
    if (next)
        m_voice.Start(reinterpret_cast<const Sint16*>(next->samples), next->length / 2, (flags & SND_LOOP) != 0);
    else
        m_voice.Stop();
    SDL_UnlockAudioDevice(m_device);
    return !wave || next ? TRUE : FALSE;
}

void SDLCALL Sound::Feed(void* self, Uint8* stream, int length) { static_cast<Sound*>(self)->Fill(stream, length); }

// Runs on SDL's audio thread with the device locked.
void Sound::Fill(Uint8* stream, int length) { m_voice.Fill(reinterpret_cast<Sint16*>(stream), length / 2); }

}  // namespace host::sdl
