#!/usr/bin/env python3
"""Writes our small images and sprite sheets: the sample game's ("assets/images/") and those of the
image and property tests ("tests/fixtures/props/"). A sheet is a property-list atlas (format 2)
with one PNG page; every frame is a solid rectangle of its own colour, so the pages are easy to
check by eye.

Run from anywhere: python3 scripts/make_sample_images.py. Only the standard library is needed.
"""
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def png(width, height, rects, background=(0, 0, 0, 0)):
    """A PNG of the size, filled with the background, then each (x, y, w, h, rgba) from the top left."""
    pixels = [[background] * width for _ in range(height)]
    for x, y, w, h, colour in rects:
        for row in range(y, min(y + h, height)):
            for col in range(x, min(x + w, width)):
                pixels[row][col] = colour

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def plist(page, size, frames):
    """Format 2: frame, offset, rotated, sourceColorRect and sourceSize of each (name, x, y, w, h)."""
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
        '<plist version="1.0">',
        "<dict>",
        "    <key>frames</key>",
        "    <dict>",
    ]
    for name, x, y, w, h, _ in frames:
        lines += [
            f"        <key>{name}</key>",
            "        <dict>",
            f"            <key>frame</key><string>{{{{{x},{y}}},{{{w},{h}}}}}</string>",
            "            <key>offset</key><string>{0,0}</string>",
            "            <key>rotated</key><false/>",
            f"            <key>sourceColorRect</key><string>{{{{0,0}},{{{w},{h}}}}}</string>",
            f"            <key>sourceSize</key><string>{{{w},{h}}}</string>",
            "        </dict>",
        ]
    lines += [
        "    </dict>",
        "    <key>metadata</key>",
        "    <dict>",
        "        <key>format</key><integer>2</integer>",
        f"        <key>textureFileName</key><string>{page}</string>",
        f"        <key>size</key><string>{{{size[0]},{size[1]}}}</string>",
        "    </dict>",
        "</dict>",
        "</plist>",
        "",
    ]
    return "\n".join(lines)


def write(path, data):
    path = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode) as f:
        f.write(data)


def sheet(folder, name, size, frames):
    write(f"{folder}/{name}.png", png(size[0], size[1], [(x, y, w, h, c) for _, x, y, w, h, c in frames]))
    write(f"{folder}/{name}.plist", plist(f"{name}.png", size, frames))


RED, GREEN, BLUE = (220, 40, 40, 255), (40, 180, 60, 255), (40, 90, 220, 255)
GREY, WHITE, GOLD = (128, 128, 128, 255), (255, 255, 255, 255), (240, 190, 30, 255)

# The sample game: an interface sheet, the logo and two plain images.
sheet("assets/images", "ui", (512, 256), [
    ("button.png", 0, 0, 120, 40, BLUE),
    ("button_pressed.png", 128, 0, 120, 40, GREEN),
    ("panel.png", 0, 48, 300, 200, GREY),
    ("star.png", 304, 48, 32, 32, GOLD),
    ("bar.png", 304, 88, 200, 20, RED),
])
# The title screen's sheet, which it loads itself under "logo": it shows before the start-up loads
# the interface sheet.
sheet("assets/images", "logo", (256, 128), [
    ("logo.png", 0, 0, 240, 60, GOLD),
    ("button.png", 0, 64, 120, 40, BLUE),
    ("button_pressed.png", 128, 64, 120, 40, GREEN),
    ("star.png", 0, 108, 16, 16, GOLD),
    ("bar.png", 32, 108, 200, 16, RED),
])
write("assets/images/square.png", png(8, 8, [(0, 0, 8, 8, WHITE)]))
write("assets/images/backdrop.png", png(64, 48, [(0, 0, 64, 48, GREY), (8, 8, 48, 32, BLUE)]))

