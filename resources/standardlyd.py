#!/usr/bin/env python3
"""Makes standardlyd.wav, the short chime the clock plays when an alarm's
own sound file is missing: a struck bell on A5 with two soft overtones that
dies away in under half a second, then a short rest, so that repeated plays
are heard as separate strokes. 16-bit mono, 44.1 kHz.

Run from this folder: python3 standardlyd.py
"""
import math
import struct
import wave

RATE = 44100
RING = 0.45  # seconds of sound
REST = 0.15  # seconds of silence after it
PEAK = 0.7
PARTIALS = [(880.0, 1.0, 0.14), (1760.0, 0.35, 0.08), (2640.0, 0.15, 0.05)]  # Hz, level, decay (s)


def sample(t):
    attack = min(1.0, t / 0.004)
    tone = sum(level * math.exp(-t / decay) * math.sin(2 * math.pi * hz * t) for hz, level, decay in PARTIALS)
    return attack * tone


def main():
    ring = [sample(i / RATE) for i in range(int(RING * RATE))]
    # Fade the last 20 ms to zero so the stroke ends without a click.
    fade = int(0.02 * RATE)
    for i in range(fade):
        ring[-1 - i] *= i / fade
    scale = PEAK / max(abs(s) for s in ring)
    frames = [round(s * scale * 32767) for s in ring] + [0] * int(REST * RATE)
    with wave.open("standardlyd.wav", "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(frames), *frames))


if __name__ == "__main__":
    main()
