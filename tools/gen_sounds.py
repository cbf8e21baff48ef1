#!/usr/bin/env python3
"""Writes the game's sound clips into content/sounds/ as 16-bit mono WAV files.

Everything is synthesised from sines and seeded noise, so the output is the same on every run. All clips sit in
C major pentatonic so that any of them may sound together with the music. Effects peak at about -3 dBFS, the
music loop at about -12 dBFS.

Usage: gen_sounds.py [--out DIR]
"""

import argparse
import math
import os
import random
import struct
import sys
import wave

SFX_RATE = 44100
MUSIC_RATE = 22050
SFX_PEAK = 10 ** (-3.0 / 20.0)
MUSIC_PEAK = 10 ** (-12.0 / 20.0)
TWO_PI = 2.0 * math.pi

NOTE_INDEX = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}


def freq(name):
    """Frequency of a note name such as "C5" or "F#3" (A4 = 440 Hz)."""
    pitch, octave = name[:-1], int(name[-1])
    midi = 12 * (octave + 1) + NOTE_INDEX[pitch]
    return 440.0 * 2 ** ((midi - 69) / 12.0)


class Buffer:
    """A float sample buffer; optionally circular so that tails wrap round (used by the music loop)."""

    def __init__(self, seconds, rate, circular=False):
        self.rate = rate
        self.data = [0.0] * max(1, int(round(seconds * rate)))
        self.circular = circular

    def add(self, start_seconds, samples, gain=1.0):
        n = len(self.data)
        i0 = int(round(start_seconds * self.rate))
        if self.circular:
            for k, s in enumerate(samples):
                self.data[(i0 + k) % n] += s * gain
        else:
            for k, s in enumerate(samples):
                j = i0 + k
                if 0 <= j < n:
                    self.data[j] += s * gain


def smooth_attack(k, attack_samples):
    if k >= attack_samples:
        return 1.0
    return 0.5 - 0.5 * math.cos(math.pi * k / attack_samples)


def partial_tone(rate, f, seconds, partials, attack=0.004, release=0.03, glide=None, vibrato=None):
    """A sum of decaying sine partials.

    partials: list of (frequency ratio, amplitude, decay time constant in seconds).
    glide: optional (end frequency ratio, glide seconds), an exponential pitch slide from 1 to that ratio.
    vibrato: optional (rate Hz, depth in ratio).
    The tone starts with a raised-cosine attack and ends with a raised-cosine release, so it never clicks.
    """
    n = int(seconds * rate)
    a_n = max(1, int(attack * rate))
    r_n = max(1, int(release * rate))
    phases = [0.0] * len(partials)
    decays = [math.exp(-1.0 / (tau * rate)) for (_, _, tau) in partials]
    levels = [amp for (_, amp, _) in partials]
    out = [0.0] * n
    for k in range(n):
        ratio = 1.0
        if glide is not None:
            end_ratio, glide_s = glide
            t = min(1.0, k / (glide_s * rate))
            ratio = end_ratio ** t
        if vibrato is not None:
            ratio *= 1.0 + vibrato[1] * math.sin(TWO_PI * vibrato[0] * k / rate)
        s = 0.0
        for i, (mult, _, _) in enumerate(partials):
            fi = f * mult * ratio
            if fi < rate * 0.45:
                s += levels[i] * math.sin(phases[i])
            phases[i] += TWO_PI * fi / rate
            levels[i] *= decays[i]
        env = smooth_attack(k, a_n)
        if k >= n - r_n:
            env *= 0.5 + 0.5 * math.cos(math.pi * (k - (n - r_n)) / r_n)
        out[k] = s * env
    return out


def marimba(rate, f, seconds, bright=1.0):
    """Wooden bar: strong fundamental, the fourth-harmonic bar mode and a short high knock."""
    return partial_tone(rate, f, seconds, [
        (1.0, 1.0, seconds * 0.32),
        (4.0, 0.22 * bright, seconds * 0.09),
        (9.9, 0.06 * bright, seconds * 0.03),
    ], attack=0.003, release=min(0.05, seconds * 0.3))


