#!/usr/bin/env python3
"""Writes the two bitmap backgrounds used by the plug-ins.

    resources/images/backgroundTexture.png   48 x 48 RGB, a dark brushed panel that tiles seamlessly
    resources/images/vintageBackground.png   1200 x 512 RGBA, a warm cream panel with grain and seams

Standard library only. Every random number comes from a generator with a fixed seed, so running
the script again gives byte-identical files.

    python3 scripts/gen_art.py
"""

import math
import os
import random
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "resources", "images")


# ------------------------------------------------------------------------------------------------
# PNG writing

def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, channels, pixels):
    """pixels: bytes-like, rows top to bottom, `channels` bytes per pixel (3 = RGB, 4 = RGBA)."""
    colour_type = {3: 2, 4: 6}[channels]
    stride = width * channels
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # filter type 0 (none) for every row
        raw += pixels[y * stride:(y + 1) * stride]
    ihdr = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    png = (b"\x89PNG\r\n\x1a\n"
           + _chunk(b"IHDR", ihdr)
           + _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
           + _chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)
    return len(png)


def clamp8(v):
    v = int(round(v))
    return 0 if v < 0 else 255 if v > 255 else v


# ------------------------------------------------------------------------------------------------
# Dark brushed panel, tileable

def background_texture():
    size = 48
    rng = random.Random(0x7A5E)
    base = (0x2A, 0x2A, 0x2C)

    noise = [[rng.uniform(-1.0, 1.0) for _ in range(size)] for _ in range(size)]
    streak = [[rng.uniform(-1.0, 1.0) for _ in range(size)] for _ in range(size)]
    row_tone = [rng.uniform(-1.0, 1.0) for _ in range(size)]

    # Brushing: smear the streak noise along each row with a wide kernel that wraps around the
    # tile, then soften a little across rows (also wrapping), so every edge meets its opposite.
    reach = 7
    weights = [1.0 - abs(k) / (reach + 1.0) for k in range(-reach, reach + 1)]
    total = sum(weights)
    brushed = [[sum(w * streak[y][(x + k) % size] for k, w in zip(range(-reach, reach + 1), weights)) / total
                for x in range(size)] for y in range(size)]
    brushed = [[0.25 * brushed[(y - 1) % size][x] + 0.5 * brushed[y][x] + 0.25 * brushed[(y + 1) % size][x]
                for x in range(size)] for y in range(size)]
    tone = [0.25 * row_tone[(y - 1) % size] + 0.5 * row_tone[y] + 0.25 * row_tone[(y + 1) % size]
            for y in range(size)]

    pixels = bytearray()
    for y in range(size):
        for x in range(size):
            delta = 9.0 * brushed[y][x] + 2.0 * tone[y] + 2.2 * noise[y][x]
            pixels += bytes(clamp8(c + delta) for c in base)
    return size, size, 3, pixels


# ------------------------------------------------------------------------------------------------
# Warm vintage panel

def _smooth(t):
    return t * t * (3.0 - 2.0 * t)


def _value_noise(rng, width, height, cell):
    """Smoothly interpolated random lattice, values in about -1..1."""
    gw, gh = width // cell + 2, height // cell + 2
    grid = [[rng.uniform(-1.0, 1.0) for _ in range(gw)] for _ in range(gh)]
    rows = []
    for y in range(height):
        gy, fy = divmod(y / cell, 1.0)
        gy = int(gy)
        sy = _smooth(fy)
        r0, r1 = grid[gy], grid[gy + 1]
        row = []
        for x in range(width):
            gx, fx = divmod(x / cell, 1.0)
            gx = int(gx)
            sx = _smooth(fx)
            top = r0[gx] + (r0[gx + 1] - r0[gx]) * sx
            bottom = r1[gx] + (r1[gx + 1] - r1[gx]) * sx
            row.append(top + (bottom - top) * sy)
        rows.append(row)
    return rows


def vintage_background():
    width, height = 1200, 512
    rng = random.Random(0xC0C0B2)
    base = (0xCC, 0xCC, 0xB2)

    blotches = _value_noise(rng, width, height, 96)
    mottling = _value_noise(rng, width, height, 24)

    # Faint horizontal seams: a dark groove with a lit edge beneath it.
    seams = {}
    for sy in (128, 256, 384):
        seams[sy - 1] = -3.0
        seams[sy] = -9.0
        seams[sy + 1] = 5.0

    cx, cy = (width - 1) / 2.0, (height - 1) / 2.0
    # Vignette along each axis separately, so the long panel darkens evenly at all four edges.
    vx = []
    for x in range(width):
        d = abs(x - cx) / cx
        vx.append(_smooth(max(0.0, (d - 0.55) / 0.45)))
    vy = []
    for y in range(height):
        d = abs(y - cy) / cy
        vy.append(_smooth(max(0.0, (d - 0.35) / 0.65)))

    # the darkening and the grain lean towards brown rather than grey
    warm = (1.0, 0.97, 0.80)
    dark = (0.15, 0.18, 0.24)
    pixels = bytearray()
    gauss = rng.gauss
    for y in range(height):
        b_row, m_row = blotches[y], mottling[y]
        seam = seams.get(y, 0.0)
        fibre = 0.0
        for x in range(width):
            # paper fibres: grain smeared a little along the row
            fibre = 0.6 * fibre + 0.4 * gauss(0.0, 1.0)
            grain = 1.6 * fibre + 1.2 * gauss(0.0, 1.0)
            shade = 5.0 * b_row[x] + 2.0 * m_row[x] + grain + seam
            v = vx[x] + vy[y] - vx[x] * vy[y]
            r = base[0] * (1.0 - dark[0] * v) + shade * warm[0]
            g = base[1] * (1.0 - dark[1] * v) + shade * warm[1]
            b = base[2] * (1.0 - dark[2] * v) + shade * warm[2]
            pixels += bytes((clamp8(r), clamp8(g), clamp8(b), 255))
    return width, height, 4, pixels


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    for name, make in (("backgroundTexture.png", background_texture),
                       ("vintageBackground.png", vintage_background)):
        width, height, channels, pixels = make()
        path = os.path.join(OUT_DIR, name)
        size = write_png(path, width, height, channels, pixels)
        print("wrote %s (%d x %d, %d bytes)" % (os.path.relpath(path, ROOT), width, height, size))


if __name__ == "__main__":
    main()
