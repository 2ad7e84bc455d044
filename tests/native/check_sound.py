"""Checks the stream SDL's disk audio driver wrote (22050 Hz, signed 16-bit,
mono, the device's format) against the WAVE files the program played: the menu tune from
its first sample through one whole pass and across its loop seam, faded out
in a few milliseconds where OFF cut it, then silence, then the START sound
converted from 8 bits at 11025 Hz."""
import struct
import sys
import wave

RATE = 22050


def mono_samples(path):
    w = wave.open(path)
    frames = w.readframes(w.getnframes())
    if w.getsampwidth() == 1:
        values = [(b - 128) * 256 for b in frames]
    else:
        values = list(struct.unpack("<%dh" % (len(frames) // 2), frames))
    return w.getframerate(), values


def as_bytes(values):
    return struct.pack("<%dh" % len(values), *values)


def main(stream_path, menu_path, start_path):
    raw = open(stream_path, "rb").read()
    frames = len(raw) // 2
    left = struct.unpack("<%dh" % frames, raw[: 2 * frames])

    rate, tune = mono_samples(menu_path)
    assert rate == RATE
    one_pass = as_bytes(tune)
    # The tune plays unconverted: found sample for sample, then whole, then
    # the seam into its second pass.
    head = raw.find(one_pass[: 2 * RATE])
    assert head >= 0, "the menu tune's first second is not in the stream"
    assert raw[head : head + len(one_pass)] == one_pass, "the tune's first pass is not whole"
    seam = raw[head + len(one_pass) - 2 * RATE : head + len(one_pass) + 2 * RATE]
    assert seam == one_pass[-2 * RATE :] + one_pass[: 2 * RATE], "the loop seam is not seamless"
    print("menu tune at %.3f s, one pass of %.3f s and its seam found" % (head / 2 / RATE, len(tune) / RATE))

    # Until OFF the second pass goes on; then silence (a second of zeros at
    # least), then the START sound.
    after = (head + len(one_pass)) // 2
    quiet, run = None, 0
    for i in range(after, frames):
        run = run + 1 if left[i] == 0 else 0
        if run == RATE:
            quiet = i - RATE + 1
            break
    assert quiet is not None, "no second of silence after the second pass began"
    # Up to the cut the second pass is the tune; from there the tune fades
    # out in a few milliseconds, its own samples under a falling gain, with
    # no step to zero. The fade's last samples may round to zeros.
    cut = after
    while cut < quiet and left[cut] == tune[cut - after]:
        cut += 1
    fade = quiet - cut
    assert 2 * RATE // 1000 <= fade <= RATE // 100, "the fade after OFF lasts %d samples" % fade
    gains = [left[i] / tune[i - after] for i in range(cut, quiet) if abs(tune[i - after]) >= 2000]
    assert all(0 <= g <= 1 for g in gains), "the fade is not the tune's own samples"
    assert all(b <= a + 0.01 for a, b in zip(gains, gains[1:])), "the fade's gain rises"
    # No step of more than a fiftieth of full scale beyond the tune's own.
    steps = [abs(left[i] - left[i - 1]) - abs(tune[i - after] - tune[i - after - 1]) for i in range(cut, quiet + 1)]
    assert max(steps) <= 32768 // 50, "a step of %d in the fade" % max(steps)
    at = quiet
    while at < frames and left[at] == 0:
        at += 1
    print("second pass played %.3f s, faded out in %.1f ms, then silence of %.3f s"
          % ((cut - after) / RATE, 1000 * fade / RATE, (at - quiet) / RATE))

    # The resampler doubles the rate: every second output sample is a source
    # sample, within the conversion's rounding: back in 8 bits it is the
    # WAVE's own byte. The others lie between; the filter delays the sound.
    rate, start = mono_samples(start_path)
    assert rate * 2 == RATE
    first = next(i for i, v in enumerate(start) if v != 0)
    base = at - 2 * first

    def worst_at(origin):
        return max(abs(left[origin + 2 * k] - v) for k, v in enumerate(start))

    worst, delay = min((worst_at(base + d), d) for d in range(-16, 17))
    print("START sound %d samples after the silence, largest difference %d of 32768" % (delay, worst))
    assert worst <= TOLERANCE, "the START sound differs by %d" % worst


# Less than half a step of the 8-bit source.
TOLERANCE = 127
if __name__ == "__main__":
    main(*sys.argv[1:4])
