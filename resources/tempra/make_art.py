#!/usr/bin/env python3
"""Writes the bitmaps and the icon of tempra (16-colour BMP and ICO files).

The small pictures are drawn on a 16-pixel grid; for 150 % and 200 % screens
each also comes 1.5 and 2 times as large (add24.bmp, add32.bmp ...), made
with an edge-keeping pixel-art scaler so diagonals stay smooth instead of
turning into stairs. The start-up picture is drawn anew at each size.

Run from anywhere: python3 make_art.py [output directory]
The outputs are checked in; run this again after changing a picture.
Standard library only, and the output is byte-for-byte reproducible.
"""

import os
import struct
import sys

# The standard 16-colour palette, in the order the system uses.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]

# One letter per palette entry in the pictures below. '.' is the button face
# (silver), the background of every control bar glyph.
INK = {
    'k': 0, 'r': 1, 'g': 2, 'o': 3, 'n': 4, 'p': 5, 't': 6, '.': 7, 's': 7,
    'd': 8, 'R': 9, 'G': 10, 'Y': 11, 'B': 12, 'M': 13, 'C': 14, 'W': 15,
}

# Control bar glyphs, 16 x 16, on the button face.
GLYPHS = {
    'add.bmp': """
................
..kkkkkkkk......
..kWWWWWWkk.....
..kWWWWWWkWk....
..kWWWWWWkkkk...
..kWdddddWWWk...
..kWWWWWWWWWk...
..kWddddWgggg...
..kWWWWWWgGGg...
..kWddddggGGggg.
..kWWWWWgGGGGGg.
..kWWWWWgGGGGGg.
..kkkkkkggGGggg.
.........gGGg...
.........gggg...
................
""",
    'edit.bmp': """
................
..kkkkkkkk......
..kWWWWWWkk..kk.
..kWWWWWWkWkkRRk
..kWddddWkkkRRRk
..kWWWWWWWWkYkRk
..kWddddWWkYYkk.
..kWWWWWWkYYYk..
..kWddddkYYYk...
..kWWWWkYYYk....
..kWdddkoYk.....
..kWWWWkkok.....
..kWWWkkkkW.....
..kWWWWWWWWk....
..kkkkkkkkkk....
................
""",
    'copy.bmp': """
................
.kkkkkkk........
.kWWWWWkk.......
.kWddddkWk......
.kWWWWWkkkk.....
.kWdddkkkkkkk...
.kWWWWkWWWWWkk..
.kWdddkWddddkWk.
.kWWWWkWWWWWkkkk
.kWdddkWddddddWk
.kkkkkkWWWWWWWWk
......kWddddddWk
......kWWWWWWWWk
......kWddddddWk
......kkkkkkkkkk
................
""",
    'delete.bmp': """
................
................
..rr........rr..
..rRr......rRr..
...rRr....rRr...
....rRr..rRr....
.....rRrrRr.....
......rRRr......
......rRRr......
.....rRrrRr.....
....rRr..rRr....
...rRr....rRr...
..rRr......rRr..
..rr........rr..
................
................
""",
    'launch.bmp': """
................
....kk..........
....kGk.........
....kGGk........
....kGGGk.......
.k..kGGGGk......
..k.kGGGGGk.....
....kGGGGGGk....
.kk.kGGGGGGgk...
....kGGGGGgk....
..k.kGGGGgk.....
.k..kGGGgk......
....kGGgk.......
....kGgk........
....kkk.........
................
""",
    'enable.bmp': """
................
................
.kkkkkkkkkkk....
.kWWWWWWWWWk..g.
.kWWWWWWWWWk.gg.
.kWWWWWWWWWkggg.
.kWWWWWWWWWggg..
.kWWgWWWWWgggk..
.kWWggWWWgggWk..
.kWWgggWgggWWk..
.kWWWgggggWWWk..
.kWWWWgggWWWWk..
.kWWWWWgWWWWWk..
.kkkkkkkkkkkkk..
................
................
""",
    'info.bmp': """
................
.....nnnnnn.....
...nnBBBBBBnn...
..nBBBBBBBBBBn..
..nBBBBWWBBBBn..
.nBBBBBWWBBBBBn.
.nBBBBBBBBBBBBn.
.nBBBBWWWBBBBBn.
.nBBBBBWWBBBBBn.
.nBBBBBWWBBBBBn.
.nBBBBBWWBBBBBn.
..nBBBBWWBBBBn..
..nBBBWWWWBBBn..
...nnBBBBBBnn...
.....nnnnnn.....
................
""",
    'open.bmp': """
................
................
................
..........kkk...
.kkkk....k...k.k
kYWYWk.......kk.
kWYWYkkkkkk..kkk
kYWYWYWYWYk.....
kWYWYWkkkkkkkkkk
kYWYWkoooooooook
kWYWkoooooooook.
kYWkoooooooook..
kWkoooooooook...
kkkkkkkkkkkk....
................
................
""",
    'save.bmp': """
................
.kkkkkkkkkkkkkk.
.knnkWWWWWWknnk.
.knnkWWWWWWknnk.
.knnkWWWWWWknnk.
.knnkWWWWWWknnk.
.knnnkkkkkknnnk.
.knnnnnnnnnnnnk.
.knnkkkkkkkknnk.
.knnksssssdknnk.
.knnksskksdknnk.
.knnksskksdknnk.
.knnksssssdknnk.
..kkkkkkkkkkkkk.
................
................
""",
    'barpos.bmp': """
................
.kkkkkkkkkkkkkk.
.knnnnnnnnnnnnk.
.kkkkkkkkkkkkkk.
.kttttttttttttk.
.kkkkkkkkkkkkkk.
.ktkWWWWWWWWWWk.
.ktkWWWWkWWWWWk.
.ktkWWWkkWWWWWk.
.ktkWWkkkkkkkWk.
.ktkWWWkkWWWWWk.
.ktkWWWWkWWWWWk.
.ktkWWWWWWWWWWk.
.kkkkkkkkkkkkkk.
................
................
""",
    'help.bmp': """
................
.....nnnnnn.....
....nBBBBBBn....
...nBBnnnnBBn...
...nBBn..nBBn...
...nnn...nBBn...
........nBBn....
.......nBBn.....
......nBBn......
......nBBn......
......nnnn......
................
......nnnn......
......nBBn......
......nnnn......
................
""",
}

