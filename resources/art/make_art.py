#!/usr/bin/env python3
"""Draws the small bitmaps, icons and cursors of the resource libraries.

Run from this folder: it rewrites the .bmp, .ico and .cur files next to it. Only the standard
library is used, so the pictures can be remade anywhere.
"""
import colorsys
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


# The standard 16-colour palette of 4-bit pictures; the four button colours of tool bars among
# them (black, dark grey, light grey, white).
PALETTE16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def bmp16(path, width, height, pixel):
    """A 4-bit (16-colour) bottom-up BMP; pixel(x, y) gives a colour of PALETTE16."""
    stride = ((width * 4 + 31) // 32) * 4
    rows = []
    for y in reversed(range(height)):
        indices = [PALETTE16.index(pixel(x, y)) for x in range(width)]
        if width % 2:
            indices.append(0)
        row = bytes((indices[i] << 4) | indices[i + 1] for i in range(0, len(indices), 2))
        rows.append(row + b"\0" * (stride - len(row)))
    data = b"".join(rows)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE16)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(data), 2835, 2835, 16, 0)
    offset = 14 + len(info) + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    with open(path, "wb") as f:
        f.write(header + info + palette + data)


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
    items below, locked. A locked item is a greyed box with no mark: it is never ticked, so it
    never looks ticked."""
    mask, border, white = (255, 0, 255), (28, 81, 128), (255, 255, 255)
    tick_colour, partial = (33, 161, 33), (140, 200, 140)
    locked_fill = (200, 200, 200)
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
    return lambda x, y: pixels[y][x]


def item_images():
    """The 16 x 16 images that the item trees, lists and buttons share, side by side on the mask
    colour magenta: the items' discs of their own colours with a white centre, and pictures where
    an image means one thing: a person (12, an identity), a person taken (13), a green arrow going
    round (20, refresh), a folder (26, the browse and add buttons) and an excluded file (34, the
    exclusion list), a globe (28, a web page) and a blue sign of information (48, a program's
    details). The list reaches image 48, the last one the pages ask for."""
    colours = [(29, 98, 186), (46, 139, 87), (218, 165, 32), (178, 34, 34), (106, 90, 205), (70, 130, 180),
               (210, 105, 30), (60, 179, 113), (128, 128, 0), (199, 21, 133), (0, 139, 139), (139, 69, 19),
               (112, 128, 144)]
    count = 49
    magenta = (255, 0, 255)

    def disc_colour(img):
        if img < len(colours):
            return colours[img]
        # The later items get hues of their own, spread round the colour wheel.
        r, g, b = colorsys.hsv_to_rgb((img * 0.618034) % 1.0, 0.7, 0.75)
        return (int(r * 255), int(g * 255), int(b * 255))

    def disc(img, x, y):
        d = math.hypot(x + 0.5 - 8, y + 0.5 - 8)
        if d <= 2.5:
            return (255, 255, 255)
        if d <= 7:
            return disc_colour(img)
        return magenta

    def person(x, y, body, outline):
        cx, cy = x + 0.5, y + 0.5
        head = math.hypot(cx - 8, cy - 5)
        if head <= 3.5:
            return outline if head > 2.6 else body
        shoulders = math.hypot((cx - 8) / 6.0, (cy - 15) / 6.0)
        if cy <= 15 and shoulders <= 1.0:
            return outline if shoulders > 0.82 or cy > 14 else body
        return magenta

    def taken(x, y):
        cx, cy = x + 0.5, y + 0.5
        d = math.hypot(cx - 11, cy - 11)
        if d <= 4.8:
            if abs((cx - 11) + (cy - 11)) < 1.2 and d < 3.6:
                return (255, 255, 255)
            return (200, 30, 30)
        return person(x, y, (180, 180, 180), (90, 90, 90))

    def inside_triangle(px, py, a, b, c):
        def side(p, q, r):
            return (p[0] - r[0]) * (q[1] - r[1]) - (q[0] - r[0]) * (p[1] - r[1])
        s1, s2, s3 = side((px, py), a, b), side((px, py), b, c), side((px, py), c, a)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)

    def refresh(x, y):
        cx, cy = x + 0.5, y + 0.5
        d = math.hypot(cx - 8, cy - 8)
        angle = math.degrees(math.atan2(cy - 8, cx - 8)) % 360
        green, dark = (60, 170, 70), (20, 100, 30)
        # A ring open at the top right, going round clockwise into the arrow's head at the top.
        if inside_triangle(cx, cy, (7.5, -0.4), (7.5, 7.6), (12.5, 3.6)):
            return green
        if 3.8 <= d <= 6.2 and not 272 <= angle <= 332:
            return dark if d > 5.6 or d < 4.3 else green
        return magenta

    def folder(x, y):
        if 2 <= x <= 7 and 3 <= y <= 4:
            return (200, 150, 30)
        if 1 <= x <= 14 and 5 <= y <= 13:
            return (200, 150, 30) if x in (1, 14) or y in (5, 13) else (250, 210, 90)
        return magenta

    def excluded(x, y):
        cx, cy = x + 0.5, y + 0.5
        if 3 <= x <= 11 and 1 <= y <= 14 and math.hypot(cx - 11, cy - 11) > 4.5:
            return (90, 90, 90) if x in (3, 11) or y in (1, 14) else (255, 255, 255)
        d = math.hypot(cx - 11, cy - 11)
        if d <= 4.5:
            if d > 3 or abs((cx - 11) - (cy - 11)) < 1.0:
                return (200, 30, 30)
            return (255, 255, 255)
        return magenta

    def globe(x, y):
        cx, cy = x + 0.5 - 8, y + 0.5 - 8
        d = math.hypot(cx, cy)
        if d > 7:
            return magenta
        # The outline, the equator, the central meridian and one meridian each side, in dark blue
        # over sea blue.
        meridian = abs(math.hypot(cx / 3.5, cy / 6.6) - 1) < 0.14
        on_line = d > 6.1 or y == 7 or x == 7 or meridian
        return (20, 60, 140) if on_line else (110, 175, 230)

    def information(x, y):
        cx, cy = x + 0.5 - 8, y + 0.5 - 8
        d = math.hypot(cx, cy)
        if d > 7:
            return magenta
        if (abs(cx) < 1.1 and -1.5 <= cy <= 4.5) or math.hypot(cx, cy + 4) < 1.2:
            return (255, 255, 255)
        return (20, 90, 190) if d < 6.2 else (10, 50, 120)

    pictures = {
        12: lambda x, y: person(x, y, (150, 170, 210), (40, 60, 120)),
        13: taken,
        20: refresh,
        26: folder,
        28: globe,
        34: excluded,
        48: information,
    }

    def pixel(x, y):
        img, x = divmod(x, 16)
        draw = pictures.get(img)
        return draw(x, y) if draw else disc(img, x, y)
    return pixel, 16 * count


def registry_tree():
    """The registry tree's 16 x 16 images on the mask colour magenta: a closed key folder, an open
    one, a text value ("ab"), a binary value (bits) and the computer."""
    magenta, outline = (255, 0, 255), (96, 72, 0)
    folder, folder_open = (240, 200, 80), (255, 230, 140)

    def key_folder(x, y, is_open):
        if 4 <= y <= 13 and 1 <= x <= 14:
            if y == 4 and x > 7:
                return magenta if not is_open else outline
            if x in (1, 14) or y in (4, 13) or (y == 5 and x > 7):
                return outline
            return folder_open if is_open and y >= 7 else folder
        if y == 3 and 2 <= x <= 6:
            return outline
        return magenta

    def text_value(x, y):
        if 2 <= x <= 13 and 2 <= y <= 13:
            if x in (2, 13) or y in (2, 13):
                return (128, 128, 128)
            glyph = {5: "..##...#....", 6: ".#..#..#....", 7: ".####..###..", 8: ".#..#..#..#.",
                     9: ".#..#..###.."}
            row = glyph.get(y)
            if row and row[x - 2] == "#":
                return (192, 0, 0)
            return (255, 255, 255)
        return magenta

    def binary_value(x, y):
        if 2 <= x <= 13 and 2 <= y <= 13:
            if x in (2, 13) or y in (2, 13):
                return (128, 128, 128)
            if y in (5, 6, 9, 10) and x in (4, 5, 9, 10):
                return (0, 0, 160)
            return (255, 255, 255)
        return magenta

    def computer(x, y):
        if 1 <= x <= 14 and 1 <= y <= 10:
            if x in (1, 14) or y in (1, 10):
                return (64, 64, 64)
            return (0, 128, 128) if 3 <= x <= 12 and 3 <= y <= 8 else (192, 192, 192)
        if 6 <= x <= 9 and y == 11 or 3 <= x <= 12 and 12 <= y <= 13:
            return (128, 128, 128)
        return magenta

    drawings = [lambda x, y: key_folder(x, y, False), lambda x, y: key_folder(x, y, True), text_value,
                binary_value, computer]
    return lambda x, y: drawings[x // 16](x % 16, y), 16 * len(drawings)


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


def compiler(x, y):
    """The compiler's 32 x 32 icon: a page of blue lines turning into a green block."""
    cx, cy = x + 0.5, y + 0.5
    if 3 <= x <= 20 and 2 <= y <= 29:
        if x in (3, 20) or y in (2, 29):
            return (60, 60, 60)
        if x >= 6 and x <= 17 and y % 4 == 1 and 5 <= y <= 25:
            return (40, 110, 210)
        return (255, 255, 255)
    if near_segment(cx, cy, 21, 16, 25, 16, 1.2) or near_segment(cx, cy, 25, 16, 23, 14, 1.0) \
            or near_segment(cx, cy, 25, 16, 23, 18, 1.0):
        return (30, 140, 60)
    if 24 <= x <= 30 and 19 <= y <= 28:
        return (20, 100, 40) if x in (24, 30) or y in (19, 28) else (60, 180, 90)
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


