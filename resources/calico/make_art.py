#!/usr/bin/env python3
"""Writes calico's icons: a tear-off calendar page per day of the month in
three styles, the copy feedback picture, and the program icon, plus the
resource script lines that number them (icons.rc).

Each icon holds a picture for every size the program asks for: the day and
feedback pictures at the notification area's 16, 20, 24 and 32 pixels (100,
125, 150 and 200 % scaling), each drawn for its size with digits of its own
size; the program icon also at the large sizes of the options window.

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
BLACK, MAROON, SILVER, GREY, RED, WHITE = 0, 1, 7, 8, 9, 15
CLEAR = None  # shows whatever is behind the icon

# Bold digits for each icon size, 5 columns by 8 rows at 16 pixels.
DIGITS = {
    '0': [".###.", "##.##", "##.##", "##.##", "##.##", "##.##", "##.##", ".###."],
    '1': ["..##.", ".###.", "..##.", "..##.", "..##.", "..##.", "..##.", ".####"],
    '2': [".###.", "##.##", "...##", "..##.", ".##..", "##...", "##...", "#####"],
    '3': ["####.", "...##", "...##", ".###.", "...##", "...##", "...##", "####."],
    '4': ["...##", "..###", ".#.##", "#..##", "#####", "...##", "...##", "...##"],
    '5': ["#####", "##...", "##...", "####.", "...##", "...##", "##.##", ".###."],
    '6': [".###.", "##...", "##...", "####.", "##.##", "##.##", "##.##", ".###."],
    '7': ["#####", "...##", "...##", "..##.", "..##.", ".##..", ".##..", ".##.."],
    '8': [".###.", "##.##", "##.##", ".###.", "##.##", "##.##", "##.##", ".###."],
    '9': [".###.", "##.##", "##.##", "##.##", ".####", "...##", "...##", ".###."],
}

# 6 by 10 for 20 pixels.
DIGITS_20 = {
    '0': [".####.", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", ".####."],
    '1': ["..##..", ".###..", "####..", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..", ".####."],
    '2': [".####.", "##..##", "....##", "....##", "...##.", "..##..", ".##...", "##....", "##....", "######"],
    '3': ["#####.", "....##", "....##", "....##", ".####.", "....##", "....##", "....##", "....##", "#####."],
    '4': ["....##", "...###", "..####", ".##.##", "##..##", "######", "....##", "....##", "....##", "....##"],
    '5': ["######", "##....", "##....", "#####.", "....##", "....##", "....##", "....##", "##..##", ".####."],
    '6': [".####.", "##....", "##....", "#####.", "##..##", "##..##", "##..##", "##..##", "##..##", ".####."],
    '7': ["######", "....##", "....##", "...##.", "...##.", "..##..", "..##..", ".##...", ".##...", ".##..."],
    '8': [".####.", "##..##", "##..##", "##..##", ".####.", "##..##", "##..##", "##..##", "##..##", ".####."],
    '9': [".####.", "##..##", "##..##", "##..##", "##..##", ".#####", "....##", "....##", "....##", ".####."],
}

# 7 by 12 for 24 pixels.
DIGITS_24 = {
    '0': [".#####.", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##",
          "##...##", "##...##", "##...##", ".#####."],
    '1': ["..##...", ".###...", "####...", "..##...", "..##...", "..##...", "..##...", "..##...",
          "..##...", "..##...", "..##...", "######."],
    '2': [".#####.", "##...##", ".....##", ".....##", ".....##", "....##.", "...##..", "..##...",
          ".##....", "##.....", "##.....", "#######"],
    '3': ["######.", ".....##", ".....##", ".....##", ".....##", "..####.", ".....##", ".....##",
          ".....##", ".....##", ".....##", "######."],
    '4': [".....##", "....###", "...####", "..##.##", ".##..##", "##...##", "#######", ".....##",
          ".....##", ".....##", ".....##", ".....##"],
    '5': ["#######", "##.....", "##.....", "##.....", "######.", ".....##", ".....##", ".....##",
          ".....##", ".....##", "##...##", ".#####."],
    '6': [".#####.", "##.....", "##.....", "##.....", "######.", "##...##", "##...##", "##...##",
          "##...##", "##...##", "##...##", ".#####."],
    '7': ["#######", ".....##", ".....##", "....##.", "....##.", "...##..", "...##..", "..##...",
          "..##...", "..##...", "..##...", "..##..."],
    '8': [".#####.", "##...##", "##...##", "##...##", "##...##", ".#####.", "##...##", "##...##",
          "##...##", "##...##", "##...##", ".#####."],
    '9': [".#####.", "##...##", "##...##", "##...##", "##...##", "##...##", ".######", ".....##",
          ".....##", ".....##", ".....##", ".#####."],
}

# 10 by 16 for 32 pixels: stems three pixels wide, bars two high.
DIGITS_32 = {
    '0': [".########.", "##########"] + ["###....###"] * 12 + ["##########", ".########."],
    '1': ["....###...", "...####...", "..#####...", ".##.###..."] + ["....###..."] * 10 +
         ["..#######.", "..#######."],
    '2': [".########.", "##########", "###....###", ".......###", ".......###", ".......###",
          "......####", ".....####.", "....####..", "...####...", "..####....", ".####.....",
          "####......", "###.......", "##########", "##########"],
    '3': ["#########.", "##########"] + [".......###"] * 4 + ["..#######.", "..#######."] +
         [".......###"] * 6 + ["##########", "#########."],
    '4': ["......####", ".....#####", "....######", "...###.###", "..###..###", ".###...###",
          "###....###", "##########", "##########"] + [".......###"] * 7,
    '5': ["##########", "##########"] + ["###......."] * 3 + ["#########.", "##########"] +
         [".......###"] * 5 + ["###....###"] * 2 + ["##########", ".########."],
    '6': [".########.", "##########"] + ["###......."] * 3 + ["#########.", "##########"] +
         ["###....###"] * 7 + ["##########", ".########."],
    '7': ["##########", "##########", ".......###", ".......###", "......###.", "......###.",
          ".....###..", ".....###..", "....###...", "....###..."] + ["...###...."] * 6,
    '8': [".########.", "##########"] + ["###....###"] * 4 + [".########.", ".########."] +
         ["###....###"] * 6 + ["##########", ".########."],
    '9': [".########.", "##########"] + ["###....###"] * 7 + ["##########", ".#########"] +
         [".......###"] * 3 + ["##########", ".########."],
}

# How a day picture is laid out at each size: the page's top (the rings
# stand above it), the band under the rings, the rings' width, the
# dog-eared corner, the digits, the gap between two digits and their top.
DAY_LAYOUT = {
    16: dict(top=2, band=2, ring=2, fold=2, digits=DIGITS, gap=1, digit_top=6),
    20: dict(top=2, band=2, ring=2, fold=2, digits=DIGITS_20, gap=2, digit_top=7),
    24: dict(top=3, band=3, ring=3, fold=3, digits=DIGITS_24, gap=2, digit_top=9),
    32: dict(top=4, band=4, ring=4, fold=4, digits=DIGITS_32, gap=2, digit_top=12),
}
# The notification area's sizes, largest first; the program icon also has the
# options window's large sizes.
DAY_SIZES = (32, 24, 20, 16)
PROGRAM_SIZES = (64, 48, 40, 32, 24, 20, 16)

for _font in (DIGITS, DIGITS_20, DIGITS_24, DIGITS_32):
    for _rows in _font.values():
        assert len(_rows) == len(_font['0']) and all(len(r) == len(_font['0'][0]) for r in _rows)

# Each style: page colour (CLEAR lets the task bar show through), ink of the
# day number, outline, rings and the header band under them.
STYLES = {
    'white': dict(page=WHITE, ink=RED, outline=GREY, rings=BLACK, band=RED),
    'clear': dict(page=CLEAR, ink=BLACK, outline=BLACK, rings=BLACK, band=BLACK),
    'gray': dict(page=SILVER, ink=RED, outline=GREY, rings=BLACK, band=RED),
}


class Canvas:
    """A picture of palette indexes (or CLEAR), (0, 0) at the top left."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[CLEAR] * width for _ in range(height)]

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

    def digits(self, x, y, text, colour, font=DIGITS, gap=1):
        for ch in text:
            for gy, row in enumerate(font[ch]):
                for gx, bit in enumerate(row):
                    if bit == '#':
                        self.put(x + gx, y + gy, colour)
            x += len(font[ch][0]) + gap