# The tests: two sheets that share a frame name, a third sheet, a file image listed with insets and
# the square the factory's progress timer and edit box start from.
sheet("tests/fixtures/props/sheets", "hud_a", (128, 64), [
    ("button.png", 0, 16, 100, 40, BLUE),
    ("f.png", 0, 0, 20, 10, RED),
])
sheet("tests/fixtures/props/sheets", "hud_b", (64, 64), [
    ("f.png", 0, 0, 30, 30, GREEN),
    ("g.png", 32, 0, 16, 16, GOLD),
])
sheet("tests/fixtures/props/sheets", "icons", (32, 32), [
    ("star.png", 0, 0, 16, 16, GOLD),
])
write("tests/fixtures/props/images/panel.png", png(100, 40, [(0, 0, 100, 40, GREY)]))
write("tests/fixtures/props/images/square.png", png(8, 8, [(0, 0, 8, 8, WHITE)]))

# The slider, draggable item and scroll layer tests: a sheet with a bar and a thumb, the same two as
# image files of other sizes, and the item that is dragged.
sheet("tests/fixtures/controls/sheets", "controls", (128, 16), [
    ("track.png", 0, 0, 100, 10, GREY),
    ("knob.png", 104, 0, 10, 10, GOLD),
])
write("tests/fixtures/controls/images/track.png", png(200, 20, [(0, 0, 200, 20, GREY)]))
write("tests/fixtures/controls/images/knob.png", png(20, 20, [(0, 0, 20, 20, GOLD)]))
write("tests/fixtures/controls/images/token.png", png(60, 40, [(0, 0, 60, 40, BLUE)]))

# The battle interface's buttons and marks (the folder "resourceGameSceneFolder"): shop and pause,
# the paratrooper and air-strike skills (back, icon, cancel mark), the game speed, the next-wave icon
# (button for ground and sky routes, arrow, timer), the marks of a tap on nothing and of a skill aimed
# where it cannot go, and the first level's skip-tutorial button.
for name, colour in [("button_shop", GOLD), ("icon_pause", GREY),
                     ("button_desant_2", GREEN), ("button_desant_1", RED)]:
    write(f"assets/images/gamescene/{name}.png", png(64, 64, [(4, 4, 56, 56, colour)]))
for name in ["button_desant_2_1", "button_desant_1_1"]:
    write(f"assets/images/gamescene/{name}.png", png(64, 64, [(4, 4, 56, 56, GREY)]))
for name in ["button_desant_2_3", "button_desant_1_3", "icon_x"]:
    write(f"assets/images/gamescene/{name}.png", png(48, 48, [(0, 20, 48, 8, RED), (20, 0, 8, 48, RED)]))
for rate, colour in [(1, WHITE), (2, GREEN), (4, BLUE), (8, GOLD)]:
    write(f"assets/images/gamescene/button_rate_x{rate}.png", png(64, 32, [(2, 2, 60, 28, colour)]))
write("assets/images/gamescene/wave_direction0.png", png(64, 64, [(8, 8, 48, 48, BLUE)]))
write("assets/images/gamescene/wave_direction1.png", png(64, 64, [(8, 8, 48, 48, RED)]))
write("assets/images/gamescene/wave_direction2.png", png(24, 24, [(0, 8, 24, 8, WHITE)]))
write("assets/images/gamescene/wave_direction3.png", png(64, 64, [(0, 0, 64, 64, (255, 255, 255, 96))]))
write("assets/images/gamescene/empty_touch.png", png(48, 48, [(8, 8, 32, 32, (255, 255, 255, 160))]))
write("assets/images/tutorial/skip_tutorial.png", png(96, 48, [(2, 2, 92, 44, GREY)]))