def panel_button(x, y):
    """The 16 x 16 icon of caption panel buttons and balloon tips: a blue disc with a white "i"."""
    cx, cy = x + 0.5, y + 0.5
    if math.hypot(cx - 8, cy - 8) > 7.5:
        return TRANSPARENT
    if (x in (7, 8) and (y in (3, 4) or 6 <= y <= 12)) or (y == 12 and 6 <= x <= 9) or (y == 6 and x == 6):
        return (255, 255, 255)
    return (30, 90, 200)


def toolbar_images(size, fills, background):
    """A strip of tool bar images, one per fill colour: a square framed in black with a white
    highlight and a dark grey shadow, on the background colour."""
    def pixel(x, y):
        fill = fills[x // size]
        x %= size
        last = size - 3
        if not (2 <= x <= last and 2 <= y <= last):
            return background
        if x == last or y == last:
            return (0, 0, 0)
        if x == 2 or y == 2:
            return (128, 128, 128) if (x, y) == (last - 1, 2) else (0, 0, 0)
        if x == 3 or y == 3:
            return (255, 255, 255)
        if x == last - 1 or y == last - 1:
            return (128, 128, 128)
        return fill
    return pixel

def chunk(fourcc, data):
    """A RIFF chunk, padded to an even length."""
    return fourcc + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def avi(path, width, height, frame_count, fps, pixel):
    """A silent, uncompressed 8-bit AVI clip as the animation control plays it (one video stream,
    one key frame per chunk, an index). pixel(frame, x, y) gives (r, g, b), y from the top."""
    frames = [[[pixel(f, x, y) for x in range(width)] for y in range(height)] for f in range(frame_count)]
    colours = sorted({c for frame in frames for row in frame for c in row})
    assert len(colours) <= 256
    index_of = {c: i for i, c in enumerate(colours)}
    stride = (width + 3) & ~3
    bits = [b"".join(bytes(index_of[c] for c in frame[y]) + b"\0" * (stride - width)
                     for y in reversed(range(height))) for frame in frames]
    size = stride * height
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
    strf = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, size, 0, 0, len(colours), 0) + palette
    avih = struct.pack("<14I", 1000000 // fps, size * fps, 0, 0x10, frame_count, 0, 1, size, width, height, 0, 0, 0, 0)
    strh = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"vids", b"DIB ", 0, 0, 0, 0, 1, fps, 0, frame_count, size,
                       0xFFFFFFFF, 0, 0, 0, width, height)
    hdrl = b"hdrl" + chunk(b"avih", avih) + chunk(b"LIST", b"strl" + chunk(b"strh", strh) + chunk(b"strf", strf))
    movi = b"movi"
    index = b""
    for data in bits:
        index += struct.pack("<4sIII", b"00db", 0x10, len(movi), len(data))
        movi += chunk(b"00db", data)
    body = b"AVI " + chunk(b"LIST", hdrl) + chunk(b"LIST", movi) + chunk(b"idx1", index)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def transfer(frame, x, y):
    """144 x 40, 12 frames: a sheet of paper flies in an arc from a folder to a globe."""
    background, outline = (212, 208, 200), (64, 64, 64)
    # The folder on the left.
    if 6 <= x <= 34 and 14 <= y <= 34:
        tab = y < 18 and x > 18
        if tab:
            return background
        edge = x in (6, 34) or y in (14, 34) or (y == 18 and x >= 18)
        return outline if edge else (240, 200, 80)
    # The globe on the right: a blue disc with lighter meridian and equator.
    d = math.hypot(x + 0.5 - 124, y + 0.5 - 24)
    if d <= 12:
        if d > 11:
            return outline
        if abs(x + 0.5 - 124) < 1 or abs(y + 0.5 - 24) < 1 or abs(d - 6) < 0.6:
            return (150, 200, 255)
        return (40, 110, 210)
    # The sheet: 10 x 13, on an arc from above the folder to above the globe.
    t = frame / 11.0
    left = int(22 + t * 90)
    top = int(16 - math.sin(t * math.pi) * 14)
    if left <= x < left + 10 and top <= y < top + 13:
        if x in (left, left + 9) or y in (top, top + 12):
            return outline
        return (160, 160, 160) if (y - top) % 3 == 0 and x < left + 7 else (255, 255, 255)
    return background