# Faces of the input controls' companion buttons, 16 x 16 on the button
# face; each also gets a pressed face, shifted one pixel down and right.
COMPANION_GLYPHS = {
    'browse': """
................
................
................
................
................
................
................
................
................
..kk...kk...kk..
..kk...kk...kk..
................
................
................
................
................
""",
    'pencil': """
................
................
..........kk....
.........kRRk...
........kYkRk...
.......kYYYk....
......kYYYk.....
.....kYYYk......
....kYYYk.......
...kYYYk........
...koYk.........
...kkk..........
...k............
................
................
................
""",
    'calendar': """
................
................
..kkkkkkkkkkk...
..kRRRRRRRRRk...
..kRRRRRRRRRk...
..kkkkkkkkkkk...
..kWWWWWWWWWk...
..kWdWdWdWdWk...
..kWWWWWWWWWk...
..kWdWdWdWdWk...
..kWWWWWWWWWk...
..kWdWdWdWWWk...
..kWWWWWWWWWk...
..kkkkkkkkkkk...
................
................
""",
}

# The month arrows of the pop-up calendar, on its light grey.
MONTH_ARROWS = {
    'prevmon.bmp': """
.........
.....k...
....kk...
...kkk...
..kkkk...
...kkk...
....kk...
.....k...
.........
""",
    'nextmon.bmp': """
.........
...k.....
...kk....
...kkk...
...kkkk..
...kkk...
...kk....
...k.....
.........
""",
}


def pressed(canvas, shift=1):
    """The same face pushed in: moved down and to the right."""
    out = Canvas(canvas.width, canvas.height)
    for y in range(canvas.height - shift):
        for x in range(canvas.width - shift):
            out.pixels[y + shift][x + shift] = canvas.pixels[y][x]
    return out


def _at(canvas, x, y):
    x = min(max(x, 0), canvas.width - 1)
    y = min(max(y, 0), canvas.height - 1)
    return canvas.pixels[y][x]