def page(canvas, left, top, right, bottom, style, scale=1, band=None, ring=None, fold=None):
    """A calendar page with a dog-eared lower right corner and two rings; the
    band, the rings and the fold are 2 * scale pixels unless given."""
    s = STYLES[style]
    band = 2 * scale if band is None else band
    ring = 2 * scale if ring is None else ring
    fold = 2 * scale if fold is None else fold
    canvas.fill_rect(left, top, right, bottom, s['page'])
    canvas.frame_rect(left, top, right, bottom, s['outline'])
    canvas.fill_rect(left + 1, top + 1, right - 1, top + 1 + band, s['band'])
    # The dog-eared corner: clear beyond a diagonal fold.
    for y in range(bottom - fold - 1, bottom):
        for x in range(right - fold - 1, right):
            beyond = (right - 1 - x) + (bottom - 1 - y)
            if beyond < fold:
                canvas.put(x, y, CLEAR)
            elif beyond == fold:
                canvas.put(x, y, s['outline'])
    width = right - left
    for ring_x in (left + width // 4, right - width // 4 - ring):
        canvas.fill_rect(ring_x, top - ring, ring_x + ring, top + ring, s['rings'])


def day_icon(style, day, size=16):
    layout = DAY_LAYOUT[size]
    canvas = Canvas(size, size)
    page(canvas, 0, layout['top'], size, size, style,
         band=layout['band'], ring=layout['ring'], fold=layout['fold'])
    text = str(day)
    font = layout['digits']
    glyph = len(font['0'][0])
    width = glyph * len(text) + layout['gap'] * (len(text) - 1)
    canvas.digits((size - width + 1) // 2, layout['digit_top'], text, STYLES[style]['ink'],
                  font, layout['gap'])
    return canvas


def px(value, scale):
    """A length of the 16-pixel drawing at another size, to the nearest pixel."""
    return int(value * scale + 0.5)


def feedback_icon(style, size=16):
    """Two overlapping pages: the date has gone to the clipboard."""
    k = size / 16
    layout = DAY_LAYOUT[size]
    canvas = Canvas(size, size)
    marks = dict(band=layout['band'], ring=layout['ring'], fold=layout['fold'])
    page(canvas, px(5, k), px(2, k), size, px(12, k), style, **marks)
    page(canvas, 0, px(7, k), px(11, k), size, style, **marks)
    ink = STYLES[style]['ink']
    thick = max(1, px(1, k))
    for y in (11, 13):
        canvas.fill_rect(px(2, k), px(y, k), px(8, k), px(y, k) + thick, ink)
    return canvas


def program_icon(size):
    """A white page with a red band and a grid of days, one marked."""
    k = size / 16
    canvas = Canvas(size, size)
    page(canvas, 0, px(2, k), size, size, 'white', band=px(2, k), ring=px(2, k), fold=px(2, k))
    for row in range(3):
        for col in range(4):
            x = px(2 + col * 3, k)
            y = px(6 + row * 3, k)
            colour = RED if (row, col) == (1, 2) else GREY
            canvas.fill_rect(x, y, x + px(2, k), y + px(2, k), colour)
    return canvas


def dib_bits(canvas):
    """4-bit rows, bottom-up, each padded to a multiple of 4 bytes."""
    stride = ((canvas.width * 4 + 31) // 32) * 4
    out = bytearray()
    for row in reversed(canvas.pixels):
        row = [0 if c is CLEAR else c for c in row]
        packed = bytearray()
        for x in range(0, canvas.width, 2):
            packed.append((row[x] << 4) | row[x + 1])
        packed.extend(b'\0' * (stride - len(packed)))
        out += packed
    return bytes(out)


def mask_bits(canvas):
    """1-bit AND mask, bottom-up: set where the icon shows what is behind it."""
    stride = ((canvas.width + 31) // 32) * 4
    out = bytearray()
    for row in reversed(canvas.pixels):
        packed = bytearray(stride)
        for x, colour in enumerate(row):
            if colour is CLEAR:
                packed[x // 8] |= 0x80 >> (x % 8)
        out += packed
    return bytes(out)


def ico_bytes(canvases):
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
    images = []
    for c in canvases:
        xor, mask = dib_bits(c), mask_bits(c)
        header = struct.pack('<IiiHHIIiiII', 40, c.width, c.height * 2, 1, 4, 0,
                             len(xor) + len(mask), 0, 0, 16, 16)
        images.append(header + palette + xor + mask)
    out = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for c, image in zip(canvases, images):
        out += struct.pack('<BBBBHHII', c.width, c.height, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    for image in images:
        out += image
    return bytes(out)


def image_numbers():
    """(resource number, file name, canvas) for every icon, as the program numbers them."""
    items = [(110, 'calico.ico', [program_icon(n) for n in PROGRAM_SIZES])]
    for day in range(1, 32):
        items.append((110 + day if day <= 30 else 145, 'white_%02d.ico' % day,
                      [day_icon('white', day, n) for n in DAY_SIZES]))
        clear = 151 + day if day <= 8 else (152 + day if day <= 30 else 183)
        items.append((clear, 'clear_%02d.ico' % day, [day_icon('clear', day, n) for n in DAY_SIZES]))
        items.append((184 + day if day <= 30 else 215, 'gray_%02d.ico' % day,
                      [day_icon('gray', day, n) for n in DAY_SIZES]))
    items.append((148, 'copied.ico', [feedback_icon('white', n) for n in DAY_SIZES]))
    items.append((184, 'clear_copied.ico', [feedback_icon('clear', n) for n in DAY_SIZES]))
    return sorted(items, key=lambda item: item[0])


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    icons = os.path.join(directory, 'icons')
    os.makedirs(icons, exist_ok=True)
    lines = ['/* Written by make_art.py: the icons by resource number. */']
    for number, name, canvases in image_numbers():
        with open(os.path.join(icons, name), 'wb') as f:
            f.write(ico_bytes(canvases))
        lines.append('%d ICON "icons/%s"' % (number, name))
    with open(os.path.join(directory, 'icons.rc'), 'w', newline='\n') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