def burning_disc(frame, count):
    """A 48 x 48 disc turning: grey with a hole, a blue sector that goes round once in count frames,
    and a red laser spot at the right."""
    angle = 2 * math.pi * frame / count

    def pixel(x, y):
        cx, cy = x + 0.5 - 24, y + 0.5 - 24
        d = math.hypot(cx, cy)
        if 16 <= d <= 19 and abs(cy) <= 2 and cx > 0:
            return (220, 30, 30)
        if d > 21 or d < 4:
            return (236, 233, 216)
        if d > 20 or d < 5:
            return (90, 90, 90)
        a = (math.atan2(cy, cx) - angle) % (2 * math.pi)
        return (40, 110, 210) if a < math.pi / 3 else (200, 200, 210)
    return pixel


# A 5 x 7 pixel font for the words drawn into the pages' pictures: each glyph seven rows of five
# bits, the leftmost pixel in the highest bit.
GLYPHS = {
    ' ': (0, 0, 0, 0, 0, 0, 0), '!': (4, 4, 4, 4, 0, 0, 4), "'": (12, 4, 8, 0, 0, 0, 0),
    '(': (2, 4, 8, 8, 8, 4, 2), ')': (8, 4, 2, 2, 2, 4, 8), ',': (0, 0, 0, 0, 12, 4, 8),
    '-': (0, 0, 0, 31, 0, 0, 0), '.': (0, 0, 0, 0, 0, 12, 12), '/': (0, 1, 2, 4, 8, 16, 0),
    ':': (0, 12, 12, 0, 12, 12, 0), '<': (2, 4, 8, 16, 8, 4, 2), '>': (8, 4, 2, 1, 2, 4, 8),
    '?': (14, 17, 1, 2, 4, 0, 4), '&': (12, 18, 20, 8, 21, 18, 13),
    '0': (14, 17, 19, 21, 25, 17, 14), '1': (4, 12, 4, 4, 4, 4, 14), '2': (14, 17, 1, 2, 4, 8, 31),
    '3': (31, 2, 4, 2, 1, 17, 14), '4': (2, 6, 10, 18, 31, 2, 2), '5': (31, 16, 30, 1, 1, 17, 14),
    '6': (6, 8, 16, 30, 17, 17, 14), '7': (31, 1, 2, 4, 8, 8, 8), '8': (14, 17, 17, 14, 17, 17, 14),
    '9': (14, 17, 17, 15, 1, 2, 12),
    'A': (14, 17, 17, 17, 31, 17, 17), 'B': (30, 17, 17, 30, 17, 17, 30), 'C': (14, 17, 16, 16, 16, 17, 14),
    'D': (28, 18, 17, 17, 17, 18, 28), 'E': (31, 16, 16, 30, 16, 16, 31), 'F': (31, 16, 16, 30, 16, 16, 16),
    'G': (14, 17, 16, 23, 17, 17, 15), 'H': (17, 17, 17, 31, 17, 17, 17), 'I': (14, 4, 4, 4, 4, 4, 14),
    'J': (7, 2, 2, 2, 2, 18, 12), 'K': (17, 18, 20, 24, 20, 18, 17), 'L': (16, 16, 16, 16, 16, 16, 31),
    'M': (17, 27, 21, 21, 17, 17, 17), 'N': (17, 17, 25, 21, 19, 17, 17), 'O': (14, 17, 17, 17, 17, 17, 14),
    'P': (30, 17, 17, 30, 16, 16, 16), 'Q': (14, 17, 17, 17, 21, 18, 13), 'R': (30, 17, 17, 30, 20, 18, 17),
    'S': (15, 16, 16, 14, 1, 1, 30), 'T': (31, 4, 4, 4, 4, 4, 4), 'U': (17, 17, 17, 17, 17, 17, 14),
    'V': (17, 17, 17, 17, 17, 10, 4), 'W': (17, 17, 17, 21, 21, 21, 10), 'X': (17, 17, 10, 4, 10, 17, 17),
    'Y': (17, 17, 17, 10, 4, 4, 4), 'Z': (31, 1, 2, 4, 8, 16, 31),
    'a': (0, 0, 14, 1, 15, 17, 15), 'b': (16, 16, 22, 25, 17, 17, 30), 'c': (0, 0, 14, 16, 16, 17, 14),
    'd': (1, 1, 13, 19, 17, 17, 15), 'e': (0, 0, 14, 17, 31, 16, 14), 'f': (6, 9, 8, 28, 8, 8, 8),
    'g': (0, 15, 17, 17, 15, 1, 14), 'h': (16, 16, 22, 25, 17, 17, 17), 'i': (4, 0, 12, 4, 4, 4, 14),
    'j': (2, 0, 6, 2, 2, 18, 12), 'k': (16, 16, 18, 20, 24, 20, 18), 'l': (12, 4, 4, 4, 4, 4, 14),
    'm': (0, 0, 26, 21, 21, 17, 17), 'n': (0, 0, 22, 25, 17, 17, 17), 'o': (0, 0, 14, 17, 17, 17, 14),
    'p': (0, 0, 30, 17, 30, 16, 16), 'q': (0, 0, 13, 19, 15, 1, 1), 'r': (0, 0, 22, 25, 16, 16, 16),
    's': (0, 0, 14, 16, 14, 1, 30), 't': (8, 8, 28, 8, 8, 9, 6), 'u': (0, 0, 17, 17, 17, 19, 13),
    'v': (0, 0, 17, 17, 17, 10, 4), 'w': (0, 0, 17, 17, 21, 21, 10), 'x': (0, 0, 17, 10, 4, 10, 17),
    'y': (0, 0, 17, 17, 15, 1, 14), 'z': (0, 0, 31, 2, 4, 8, 31),
}


