#!/usr/bin/env python3
"""Draws the programs' icons with KALMOTH itself and writes them in the hicolor sizes.

Each icon is drawn by a key script (NAME-icon.keys) in a headless run of the
paint program; the 96 x 70 pixels at the top left of its drawing area (square
as its 4:3 monitor showed them) are scaled to each size, nearest pixel, in the
program's own palette, with colour 0 left transparent.

    packaging/icons/make-icons.py build/release/paint/kalmoth
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

SIZES = (16, 32, 48, 64, 128, 256)
LEFT, TOP, WIDTH, HEIGHT = 0, 8, 96, 70
HERE = os.path.dirname(os.path.abspath(__file__))


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = data.split(None, 4)
    width, height = int(fields[1]), int(fields[2])
    pixels = fields[4]
    return width, height, pixels


def read_palette(png_path):
    with open(png_path, "rb") as f:
        data = f.read()
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"PLTE":
            body = data[at + 8:at + 8 + length]
            return [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        at += 12 + length
    raise SystemExit(png_path + ": no palette")


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def write_png(path, size, rows):
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


def draw(kalmoth, name):
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([kalmoth, "--keys=" + os.path.join(HERE, name + "-icon.keys"), "--snap-dir=snaps"],
                       cwd=work, check=True)
        width, _, pixels = read_pgm(os.path.join(work, "snaps", "icon.pgm"))
        palette = read_palette(os.path.join(work, "snaps", "icon.png"))
    for size in SIZES:
        rows = []
        for y in range(size):
            row = []
            for x in range(size):
                attr = pixels[(TOP + y * HEIGHT // size) * width + LEFT + x * WIDTH // size]
                row += list(palette[attr]) + [0 if attr == 0 else 255]
            rows.append(row)
        out = os.path.join(HERE, "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(out, exist_ok=True)
        write_png(os.path.join(out, name + ".png"), size, rows)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    for program in ("kalmoth", "rondely"):
        draw(os.path.abspath(sys.argv[1]), program)
