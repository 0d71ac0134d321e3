#!/usr/bin/env python3
"""Draws the device pictures (240x360) and logos (80x360) of the shipped model files.

Only the standard library is used: every shape is a signed distance field, so one sample per pixel gives smooth
edges. Run it from anywhere; it rewrites the PNG files beside itself:
    python3 resources/models/draw_models.py
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

PICTURE_SIZE = (240, 360)
LOGO_SIZE = (80, 360)

TEAL = (0, 174, 164)
DARK = (14, 22, 26)
BODY_TOP = (44, 62, 70)
BODY_BOTTOM = (18, 28, 33)
BUTTON = (36, 54, 62)
WHEEL = (70, 92, 100)
RIB = (24, 34, 38)
WHITE = (232, 240, 240)


def write_png(path, width, height, pixels):
    """pixels: a list of rows, each a list of (r, g, b, a) tuples of ints."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(chunk(b"IEND", b""))


# Signed distances: negative inside, positive outside, in pixels.
def ellipse(cx, cy, rx, ry):
    def d(x, y):
        nx, ny = (x - cx) / rx, (y - cy) / ry
        return (math.hypot(nx, ny) - 1.0) * min(rx, ry)

    return d


def rounded_rect(x0, y0, w, h, r):
    cx, cy, hx, hy = x0 + w / 2.0, y0 + h / 2.0, w / 2.0 - r, h / 2.0 - r

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r

    return d


def segment(ax, ay, bx, by, width):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - width / 2.0

    return d


def polyline(points, width):
    parts = [segment(*points[i], *points[i + 1], width) for i in range(len(points) - 1)]
    return lambda x, y: min(p(x, y) for p in parts)


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def outline(shape, width):
    return lambda x, y: abs(shape(x, y)) - width / 2.0


def coverage(distance):
    return max(0.0, min(1.0, 0.5 - distance))


def vertical(top, bottom, y0, y1):
    def colour(x, y):
        t = max(0.0, min(1.0, (y - y0) / float(y1 - y0)))
        return tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3))

    return colour


def solid(rgb):
    return lambda x, y: rgb


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.layers = []

    def fill(self, shape, colour, opacity=1.0):
        if not callable(colour):
            colour = solid(colour)
        self.layers.append((shape, colour, opacity))

    def save(self, name):
        rows = []
        for py in range(self.height):
            row = []
            for px in range(self.width):
                x, y = px + 0.5, py + 0.5
                r = g = b = a = 0.0
                for shape, colour, opacity in self.layers:
                    alpha = coverage(shape(x, y)) * opacity
                    if alpha <= 0.0:
                        continue
                    cr, cg, cb = colour(x, y)
                    # Straight-alpha "over".
                    out_a = alpha + a * (1.0 - alpha)
                    r = (cr * alpha + r * a * (1.0 - alpha)) / out_a
                    g = (cg * alpha + g * a * (1.0 - alpha)) / out_a
                    b = (cb * alpha + b * a * (1.0 - alpha)) / out_a
                    a = out_a
                row.append((int(round(r)), int(round(g)), int(round(b)), int(round(a * 255))))
            rows.append(row)
        write_png(os.path.join(HERE, name), self.width, self.height, rows)


def mouse_body(canvas, body, split_y):
    """The shell, the seam between the two main buttons and the palm line."""
    canvas.fill(union(body), vertical(BODY_TOP, BODY_BOTTOM, 0, PICTURE_SIZE[1]))
    canvas.fill(intersect(body, rounded_rect(0, 0, 240, split_y, 1)), BUTTON, 0.9)
    canvas.fill(intersect(body, segment(120, 0, 120, split_y, 2)), DARK)
    canvas.fill(intersect(body, polyline([(10, split_y + 14), (60, split_y + 2), (120, split_y - 2),
                                           (180, split_y + 2), (230, split_y + 14)], 2)), DARK)
    canvas.fill(outline(body, 3), TEAL)


