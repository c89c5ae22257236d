#!/usr/bin/env python3
"""Draws the three faces of the image push button (CMDButton) as PNG files
into src/controls/faces/. Run it again after changing a face; the program
reads them from its resources (faces.qrc).

    up    100 x 24: violet band over the top six rows, peach face, darker
                    two-pixel edge at the bottom and the right
    over  100 x 24: the same band, white face shading to light grey,
                    grey two-pixel bottom edge
    down  127 x 22: flat light-grey bar with a one-pixel darker border
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "src", "controls", "faces")

VIOLET = (119, 99, 205)
PEACH = (255, 230, 210)


def png(path, width, height, pixel):
    rows = b"".join(b"\x00" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
                + chunk(b"IEND", b""))


def shade(c, by):
    return tuple(max(0, v - by) for v in c)


def up(x, y):
    if y < 6:
        return VIOLET
    if y >= 22 or x >= 98:
        return shade(PEACH, 70)
    return PEACH


def over(x, y):
    if y < 6:
        return VIOLET
    if y >= 22:
        return (160, 160, 160)
    t = (y - 6) / 15.0  # white at the top of the face, light grey near the bottom
    v = round(255 - (255 - 226) * t)
    return (v, v, v)


def down(x, y):
    if x == 0 or y == 0 or x == 126 or y == 21:
        return (150, 150, 150)
    return (212, 212, 212)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "up.png"), 100, 24, up)
    png(os.path.join(OUT, "over.png"), 100, 24, over)
    png(os.path.join(OUT, "down.png"), 127, 22, down)
