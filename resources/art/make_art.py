#!/usr/bin/env python3
"""Draws the program's icon (Vaultra.ico) and busy cursor (Busy.cur): 32 x 32, 32 bits per pixel.

Run it in this folder when the pictures change; the files it writes are kept in the repository."""
import math
import struct

SIZE = 32


def image_entry(pixels, hotspot=None):
    """The BMP part of an icon or cursor: header, bottom-up BGRA rows, then an all-clear AND mask."""
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = b''
    for y in reversed(range(SIZE)):
        for x in range(SIZE):
            r, g, b, a = pixels[y][x]
            rows += bytes((b, g, r, a))
    mask = b'\0' * (SIZE * SIZE // 8)
    return header + rows + mask


def write_resource(name, kind, pixels, hotspot=(0, 0)):
    data = image_entry(pixels)
    planes_or_x, bits_or_y = (1, 32) if kind == 1 else hotspot
    directory = struct.pack('<HHH', 0, kind, 1)
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 0, 0, planes_or_x, bits_or_y, len(data), 6 + 16)
    with open(name, 'wb') as f:
        f.write(directory + entry + data)


def blank():
    return [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]


def near_segment(px, py, x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / float(dx * dx + dy * dy)))
    return math.hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= width


def icon():
    """A blue vault door with a white Z."""
    pixels = blank()
    for y in range(SIZE):
        for x in range(SIZE):
            cx, cy = x + 0.5, y + 0.5
            d = math.hypot(cx - 16, cy - 16)
            if d <= 15:
                pixels[y][x] = (20, 70, 160, 255) if d > 13 else (40, 110, 210, 255)
            if (near_segment(cx, cy, 9, 9, 23, 9, 1.6) or near_segment(cx, cy, 23, 9, 9, 23, 1.6)
                    or near_segment(cx, cy, 9, 23, 23, 23, 1.6)):
                pixels[y][x] = (255, 255, 255, 255)
    return pixels


def cursor():
    """An arrow with a small clock beside it: the program is busy."""
    pixels = blank()
    for y in range(SIZE):
        for x in range(SIZE):
            cx, cy = x + 0.5, y + 0.5
            if y < 17 and x <= y * 0.62:
                edge = x == 0 or x >= int(y * 0.62) or y == 16
                pixels[y][x] = (0, 0, 0, 255) if edge else (255, 255, 255, 255)
            d = math.hypot(cx - 21, cy - 21)
            if d <= 8:
                pixels[y][x] = (0, 0, 0, 255) if d > 6.5 else (255, 255, 255, 255)
                if near_segment(cx, cy, 21, 21, 21, 16, 0.8) or near_segment(cx, cy, 21, 21, 25, 21, 0.8):
                    pixels[y][x] = (0, 0, 0, 255)
    return pixels


write_resource('Vaultra.ico', 1, icon())
write_resource('Busy.cur', 2, cursor(), hotspot=(0, 0))
