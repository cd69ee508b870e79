#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Synthesizes the chime that the game plays when a puzzle is solved.

A rising C major arpeggio (C5 E5 G5 C6) struck on a vibraphone-like bar:
each note is a sine with the bar's two inharmonic overtones (near 4 and 10
times the fundamental) that die away fast, a soft mallet attack, a slow
motor tremolo and an exponential decay.  Only the standard library is used,
and the mallet noise comes from a fixed seed, so every run writes the same
bytes.

Usage: make_vibraphone.py [OUTPUT.wav]
The default output is assets/Vibraphone.wav at the top of the repository.
"""

import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 44100          # samples per second
LENGTH = 2.0          # seconds
PEAK_DBFS = -3.0      # level of the loudest sample after normalising
SEED = 20240611

# (fundamental in Hz, onset in seconds, loudness)
NOTES = [
    (523.25, 0.00, 0.80),   # C5
    (659.26, 0.13, 0.80),   # E5
    (783.99, 0.26, 0.85),   # G5
    (1046.50, 0.39, 1.00),  # C6, held longest
]

# A tuned bar rings at about 1x, 4x and 10x its fundamental; the upper
# modes carry the metallic strike and fade within a fraction of a second.
# (ratio to the fundamental, relative amplitude, decay time in seconds)
PARTIALS = [
    (1.0, 1.00, 1.00),
    (3.93, 0.22, 0.16),
    (9.91, 0.06, 0.05),
]

TREMOLO_HZ = 5.5      # the rotating discs of a vibraphone's resonators
TREMOLO_DEPTH = 0.22
ATTACK = 0.006        # seconds: a raised-cosine rise, short enough to sound struck
FADE_OUT = 0.25       # seconds at the end, so the file never stops on a click


def note_samples(freq, loudness, count, rng):
    """One struck bar, `count` samples long, starting at sample 0."""
    # Higher bars ring a little shorter, as real ones do.
    ring = math.sqrt(NOTES[0][0] / freq)
    phases = [rng.uniform(0.0, 2.0 * math.pi) for _ in PARTIALS]
    trem_phase = rng.uniform(0.0, 2.0 * math.pi)
    attack_len = int(ATTACK * RATE)
    thump_decay = 0.004
    lowpassed = 0.0
    out = []
    for n in range(count):
        t = n / RATE
        modes = [amp * math.exp(-t / (decay * ring))
                 * math.sin(2.0 * math.pi * freq * ratio * t + phase)
                 for (ratio, amp, decay), phase in zip(PARTIALS, phases)]
        # The tremolo swells the ringing fundamental; the brief overtones of
        # the strike are left alone.
        value = modes[0] * (1.0 + TREMOLO_DEPTH * math.sin(
            2.0 * math.pi * TREMOLO_HZ * t + trem_phase)) + sum(modes[1:])
        # A faint, soft mallet thump: low-passed noise that is gone in a few ms.
        lowpassed += 0.15 * (rng.uniform(-1.0, 1.0) - lowpassed)
        value += 0.12 * lowpassed * math.exp(-t / thump_decay)
        if n < attack_len:
            value *= 0.5 - 0.5 * math.cos(math.pi * n / attack_len)
        out.append(loudness * value)
    return out


def synthesize():
    rng = random.Random(SEED)
    total = int(LENGTH * RATE)
    mix = [0.0] * total
    for freq, onset, loudness in NOTES:
        start = int(onset * RATE)
        for i, v in enumerate(note_samples(freq, loudness, total - start, rng)):
            mix[start + i] += v
    fade_len = int(FADE_OUT * RATE)
    for i in range(fade_len):
        mix[total - fade_len + i] *= 0.5 + 0.5 * math.cos(math.pi * (i + 1) / fade_len)
    peak = max(abs(v) for v in mix)
    scale = 32767.0 * 10.0 ** (PEAK_DBFS / 20.0) / peak
    return [int(round(v * scale)) for v in mix]


def write_wav(path, samples):
    path.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(struct.pack("<%dh" % len(samples), *samples))


def main(argv):
    if len(argv) > 2:
        sys.exit(__doc__)
    default = Path(__file__).resolve().parent.parent / "assets" / "Vibraphone.wav"
    path = Path(argv[1]) if len(argv) == 2 else default
    samples = synthesize()
    write_wav(path, samples)
    print("%s: %.2f s, %d Hz, mono, 16 bit" % (path, len(samples) / RATE, RATE))


if __name__ == "__main__":
    main(sys.argv)