def scale2x(canvas):
    """Twice the size; a corner takes its neighbours' colour where two of them agree."""
    out = Canvas(canvas.width * 2, canvas.height * 2)
    for y in range(canvas.height):
        for x in range(canvas.width):
            p = _at(canvas, x, y)
            a, b = _at(canvas, x, y - 1), _at(canvas, x + 1, y)
            c, d = _at(canvas, x - 1, y), _at(canvas, x, y + 1)
            e = [p, p, p, p]
            if b != c and a != d:
                e[0] = a if c == a else p
                e[1] = b if a == b else p
                e[2] = c if d == c else p
                e[3] = d if b == d else p
            for i, colour in enumerate(e):
                out.pixels[2 * y + i // 2][2 * x + i % 2] = colour
    return out


def scale3x(canvas):
    """Three times the size, by the same rule for edges and corners."""
    out = Canvas(canvas.width * 3, canvas.height * 3)
    for y in range(canvas.height):
        for x in range(canvas.width):
            a, b, c = (_at(canvas, x - 1, y - 1), _at(canvas, x, y - 1),
                       _at(canvas, x + 1, y - 1))
            d, e, f = _at(canvas, x - 1, y), _at(canvas, x, y), _at(canvas, x + 1, y)
            g, h, i = (_at(canvas, x - 1, y + 1), _at(canvas, x, y + 1),
                       _at(canvas, x + 1, y + 1))
            block = [e] * 9
            if b != h and d != f:
                block[0] = d if d == b else e
                block[1] = b if (d == b and e != c) or (b == f and e != a) else e
                block[2] = f if b == f else e
                block[3] = d if (d == b and e != g) or (d == h and e != a) else e
                block[5] = f if (b == f and e != i) or (h == f and e != c) else e
                block[6] = d if d == h else e
                block[7] = h if (d == h and e != i) or (h == f and e != g) else e
                block[8] = f if h == f else e
            for k, colour in enumerate(block):
                out.pixels[3 * y + k // 3][3 * x + k % 3] = colour
    return out


def one_and_a_half(canvas):
    """1.5 times the size: every second pixel of the three-times picture."""
    big = scale3x(canvas)
    out = Canvas(canvas.width * 3 // 2, canvas.height * 3 // 2)
    for y in range(out.height):
        for x in range(out.width):
            out.pixels[y][x] = big.pixels[2 * y + 1][2 * x + 1]
    return out


# The sizes each small picture comes in: the name's suffix and the scaler.
LARGER = (('24', one_and_a_half), ('32', scale2x))


def write_sizes(directory, name, canvas, make=lambda c, side: c):
    """name.bmp, name24.bmp and name32.bmp; make finishes a picture of a size."""
    write(directory, name + '.bmp', bmp_bytes(make(canvas, 16)))
    for suffix, scaler in LARGER:
        write(directory, name + suffix + '.bmp', bmp_bytes(make(scaler(canvas), int(suffix))))


# The label bar background: a light woven texture that keeps black text legible.
PATTERN = """
WsssWsss
ssssssss
ssdsssds
ssssssss
sWsssWss
ssssssss
sssdsssd
ssssssss
"""

ICON_16 = """
................
.kkkkkkkkkk.....
.kRRRRRRRRk.....
.kRkRRRRkRk.....
.kWWWWWWWWk.....
.kWkWkWkWk......
.kWWWWWWk.nnnn..
.kWkWkWkknWWWWn.
.kWWWWWknWWnWWWn
.kWkWkWknWWnWWWn
.kWWWWWknWWnnnWn
.kkkkkkknWWWWWWn
........nWWWWWWn
.........nWWWWn.
..........nnnn..
................
"""

# Tiny bitmap font for the start-up picture: 5 columns, 7 rows above the
# baseline and 2 below for descenders. Only the letters the picture uses.
FONT = {
    'T': ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", ".....", "....."],
    'E': ["#####", "#....", "#....", "####.", "#....", "#....", "#####", ".....", "....."],
    'S': [".####", "#....", "#....", ".###.", "....#", "....#", "####.", ".....", "....."],
    'V': ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#..", ".....", "....."],
    'W': ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#", ".....", "....."],
    'a': [".....", ".....", ".###.", "....#", ".####", "#...#", ".####", ".....", "....."],
    'c': [".....", ".....", ".####", "#....", "#....", "#....", ".####", ".....", "....."],
    'd': ["....#", "....#", ".####", "#...#", "#...#", "#...#", ".####", ".....", "....."],
    'e': [".....", ".....", ".###.", "#...#", "#####", "#....", ".###.", ".....", "....."],
    'f': ["..##.", ".#...", "####.", ".#...", ".#...", ".#...", ".#...", ".....", "....."],
    'h': ["#....", "#....", "####.", "#...#", "#...#", "#...#", "#...#", ".....", "....."],
    'i': ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###.", ".....", "....."],
    'l': [".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###.", ".....", "....."],
    'm': [".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#", ".....", "....."],
    'n': [".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#", ".....", "....."],
    'o': [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###.", ".....", "....."],
    'p': [".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."],
    'r': [".....", ".....", "#.##.", "##..#", "#....", "#....", "#....", ".....", "....."],
    's': [".....", ".....", ".####", "#....", ".###.", "....#", "####.", ".....", "....."],
    't': [".#...", ".#...", "####.", ".#...", ".#...", ".#...", "..##.", ".....", "....."],
    'u': [".....", ".....", "#...#", "#...#", "#...#", "#...#", ".####", ".....", "....."],
    'v': [".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#..", ".....", "....."],
    'w': [".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#.", ".....", "....."],
    '0': [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###.", ".....", "....."],
    '1': ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###.", ".....", "....."],
    '5': ["#####", "#....", "####.", "....#", "....#", "#...#", ".###.", ".....", "....."],
    '.': [".....", ".....", ".....", ".....", ".....", ".##..", ".##..", ".....", "....."],
    ' ': ["....."] * 9,
}


class Canvas:
    """A picture of palette indexes, (0, 0) at the top left."""

    def __init__(self, width, height, fill=7):
        self.width = width
        self.height = height
        self.pixels = [[fill] * width for _ in range(height)]

    @classmethod
    def from_art(cls, art):
        rows = [line for line in art.strip('\n').split('\n')]
        canvas = cls(len(rows[0]), len(rows))
        for y, line in enumerate(rows):
            if len(line) != canvas.width:
                raise ValueError('ragged picture row %d: %r' % (y, line))
            for x, ch in enumerate(line):
                canvas.pixels[y][x] = INK[ch]
        return canvas

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill_rect(self, left, top, right, bottom, colour):
        for y in range(top, bottom):
            for x in range(left, right):
                self.put(x, y, colour)

    def frame_rect(self, left, top, right, bottom, colour):
        for x in range(left, right):
            self.put(x, top, colour)
            self.put(x, bottom - 1, colour)
        for y in range(top, bottom):
            self.put(left, y, colour)
            self.put(right - 1, y, colour)

    def line(self, x0, y0, x1, y1, colour, thick=1):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.fill_rect(x0, y0, x0 + thick, y0 + thick, colour)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, radius, colour):
        for y in range(cy - radius, cy + radius + 1):
            for x in range(cx - radius, cx + radius + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius + radius:
                    self.put(x, y, colour)

    def text(self, x, y, text, colour, scale=1):
        for ch in text:
            glyph = FONT[ch]
            for gy, row in enumerate(glyph):
                for gx, bit in enumerate(row):
                    if bit == '#':
                        self.fill_rect(x + gx * scale, y + gy * scale,
                                       x + (gx + 1) * scale, y + (gy + 1) * scale, colour)
            x += 6 * scale

    @staticmethod
    def text_width(text, scale=1):
        return (6 * len(text) - 1) * scale


def dib_bits(canvas):
    """4-bit rows, bottom-up, each padded to a multiple of 4 bytes."""
    stride = ((canvas.width * 4 + 31) // 32) * 4
    out = bytearray()
    for row in reversed(canvas.pixels):
        packed = bytearray()
        for x in range(0, canvas.width, 2):
            hi = row[x]
            lo = row[x + 1] if x + 1 < canvas.width else 0
            packed.append((hi << 4) | lo)
        packed.extend(b'\0' * (stride - len(packed)))
        out += packed
    return bytes(out)


def palette_bytes():
    return b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)


def info_header(width, height, image_size):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, 4, 0, image_size, 0, 0, 16, 16)


def bmp_bytes(canvas):
    bits = dib_bits(canvas)
    header_size = 14 + 40 + 64
    file_header = struct.pack('<2sIHHI', b'BM', header_size + len(bits), 0, 0, header_size)
    return file_header + info_header(canvas.width, canvas.height, len(bits)) + palette_bytes() + bits


def mask_bits(canvas, transparent):
    """1-bit AND mask, bottom-up: set where the icon shows the desktop."""
    stride = ((canvas.width + 31) // 32) * 4
    out = bytearray()
    for row in reversed(canvas.pixels):
        packed = bytearray(stride)
        for x, colour in enumerate(row):
            if colour == transparent:
                packed[x // 8] |= 0x80 >> (x % 8)
        out += packed
    return bytes(out)


def ico_bytes(canvases, transparent=7):
    """An icon file holding each canvas; pixels of the transparent colour are clear."""
    images = []
    for canvas in canvases:
        clear = Canvas(canvas.width, canvas.height)
        clear.pixels = [[0 if c == transparent else c for c in row] for row in canvas.pixels]
        xor = dib_bits(clear)
        mask = mask_bits(canvas, transparent)
        images.append(info_header(canvas.width, canvas.height * 2, len(xor) + len(mask))
                      + palette_bytes() + xor + mask)
    out = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for canvas, image in zip(canvases, images):
        out += struct.pack('<BBBBHHII', canvas.width, canvas.height, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    for image in images:
        out += image
    return bytes(out)


def draw_calendar_and_clock(canvas, left, top, scale):
    """The program's emblem: a calendar page with a clock in front of it."""
    s = scale
    canvas.fill_rect(left, top, left + 18 * s, top + 20 * s, 15)
    canvas.fill_rect(left, top, left + 18 * s, top + 5 * s, 9)
    canvas.frame_rect(left, top, left + 18 * s, top + 20 * s, 0)
    for ring in (4, 12):
        canvas.fill_rect(left + ring * s, top - 2 * s, left + (ring + 2) * s, top + 3 * s, 0)
    for row in range(3):
        for col in range(4):
            x = left + (2 + col * 4) * s
            y = top + (7 + row * 4) * s
            canvas.fill_rect(x, y, x + 2 * s, y + 2 * s, 8)
    cx, cy, r = left + 21 * s, top + 19 * s, 9 * s
    canvas.disc(cx, cy, r + s, 4)
    canvas.disc(cx, cy, r - s, 15)
    for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)):
        tx, ty = cx + dx * (r - 3 * s), cy + dy * (r - 3 * s)
        canvas.fill_rect(tx - s // 2, ty - s // 2, tx - s // 2 + s, ty - s // 2 + s, 4)
    canvas.line(cx, cy, cx, cy - 6 * s, 0, max(1, s))
    canvas.line(cx, cy, cx + 4 * s, cy + 2 * s, 0, max(1, s))
    canvas.fill_rect(cx - s, cy - s, cx + s, cy + s, 9)


def icon_32():
    canvas = Canvas(32, 32)
    draw_calendar_and_clock(canvas, 0, 2, 1)
    return canvas


def splash(half_steps=2):
    """The start-up picture: title, subtitle, version and the emblem, drawn
    at half_steps / 2 times its 320 x 160 (2, 3 or 4: 100, 150, 200 %)."""
    def at(v):
        return v * half_steps // 2

    def size(v):
        return max(1, (v * half_steps + 1) // 2)

    width, height = at(320), at(160)
    canvas = Canvas(width, height, 4)
    for y in range(at(118), height):
        for x in range(width):
            if (x // size(1) + y // size(1)) % 2 == 0:
                canvas.pixels[y][x] = 12
    canvas.frame_rect(0, 0, width, height, 15)
    canvas.frame_rect(at(3), at(3), width - at(3), height - at(3), 8)
    draw_calendar_and_clock(canvas, at(18), at(30), at(3))
    title = 'Tempra'
    canvas.text(at(133), at(31), title, 0, at(5))
    canvas.text(at(130), at(28), title, 11, at(5))
    canvas.text(at(130), at(84), 'Event Scheduler', 15, at(2))
    canvas.text(at(130), at(130), 'Version 1.05 for Windows', 15, max(1, at(1)))
    return canvas


def write(directory, name, data):
    with open(os.path.join(directory, name), 'wb') as f:
        f.write(data)


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, art in GLYPHS.items():
        write_sizes(directory, name[:-4], Canvas.from_art(art))
    # The weave keeps its 8 pixels at 150 %: a brush pattern of 12 would
    # break its rhythm; at 200 % it is doubled.
    write(directory, 'pattern.bmp', bmp_bytes(Canvas.from_art(PATTERN)))
    write(directory, 'pattern32.bmp', bmp_bytes(scale2x(Canvas.from_art(PATTERN))))
    for name, art in COMPANION_GLYPHS.items():
        face = Canvas.from_art(art)
        write_sizes(directory, name, face)
        write_sizes(directory, name + 'dn', face, lambda c, side: pressed(c, side // 16))
    for name, art in MONTH_ARROWS.items():
        write_sizes(directory, name[:-4], Canvas.from_art(art))
    write(directory, 'splash.bmp', bmp_bytes(splash(2)))
    write(directory, 'splash24.bmp', bmp_bytes(splash(3)))
    write(directory, 'splash32.bmp', bmp_bytes(splash(4)))
    # Small and large at 100, 150 and 200 %: 16, 24, 32, 48 and 64.
    small, large = Canvas.from_art(ICON_16), icon_32()
    write(directory, 'tempra.ico', ico_bytes([large, small, one_and_a_half(small),
                                              one_and_a_half(large), scale2x(large)]))


if __name__ == '__main__':
    main()
