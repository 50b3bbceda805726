#!/usr/bin/env python3
"""Writes the icons of Wakely: the program icon, the about box flag and the
61 built-in alarm icons, each drawn at every size the program asks for (SIZES:
the small and the large icon at 100, 125, 150 and 200 % scaling) as an image
with alpha, so that no size is stretched from another.

Run from anywhere: python3 make_art.py [output directory]
The outputs are checked in; run this again after changing a picture.
Standard library only, and the output is byte-for-byte reproducible.

Every picture is a list of shapes given as distance functions on a 32 x 32
grid, so every size comes from one drawing: each shape is filled and ringed
by a dark outline one pixel wide at any size.
"""

import math
import os
import struct
import sys

INK = {
    'k': (32, 32, 40), 'w': (255, 255, 255), 'r': (220, 40, 40), 'R': (150, 20, 20),
    'o': (245, 140, 30), 'y': (250, 210, 40), 'Y': (255, 240, 150), 'g': (60, 170, 60),
    'G': (20, 110, 40), 'b': (50, 110, 220), 'B': (20, 50, 140), 'c': (110, 200, 240),
    'p': (150, 70, 190), 'P': (240, 130, 180), 'n': (140, 90, 50), 'N': (90, 55, 30),
    's': (190, 190, 200), 'd': (110, 110, 120), 't': (40, 170, 160), 'l': (250, 230, 200),
}


# ---- distance functions on the 32 x 32 grid (negative inside) ----

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    def d(x, y):
        k = math.hypot((x - cx) / rx, (y - cy) / ry)
        return (k - 1) * min(rx, ry)
    return d


def box(x0, y0, x1, y1, r=0):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def segment(x0, y0, x1, y1, w):
    def d(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0, min(1, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy or 1)))
        return math.hypot(x - x0 - t * dx, y - y0 - t * dy) - w / 2
    return d


def poly(*pts):
    def d(x, y):
        best, inside = 1e9, False
        n = len(pts)
        for i in range(n):
            (ax, ay), (bx, by) = pts[i], pts[(i + 1) % n]
            dx, dy = bx - ax, by - ay
            t = max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy or 1)))
            best = min(best, math.hypot(x - ax - t * dx, y - ay - t * dy))
            if (ay > y) != (by > y) and x < ax + (y - ay) * dx / (dy or 1e-9):
                inside = not inside
        return -best if inside else best
    return d


def ring(cx, cy, r, w):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - w / 2


def arc(cx, cy, r, w, a0, a1):
    """Part of a ring from angle a0 to a1 (degrees, 0 east, counter-clockwise, y up)."""
    def d(x, y):
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360
        lo, hi = a0 % 360, a1 % 360
        within = lo <= a <= hi if lo <= hi else (a >= lo or a <= hi)
        if within:
            return abs(math.hypot(x - cx, y - cy) - r) - w / 2
        ends = []
        for e in (a0, a1):
            ex = cx + r * math.cos(math.radians(e))
            ey = cy - r * math.sin(math.radians(e))
            ends.append(math.hypot(x - ex, y - ey) - w / 2)
        return min(ends)
    return d


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def cut(f, g):
    return lambda x, y: max(f(x, y), -g(x, y))


