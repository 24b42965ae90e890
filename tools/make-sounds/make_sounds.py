#!/usr/bin/env python3
"""Synthesises the game's sound clips into assets/sounds/.

Regenerate them (from the repository root) with:

    python3 tools/make-sounds/make_sounds.py

and commit the WAV files it writes. The output is deterministic: the same script always writes
the same bytes, so an unchanged sound shows no diff. Standard library only.

Every clip is 16-bit PCM mono at 22.05 kHz, made by additive synthesis (sine partials under
envelopes). Effects are short and start and end at silence; the music track is a gentle 16 s loop
whose note tails wrap around to its start, so it loops without a seam.
"""

import math
import os
import struct
import wave

RATE = 22050
TAU = 2.0 * math.pi

OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sounds")


def note(name):
    """Frequency of a note such as "C5" or "F#4" (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semitone = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semitone += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semitone -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semitone + 12 * (octave - 4)) / 12.0)


def seconds_to_samples(seconds):
    return int(round(seconds * RATE))


def blank(seconds):
    return [0.0] * seconds_to_samples(seconds)


def envelope(t, attack, decay_rate, length):
    """Attack ramp, exponential decay, and a closing fade so the note ends at exactly zero."""
    if t < 0.0 or t >= length:
        return 0.0
    level = min(1.0, t / attack) if attack > 0.0 else 1.0
    level *= math.exp(-decay_rate * t)
    fade = min(0.08, 0.25 * length)
    if length - t < fade:
        level *= (length - t) / fade
    return level


def add_tone(buffer, start, length, partials, attack=0.004, decay_rate=8.0, gain=1.0, sweep=None, wrap=False):
    """Adds a tone of `partials` [(frequency, amplitude), ...] starting at `start` seconds.

    `sweep` (end_ratio) glides every partial's frequency exponentially to end_ratio x its start
    over the note. With `wrap`, samples past the end of the buffer land at its start (loops).
    """
    first = seconds_to_samples(start)
    count = seconds_to_samples(length)
    phases = [0.0] * len(partials)
    for i in range(count):
        t = i / RATE
        level = envelope(t, attack, decay_rate, length) * gain
        ratio = sweep ** (t / length) if sweep else 1.0
        value = 0.0
        for k, (frequency, amplitude) in enumerate(partials):
            phases[k] += TAU * frequency * ratio / RATE
            value += amplitude * math.sin(phases[k])
        index = first + i
        if wrap:
            index %= len(buffer)
        elif index >= len(buffer):
            break
        buffer[index] += value * level


def bell(frequency):
    """A bright struck tone: fundamental with slightly inharmonic upper partials."""
    return [(frequency, 1.0), (frequency * 2.0, 0.35), (frequency * 3.01, 0.12)]


def mallet(frequency):
    """A soft marimba-like tone: fundamental and a quiet fourth harmonic."""
    return [(frequency, 1.0), (frequency * 4.0, 0.08)]


def normalise(buffer, peak):
    top = max(abs(v) for v in buffer) or 1.0
    return [v * peak / top for v in buffer]


def write_wav(name, buffer):
    path = os.path.normpath(os.path.join(OUT_DIR, name + ".wav"))
    frames = bytearray()
    for v in buffer:
        sample = int(round(max(-1.0, min(1.0, v)) * 32767.0))
        frames += struct.pack("<h", sample)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))
    print("wrote %s (%.2f s, %d bytes)" % (path, len(buffer) / RATE, os.path.getsize(path)))


def button():
    """A soft, short click: a quick high tick over a low thump."""
    buffer = blank(0.08)
    add_tone(buffer, 0.0, 0.08, [(1900.0, 0.5), (2850.0, 0.15)], attack=0.001, decay_rate=90.0)
    add_tone(buffer, 0.0, 0.08, [(420.0, 1.0)], attack=0.002, decay_rate=55.0, sweep=0.7)
    return normalise(buffer, 0.85)


def box():
    """A crate opening: a wooden knock, then a two-note sparkle going up."""
    buffer = blank(0.5)
    add_tone(buffer, 0.0, 0.14, [(180.0, 1.0), (370.0, 0.4)], attack=0.002, decay_rate=30.0, sweep=0.8)
    add_tone(buffer, 0.08, 0.42, bell(note("G5")), decay_rate=9.0, gain=0.5)
    add_tone(buffer, 0.16, 0.34, bell(note("D6")), decay_rate=9.0, gain=0.45)
    return normalise(buffer, 0.9)


def mission_completed():
    """A short fanfare: a rising major arpeggio landing on a held chord."""
    buffer = blank(1.2)
    for i, name in enumerate(["C5", "E5", "G5"]):
        add_tone(buffer, i * 0.11, 0.5, bell(note(name)), decay_rate=6.0, gain=0.5)
    for name in ["C5", "E5", "G5", "C6"]:
        add_tone(buffer, 0.33, 0.87, bell(note(name)), attack=0.01, decay_rate=3.5, gain=0.35)
    return normalise(buffer, 0.9)


def bubble():
    """A round "bloop": a pure tone gliding up an octave and a bit."""
    buffer = blank(0.16)
    add_tone(buffer, 0.0, 0.16, [(380.0, 1.0), (760.0, 0.12)], attack=0.006, decay_rate=14.0, sweep=2.4)
    return normalise(buffer, 0.9)


def money():
    """A coin ding: two bright partials, the second a fourth above the first."""
    buffer = blank(0.45)
    add_tone(buffer, 0.0, 0.12, bell(note("B5")), attack=0.002, decay_rate=12.0)
    add_tone(buffer, 0.07, 0.38, bell(note("E6")), attack=0.002, decay_rate=7.5)
    return normalise(buffer, 0.9)


def upgrade():
    """An upgrade or unlock bought: a quick rising arpeggio with a shimmering top note."""
    buffer = blank(0.6)
    names = ["C5", "E5", "G5", "C6"]
    for i, name in enumerate(names):
        last = i == len(names) - 1
        add_tone(buffer, i * 0.07, 0.6 - i * 0.07, bell(note(name)), decay_rate=5.0 if last else 10.0,
                 gain=0.55 if last else 0.45)
    return normalise(buffer, 0.9)


MUSIC_BPM = 120
MUSIC_BARS = 8
MUSIC_CHORDS = [  # one chord per bar: I vi IV V I vi IV V in C major
    ["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"],
    ["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"],
]
MUSIC_BASS = ["C3", "A2", "F2", "G2", "C3", "A2", "F2", "G2"]
# Eighth-note melody per bar (None: rest), a lazy pentatonic line over the chords.
MUSIC_MELODY = [
    ["E5", None, "G5", None, "A5", "G5", None, "E5"],
    ["C5", None, "E5", None, "D5", None, "C5", None],
    ["A4", None, "C5", None, "D5", "C5", None, "A4"],
    ["G4", None, "B4", None, "D5", None, None, None],
    ["E5", None, "G5", None, "C6", "A5", None, "G5"],
    ["E5", None, "D5", None, "C5", None, "E5", None],
    ["F5", None, "E5", None, "D5", None, "C5", None],
    ["D5", None, "E5", None, "G5", None, None, None],
]


def music():
    """A gentle island loop: soft pad chords, a plucked bass and a mallet melody, 16 s at 120 bpm."""
    beat = 60.0 / MUSIC_BPM
    bar = 4 * beat
    buffer = blank(MUSIC_BARS * bar)
    for b in range(MUSIC_BARS):
        start = b * bar
        for name in MUSIC_CHORDS[b]:
            frequency = note(name)
            add_tone(buffer, start, bar + 0.3, [(frequency, 1.0), (frequency * 2.0, 0.2)], attack=0.35,
                     decay_rate=0.6, gain=0.12, wrap=True)
        for step in (0, 2):
            add_tone(buffer, start + step * beat, 1.6 * beat, [(note(MUSIC_BASS[b]), 1.0)], attack=0.01,
                     decay_rate=2.5, gain=0.3, wrap=True)
        for step, name in enumerate(MUSIC_MELODY[b]):
            if name:
                add_tone(buffer, start + step * beat / 2, 0.9, mallet(note(name)), attack=0.003,
                         decay_rate=5.0, gain=0.28, wrap=True)
    return normalise(buffer, 0.7)


CLIPS = {
    "button": button,
    "box": box,
    "missionCompleted": mission_completed,
    "bubble": bubble,
    "money": money,
    "upgrade": upgrade,
    "music": music,
}


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    for name, make in CLIPS.items():
        write_wav(name, make())


if __name__ == "__main__":
    main()
