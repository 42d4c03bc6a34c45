#!/usr/bin/env python3
"""Draws the small bitmaps, icons and cursors of the resource libraries.

Run from this folder: it rewrites the .bmp, .ico and .cur files next to it. Only the standard
library is used, so the pictures can be remade anywhere.
"""
import math
import struct

TRANSPARENT = None


def bmp(path, width, height, pixel):
    """A 24-bit bottom-up BMP; pixel(x, y) gives (r, g, b) with y counted from the top."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        rows.append(bytes(row) + b"\0" * (stride - width * 3))
    data = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    with open(path, "wb") as f:
        f.write(header + info + data)


def icon_image(size, pixel):
    """One 32-bit image of an .ico/.cur: pixel(x, y) gives (r, g, b) or TRANSPARENT."""
    xor = bytearray()
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for y in reversed(range(size)):
        bits = bytearray(mask_stride)
        for x in range(size):
            p = pixel(x, y)
            if p is TRANSPARENT:
                xor += bytes((0, 0, 0, 0))
                bits[x // 8] |= 0x80 >> (x % 8)
            else:
                r, g, b = p
                xor += bytes((b, g, r, 255))
        mask += bits
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return info + bytes(xor) + bytes(mask)


def icon_file(path, size, pixel, hotspot=None):
    """An .ico (hotspot None) or .cur file with one image."""
    image = icon_image(size, pixel)
    kind = 1 if hotspot is None else 2
    planes, bits = (1, 32) if hotspot is None else hotspot
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, planes, bits, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, kind, 1) + entry + image)


def arrow(pointing_right):
    """A 16 x 16 solid triangle in dark blue, pointing right or left."""
    def pixel(x, y):
        dx = x - 4 if pointing_right else 11 - x
        half = 7 - dx if dx >= 0 else -1
        return (0, 0, 128) if 0 <= dx <= 7 and abs(y - 7.5) <= half + 0.5 else TRANSPARENT
    return pixel


def hand(x, y):
    """A 32 x 32 pointing hand: a raised index finger over a fist, black outline, white fill."""
    finger = 5 <= x <= 9 and 0 <= y <= 14
    fist = 5 <= x <= 20 and 12 <= y <= 25
    inside_finger = 6 <= x <= 8 and 1 <= y <= 14
    inside_fist = 6 <= x <= 19 and 13 <= y <= 24
    knuckles = y == 17 and x in (12, 16)
    if inside_finger or (inside_fist and not knuckles):
        return (255, 255, 255)
    if finger or fist or knuckles:
        return (0, 0, 0)
    return TRANSPARENT


def images(x, y):
    """Two 16 x 16 images side by side: red, then blue; magenta corners are the mask colour."""
    if x % 16 < 2 and y < 2:
        return (255, 0, 255)
    return (255, 0, 0) if x < 16 else (0, 0, 255)


def face(x, y):
    """A 16 x 16 picture: left half in the test face colour, right half navy, one white pixel."""
    if (x, y) == (0, 0):
        return (255, 255, 255)
    return (200, 100, 50) if x < 8 else (0, 0, 128)


def check_states():
    """The six 16 x 16 state images of the check-box tree side by side, on the mask colour
    magenta: none, unchecked, checked, unchecked with checked items below, checked with checked
    items below, locked."""
    mask, border, white = (255, 0, 255), (28, 81, 128), (255, 255, 255)
    tick_colour, partial = (33, 161, 33), (140, 200, 140)
    locked_fill, locked_mark = (200, 200, 200), (110, 110, 110)
    pixels = [[mask] * (16 * 6) for _ in range(16)]

    def put(img, x, y, colour):
        pixels[y][img * 16 + x] = colour

    def box(img, fill):
        for y in range(2, 15):
            for x in range(1, 14):
                edge = x in (1, 13) or y in (2, 14)
                put(img, x, y, border if edge else fill)

    def tick(img, colour):
        # A check mark three pixels thick from (4,8) down to (6,10), then up to (11,5).
        for x, y in [(4, 8), (5, 9), (6, 10), (7, 9), (8, 8), (9, 7), (10, 6), (11, 5)]:
            for dy in range(3):
                put(img, x, y + dy - 1, colour)

    def square(img, colour):
        for y in range(6, 11):
            for x in range(5, 10):
                put(img, x, y, colour)

    box(1, white)
    box(2, white)
    tick(2, tick_colour)
    box(3, white)
    square(3, partial)
    box(4, partial)
    tick(4, tick_colour)
    box(5, locked_fill)
    tick(5, locked_mark)
    return lambda x, y: pixels[y][x]


def item_images():
    """The 16 x 16 images of the backup items that the trees of the pages share, side by side on
    the mask colour magenta: a disc of the item's own colour with a white centre."""
    colours = [(29, 98, 186), (46, 139, 87), (218, 165, 32), (178, 34, 34), (106, 90, 205), (70, 130, 180),
               (210, 105, 30), (60, 179, 113), (128, 128, 0), (199, 21, 133), (0, 139, 139), (139, 69, 19),
               (112, 128, 144)]

    def pixel(x, y):
        img, cx, cy = x // 16, x % 16 + 0.5, y + 0.5
        d = math.hypot(cx - 8, cy - 8)
        if d <= 2.5:
            return (255, 255, 255)
        if d <= 7:
            return colours[img]
        return (255, 0, 255)
    return pixel, 16 * len(colours)


def near_segment(px, py, x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / float(dx * dx + dy * dy)))
    return math.hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= width


def vault(x, y):
    """The program's 32 x 32 icon: a blue vault door with a white Z."""
    cx, cy = x + 0.5, y + 0.5
    if (near_segment(cx, cy, 9, 9, 23, 9, 1.6) or near_segment(cx, cy, 23, 9, 9, 23, 1.6)
            or near_segment(cx, cy, 9, 23, 23, 23, 1.6)):
        return (255, 255, 255)
    d = math.hypot(cx - 16, cy - 16)
    if d <= 15:
        return (20, 70, 160) if d > 13 else (40, 110, 210)
    return TRANSPARENT


def busy(x, y):
    """The 32 x 32 busy cursor: an arrow with a small clock beside it."""
    cx, cy = x + 0.5, y + 0.5
    d = math.hypot(cx - 21, cy - 21)
    if d <= 8:
        if d > 6.5 or near_segment(cx, cy, 21, 21, 21, 16, 0.8) or near_segment(cx, cy, 21, 21, 25, 21, 0.8):
            return (0, 0, 0)
        return (255, 255, 255)
    if y < 17 and x <= y * 0.62:
        edge = x == 0 or x >= int(y * 0.62) or y == 16
        return (0, 0, 0) if edge else (255, 255, 255)
    return TRANSPARENT


if __name__ == "__main__":
    bmp("WndTestImages.bmp", 32, 16, images)
    bmp("ButtonTestFace.bmp", 16, 16, face)
    bmp("CheckStates.bmp", 16 * 6, 16, check_states())
    item_pixel, item_width = item_images()
    bmp("ItemImages.bmp", item_width, 16, item_pixel)
    icon_file("Previous.ico", 16, arrow(False))
    icon_file("Next.ico", 16, arrow(True))
    icon_file("Hand.cur", 32, hand, hotspot=(6, 0))
    icon_file("Vaultra.ico", 32, vault)
    icon_file("Busy.cur", 32, busy, hotspot=(0, 0))