def kalimba(rate, f, seconds):
    """Plucked tine: round fundamental with a quickly dying metallic overtone."""
    return partial_tone(rate, f, seconds, [
        (1.0, 1.0, seconds * 0.38),
        (2.0, 0.12, seconds * 0.15),
        (5.95, 0.18, seconds * 0.045),
    ], attack=0.004, release=min(0.06, seconds * 0.3))


def bell(rate, f, seconds, amount=1.0):
    """Small glass bell: inharmonic partials that fade at different speeds."""
    return partial_tone(rate, f, seconds, [
        (1.0, 1.0, seconds * 0.35),
        (2.0, 0.35 * amount, seconds * 0.22),
        (2.76, 0.25 * amount, seconds * 0.16),
        (5.40, 0.12 * amount, seconds * 0.08),
        (8.93, 0.05 * amount, seconds * 0.05),
    ], attack=0.002, release=min(0.06, seconds * 0.3))


def pad(rate, f, seconds, attack=0.6, release=0.8):
    """Soft, slightly detuned sine chord voice with a slow swell."""
    n = int(seconds * rate)
    a_n = int(attack * rate)
    r_n = int(release * rate)
    voices = [(1.0, 0.5), (1.0025, 0.35), (0.9975, 0.35), (2.0, 0.08)]
    out = [0.0] * n
    ph = [0.0] * len(voices)
    for k in range(n):
        s = 0.0
        for i, (m, amp) in enumerate(voices):
            s += amp * math.sin(ph[i])
            ph[i] += TWO_PI * f * m / rate
        env = smooth_attack(k, a_n)
        if k >= n - r_n:
            env *= 0.5 + 0.5 * math.cos(math.pi * (k - (n - r_n)) / r_n)
        out[k] = s * env
    return out


def filtered_noise(rate, seconds, rng, lo_hz, hi_hz, envelope, sweep=None):
    """Band-limited noise between lo_hz and hi_hz (two one-pole filters); envelope(t01) gives the level.

    sweep: optional function t01 -> multiplier on both corner frequencies.
    """
    n = int(seconds * rate)
    out = [0.0] * n
    lp1 = lp2 = 0.0
    for k in range(n):
        t = k / max(1, n - 1)
        m = sweep(t) if sweep else 1.0
        a_hi = 1.0 - math.exp(-TWO_PI * min(hi_hz * m, rate * 0.45) / rate)
        a_lo = 1.0 - math.exp(-TWO_PI * lo_hz * m / rate)
        x = rng.uniform(-1.0, 1.0)
        lp1 += a_hi * (x - lp1)
        lp2 += a_lo * (lp1 - lp2)
        out[k] = (lp1 - lp2) * envelope(t)
    return out


def reverb(samples, rate, mix=0.18, room=0.72, damp=0.35, tail=0.0):
    """A small Schroeder reverb (four damped combs, two all-passes); tail seconds of silence are appended first."""
    x = list(samples) + [0.0] * int(tail * rate)
    scale = rate / 44100.0
    comb_lengths = [int(l * scale) for l in (1557, 1617, 1491, 1422)]
    allpass_lengths = [int(l * scale) for l in (556, 441)]
    wet = [0.0] * len(x)
    for length in comb_lengths:
        buf = [0.0] * length
        idx = 0
        store = 0.0
        for k, s in enumerate(x):
            y = buf[idx]
            store = y * (1.0 - damp) + store * damp
            buf[idx] = s + store * room
            idx += 1
            if idx == length:
                idx = 0
            wet[k] += y
    for length in allpass_lengths:
        buf = [0.0] * length
        idx = 0
        for k, s in enumerate(wet):
            b = buf[idx]
            y = -s + b
            buf[idx] = s + b * 0.5
            idx += 1
            if idx == length:
                idx = 0
            wet[k] = y
    return [d + w * mix * 0.25 for d, w in zip(x, wet)]


def fade_out(samples, rate, seconds):
    n = len(samples)
    f_n = min(n, int(seconds * rate))
    for k in range(f_n):
        i = n - f_n + k
        samples[i] *= 0.5 + 0.5 * math.cos(math.pi * k / f_n)
    return samples


def remove_dc(samples):
    mean = sum(samples) / len(samples)
    return [s - mean for s in samples]