def wheel(canvas, x, y, w, h):
    canvas.fill(rounded_rect(x - 4, y - 4, w + 8, h + 8, 8), DARK)
    canvas.fill(rounded_rect(x, y, w, h, 6), WHEEL)
    for i in range(1, 8):
        ry = y + i * h / 8.0
        canvas.fill(segment(x + 3, ry, x + w - 3, ry, 1.5), RIB)


def side_button(canvas, x, y, w, h):
    canvas.fill(rounded_rect(x, y, w, h, 5), BUTTON)
    canvas.fill(outline(rounded_rect(x, y, w, h, 5), 1.5), TEAL, 0.8)


def arrow(canvas, tip_x, tip_y, direction):
    back = tip_x - 8 * direction
    canvas.fill(polyline([(back, tip_y - 6), (tip_x, tip_y), (back, tip_y + 6)], 2.5), TEAL)


def draw_office():
    c = Canvas(*PICTURE_SIZE)
    body = ellipse(120, 185, 96, 170)
    mouse_body(c, body, 150)
    wheel(c, 110, 55, 20, 56)
    side_button(c, 22, 170, 14, 34)
    side_button(c, 22, 210, 14, 34)
    c.fill(intersect(body, ellipse(120, 262, 22, 22)), TEAL, 0.25)
    c.save("office5.png")


def draw_tilt():
    c = Canvas(*PICTURE_SIZE)
    body = union(ellipse(120, 170, 100, 160), rounded_rect(40, 180, 160, 170, 70))
    mouse_body(c, body, 150)
    wheel(c, 108, 48, 24, 64)
    arrow(c, 94, 80, -1)
    arrow(c, 146, 80, 1)
    c.fill(intersect(body, rounded_rect(96, 250, 48, 8, 4)), TEAL, 0.35)
    c.fill(intersect(body, rounded_rect(96, 266, 48, 8, 4)), TEAL, 0.25)
    c.save("tilt7.png")


def draw_gamer():
    c = Canvas(*PICTURE_SIZE)
    body = union(ellipse(120, 150, 104, 140), ellipse(120, 250, 84, 104))
    mouse_body(c, body, 140)
    wheel(c, 108, 44, 24, 64)
    arrow(c, 94, 76, -1)
    arrow(c, 146, 76, 1)
    side_button(c, 16, 160, 16, 36)
    side_button(c, 16, 202, 16, 36)
    # Lighted accents down both flanks.
    c.fill(intersect(body, polyline([(40, 150), (30, 220), (48, 300)], 3)), TEAL, 0.9)
    c.fill(intersect(body, polyline([(200, 150), (210, 220), (192, 300)], 3)), TEAL, 0.9)
    c.fill(intersect(body, polyline([(100, 250), (120, 270), (140, 250)], 4)), TEAL, 0.7)
    c.save("gamer9.png")


# 5x7 dot patterns of the digits on the logos, top row first.
DIGITS = {
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
}


def draw_logo(name, digit, accent):
    c = Canvas(*LOGO_SIZE)
    c.fill(rounded_rect(6, 20, 28, 320, 12), DARK, 0.85)
    c.fill(outline(rounded_rect(6, 20, 28, 320, 12), 2), accent)
    for i in range(6):
        c.fill(segment(12, 60 + i * 14, 28, 52 + i * 14, 3), accent, 0.4 + i * 0.1)
    for row, bits in enumerate(DIGITS[digit]):
        for col, bit in enumerate(bits):
            if bit == "1":
                c.fill(ellipse(11 + col * 4.5, 200 + row * 6, 2, 2), WHITE)
    c.fill(ellipse(20, 300, 8, 8), accent)
    c.save(name)


if __name__ == "__main__":
    draw_office()
    draw_tilt()
    draw_gamer()
    draw_logo("office5_logo.png", "5", TEAL)
    draw_logo("tilt7_logo.png", "7", (90, 160, 230))
    draw_logo("gamer9_logo.png", "9", (230, 80, 60))
