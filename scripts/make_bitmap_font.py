#!/usr/bin/env python3
"""Writes our sample bitmap font: assets/fonts/score.fnt (the .fnt text format) and its page
assets/fonts/score.png, from the 5x7 pixel drawings below, each pixel drawn 2x2. Also writes the
tiny page image of the test fixture font (tests/fixtures/fonts/sample.png).

Run from anywhere: python3 scripts/make_bitmap_font.py. Only the standard library is needed.
"""
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

GLYPHS = {
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": [".#", "##", ".#", ".#", ".#", ".#", "###"],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": ["###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    "J": ["..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "+": [".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."],
    "-": [".....", ".....", ".....", "#####", ".....", ".....", "....."],
    "x": [".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"],
    "/": ["....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."],
    ":": [".", "#", ".", ".", ".", "#", "."],
    ".": [".", ".", ".", ".", ".", ".", "#"],
    ",": ["..", "..", "..", "..", "..", ".#", "#."],
    "!": ["#", "#", "#", "#", "#", ".", "#"],
    "?": [".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."],
    "%": ["##..#", "##..#", "...#.", "..#..", ".#...", "#..##", "#..##"],
}

PIXEL = 2           # each drawing pixel is PIXEL x PIXEL on the page
CELL_W, CELL_H = 12, 16
COLUMNS = 10
PAGE_W, PAGE_H = 128, 128
SPACE_ADVANCE = 6
GAP = 2             # between neighbouring glyphs
KERNING = [("1", "1", -2), ("L", "T", -2), ("T", "A", -2), ("A", "V", -2), ("V", "A", -2)]


def png(width, height, rgba_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def write(path, data):
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode) as f:
        f.write(data)


def score_font():
    rows = [[0] * (PAGE_W * 4) for _ in range(PAGE_H)]
    chars = []
    for index, (ch, drawing) in enumerate(GLYPHS.items()):
        cx = (index % COLUMNS) * CELL_W
        cy = (index // COLUMNS) * CELL_H
        width = len(drawing[0]) * PIXEL
        height = len(drawing) * PIXEL
        for y, line in enumerate(drawing):
            for x, mark in enumerate(line):
                if mark != "#":
                    continue
                for dy in range(PIXEL):
                    for dx in range(PIXEL):
                        px = (cx + x * PIXEL + dx) * 4
                        rows[cy + y * PIXEL + dy][px:px + 4] = [255, 255, 255, 255]
        chars.append((ord(ch), cx, cy, width, height, 0, 2, width + GAP))
    chars.append((ord(" "), 0, 0, 0, 0, 0, 0, SPACE_ADVANCE))
    chars.sort()

    lines = [
        'info face="tdg score" size=16 bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=0 aa=1 '
        'padding=0,0,0,0 spacing=0,0',
        "common lineHeight=18 base=16 scaleW=%d scaleH=%d pages=1 packed=0" % (PAGE_W, PAGE_H),
        'page id=0 file="score.png"',
        "chars count=%d" % len(chars),
    ]
    for c in chars:
        lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15" % c)
    lines.append("kernings count=%d" % len(KERNING))
    for a, b, amount in KERNING:
        lines.append("kerning first=%d second=%d amount=%d" % (ord(a), ord(b), amount))
    fonts = os.path.join(ROOT, "assets", "fonts")
    os.makedirs(fonts, exist_ok=True)
    write(os.path.join(fonts, "score.fnt"), "\n".join(lines) + "\n")
    write(os.path.join(fonts, "score.png"), png(PAGE_W, PAGE_H, rows))


def fixture_page():
    # The fixture font's page: 16x16, one opaque square per glyph cell.
    rows = [[0] * (16 * 4) for _ in range(16)]
    for y in range(16):
        for x in range(16):
            if (x // 8 + y // 8) % 2 == 0:
                rows[y][x * 4:x * 4 + 4] = [255, 255, 255, 255]
    path = os.path.join(ROOT, "tests", "fixtures", "fonts")
    os.makedirs(path, exist_ok=True)
    write(os.path.join(path, "sample.png"), png(16, 16, rows))


if __name__ == "__main__":
    score_font()
    fixture_page()