def normalise(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    g = peak / top
    return [s * g for s in samples]


def finish_sfx(buf, tail=0.25, mix=0.16):
    """Room reverb, DC removal, a closing fade and normalisation to the effects peak; ends on exact silence."""
    out = reverb(buf.data, buf.rate, mix=mix, tail=tail)
    out = remove_dc(out)
    out = fade_out(out, buf.rate, min(0.08, tail * 0.8 + 0.01))
    out[0] = 0.0
    out[-1] = 0.0
    return normalise(out, SFX_PEAK), buf.rate


def write_wav(path, samples, rate):
    frames = bytearray()
    for s in samples:
        v = int(round(max(-1.0, min(1.0, s)) * 32767.0))
        frames += struct.pack("<h", v)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


# ---------------------------------------------------------------------------------------------------------------
# Effects

def clip_tap():
    b = Buffer(0.16, SFX_RATE)
    b.add(0.0, marimba(SFX_RATE, freq("G5"), 0.14, bright=1.3), 0.8)
    b.add(0.0, marimba(SFX_RATE, freq("G4"), 0.12), 0.35)
    rng = random.Random(11)
    b.add(0.0, filtered_noise(SFX_RATE, 0.018, rng, 900, 5000, lambda t: (1 - t) ** 3), 0.25)
    return finish_sfx(b, tail=0.08, mix=0.08)


MERGE_STEPS = ["C5", "D5", "E5", "G5", "A5", "C6", "D6"]


def clip_merge(step):
    """A soft pop and a two-note chime; each combo step starts one pentatonic step higher."""
    b = Buffer(0.7, SFX_RATE)
    root = freq(MERGE_STEPS[step])
    fifth = root * 1.5
    b.add(0.0, marimba(SFX_RATE, root / 2, 0.25), 0.35)
    b.add(0.0, bell(SFX_RATE, root, 0.6, amount=0.7), 0.6)
    b.add(0.06, bell(SFX_RATE, fifth if step % 2 == 0 else root * 2, 0.55, amount=0.6), 0.45)
    # A little sparkle that grows with the combo.
    rng = random.Random(100 + step)
    for i in range(step):
        b.add(0.1 + 0.035 * i + rng.uniform(0, 0.01), bell(SFX_RATE, root * 4 * (1 + 0.125 * (i % 3)), 0.2, 0.3),
              0.07)
    rng = random.Random(200 + step)
    b.add(0.0, filtered_noise(SFX_RATE, 0.05, rng, 1500, 8000, lambda t: (1 - t) ** 2), 0.12)
    return finish_sfx(b, tail=0.3)


def clip_tray_full():
    """A gentle warning: two soft falling marimba notes over a low wooden thump."""
    b = Buffer(0.8, SFX_RATE)
    b.add(0.0, marimba(SFX_RATE, freq("E4"), 0.35), 0.7)
    b.add(0.18, marimba(SFX_RATE, freq("C4"), 0.5), 0.8)
    b.add(0.0, marimba(SFX_RATE, freq("C3"), 0.5), 0.5)
    b.add(0.18, marimba(SFX_RATE, freq("A2"), 0.6), 0.45)
    return finish_sfx(b, tail=0.25)


def clip_level_complete_1():
    """Rising arpeggio C E G C with a bell double."""
    b = Buffer(1.4, SFX_RATE)
    notes = ["C5", "E5", "G5", "C6"]
    for i, n in enumerate(notes):
        t = i * 0.12
        b.add(t, marimba(SFX_RATE, freq(n), 0.9 - i * 0.1), 0.55)
        b.add(t, bell(SFX_RATE, freq(n) * 2, 0.6, 0.4), 0.18)
    b.add(0.36, marimba(SFX_RATE, freq("C4"), 0.9), 0.35)
    b.add(0.0, pad(SFX_RATE, freq("C4"), 1.3, attack=0.2, release=0.6), 0.12)
    return finish_sfx(b, tail=0.4, mix=0.22)


def clip_level_complete_2():
    """A quick sparkle run D6 E6 G6 A6 over a G chord, the middle of the jingle."""
    b = Buffer(1.0, SFX_RATE)
    run = ["D6", "E6", "G6", "A6", "G6"]
    for i, n in enumerate(run):
        b.add(i * 0.07, bell(SFX_RATE, freq(n), 0.45, 0.6), 0.35)
    for n in ("G4", "D5"):
        b.add(0.0, marimba(SFX_RATE, freq(n), 0.8), 0.35)
    b.add(0.0, marimba(SFX_RATE, freq("G3"), 0.8), 0.3)
    return finish_sfx(b, tail=0.35, mix=0.22)


def clip_level_complete_3():
    """The closing C major chord, rolled, with bells and a warm swell."""
    b = Buffer(2.2, SFX_RATE)
    chord = ["C4", "G4", "C5", "E5", "G5", "C6"]
    for i, n in enumerate(chord):
        b.add(i * 0.03, marimba(SFX_RATE, freq(n), 1.8), 0.32)
    for i, n in enumerate(["C6", "E6", "G6", "C7"]):
        b.add(0.12 + 0.06 * i, bell(SFX_RATE, freq(n), 1.2, 0.5), 0.16)
    b.add(0.0, pad(SFX_RATE, freq("C4"), 2.1, attack=0.08, release=1.2), 0.15)
    b.add(0.0, pad(SFX_RATE, freq("E4"), 2.1, attack=0.08, release=1.2), 0.1)
    b.add(0.0, pad(SFX_RATE, freq("G4"), 2.1, attack=0.08, release=1.2), 0.1)
    b.add(0.0, marimba(SFX_RATE, freq("C3"), 1.6), 0.4)
    return finish_sfx(b, tail=0.6, mix=0.25)


def clip_button_click():
    b = Buffer(0.1, SFX_RATE)
    b.add(0.0, marimba(SFX_RATE, freq("E5"), 0.09, bright=1.5), 0.8)
    b.add(0.0, marimba(SFX_RATE, freq("E6"), 0.05, bright=0.5), 0.25)
    rng = random.Random(21)
    b.add(0.0, filtered_noise(SFX_RATE, 0.012, rng, 1500, 7000, lambda t: (1 - t) ** 3), 0.3)
    return finish_sfx(b, tail=0.05, mix=0.06)


def clip_popup_close():
    """A soft downward swish with a falling tone (the game plays it slightly raised)."""
    b = Buffer(0.26, SFX_RATE)
    b.add(0.0, partial_tone(SFX_RATE, freq("G5"), 0.2, [(1.0, 1.0, 0.08), (2.0, 0.2, 0.04)],
                            attack=0.005, release=0.05, glide=(0.5, 0.16)), 0.6)
    rng = random.Random(31)
    b.add(0.0, filtered_noise(SFX_RATE, 0.22, rng, 600, 3000, lambda t: math.sin(math.pi * t) ** 2,
                              sweep=lambda t: 1.6 - t), 0.5)
    return finish_sfx(b, tail=0.08, mix=0.1)


def clip_coin():
    """Two bright bell notes, E6 then A6."""
    b = Buffer(0.55, SFX_RATE)
    b.add(0.0, bell(SFX_RATE, freq("E6"), 0.18, 0.8), 0.5)
    b.add(0.07, bell(SFX_RATE, freq("A6"), 0.45, 0.8), 0.6)
    b.add(0.07, marimba(SFX_RATE, freq("A5"), 0.2), 0.2)
    return finish_sfx(b, tail=0.2)


def clip_chest():
    """A wooden lid thump, then a glittering rising glissando."""
    b = Buffer(1.4, SFX_RATE)
    b.add(0.0, marimba(SFX_RATE, freq("C3"), 0.4), 0.7)
    b.add(0.0, marimba(SFX_RATE, freq("G3"), 0.3), 0.4)
    rng = random.Random(41)
    b.add(0.0, filtered_noise(SFX_RATE, 0.08, rng, 150, 1200, lambda t: (1 - t) ** 2), 0.5)
    run = ["C6", "D6", "E6", "G6", "A6", "C7", "D7", "E7"]
    for i, n in enumerate(run):
        b.add(0.12 + i * 0.045, bell(SFX_RATE, freq(n), 0.6, 0.5), 0.22)
    b.add(0.12, pad(SFX_RATE, freq("C5"), 1.1, attack=0.15, release=0.7), 0.18)
    b.add(0.12, pad(SFX_RATE, freq("G5"), 1.1, attack=0.15, release=0.7), 0.12)
    return finish_sfx(b, tail=0.4, mix=0.24)


def clip_heart():
    """A warm rising 'bloop' with a kalimba answer (the refill animation raises its pitch per heart)."""
    b = Buffer(0.55, SFX_RATE)
    b.add(0.0, partial_tone(SFX_RATE, freq("C5"), 0.25, [(1.0, 1.0, 0.15), (2.0, 0.25, 0.08)],
                            attack=0.01, release=0.06, glide=(1.5, 0.12)), 0.55)
    b.add(0.1, kalimba(SFX_RATE, freq("G5"), 0.4), 0.5)
    b.add(0.1, kalimba(SFX_RATE, freq("C6"), 0.35), 0.2)
    return finish_sfx(b, tail=0.2)


def clip_shuffle():
    """Rising and falling whoosh with a rattle of little wooden tiles."""
    b = Buffer(0.6, SFX_RATE)
    rng = random.Random(51)
    b.add(0.0, filtered_noise(SFX_RATE, 0.55, rng, 400, 2500, lambda t: math.sin(math.pi * t) ** 1.5,
                              sweep=lambda t: 0.6 + 1.6 * math.sin(math.pi * t)), 0.9)
    rng2 = random.Random(52)
    for i in range(7):
        t = 0.05 + i * 0.065 + rng2.uniform(-0.01, 0.01)
        n = ["C6", "A5", "G5", "E5", "D5", "E5", "G5"][i]
        b.add(t, marimba(SFX_RATE, freq(n), 0.07, bright=1.4), 0.18)
    return finish_sfx(b, tail=0.12, mix=0.1)


def clip_undo():
    """A reversed-feeling 'bwip': a soft tone sliding down, then a little knock."""
    b = Buffer(0.4, SFX_RATE)
    b.add(0.0, partial_tone(SFX_RATE, freq("A5"), 0.2, [(1.0, 1.0, 0.2), (3.0, 0.15, 0.05)],
                            attack=0.03, release=0.04, glide=(2 ** (-7 / 12), 0.18)), 0.6)
    b.add(0.18, marimba(SFX_RATE, freq("D5"), 0.2), 0.55)
    return finish_sfx(b, tail=0.15)


def clip_magnet():
    """A humming upward zoom with tremolo that lands on a chime."""
    b = Buffer(0.8, SFX_RATE)
    b.add(0.0, partial_tone(SFX_RATE, freq("C4"), 0.45, [(1.0, 0.8, 1.0), (2.0, 0.4, 1.0), (3.0, 0.2, 1.0)],
                            attack=0.08, release=0.08, glide=(4.0, 0.42), vibrato=(18.0, 0.012)), 0.4)
    b.add(0.42, bell(SFX_RATE, freq("C6"), 0.35, 0.7), 0.5)
    b.add(0.42, bell(SFX_RATE, freq("G6"), 0.3, 0.5), 0.25)
    return finish_sfx(b, tail=0.25)


def clip_reward():
    """Bright little fanfare: quick pentatonic run up, then a held C major sparkle."""
    b = Buffer(1.3, SFX_RATE)
    run = ["C5", "E5", "G5", "A5", "C6"]
    for i, n in enumerate(run):
        b.add(i * 0.06, marimba(SFX_RATE, freq(n), 0.35), 0.45)
    for n in ("E6", "G6", "C7"):
        b.add(0.32, bell(SFX_RATE, freq(n), 0.9, 0.6), 0.2)
    b.add(0.3, pad(SFX_RATE, freq("C5"), 0.95, attack=0.05, release=0.6), 0.18)
    b.add(0.3, marimba(SFX_RATE, freq("C4"), 0.8), 0.35)
    return finish_sfx(b, tail=0.4, mix=0.22)


# Further clips for the board and menu moments that have their own sounds.

def clip_tile_flip():
    b = Buffer(0.22, SFX_RATE)
    rng = random.Random(61)
    b.add(0.0, filtered_noise(SFX_RATE, 0.1, rng, 800, 5000, lambda t: math.sin(math.pi * t)), 0.5)
    b.add(0.06, kalimba(SFX_RATE, freq("A5"), 0.15), 0.55)
    return finish_sfx(b, tail=0.08, mix=0.08)


def clip_tile_disconnect():
    b = Buffer(0.3, SFX_RATE)
    b.add(0.0, bell(SFX_RATE, freq("D6"), 0.12, 1.0), 0.45)
    b.add(0.06, bell(SFX_RATE, freq("A5"), 0.2, 1.0), 0.4)
    return finish_sfx(b, tail=0.1)


def clip_tiles_fall():
    """Many tiles sliding down: a falling swish over a cascade of low knocks."""
    b = Buffer(1.3, SFX_RATE)
    rng = random.Random(71)
    b.add(0.0, filtered_noise(SFX_RATE, 1.1, rng, 200, 1800, lambda t: math.sin(math.pi * t) * (1 - t * 0.5),
                              sweep=lambda t: 1.4 - t), 0.5)
    notes = ["A5", "G5", "E5", "D5", "C5", "A4", "G4", "E4", "D4", "C4"]
    for i, n in enumerate(notes):
        b.add(0.05 + i * 0.09, marimba(SFX_RATE, freq(n), 0.18), 0.35)
    return finish_sfx(b, tail=0.2)


def clip_tiles_rise():
    b = Buffer(1.1, SFX_RATE)
    rng = random.Random(72)
    b.add(0.0, filtered_noise(SFX_RATE, 0.9, rng, 300, 2000, lambda t: math.sin(math.pi * t),
                              sweep=lambda t: 0.6 + t), 0.4)
    notes = ["C4", "D4", "E4", "G4", "A4", "C5", "D5", "E5", "G5"]
    for i, n in enumerate(notes):
        b.add(0.04 + i * 0.08, marimba(SFX_RATE, freq(n), 0.2), 0.32)
    return finish_sfx(b, tail=0.25)


def clip_layer_appear():
    b = Buffer(0.3, SFX_RATE)
    rng = random.Random(81)
    b.add(0.0, filtered_noise(SFX_RATE, 0.18, rng, 500, 3000, lambda t: math.sin(math.pi * t) ** 2,
                              sweep=lambda t: 0.7 + t), 0.45)
    b.add(0.1, marimba(SFX_RATE, freq("G4"), 0.18), 0.35)
    return finish_sfx(b, tail=0.1)


def clip_star():
    b = Buffer(0.7, SFX_RATE)
    b.add(0.0, bell(SFX_RATE, freq("G6"), 0.6, 0.8), 0.45)
    b.add(0.05, bell(SFX_RATE, freq("C7"), 0.55, 0.6), 0.3)
    b.add(0.0, kalimba(SFX_RATE, freq("G5"), 0.5), 0.35)
    return finish_sfx(b, tail=0.25)


def clip_spin_wheel():
    """Ticks that slow down, as a wheel coming to rest."""
    b = Buffer(2.2, SFX_RATE)
    t = 0.0
    gap = 0.05
    i = 0
    while t < 1.9:
        b.add(t, marimba(SFX_RATE, freq("A5" if i % 2 else "G5"), 0.05, bright=1.2), 0.4)
        t += gap
        gap *= 1.09
        i += 1
    return finish_sfx(b, tail=0.1, mix=0.08)


def clip_unlock():
    b = Buffer(0.9, SFX_RATE)
    b.add(0.0, marimba(SFX_RATE, freq("G4"), 0.12, bright=1.5), 0.5)
    b.add(0.08, marimba(SFX_RATE, freq("C5"), 0.15, bright=1.5), 0.5)
    for i, n in enumerate(["E5", "G5", "C6", "E6"]):
        b.add(0.18 + i * 0.05, bell(SFX_RATE, freq(n), 0.6, 0.6), 0.3)
    return finish_sfx(b, tail=0.3)


# ---------------------------------------------------------------------------------------------------------------
# Music

MUSIC_EIGHTH = 6615            # samples at 22050 Hz: 0.3 s, 100 beats per minute
MUSIC_BARS = 16
CHORDS = [  # two bars each
    ("C3", ["C4", "E4", "G4", "D5"]),
    ("A2", ["A3", "C4", "E4", "G4"]),
    ("F2", ["F3", "A3", "C4", "E4"]),
    ("G2", ["G3", "B3", "D4", "A4"]),
    ("C3", ["C4", "E4", "G4", "A4"]),
    ("E2", ["E3", "G3", "B3", "D4"]),
    ("F2", ["F3", "A3", "C4", "G4"]),
    ("G2", ["G3", "D4", "G4", "A4"]),
]
MELODY = [  # (note or None, length in eighths), one line per bar; C major pentatonic only
    [("E5", 2), ("G5", 2), ("A5", 1), ("G5", 1), ("E5", 2)],
    [("D5", 2), ("C5", 4), (None, 2)],
    [("A4", 2), ("C5", 2), ("E5", 2), ("D5", 1), ("C5", 1)],
    [("E5", 6), (None, 2)],
    [("A5", 2), ("G5", 2), ("E5", 2), ("D5", 2)],
    [("C5", 4), ("A4", 2), ("C5", 2)],
    [("D5", 2), ("E5", 1), ("D5", 1), ("G4", 4)],
    [("D5", 4), (None, 4)],
    [("G5", 2), ("E5", 2), ("G5", 2), ("C6", 2)],
    [("A5", 4), ("G5", 4)],
    [("E5", 2), ("G5", 2), ("E5", 2), ("D5", 2)],
    [("E5", 6), (None, 2)],
    [("C6", 2), ("A5", 2), ("G5", 2), ("A5", 2)],
    [("C6", 4), ("A5", 4)],
    [("G5", 2), ("E5", 2), ("D5", 2), ("E5", 1), ("D5", 1)],
    [("D5", 4), (None, 4)],
]
ARP_PATTERN = [0, 1, 2, 3, 2, 1, 2, 1]


def music_loop():
    """A calm garden loop: kalimba arpeggios, a soft marimba melody and bass, a warm pad.

    Notes are rendered into a circular buffer, so tails that run past the end sound again at the start, and the
    reverb is run over two passes of the loop and the second pass kept: the loop is seamless by construction.
    The result is then rotated to begin on a rising zero crossing, so the last sample is negative and the first
    is not: the wave passes through zero at the seam with matching phase.
    """
    rate = MUSIC_RATE
    eighth_s = MUSIC_EIGHTH / rate
    bar_s = 8 * eighth_s
    total_s = MUSIC_BARS * bar_s
    buf = Buffer(total_s, rate, circular=True)
    rng = random.Random(2024)

    for bar in range(MUSIC_BARS):
        bass, chord = CHORDS[(bar // 2) % len(CHORDS)]
        t_bar = bar * bar_s
        if bar % 2 == 0:
            for n in chord[:3]:
                buf.add(t_bar, pad(rate, freq(n), 2 * bar_s + 0.8, attack=1.0, release=1.4), 0.05)
        buf.add(t_bar, marimba(rate, freq(bass), 1.6), 0.32)
        buf.add(t_bar + 4 * eighth_s, marimba(rate, freq(bass) * (1.5 if bar % 2 else 2.0), 1.2), 0.2)
        for step, idx in enumerate(ARP_PATTERN):
            jitter = rng.uniform(-0.004, 0.004)
            vel = 0.13 + (0.03 if step % 2 == 0 else 0.0) + rng.uniform(-0.015, 0.015)
            buf.add(t_bar + step * eighth_s + jitter, kalimba(rate, freq(chord[idx]), 0.9), vel)
        pos = 0
        for note, length in MELODY[bar]:
            if note is not None:
                vel = 0.28 + rng.uniform(-0.03, 0.03)
                dur = max(0.6, length * eighth_s + 0.5)
                buf.add(t_bar + pos * eighth_s + rng.uniform(-0.003, 0.003), marimba(rate, freq(note), dur, 0.8), vel)
                if length >= 4:
                    buf.add(t_bar + pos * eighth_s + 0.01, bell(rate, freq(note) * 2, 1.0, 0.3), 0.035)
            pos += length
        # A few soft wind-chime sparkles at phrase ends.
        if bar % 4 == 3:
            for i, n in enumerate(["C7", "A6", "G6", "E6"]):
                buf.add(t_bar + 4 * eighth_s + i * 0.11 + rng.uniform(0, 0.02), bell(rate, freq(n), 1.2, 0.4),
                        0.025)

    dry = buf.data
    n = len(dry)
    wet = reverb(dry + dry, rate, mix=0.35, room=0.78, damp=0.4)[n:2 * n]
    wet = remove_dc(wet)

    start = 0
    for k in range(1, n):
        if wet[k - 1] < 0.0 <= wet[k]:
            start = k
            break
    rotated = wet[start:] + wet[:start]
    return normalise(rotated, MUSIC_PEAK), rate


# The live event's own moments.

def clip_event_jingle():
    """The invite of a new live event: a lilting kalimba call answered by bells over a warm pad."""
    b = Buffer(2.0, SFX_RATE)
    call = [("G4", 0.0), ("C5", 0.12), ("E5", 0.24), ("G5", 0.36), ("E5", 0.6), ("A5", 0.72)]
    for n, t in call:
        b.add(t, kalimba(SFX_RATE, freq(n), 0.5), 0.42)
    for n, t in (("C6", 0.96), ("E6", 1.02), ("G6", 1.08)):
        b.add(t, bell(SFX_RATE, freq(n), 0.9, 0.7), 0.22)
    b.add(0.9, pad(SFX_RATE, freq("C4"), 1.0, attack=0.08, release=0.7), 0.2)
    return finish_sfx(b, tail=0.5, mix=0.24)


def clip_bar_fill():
    """The reward bar filling: a short rising marimba glide."""
    b = Buffer(0.6, SFX_RATE)
    for i, n in enumerate(["C5", "D5", "E5", "G5", "A5"]):
        b.add(i * 0.05, marimba(SFX_RATE, freq(n), 0.22, bright=1.2), 0.3)
    return finish_sfx(b, tail=0.2)


def clip_tile_arrive():
    """One event tile reaching its counter: a soft bell tick."""
    b = Buffer(0.3, SFX_RATE)
    b.add(0.0, bell(SFX_RATE, freq("E6"), 0.25, 0.5), 0.3)
    b.add(0.0, marimba(SFX_RATE, freq("C6"), 0.15), 0.2)
    return finish_sfx(b, tail=0.15)


def clip_zen_start():
    """The weekday booster starting: a swelling pad under an upward bell run."""
    b = Buffer(1.6, SFX_RATE)
    b.add(0.0, pad(SFX_RATE, freq("C4"), 1.2, attack=0.3, release=0.6), 0.25)
    for i, n in enumerate(["C5", "E5", "G5", "C6", "E6"]):
        b.add(0.2 + i * 0.1, bell(SFX_RATE, freq(n), 0.7, 0.6), 0.22)
    return finish_sfx(b, tail=0.4, mix=0.22)


CLIPS = [
    ("tap", clip_tap),
] + [("merge_%d" % i, (lambda i=i: clip_merge(i))) for i in range(7)] + [
    ("tray_full", clip_tray_full),
    ("level_complete_1", clip_level_complete_1),
    ("level_complete_2", clip_level_complete_2),
    ("level_complete_3", clip_level_complete_3),
    ("button_click", clip_button_click),
    ("popup_close", clip_popup_close),
    ("coin", clip_coin),
    ("chest", clip_chest),
    ("heart", clip_heart),
    ("shuffle", clip_shuffle),
    ("undo", clip_undo),
    ("magnet", clip_magnet),
    ("reward", clip_reward),
    ("tile_flip", clip_tile_flip),
    ("tile_disconnect", clip_tile_disconnect),
    ("tiles_fall", clip_tiles_fall),
    ("tiles_rise", clip_tiles_rise),
    ("layer_appear", clip_layer_appear),
    ("star", clip_star),
    ("spin_wheel", clip_spin_wheel),
    ("unlock", clip_unlock),
    ("event_jingle", clip_event_jingle),
    ("bar_fill", clip_bar_fill),
    ("tile_arrive", clip_tile_arrive),
    ("zen_start", clip_zen_start),
    ("music_loop", music_loop),
]


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "content", "sounds"))
    parser.add_argument("--only", nargs="*", help="clip names to write (default: all)")
    args = parser.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    total = 0
    for name, make in CLIPS:
        if args.only and name not in args.only:
            continue
        samples, rate = make()
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, samples, rate)
        size = os.path.getsize(path)
        total += size
        print("%-18s %6.2f s %6d Hz %8d bytes" % (name, len(samples) / rate, rate, size))
    print("total %d bytes" % total)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