def text_width(text, scale=1):
    return len(text) * 6 * scale - scale


def text_pixel(text, left, top, x, y, scale=1):
    """Whether (x, y) is a pixel of the text drawn with its top-left corner at (left, top)."""
    cx, cy = (x - left) // scale, (y - top) // scale
    if x < left or y < top or cy >= 7 or cx < 0:
        return False
    index, column = divmod(cx, 6)
    if index >= len(text) or column == 5:
        return False
    return bool(GLYPHS.get(text[index], GLYPHS['?'])[cy] & (16 >> column))


def blend(a, b, t):
    return tuple(int(round(p + (q - p) * t)) for p, q in zip(a, b))


PAGE_FACE = (0x61, 0x70, 0x94)
PAGE_LINE = (0x7B, 0x9A, 0xCE)


def page_empty(x, y):
    """The 217 x 130 picture of the placeholder page: the program's vault door in a pale ring, and
    under it the hint to choose an item of the tree."""
    cx, cy = x + 0.5, y + 0.5
    d = math.hypot(cx - 108.5, cy - 48)
    if d <= 34:
        if (near_segment(cx, cy, 92, 32, 125, 32, 3.2) or near_segment(cx, cy, 125, 32, 92, 64, 3.2)
                or near_segment(cx, cy, 92, 64, 125, 64, 3.2)):
            return (255, 255, 255)
        return (20, 70, 160) if d > 30 else (40, 110, 210)
    if d <= 44:
        return blend((214, 226, 245), (255, 255, 255), (d - 34) / 10.0)
    line = "Choose an item on the left"
    if text_pixel(line, (217 - text_width(line)) // 2, 106, x, y):
        return (55, 55, 55)
    return (255, 255, 255)


def header_band(width, height, title, title_left, label=None, label_span=(0, 106)):
    """A page header: a band shading from pale blue at its top to a deeper blue at its bottom, a
    line under it, the page's title in dark grey and a label on the buttons' colour over the
    columns of label_span (where the page's own button would stand among the buttons to the other
    pages). Every column right of the title's end is alike, so that the band can be tiled."""
    def pixel(x, y):
        if y == height - 1:
            return PAGE_LINE
        if label is not None and label_span[0] <= x < label_span[1]:
            if text_pixel(label, label_span[0] + 8, (height - 8) // 2, x, y):
                return (255, 255, 255)
            return blend(PAGE_FACE, (0x7A, 0x88, 0xA8), y / float(height))
        if text_pixel(title, title_left, (height - 8) // 2, x, y):
            return (0x37, 0x37, 0x37)
        return blend((0xF7, 0xF9, 0xFF), (0xD2, 0xDC, 0xEE), y / float(height - 1))
    return pixel


def jump_button(width, height, label):
    """The face of a button that leads to another page: the label and an arrow in white on the
    buttons' colour, with rounded corners that show the band behind."""
    def pixel(x, y):
        corner = (x in (0, width - 1) and y in (0, height - 1))
        if corner:
            return blend((0xF7, 0xF9, 0xFF), (0xD2, 0xDC, 0xEE), y / 30.0)
        left = (width - text_width(label + " >")) // 2
        if text_pixel(label + " >", left, (height - 7) // 2, x, y):
            return (255, 255, 255)
        if x in (0, width - 1) or y in (0, height - 1):
            return (0x4A, 0x58, 0x78)
        return blend((0x78, 0x88, 0xAA), PAGE_FACE, y / float(height))
    return pixel

def name_link(x, y):
    """The mark between the job name and the backup name while one follows the other: a bracket
    whose arms point at the two boxes, with a small chain link on its middle."""
    arm = y in (0, 1, 28, 29) and x <= 4
    bar = x in (3, 4) and 0 <= y <= 29
    dx, dy = x - 4.0, y - 14.5
    ring = (dx / 3.2) ** 2 + (dy / 5.0) ** 2
    if 0.45 <= ring <= 1.3:
        return PAGE_FACE
    if ring < 0.45:
        return (255, 255, 255)
    if arm or bar:
        return PAGE_FACE
    return (255, 255, 255)


def about_picture(x, y):
    """The 300 x 64 picture at the top of the About box: the program's vault door on a band that
    fades from the buttons' blue-grey into white, with a thin line under it."""
    if y == 63:
        return (123, 154, 206)
    cx, cy = x + 0.5, y + 0.5
    d = math.hypot(cx - 34, cy - 32)
    if d <= 24:
        if (near_segment(cx, cy, 22, 20, 46, 20, 2.4) or near_segment(cx, cy, 46, 20, 22, 44, 2.4)
                or near_segment(cx, cy, 22, 44, 46, 44, 2.4)):
            return (255, 255, 255)
        return (20, 70, 160) if d > 21 else (40, 110, 210)
    t = min(1.0, x / 299.0)
    face = (0x61, 0x70, 0x94)
    return tuple(int(round(c + (255 - c) * t)) for c in face)


def about_images(x, y):
    """The About box's 16-pixel images on magenta: a globe (the web site) and an envelope (mail)."""
    magenta = (255, 0, 255)
    index, x = divmod(x, 16)
    cx, cy = x + 0.5, y + 0.5
    if index == 0:
        d = math.hypot(cx - 8, cy - 8)
        if d > 7:
            return magenta
        if d > 6 or abs(cx - 8) < 0.8 or abs(cy - 8) < 0.8 or abs(math.hypot((cx - 8) * 2.2, cy - 8) - 7) < 0.9:
            return (20, 70, 160)
        return (120, 180, 240)
    if not (1 <= x <= 14 and 3 <= y <= 12):
        return magenta
    if x in (1, 14) or y in (3, 12) or near_segment(cx, cy, 1.5, 3.5, 8, 9, 0.6) or near_segment(cx, cy, 14.5, 3.5, 8, 9, 0.6):
        return (90, 90, 90)
    return (255, 255, 240)


LAYOUT_SIZE = (200, 136)


def layout_window(x, y):
    """The frame both layout pictures share: a window with a blue title bar on a white page."""
    w, h = LAYOUT_SIZE
    if x in (0, w - 1) or y in (0, h - 1):
        return (60, 60, 60)
    if y < 14:
        return (97, 112, 148)
    return None


def layout_normal(x, y):
    """The normal wizard: a column of steps at the left, a form, and Back and Next buttons."""
    frame = layout_window(x, y)
    if frame:
        return frame
    w, h = LAYOUT_SIZE
    if 6 <= x <= 52 and 20 <= y <= h - 8:
        step = (y - 24) // 16
        if 0 <= step < 6 and 24 + step * 16 <= y <= 32 + step * 16:
            if 10 <= x <= 18:
                return (97, 112, 148) if step == 2 else (200, 205, 215)
            if 22 <= x <= 48 and y in (26 + step * 16, 27 + step * 16):
                return (120, 120, 120)
        return (235, 238, 244)
    if 60 <= x <= w - 8 and 22 <= y <= 93 and (y - 22) % 14 in (0, 1):
        return (120, 120, 120) if x <= 60 + (w - 68) * (2 + (y - 22) // 14 % 3) // 5 else (255, 255, 255)
    for left in (w - 92, w - 48):
        if left <= x <= left + 40 and h - 26 <= y <= h - 10:
            return (97, 112, 148)
    return (255, 255, 255)


def layout_easy(x, y):
    """The easy layout: two large choices (what to back up, where to) and one start button."""
    frame = layout_window(x, y)
    if frame:
        return frame
    w, h = LAYOUT_SIZE
    for left, colour in ((12, (230, 180, 60)), (106, (60, 150, 90))):
        if left <= x <= left + 82 and 24 <= y <= 84:
            if left + 26 <= x <= left + 56 and 38 <= y <= 66:
                return colour
            return (235, 238, 244)
    if 60 <= x <= w - 60 and h - 34 <= y <= h - 12:
        return (97, 112, 148)
    return (255, 255, 255)


SUMMARY_BACK = (0xF0, 0xF0, 0xF0)
SUMMARY_BAND_TOP = (0x9C, 0xAE, 0xCE)
MAGENTA = (255, 0, 255)


def summary_band(x, y):
    """The summary strip's top edge: a blue line fading into the strip's grey; all columns alike."""
    return blend(SUMMARY_BAND_TOP, SUMMARY_BACK, y / 5.0)


def summary_button_back(x, y):
    """The tab behind the summary's collapse button: the band, darker, with sloped ends."""
    w = 76
    if x < 6 - y or x > w - 7 + y:
        return summary_band(x, y)
    return blend(PAGE_FACE, SUMMARY_BAND_TOP, y / 6.0)


def summary_button(pointing_up):
    """Four images of the collapse button (normal, hot, pressed, disabled), 51 x 6 each: a small
    white chevron pointing up (collapse) or down (expand) on the tab, magenta around it."""
    colours = [(255, 255, 255), (0xFF, 0xF3, 0xB0), (0xC8, 0xC8, 0xC8), (0x8C, 0x8C, 0x8C)]
    def pixel(x, y):
        image, x = divmod(x, 51)
        row = (5 - y) if pointing_up else y
        if 1 <= row <= 4 and abs(x - 25) <= 5 - row:
            return colours[image]
        if abs(x - 25) <= 9:
            return blend(PAGE_FACE, SUMMARY_BAND_TOP, y / 6.0)
        return MAGENTA
    return pixel


HOME_BLUE = (0x61, 0x70, 0x94)
HOME_PALE = (0xEF, 0xF3, 0xFA)


def home_banner(x, y):
    """The home page's banner, 59 high: a blue band with the program's name at its left, shading
    to pale at its foot; every column from x 600 on is alike, so that it can be widened."""
    if y >= 55:
        return blend(PAGE_LINE, (255, 255, 255), (y - 55) / 4.0)
    if x < 600 and text_pixel("Zelvo Backup", 24, 14, x, y, 3):
        return (255, 255, 255)
    if x < 600 and text_pixel("Back up, validate and restore your data", 26, 40, x, y):
        return (0xDB, 0xE4, 0xF4)
    return blend(HOME_BLUE, (0x8C, 0x9C, 0xC0), y / 55.0)


def home_bottom(x, y):
    """The home page's bottom strip, 18 high, its columns from x 600 on alike."""
    if y == 0:
        return PAGE_LINE
    if x < 600 and text_pixel("www.zelvo-soft.com", 8, 6, x, y):
        return (255, 255, 255)
    return blend((0x8C, 0x9C, 0xC0), HOME_BLUE, y / 17.0)


def home_column(width, right):
    """A column beside the home page's buttons: pale, with a line on its inner edge; its rows from
    y 200 to 300 are alike, so that it can be lengthened."""
    def pixel(x, y):
        edge = 0 if right else width - 1
        if x == edge:
            return PAGE_LINE
        if y < 200 and ((x - y // 2) % 24 == 0):
            return blend(HOME_PALE, PAGE_LINE, 0.35)
        return HOME_PALE
    return pixel


def home_button(width, height, title, line, hot, grey=False):
    """A picture button of the home page: a rounded face with a round mark, a title and a line;
    grey: the same button greyed, as a disabled one shows."""
    face = (0xF2, 0xF2, 0xF2) if grey else (0xE4, 0xEC, 0xFA) if hot else (0xF4, 0xF7, 0xFC)
    def pixel(x, y):
        if (x < 2 or x > width - 3) and (y < 2 or y > height - 3):
            return (255, 255, 255)
        if x in (0, width - 1) or y in (0, height - 1):
            return (0xD4, 0xD4, 0xD4) if grey else PAGE_LINE if hot else (0xC8, 0xD2, 0xE6)
        if (x - 30) ** 2 + (y - height // 2) ** 2 <= 19 ** 2:
            inner = (x - 30) ** 2 + (y - height // 2) ** 2 <= 11 ** 2
            return (255, 255, 255) if inner else (0xB4, 0xB4, 0xB4) if grey else HOME_BLUE
        if text_pixel(title, 60, 14, x, y, 2):
            return (0xA0, 0xA0, 0xA0) if grey else (0x37, 0x37, 0x37)
        if text_pixel(line, 60, 38, x, y):
            return (0xB0, 0xB0, 0xB0) if grey else (0x55, 0x60, 0x78)
        return face
    return pixel


def side_by_side(width, faces):
    """Images of one width set side by side in one strip, as an image list cuts them."""
    def pixel(x, y):
        return faces[x // width](x % width, y)
    return pixel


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
    icon_file("Scrivo.ico", 32, compiler)
    icon_file("PanelButton.ico", 16, panel_button)
    bmp16("MenuToolbar16.bmp", 16 * 4, 15,
          toolbar_images(16, [(255, 0, 0), (0, 128, 0), (0, 0, 255), (255, 255, 0)], (192, 192, 192)))
    bmp("MenuToolbar20.bmp", 20 * 3, 20,
        toolbar_images(20, [(200, 40, 40), (40, 160, 40), (40, 40, 200)], (192, 192, 192)))
    registry_pixel, registry_width = registry_tree()
    bmp("RegistryTree.bmp", registry_width, 16, registry_pixel)
    avi("Transfer.avi", 144, 40, 12, 8, transfer)
    bmp("LayoutNormal.bmp", LAYOUT_SIZE[0], LAYOUT_SIZE[1], layout_normal)
    bmp("LayoutEasy.bmp", LAYOUT_SIZE[0], LAYOUT_SIZE[1], layout_easy)
    avi("BurningDisc.avi", 48, 48, 8, 8, lambda f, x, y: burning_disc(f, 8)(x, y))
    bmp("PageEmpty.bmp", 217, 130, page_empty)
    bmp("DataHeader.bmp", 600, 31, header_band(600, 31, "Choose the data", 330, "Backup data"))
    bmp("ToMyFiles.bmp", 83, 17, jump_button(83, 17, "My Files"))
    bmp("ToPrograms.bmp", 95, 17, jump_button(95, 17, "Programs"))
    bmp("ProjectHeader.bmp", 600, 31, header_band(600, 31, "Name the backup job", 300, "Backup job"))
    bmp("ProgressHeader.bmp", 600, 31, header_band(600, 31, "Backing up your data", 300, "Backup"))
    bmp("NameLink.bmp", 8, 30, name_link)
    bmp("EasyHeader.bmp", 1024, 36, header_band(1024, 36, "Name the backup and choose where it goes", 330, "Easy backup"))
    bmp("SettingsHeader.bmp", 1024, 36, header_band(1024, 36, "How the backup is written", 330, "Settings"))
    bmp("MediaHeader.bmp", 600, 31, header_band(600, 31, "Choose where the backup goes", 330, "Backup media"))
    bmp("RestoreInfoHeader.bmp", 600, 31, header_band(600, 31, "Open the backup to restore from", 300, "Restore"))
    bmp("RestoreItemsHeader.bmp", 600, 31, header_band(600, 31, "Choose the data to restore", 330, "Restore data"))
    bmp("RestoreFoldersHeader.bmp", 600, 31, header_band(600, 31, "Choose the files to restore", 330))
    bmp("RestoreAppsHeader.bmp", 600, 31, header_band(600, 31, "Choose the programs to restore", 330))
    bmp("RestoreProgressHeader.bmp", 600, 31, header_band(600, 31, "Restoring your data", 300, "Restore"))
    bmp("ToRestoreItems.bmp", 78, 17, jump_button(78, 17, "Items"))
    bmp("FoldersHeader.bmp", 600, 31, header_band(600, 31, "Choose files and folders", 330, "My Files", (106, 202)))
    bmp("AppsHeader.bmp", 600, 31, header_band(600, 31, "Choose the programs", 330, "Programs", (202, 316)))
    bmp("ToData.bmp", 78, 17, jump_button(78, 17, "Data"))

    bmp("AboutPicture.bmp", 300, 64, about_picture)
    bmp("AboutImages.bmp", 32, 16, about_images)
    bmp16("MainToolbar.bmp", 16 * 8, 15,
          toolbar_images(16, [(0, 0, 128), (0, 128, 0), (128, 0, 128), (0, 128, 128), (128, 128, 0), (255, 0, 0),
                              (0, 0, 255), (128, 128, 128)], (192, 192, 192)))
    bmp("SummaryBand.bmp", 8, 6, summary_band)
    bmp("SummaryButtonBack.bmp", 76, 6, summary_button_back)
    bmp("SummaryCollapse.bmp", 51 * 4, 6, summary_button(True))
    bmp("SummaryExpand.bmp", 51 * 4, 6, summary_button(False))
    bmp("HomeBanner.bmp", 650, 59, home_banner)
    bmp("HomeBottom.bmp", 650, 18, home_bottom)
    bmp("HomeLeft.bmp", 128, 341, home_column(128, False))
    bmp("HomeRight.bmp", 161, 341, home_column(161, True))
    for name, width, title, line in (("Backup", 241, "Back up", "Make a backup of your data"),
                                     ("Restore", 246, "Restore", "Bring back data from a backup"),
                                     ("Schedule", 246, "Schedule", "Let a job run at set times")):
        bmp("Home%s.bmp" % name, width, 61, home_button(width, 61, title, line, False))
        bmp("Home%sHot.bmp" % name, width, 61, home_button(width, 61, title, line, True))
    bmp("ScheduleHeader.bmp", 650, 58, header_band(650, 58, "Let backup jobs run by themselves", 130, "Schedule"))
    bmp("ScheduleNew.bmp", 206 * 2, 49, side_by_side(206, [
        home_button(206, 49, "New task", "Schedule a backup job", hot) for hot in (False, True)]))
    bmp("ScheduleDelete.bmp", 206 * 3, 51, side_by_side(206, [
        home_button(206, 51, "Delete task", "Remove a scheduled job", hot, grey)
        for hot, grey in ((False, False), (True, False), (False, True))]))
