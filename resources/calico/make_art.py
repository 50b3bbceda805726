#!/usr/bin/env python3
"""Writes calico's icons: a tear-off calendar page per day of the month in
three styles, the copy feedback picture, and the program icon, plus the
resource script lines that number them (icons.rc).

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

# Bold digits, 5 columns by 8 rows.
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

    def digits(self, x, y, text, colour, scale=1):
        for ch in text:
            for gy, row in enumerate(DIGITS[ch]):
                for gx, bit in enumerate(row):
                    if bit == '#':
                        self.fill_rect(x + gx * scale, y + gy * scale,
                                       x + (gx + 1) * scale, y + (gy + 1) * scale, colour)
            x += 6 * scale


def page(canvas, left, top, right, bottom, style, scale=1):
    """A calendar page with a dog-eared lower right corner and two rings."""
    s = STYLES[style]
    canvas.fill_rect(left, top, right, bottom, s['page'])
    canvas.frame_rect(left, top, right, bottom, s['outline'])
    canvas.fill_rect(left + 1, top + 1, right - 1, top + 1 + 2 * scale, s['band'])
    # The dog-eared corner: clear beyond a diagonal fold.
    fold = 2 * scale
    for y in range(bottom - fold - 1, bottom):
        for x in range(right - fold - 1, right):
            beyond = (right - 1 - x) + (bottom - 1 - y)
            if beyond < fold:
                canvas.put(x, y, CLEAR)
            elif beyond == fold:
                canvas.put(x, y, s['outline'])
    width = right - left
    for ring_x in (left + width // 4, right - width // 4 - 2 * scale):
        canvas.fill_rect(ring_x, top - 2 * scale, ring_x + 2 * scale, top + 2 * scale,
                         s['rings'])


def day_icon(style, day):
    canvas = Canvas(16, 16)
    page(canvas, 0, 2, 16, 16, style)
    text = str(day)
    width = 6 * len(text) - 1
    canvas.digits((16 - width + 1) // 2, 6, text, STYLES[style]['ink'])
    return canvas


def feedback_icon(style):
    """Two overlapping pages: the date has gone to the clipboard."""
    canvas = Canvas(16, 16)
    page(canvas, 5, 2, 16, 12, style)
    page(canvas, 0, 7, 11, 16, style)
    ink = STYLES[style]['ink']
    for y in (11, 13):
        canvas.fill_rect(2, y, 8, y + 1, ink)
    return canvas


def program_icon(size):
    """A white page with a red band and a grid of days, one marked."""
    scale = size // 16
    canvas = Canvas(size, size)
    page(canvas, 0, 2 * scale, size, size, 'white', scale)
    for row in range(3):
        for col in range(4):
            x = (2 + col * 3) * scale
            y = (6 + row * 3) * scale
            colour = RED if (row, col) == (1, 2) else GREY
            canvas.fill_rect(x, y, x + 2 * scale, y + 2 * scale, colour)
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
    items = [(110, 'calico.ico', [program_icon(32), program_icon(16)])]
    for day in range(1, 32):
        items.append((110 + day if day <= 30 else 145, 'white_%02d.ico' % day,
                      [day_icon('white', day)]))
        clear = 151 + day if day <= 8 else (152 + day if day <= 30 else 183)
        items.append((clear, 'clear_%02d.ico' % day, [day_icon('clear', day)]))
        items.append((184 + day if day <= 30 else 215, 'gray_%02d.ico' % day,
                      [day_icon('gray', day)]))
    items.append((148, 'copied.ico', [feedback_icon('white')]))
    items.append((184, 'clear_copied.ico', [feedback_icon('clear')]))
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