# The heroes' portraits (disabled, normal, selected) and the Captain's war cry button (back, icon,
# cancel mark).
for hero, colour in [("hero1", GREEN), ("hero2", BLUE)]:
    write(f"assets/images/gamescene/{hero}_1.png", png(64, 64, [(4, 4, 56, 56, GREY)]))
    write(f"assets/images/gamescene/{hero}_2.png", png(64, 64, [(4, 4, 56, 56, colour)]))
    write(f"assets/images/gamescene/{hero}_3.png", png(64, 64, [(0, 0, 64, 64, GOLD), (4, 4, 56, 56, colour)]))
write("assets/images/gamescene/button_hero2_warcry_2.png", png(64, 64, [(4, 4, 56, 56, GREY)]))
write("assets/images/gamescene/button_hero2_warcry_1.png", png(64, 64, [(4, 4, 56, 56, GOLD)]))
write("assets/images/gamescene/button_hero2_warcry_3.png", png(48, 48, [(0, 20, 48, 8, RED), (20, 0, 8, 48, RED)]))

# The heroes' health bar under their portraits (bar over its back), and the bonus-item box: the
# item slot, the lock, the chosen mark and the open and close
# buttons.
write("assets/images/gamescene/hero_progressbar1.png", png(56, 8, [(0, 0, 56, 8, GREEN)]))
write("assets/images/gamescene/hero_progressbar2.png", png(56, 8, [(0, 0, 56, 8, GREY)]))
write("assets/images/gamescene/bonusitem_slot.png", png(64, 64, [(4, 4, 56, 56, BLUE)]))
write("assets/images/gamescene/bonusitem_lock.png", png(32, 32, [(4, 12, 24, 18, GREY), (10, 2, 12, 12, GREY)]))
write("assets/images/gamescene/bonusitem_chosen.png", png(72, 72, [(0, 0, 72, 4, GOLD), (0, 68, 72, 4, GOLD),
                                                                   (0, 0, 4, 72, GOLD), (68, 0, 4, 72, GOLD)]))
write("assets/images/gamescene/button_box_open.png", png(64, 64, [(4, 4, 56, 56, GOLD), (16, 28, 32, 8, WHITE)]))
write("assets/images/gamescene/button_box_close.png", png(64, 64, [(4, 4, 56, 56, GREY), (16, 28, 32, 8, WHITE)]))

# The hero squad panel's portraits (ini/heroessquad/heroessquad.xml).
for hero, colour in [("hero1", GREEN), ("hero2", BLUE)]:
    write(f"assets/images/heroes/{hero}.png", png(80, 80, [(0, 0, 80, 80, WHITE), (4, 4, 72, 72, colour)]))

# The battle's counters (lives, battle money, waves, and the infinity mark of survival waves) and the
# survival rank badges 0 to 3 (a square with one bar more per rank).
write("assets/images/gamescene/icon_lifes.png", png(32, 32, [(4, 4, 24, 24, RED)]))
write("assets/images/gamescene/icon_gold1.png", png(32, 32, [(4, 4, 24, 24, GOLD)]))
write("assets/images/gamescene/icon_wave1.png", png(32, 32, [(4, 4, 24, 24, BLUE)]))
write("assets/images/gamescene/icon_wave_inf.png", png(48, 32, [(2, 8, 20, 16, BLUE), (26, 8, 20, 16, BLUE)]))
for rank in range(4):
    write(f"assets/images/gamescene/rank_{rank}.png",
          png(48, 48, [(0, 0, 48, 48, GREY)] + [(6 + 10 * i, 8, 6, 32, GOLD) for i in range(rank)]))

# The survival progress tests: the rank badges 0 to 3 and a bar of 200 x 20.
for rank in range(4):
    write(f"tests/fixtures/survival_progress/images/rank_{rank}.png", png(8, 8, [(0, 0, 8, 8, GOLD)]))
write("tests/fixtures/survival_progress/images/bar.png", png(200, 20, [(0, 0, 200, 20, GREY)]))
# The stand-in image every progress bar starts with.
write("tests/fixtures/survival_progress/images/square.png", png(8, 8, [(0, 0, 8, 8, WHITE)]))
