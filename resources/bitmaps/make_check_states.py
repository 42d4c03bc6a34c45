#!/usr/bin/python3
# Writes CheckStates.bmp: the six 16-pixel state images of the check-box tree, on the mask colour
# magenta: none, unchecked, checked, unchecked with checked items below, checked with checked items
# below, locked.
import os
import struct

W, H, N = 16, 16, 6
MASK = (255, 0, 255)
BORDER = (28, 81, 128)
WHITE = (255, 255, 255)
TICK = (33, 161, 33)
PARTIAL = (140, 200, 140)
LOCKED_FILL = (200, 200, 200)
LOCKED_MARK = (110, 110, 110)

pixels = [[MASK] * (W * N) for _ in range(H)]


def put(img, x, y, colour):
    pixels[y][img * W + x] = colour


def box(img, fill):
    for y in range(2, 15):
        for x in range(1, 14):
            edge = x in (1, 13) or y in (2, 14)
            put(img, x, y, BORDER if edge else fill)


def tick(img, colour):
    # A check mark three pixels thick from (4,8) down to (6,10), then up to (11,5).
    points = [(4, 8), (5, 9), (6, 10), (7, 9), (8, 8), (9, 7), (10, 6), (11, 5)]
    for x, y in points:
        for dy in range(3):
            put(img, x, y + dy - 1, colour)


def square(img, colour):
    for y in range(6, 11):
        for x in range(5, 10):
            put(img, x, y, colour)


box(1, WHITE)
box(2, WHITE)
tick(2, TICK)
box(3, WHITE)
square(3, PARTIAL)
box(4, PARTIAL)
tick(4, TICK)
box(5, LOCKED_FILL)
tick(5, LOCKED_MARK)

row_size = (W * N * 3 + 3) & ~3
data = bytearray()
for row in reversed(pixels):
    line = bytearray()
    for r, g, b in row:
        line += bytes((b, g, r))
    line += b"\0" * (row_size - len(line))
    data += line
header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, W * N, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "CheckStates.bmp")
with open(out, "wb") as f:
    f.write(header + info + data)