def star(cx, cy, r1, r2, n=5, turn=90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(turn + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return poly(*pts)


def regular(cx, cy, r, n, turn=90):
    return poly(*[(cx + r * math.cos(math.radians(turn + i * 360 / n)),
                   cy - r * math.sin(math.radians(turn + i * 360 / n))) for i in range(n)])


# ---- the pictures: (shape, ink) in painting order; ink None leaves no outline ----

def heart(cx, cy, s):
    return union(circle(cx - s * 0.5, cy - s * 0.25, s * 0.55), circle(cx + s * 0.5, cy - s * 0.25, s * 0.55),
                 poly((cx - s * 1.02, cy - s * 0.05), (cx + s * 1.02, cy - s * 0.05), (cx, cy + s * 1.1)))


def clock_face(cx, cy, r, h_angle, m_angle):
    hx = cx + r * 0.5 * math.sin(math.radians(h_angle))
    hy = cy - r * 0.5 * math.cos(math.radians(h_angle))
    mx = cx + r * 0.75 * math.sin(math.radians(m_angle))
    my = cy - r * 0.75 * math.cos(math.radians(m_angle))
    return [(circle(cx, cy, r), 'w'), (segment(cx, cy, hx, hy, 2.2), 'k!'),
            (segment(cx, cy, mx, my, 1.6), 'k!')]


def alarm_clock():
    return ([(segment(7, 27, 10, 24, 2.5), 'k!'), (segment(25, 27, 22, 24, 2.5), 'k!'),
             (arc(7, 8, 5, 3.5, 100, 200), 'y'), (arc(25, 8, 5, 3.5, -20, 80), 'y'),
             (circle(16, 17, 11), 'r')] + clock_face(16, 17, 8, 300, 0))


def bell():
    body = union(poly((6, 24), (26, 24), (23, 18), (23, 12), (9, 12), (9, 18)),
                 circle(16, 12, 7))
    return [(circle(16, 4.5, 2), 'y'), (body, 'y'), (circle(16, 26.5, 2.8), 'o'),
            (box(5, 22.5, 27, 25.5, 1.2), 'o')]


PICTURES = {}


def picture(name):
    def register(fn):
        PICTURES[name] = fn
        return fn
    return register


BUILTIN = [
    ('bell', bell),
    ('alarm clock', alarm_clock),
    ('cup', lambda: [(ring(24, 16, 4.5, 2.5), 'n'), (box(6, 9, 23, 26, 3), 'n'),
                     (box(8, 9, 21, 13), 'N'), (segment(11, 3, 12, 7, 1.5), 's!'),
                     (segment(16, 2, 17, 7, 1.5), 's!')]),
    ('star', lambda: [(star(16, 17, 14, 6), 'y')]),
    ('heart', lambda: [(heart(16, 14, 11), 'r')]),
    ('sun', lambda: [(star(16, 16, 15, 9, 12), 'o'), (circle(16, 16, 8), 'y')]),
    ('moon', lambda: [(cut(circle(15, 16, 12), circle(21, 12, 10)), 'Y')]),
    ('cloud', lambda: [(union(circle(10, 19, 6), circle(17, 14, 8), circle(24, 19, 6),
                              box(10, 17, 24, 25)), 'w')]),
    ('umbrella', lambda: [(arc(20, 25, 3, 2, 180, 360), 'k!'), (segment(16, 8, 16, 25, 2), 'k!'),
                          (cut(circle(16, 17, 13), box(0, 17, 32, 32)), 'p')]),
    ('envelope', lambda: [(box(3, 8, 29, 25, 1), 'w'),
                          (union(segment(3.5, 8.5, 16, 18, 1.5), segment(28.5, 8.5, 16, 18, 1.5)), 'k!')]),
    ('house', lambda: [(box(7, 15, 25, 28), 'l'), (poly((3, 16), (16, 4), (29, 16)), 'r'),
                       (box(13, 19, 19, 28), 'n'), (box(20, 6, 24, 13), 'R')]),
    ('key', lambda: [(union(box(14, 14, 30, 18), box(24, 17, 27, 23), box(19, 17, 22, 21)), 'y'),
                     (circle(9, 16, 7), 'y'), (circle(9, 16, 2.5), 'k!')]),
    ('book', lambda: [(box(6, 4, 26, 28, 1), 'b'), (box(9, 24, 26, 27), 'w'),
                      (box(10, 8, 22, 12), 'Y')]),
    ('music note', lambda: [(union(segment(13, 24, 13, 6, 2.5), segment(25, 21, 25, 3, 2.5),
                                   poly((12, 4), (26, 1), (26, 6), (12, 9))), 'k'),
                            (ellipse(9.5, 24.5, 4.5, 3.5), 'k'), (ellipse(21.5, 21.5, 4.5, 3.5), 'k')]),
    ('pill', lambda: [(segment(8, 24, 24, 8, 11), 'w'), (segment(8, 24, 16, 16, 11), 'r')]),
    ('gift', lambda: [(box(5, 13, 27, 28), 'r'), (box(3, 9, 29, 14), 'R'), (box(14, 9, 18, 28), 'y'),
                      (ellipse(12, 6.5, 4, 2.5), 'y'), (ellipse(20, 6.5, 4, 2.5), 'y')]),
    ('cake', lambda: [(box(5, 16, 27, 28, 1), 'P'), (box(5, 16, 27, 20, 1), 'w'),
                      (box(15, 7, 17, 16), 'b'), (ellipse(16, 5, 1.8, 2.8), 'o')]),
    ('flag', lambda: [(segment(7, 3, 7, 29, 2.5), 'k!'), (poly((8, 4), (27, 7), (8, 17)), 'g')]),
    ('tree', lambda: [(box(14, 22, 18, 29), 'n'), (poly((16, 2), (28, 24), (4, 24)), 'g')]),
    ('flower', lambda: [(segment(16, 18, 16, 30, 2.5), 'G'),
                        (union(*[circle(16 + 6 * math.cos(a), 13 + 6 * math.sin(a), 4.5)
                                 for a in [i * math.pi * 2 / 5 for i in range(5)]]), 'P'),
                        (circle(16, 13, 3.5), 'y')]),
    ('ball', lambda: [(circle(16, 16, 13), 'w'), (regular(16, 16, 5, 5), 'k'),
                      (segment(16, 11, 16, 3, 1.5), 'k!'), (segment(11, 15, 4, 12, 1.5), 'k!'),
                      (segment(21, 15, 28, 12, 1.5), 'k!'), (segment(13, 20, 9, 27, 1.5), 'k!'),
                      (segment(19, 20, 23, 27, 1.5), 'k!')]),
    ('fish', lambda: [(poly((22, 16), (30, 8), (30, 24)), 'o'), (ellipse(13, 16, 11, 7), 'o'),
                      (circle(8, 14, 1.5), 'k!')]),
    ('lightning', lambda: [(poly((19, 2), (7, 18), (15, 18), (12, 30), (25, 12), (17, 12), (21, 2)), 'y')]),
    ('drop', lambda: [(union(circle(16, 20, 9), poly((8, 17), (16, 2), (24, 17))), 'b'),
                      (ellipse(12.5, 21, 1.8, 3.5), 'c')]),
    ('flame', lambda: [(union(circle(16, 21, 9), poly((7.5, 19), (13, 2), (17, 10), (21, 6), (24.5, 19))), 'o'),
                       (union(circle(16, 24, 4.5), poly((11.7, 23), (16, 13), (20.3, 23))), 'y')]),
    ('leaf', lambda: [(poly((5, 27), (6, 14), (12, 7), (22, 4), (28, 3), (27, 12), (23, 21), (14, 26)), 'g'),
                      (segment(5, 27, 23, 9, 1.5), 'G!')]),
    ('snowflake', lambda: [(union(*[segment(16 - 13 * math.cos(a), 16 - 13 * math.sin(a),
                                            16 + 13 * math.cos(a), 16 + 13 * math.sin(a), 2.5)
                                    for a in (math.pi / 2, math.pi / 6, -math.pi / 6)]), 'c'),
                           (circle(16, 16, 3), 'w')]),
    ('check', lambda: [(union(segment(5, 16, 12, 24, 5), segment(12, 24, 27, 7, 5)), 'g')]),
    ('cross', lambda: [(union(segment(7, 7, 25, 25, 5), segment(25, 7, 7, 25, 5)), 'r')]),
    ('first aid', lambda: [(box(3, 3, 29, 29, 4), 'w'),
                           (union(box(13, 7, 19, 25), box(7, 13, 25, 19)), 'r')]),
    ('exclamation', lambda: [(circle(16, 16, 14), 'o'), (segment(16, 8, 16, 18, 4), 'w!'),
                             (circle(16, 24, 2.2), 'w!')]),
    ('arrow up', lambda: [(poly((16, 3), (28, 16), (20, 16), (20, 29), (12, 29), (12, 16), (4, 16)), 'g')]),
    ('arrow right', lambda: [(poly((29, 16), (16, 28), (16, 20), (3, 20), (3, 12), (16, 12), (16, 4)), 'b')]),
    ('warning', lambda: [(poly((16, 3), (30, 28), (2, 28)), 'y'), (segment(16, 11, 16, 19, 3), 'k!'),
                         (circle(16, 24, 1.8), 'k!')]),
    ('stop', lambda: [(regular(16, 16, 14, 8, 22.5), 'r'), (box(8, 14, 24, 18), 'w')]),
    ('target', lambda: [(circle(16, 16, 13), 'w'), (ring(16, 16, 9.5, 3.5), 'r!'), (circle(16, 16, 4), 'r')]),
    ('diamond', lambda: [(poly((10, 5), (22, 5), (29, 12), (16, 28), (3, 12)), 'c'),
                         (union(segment(3, 12, 29, 12, 1), segment(10, 5, 16, 28, 1),
                                segment(22, 5, 16, 28, 1)), 'B!')]),
    ('hourglass', lambda: [(poly((8, 5), (24, 5), (16, 16), (24, 27), (8, 27), (16, 16)), 'Y'),
                           (poly((12, 27), (20, 27), (16, 21)), 'o'),
                           (box(5, 2, 27, 5), 'n'), (box(5, 27, 27, 30), 'n')]),
    ('calendar', lambda: [(box(4, 6, 28, 28, 1), 'w'), (box(4, 6, 28, 12, 1), 'r'),
                          (box(9, 3, 11, 9), 'k'), (box(21, 3, 23, 9), 'k')] +
                         [(box(7 + 5 * c, 15 + 4 * r, 10 + 5 * c, 17 + 4 * r), 'd!')
                          for r in range(3) for c in range(4)]),
    ('clipboard', lambda: [(box(6, 5, 26, 29, 2), 'n'), (box(9, 9, 23, 26), 'w'),
                           (box(12, 3, 20, 8, 1), 's')] +
                          [(box(11, 13 + 4 * i, 21, 14.5 + 4 * i), 'd!') for i in range(3)]),
    ('pencil', lambda: [(poly((4, 28), (6, 21), (22, 5), (27, 10), (11, 26)), 'y'),
                        (poly((4, 28), (6, 21), (11, 26)), 'l'), (poly((22, 5), (27, 10), (29, 8), (24, 3)), 'P')]),
    ('light bulb', lambda: [(box(12, 22, 20, 29, 1), 's'), (union(circle(16, 12, 9), poly((10, 17), (22, 17), (19, 23), (13, 23))), 'Y')]),
    ('lock', lambda: [(ring(16, 12, 6, 3), 's'), (box(6, 14, 26, 29, 2), 'y'), (circle(16, 21, 2.5), 'k!')]),
    ('magnifier', lambda: [(segment(19, 19, 28, 28, 4.5), 'n'), (circle(13, 13, 9), 'c'),
                           (ring(13, 13, 9, 2), 'd!')]),
    ('car', lambda: [(union(box(3, 15, 29, 24, 2), poly((8, 16), (11, 8), (21, 8), (25, 16))), 'r'),
                     (poly((10, 15), (12, 10), (20, 10), (23, 15)), 'c'),
                     (circle(9, 24, 4), 'k'), (circle(23, 24, 4), 'k')]),
    ('rocket', lambda: [(poly((9, 20), (4, 28), (12, 24)), 'r'), (poly((23, 20), (28, 28), (20, 24)), 'r'),
                        (union(ellipse(16, 15, 6, 12), box(10, 15, 22, 26)), 'w'), (circle(16, 13, 3), 'c'),
                        (poly((12, 26), (20, 26), (16, 31)), 'o')]),
    ('boat', lambda: [(poly((2, 21), (30, 21), (25, 28), (7, 28)), 'n'), (segment(16, 3, 16, 21, 1.5), 'k!'),
                      (poly((17, 4), (28, 19), (17, 19)), 'w'), (poly((15, 7), (15, 19), (6, 19)), 'w')]),
    ('cherries', lambda: [(union(arc(22, 22, 14, 1.8, 95, 150), segment(17, 5, 23, 19, 1.8)), 'G!'),
                          (poly((17, 5), (24, 2), (26, 6)), 'g'), (circle(9, 23, 6), 'r'), (circle(22, 22, 6), 'R')]),
    ('apple', lambda: [(segment(16, 9, 18, 3, 2), 'n!'), (ellipse(22, 5, 4, 2), 'g'),
                       (union(circle(11, 18, 9), circle(21, 18, 9)), 'r')]),
    ('carrot', lambda: [(poly((14, 6), (11, 2), (17, 5), (20, 1), (19, 6), (24, 5), (20, 9)), 'g'),
                        (poly((10, 10), (22, 10), (16, 31)), 'o')]),
    ('glass', lambda: [(segment(16, 17, 16, 27, 2), 's'), (box(10, 26, 22, 29, 1), 's'),
                       (poly((8, 3), (24, 3), (23, 11), (16, 18), (9, 11)), 'w'),
                       (poly((8.5, 8), (23.5, 8), (23, 11), (16, 18), (9, 11)), 'R')]),
    ('trophy', lambda: [(ring(7, 11, 4, 2), 'y'), (ring(25, 11, 4, 2), 'y'), (box(10, 25, 22, 29), 'n'),
                        (box(14, 17, 18, 26), 'y'), (union(box(7, 3, 25, 8), circle(16, 8, 9)), 'y')]),
    ('crown', lambda: [(poly((3, 26), (3, 9), (10, 17), (16, 5), (22, 17), (29, 9), (29, 26)), 'y'),
                       (circle(16, 20, 2.5), 'r'), (circle(9, 21, 2), 'b'), (circle(23, 21, 2), 'b')]),
    ('gear', lambda: [(cut(union(circle(16, 16, 10), *[box(14, 1, 18, 31) if i == 0 else
                                                       segment(16 - 14 * math.cos(a), 16 - 14 * math.sin(a),
                                                               16 + 14 * math.cos(a), 16 + 14 * math.sin(a), 4.5)
                                                       for i, a in enumerate([0, math.pi / 4, math.pi / 2, 3 * math.pi / 4])]),
                           circle(16, 16, 4)), 's')]),
    ('globe', lambda: [(circle(16, 16, 13), 'b'),
                       (poly((9, 7), (15, 6), (16, 12), (11, 15), (12, 22), (8, 20), (5, 13)), 'g'),
                       (poly((19, 15), (26, 12), (28, 19), (22, 26), (19, 21)), 'g')]),
    ('monitor', lambda: [(box(12, 22, 20, 27), 'd'), (box(8, 26, 24, 29, 1), 'd'),
                         (box(3, 4, 29, 23, 2), 'k'), (box(5, 6, 27, 21), 'c')]),
    ('paw', lambda: [(ellipse(16, 21, 7, 6), 'n'), (circle(7, 13, 3), 'n'), (circle(12.5, 7.5, 3), 'n'),
                     (circle(19.5, 7.5, 3), 'n'), (circle(25, 13, 3), 'n')]),
    ('smile', lambda: [(circle(16, 16, 14), 'y'), (circle(11, 12, 2), 'k!'), (circle(21, 12, 2), 'k!'),
                       (arc(16, 16, 8, 2.2, 200, 340), 'k!')]),
    ('balloon', lambda: [(arc(13, 28, 4, 1.2, 0, 90), 'k!'), (poly((15, 23), (19, 23), (17, 20)), 'r'),
                         (ellipse(17, 12, 9, 11), 'r'), (ellipse(13.5, 8, 2, 3), 'P')]),
    ('phone', lambda: [(box(9, 2, 23, 30, 3), 'k'), (box(11, 5, 21, 24), 'c'), (circle(16, 27, 1.5), 'w!')]),
    ('anchor', lambda: [(ring(16, 5, 2.5, 2), 'B'), (segment(16, 7, 16, 27, 3), 'B'), (segment(10, 11, 22, 11, 2.5), 'B'),
                        (arc(16, 17, 11, 3, 200, 340), 'B'), (poly((3, 18), (9, 21), (5, 23)), 'B'),
                        (poly((29, 18), (23, 21), (27, 23)), 'B')]),
]


PROGRAM_ICON = alarm_clock


def country_flag():
    """The about box's flag: our own, three bands and a star on a staff."""
    return [(segment(4, 2, 4, 30, 2.5), 'n'),
            (box(5, 4, 29, 10), 'b'), (box(5, 10, 29, 16), 'w'), (box(5, 16, 29, 22), 'g'),
            (star(11, 13, 4, 1.7), 'y!')]


# ---- rasterising ----

OUTLINE_PX = 1.0
SAMPLES = 4
# Small icons 16, 20, 24, 32 and large ones 32, 40, 48, 64 pixels: 100, 125,
# 150 and 200 %. Largest first, as the platform's own icons are.
SIZES = (64, 48, 40, 32, 24, 20, 16)


def render(shapes, size):
    """RGBA rows, top row first: each shape's outline, then its fill, over what lies below."""
    unit = 32.0 / size
    rows = []
    offsets = [(i + 0.5) / SAMPLES for i in range(SAMPLES)]
    prepared = []
    for shape, ink in shapes:
        if ink is None:
            continue
        plain = ink.endswith('!')  # no outline: small details inside a shape
        prepared.append((shape, INK[ink.rstrip('!')], plain))
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for oy in offsets:
                for ox in offsets:
                    x, y = (px + ox) * unit, (py + oy) * unit
                    r = g = b = a = 0.0
                    for shape, colour, plain in prepared:
                        d = shape(x, y)
                        if d <= 0:
                            r, g, b, a = colour[0], colour[1], colour[2], 1.0
                        elif not plain and d <= OUTLINE_PX * unit:
                            r, g, b, a = INK['k'][0], INK['k'][1], INK['k'][2], 1.0
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha > 0:
                pixel = tuple(int(round(acc[i] / acc[3])) for i in range(3)) + (int(round(alpha * 255)),)
            else:
                pixel = (0, 0, 0, 0)
            row.append(pixel)
        rows.append(row)
    return rows


def icon_image(rows):
    """A 32-bit icon image: header, BGRA rows bottom-up, and the AND mask."""
    size = len(rows)
    xor = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(stride)
        for x, (_, _, _, a) in enumerate(row):
            if a < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + bytes(xor) + bytes(mask)


def ico_bytes(shapes):
    images = [icon_image(render(shapes, size)) for size in SIZES]
    out = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, image in zip(SIZES, images):
        out += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    for image in images:
        out += image
    return bytes(out)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    icons = os.path.join(out, 'icons')
    os.makedirs(icons, exist_ok=True)
    assert len(BUILTIN) == 61, len(BUILTIN)
    files = {'alarm.ico': PROGRAM_ICON(), 'flag.ico': country_flag()}
    for i, (name, draw) in enumerate(BUILTIN):
        files[os.path.join('icons', 'i%d.ico' % (175 + i))] = draw()
    for name, shapes in files.items():
        with open(os.path.join(out, name), 'wb') as f:
            f.write(ico_bytes(shapes))
    # A contact sheet for looking at them all at once (not used by the build).
    if os.environ.get('WAKELY_SHEET'):
        write_sheet(os.environ['WAKELY_SHEET'], [d() for _, d in BUILTIN] + [PROGRAM_ICON(), country_flag()])


def write_sheet(path, drawings):
    """A PPM of every picture at both sizes on grey, for a quick look."""
    cols, cell = 9, 56
    rows_n = (len(drawings) + cols - 1) // cols
    w, h = cols * cell, rows_n * cell
    canvas = [[(200, 200, 200)] * w for _ in range(h)]
    for n, shapes in enumerate(drawings):
        ox, oy = (n % cols) * cell + 2, (n // cols) * cell + 2
        for size, dx in ((32, 0), (16, 36)):
            for y, row in enumerate(render(shapes, size)):
                for x, (r, g, b, a) in enumerate(row):
                    base = canvas[oy + y][ox + dx + x]
                    k = a / 255
                    canvas[oy + y][ox + dx + x] = tuple(int(base[i] * (1 - k) + (r, g, b)[i] * k) for i in range(3))
    with open(path, 'wb') as f:
        f.write(b'P6 %d %d 255\n' % (w, h))
        for row in canvas:
            f.write(bytes(c for px in row for c in px))


if __name__ == '__main__':
    main()
