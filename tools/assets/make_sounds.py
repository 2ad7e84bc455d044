#!/usr/bin/env python3
"""Synthesises the game's eight sounds into res/sounds/*.wav: mono PCM, the
effects 8-bit 11025 Hz, the fanfares and the menu tune 16-bit 22050 Hz.
Every sound is normalised to a peak of -3 dBFS, fades in and out over a few
milliseconds (the menu tune instead wraps its tails round, so it loops
without a seam). Usage: make_sounds.py <repository root>"""

import math
import os
import random
import struct
import sys

PEAK = 10 ** (-3 / 20)
TAU = 2 * math.pi


def note_hz(name):
    """'A4' -> 440.0; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]] + (1 if name[1] == "#" else 0)
    octave = int(name[-1])
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)


def env_adsr(t, dur, attack, decay, sustain, release):
    if t < attack:
        return t / attack
    if t < attack + decay:
        return 1 - (1 - sustain) * (t - attack) / decay
    if t < dur:
        return sustain
    r = t - dur
    return sustain * max(0.0, 1 - r / release) if release > 0 else 0.0


def add(buf, start, samples, wrap=False):
    n = len(buf)
    for i, v in enumerate(samples):
        j = start + i
        if wrap:
            buf[j % n] += v
        elif 0 <= j < n:
            buf[j] += v


def tone(rate, freq, dur, partials, env, vibrato=0.0, glide=None):
    """Additive voice: partials [(ratio, amplitude)], env(t) -> gain; the note
    lasts `dur` seconds of envelope (its release included by env)."""
    out = []
    phase = [0.0] * len(partials)
    for i in range(int(dur * rate)):
        t = i / rate
        f = freq if glide is None else glide(t)
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * 5.5 * t) * min(1.0, t / 0.3)
        v = 0.0
        for k, (ratio, amp) in enumerate(partials):
            phase[k] += TAU * f * ratio / rate
            v += amp * math.sin(phase[k])
        out.append(v * env(t))
    return out


def noise_burst(rate, dur, decay, colour, rng):
    """Noise through a one-pole low-pass, decaying; colour 1 is white, lower darker."""
    out, lp = [], 0.0
    n = int(dur * rate)
    for i in range(n):
        lp += colour * (rng.uniform(-1, 1) - lp)
        # The last fifth fades to nothing, so a burst never stops with a step.
        tail = min(1.0, 5.0 * (n - i) / n)
        out.append(lp * math.exp(-i / rate / decay) * tail)
    return out


def finish(buf, rate, fade_in=0.002, fade_out=0.005):
    """Normalise to the peak and fade both ends to silence."""
    top = max(abs(v) for v in buf) or 1.0
    out = [v * PEAK / top for v in buf]
    n_in, n_out = int(fade_in * rate), int(fade_out * rate)
    for i in range(n_in):
        out[i] *= i / n_in
    for i in range(n_out):
        out[-1 - i] *= i / n_out
    return out


def wav(samples, rate, bits):
    if bits == 8:
        data = bytes(max(0, min(255, 128 + round(v * 127))) for v in samples)
    else:
        data = b"".join(struct.pack("<h", max(-32767, min(32767, round(v * 32767)))) for v in samples)
    block = bits // 8
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * block, block, bits)
    assert len(fmt) == 16
    body = b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt + b"data" + struct.pack("<I", len(data)) + data
    if len(data) % 2:
        body += b"\x00"
    return b"RIFF" + struct.pack("<I", len(body)) + body


def blank(rate, seconds):
    return [0.0] * round(rate * seconds)


# ---------------------------------------------------------------- effects, 11025 Hz

FX = 11025


def hit():
    """A woody tock: a falling knock with a short body and a click on top."""
    rng = random.Random(116)
    buf = blank(FX, 0.24)
    body = tone(FX, 0, 0.2, [(1, 1.0), (2.76, 0.35), (5.4, 0.12)],
                lambda t: math.exp(-t / 0.035), glide=lambda t: 520 + 380 * math.exp(-t / 0.01))
    add(buf, 0, body)
    add(buf, 0, [0.5 * v for v in noise_burst(FX, 0.03, 0.004, 0.35, rng)])
    return finish(buf, FX)


def wall():
    """A brighter clack: inharmonic partials higher up, ringing a little longer."""
    rng = random.Random(117)
    buf = blank(FX, 0.27)
    ring = tone(FX, 1180, 0.25, [(1, 1.0), (2.32, 0.6), (3.87, 0.35), (1.51, 0.3)],
                lambda t: math.exp(-t / 0.045))
    add(buf, 0, ring)
    add(buf, 0, [0.8 * v for v in noise_burst(FX, 0.04, 0.006, 0.85, rng)])
    return finish(buf, FX)


def bell(rate, freq, dur, decay):
    return tone(rate, freq, dur, [(1, 1.0), (2, 0.45), (3, 0.18), (4.2, 0.1)],
                lambda t: min(1.0, t / 0.003) * math.exp(-t / decay))


def goal():
    """A two-note chime, rising a fourth."""
    buf = blank(FX, 0.31)
    add(buf, 0, bell(FX, note_hz("A5"), 0.14, 0.05))
    add(buf, round(0.11 * FX), bell(FX, note_hz("D6"), 0.2, 0.07))
    return finish(buf, FX)


def chip(rate, freq, dur, decay=0.08):
    """A soft square-ish voice: odd harmonics falling off fast."""
    return tone(rate, freq, dur, [(1, 1.0), (3, 0.22), (5, 0.08), (2, 0.12)],
                lambda t: min(1.0, t / 0.004) * math.exp(-t / decay))


def start():
    """A rising three-note jingle, the last note held."""
    buf = blank(FX, 0.47)
    for k, (n, d, dec) in enumerate((("C5", 0.12, 0.06), ("E5", 0.12, 0.06), ("G5", 0.23, 0.09))):
        add(buf, round(0.11 * k * FX), chip(FX, note_hz(n), d + (0.13 if k == 2 else 0), dec))
    add(buf, round(0.22 * FX), [0.5 * v for v in chip(FX, note_hz("C6"), 0.24, 0.08)])
    return finish(buf, FX)


def pause():
    """A soft blip with a quieter echo."""
    buf = blank(FX, 0.39)
    blip = tone(FX, 0, 0.12, [(1, 1.0), (2, 0.15)],
                lambda t: min(1.0, t / 0.006) * math.exp(-t / 0.03),
                glide=lambda t: 980 - 300 * min(1.0, t / 0.06))
    add(buf, 0, blip)
    add(buf, round(0.14 * FX), [0.35 * v for v in blip])
    add(buf, round(0.28 * FX), [0.12 * v for v in blip])
    return finish(buf, FX)


# ---------------------------------------------------------------- music, 22050 Hz

MU = 22050


def brass(rate, freq, dur, release=0.12, level=1.0, vibrato=0.0):
    parts = [(k, 0.9 ** (k - 1) / k ** 0.5) for k in range(1, 11)]
    return [level * v for v in tone(rate, freq, dur + release, parts,
                                    lambda t: env_adsr(t, dur, 0.02, 0.08, 0.75, release), vibrato=vibrato)]


def win():
    """A bright fanfare: three pickups, a leap, then the held major chord."""
    buf = blank(MU, 2.66)
    line = [("G4", 0.0, 0.1), ("G4", 0.13, 0.1), ("G4", 0.26, 0.1), ("C5", 0.39, 0.28),
            ("G4", 0.7, 0.12), ("C5", 0.85, 0.12), ("E5", 1.0, 1.35)]
    for n, at, d in line:
        add(buf, round(at * MU), brass(MU, note_hz(n), d, release=0.25 if d > 1 else 0.08,
                                       vibrato=0.006 if d > 1 else 0.0))
    for n in ("C4", "G4", "C5"):
        add(buf, round(1.0 * MU), brass(MU, note_hz(n), 1.35, release=0.25, level=0.45))
    rng = random.Random(121)
    add(buf, round(1.0 * MU), [0.2 * v for v in noise_burst(MU, 0.8, 0.2, 0.45, rng)])
    return finish(buf, MU, fade_out=0.02)


def lose():
    """A falling, slower phrase: four sinking notes, the last one sagging."""
    buf = blank(MU, 4.11)
    for k, n in enumerate(("G4", "F#4", "F4")):
        add(buf, round(0.7 * k * MU), brass(MU, note_hz(n), 0.5, release=0.15, level=0.8))
    sag = lambda t: note_hz("E4") * (1 - 0.06 * max(0.0, t - 0.6) / 1.6)
    last = tone(MU, 0, 2.0, [(1, 1.0), (2, 0.5), (3, 0.3), (4, 0.15)],
                lambda t: env_adsr(t, 1.6, 0.03, 0.2, 0.7, 0.4), vibrato=0.012, glide=sag)
    add(buf, round(2.1 * MU), [0.8 * v for v in last])
    for k, n in enumerate(("C3", "B2", "A#2", "A2")):
        add(buf, round(0.7 * k * MU), brass(MU, note_hz(n), 0.5 if k < 3 else 1.6, release=0.3, level=0.35))
    return finish(buf, MU, fade_out=0.02)


def menu():
    """Eight bars of a light tune at 95 beats a minute, ending on the dominant
    chord that leads back to the first bar; every tail that runs past the end
    is wrapped to the start so the loop has no seam."""
    beat = 13919                      # samples; 32 beats make 20.2 s
    n = 32 * beat
    buf = [0.0] * n
    chords = [("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4"),
              ("C4", "E4", "G4"), ("A3", "C4", "E4"), ("D4", "F4", "A4"), ("G3", "B3", "F4")]
    roots = ["C3", "A2", "F2", "G2", "C3", "A2", "D3", "G2"]
    # Melody: (beat offset, length in beats, note).
    melody = [
        (0, 1, "E5"), (1, 0.5, "G5"), (1.5, 0.5, "E5"), (2, 1, "D5"), (3, 1, "C5"),
        (4, 1.5, "C5"), (5.5, 0.5, "D5"), (6, 1, "E5"), (7, 1, "A4"),
        (8, 1, "F5"), (9, 0.5, "E5"), (9.5, 0.5, "D5"), (10, 1, "C5"), (11, 1, "A4"),
        (12, 1.5, "B4"), (13.5, 0.5, "C5"), (14, 2, "D5"),
        (16, 1, "E5"), (17, 0.5, "G5"), (17.5, 0.5, "E5"), (18, 1, "D5"), (19, 1, "C5"),
        (20, 1, "A5"), (21, 0.5, "G5"), (21.5, 0.5, "E5"), (22, 2, "C5"),
        (24, 1, "D5"), (25, 0.5, "F5"), (25.5, 0.5, "A5"), (26, 1, "F5"), (27, 1, "D5"),
        (28, 1, "B4"), (29, 1, "D5"), (30, 1, "G5"), (31, 0.5, "F5"), (31.5, 0.5, "D5"),
    ]
    lead_parts = [(1, 1.0), (2, 0.3), (3, 0.3), (4, 0.08), (5, 0.12)]
    for at, length, name in melody:
        # The last note dies away by the loop point, so the first play starts from silence.
        d = min(length * beat / MU * 0.85, (32 - at) * beat / MU - 0.125)
        v = tone(MU, note_hz(name), d + 0.12, lead_parts,
                 lambda t, d=d: env_adsr(t, d, 0.01, 0.1, 0.6, 0.12), vibrato=0.004)
        add(buf, round(at * beat), [0.34 * x for x in v], wrap=True)
    for bar, (chord, root) in enumerate(zip(chords, roots)):
        base = bar * 4 * beat
        # Bass on one and three, a short pluck on the offbeat before three.
        for b_at, length, lvl in ((0, 1.6, 0.5), (2, 1.6, 0.5), (1.5, 0.4, 0.3)):
            d = length * beat / MU
            v = tone(MU, note_hz(root), d, [(1, 1.0), (2, 0.5), (3, 0.15)],
                     lambda t, d=d: min(1.0, t / 0.005) * math.exp(-t / 0.22) * max(0.0, min(1.0, (d - t) / 0.03)))
            add(buf, base + round(b_at * beat), [lvl * x for x in v], wrap=True)
        # Chord arpeggio in eighths.
        for k in range(8):
            name = chord[[0, 1, 2, 1][k % 4]]
            f = note_hz(name) * 2
            d = 0.5 * beat / MU
            v = tone(MU, f, d, [(1, 1.0), (2, 0.25), (3.01, 0.06)],
                     lambda t, d=d: min(1.0, t / 0.004) * math.exp(-t / 0.09) * max(0.0, min(1.0, (d - t) / 0.02)))
            add(buf, base + round(k * 0.5 * beat), [0.16 * x for x in v], wrap=True)
    # Light percussion: a soft kick on one and three, a tick on every offbeat.
    rng = random.Random(114)
    kick = tone(MU, 0, 0.18, [(1, 1.0)], lambda t: min(1.0, t / 0.002) * math.exp(-t / 0.05),
                glide=lambda t: 50 + 90 * math.exp(-t / 0.02))
    tick = noise_burst(MU, 0.05, 0.008, 1.0, rng)
    for b in range(32):
        if b % 2 == 0:
            add(buf, b * beat, [0.55 * x for x in kick], wrap=True)
        add(buf, b * beat + beat // 2, [0.08 * x for x in tick], wrap=True)
    top = max(abs(v) for v in buf)
    return [v * PEAK / top for v in buf]


SOUNDS = [  # file, maker, rate, bits
    ("hit.wav", hit, FX, 8), ("wall.wav", wall, FX, 8), ("goal.wav", goal, FX, 8),
    ("start.wav", start, FX, 8), ("pause.wav", pause, FX, 8),
    ("win.wav", win, MU, 16), ("lose.wav", lose, MU, 16), ("menu.wav", menu, MU, 16),
]


def main(root):
    out_dir = os.path.join(root, "res/sounds")
    os.makedirs(out_dir, exist_ok=True)
    only = set(sys.argv[2:])
    for name, make, rate, bits in SOUNDS:
        if only and name not in only:
            continue
        samples = make()
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(wav(samples, rate, bits))
        print(f"wrote res/sounds/{name} ({len(samples) / rate:.3f} s)")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../.."))
