#!/usr/bin/env python3
"""Writes the seeds of the TrueType fuzz target to fuzz/corpus/ttf/.

The valid seed is a tiny font drawn here (six glyphs of straight lines), so the corpus carries no
third-party font. It has what labels measure with: a Unicode cmap in formats 4 (with a glyph-id
array segment) and 12 (with a code point above the BMP; a second seed has format 4 only), horizontal metrics with a shared trailing
advance, and a format-0 kerning table. The broken seeds are copies of it with one structure damaged.

Run from anywhere: python3 fuzz/make_ttf_seeds.py
"""

import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "ttf")

UPEM = 1000
ASCENT, DESCENT = 800, -200

# (name, advance, contours); each contour is a list of on-curve points.
GLYPHS = [
    (".notdef", 500, [[(50, 0), (50, 700), (450, 700), (450, 0)], [(100, 50), (400, 50), (400, 650), (100, 650)]]),
    ("space", 250, []),
    ("A", 600, [[(0, 0), (300, 700), (600, 0)]]),
    ("V", 600, [[(0, 700), (600, 700), (300, 0)]]),
    ("T", 550, [[(0, 650), (0, 700), (550, 700), (550, 650), (300, 650), (300, 0), (250, 0), (250, 650)]]),
    ("o", 550, [[(50, 0), (50, 500), (500, 500), (500, 0)]]),
]
# code point -> glyph; 0x30..0x32 go through the format-4 glyph-id array.
CMAP = {0x20: 1, 0x41: 2, 0x54: 4, 0x56: 3, 0x6F: 5, 0x30: 5, 0x31: 4, 0x32: 2, 0x1F600: 5}
KERN = [(2, 3, -80), (3, 2, -80), (4, 5, -60)]  # (left, right, value), sorted by (left, right)


def glyph_data(contours):
    if not contours:
        return b""
    pts = [p for c in contours for p in c]
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    out = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for c in contours:
        end += len(c)
        out += struct.pack(">H", end)
    out += struct.pack(">H", 0)  # no instructions
    out += bytes([0x01] * len(pts))  # on-curve, 16-bit deltas
    px = py = 0
    dx, dy = b"", b""
    for x, y in pts:
        dx += struct.pack(">h", x - px)
        dy += struct.pack(">h", y - py)
        px, py = x, y
    out += dx + dy
    return out + b"\0" * (len(out) % 2)


def search_fields(n, unit):
    p = 1
    e = 0
    while p * 2 <= n:
        p *= 2
        e += 1
    return p * unit, e, n * unit - p * unit


def cmap_table(with_format_12=True):
    bmp = sorted((c, g) for c, g in CMAP.items() if c <= 0xFFFF)
    # Format 4: one delta segment per single code point, one array segment for 0x30..0x32, the end.
    array_cps = [0x30, 0x31, 0x32]
    segs = [(c, c, (g - c) & 0xFFFF, None) for c, g in bmp if c not in array_cps]
    segs.append((0x30, 0x32, 0, [CMAP[c] for c in array_cps]))
    segs.sort()
    segs.append((0xFFFF, 0xFFFF, 1, None))
    n = len(segs)
    ends = b"".join(struct.pack(">H", s[1]) for s in segs)
    starts = b"".join(struct.pack(">H", s[0]) for s in segs)
    deltas = b"".join(struct.pack(">H", s[2]) for s in segs)
    ranges, glyph_ids = b"", b""
    for i, s in enumerate(segs):
        if s[3] is None:
            ranges += struct.pack(">H", 0)
        else:
            # From this idRangeOffset word to the segment's first entry in the glyph-id array.
            ranges += struct.pack(">H", 2 * (n - i) + len(glyph_ids))
            glyph_ids += b"".join(struct.pack(">H", g) for g in s[3])
    sr, es, rs = search_fields(n, 2)
    body = struct.pack(">HHHH", n * 2, sr, es, rs) + ends + b"\0\0" + starts + deltas + ranges + glyph_ids
    f4 = struct.pack(">HHH", 4, 6 + len(body), 0) + body
    groups = sorted(CMAP.items())
    f12 = struct.pack(">HHIII", 12, 0, 16 + 12 * len(groups), 0, len(groups))
    f12 += b"".join(struct.pack(">III", c, c, g) for c, g in groups)
    if not with_format_12:
        return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + f4
    off4 = 4 + 2 * 8
    recs = struct.pack(">HHI", 3, 1, off4) + struct.pack(">HHI", 3, 10, off4 + len(f4))
    return struct.pack(">HH", 0, 2) + recs + f4 + f12


def name_table():
    names = [(1, "TdgFuzz"), (2, "Regular"), (4, "TdgFuzz Regular"), (6, "TdgFuzz-Regular")]
    strings, recs = b"", b""
    for nid, text in names:
        data = text.encode("utf-16-be")
        recs += struct.pack(">HHHHHH", 3, 1, 0x409, nid, len(data), len(strings))
        strings += data
    return struct.pack(">HHH", 0, len(names), 6 + 12 * len(names)) + recs + strings


def os2_table():
    t = struct.pack(">HhHHH", 4, 540, 400, 5, 0)
    t += struct.pack(">hhhhhhhh", 650, 600, 0, 75, 650, 600, 0, 350)
    t += struct.pack(">hhh", 50, 300, 0)
    t += b"\0" * 10  # panose
    t += struct.pack(">IIII", 1, 0, 0, 0)
    t += b"TDGF"
    t += struct.pack(">HHH", 0x40, 0x20, 0xFFFF)
    t += struct.pack(">hhhHH", ASCENT, DESCENT, 0, ASCENT, -DESCENT)
    t += struct.pack(">II", 1, 0)
    t += struct.pack(">hhHHH", 500, 700, 0, 0x20, 2)
    assert len(t) == 96
    return t


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def build(tables):
    tags = sorted(tables)
    n = len(tags)
    sr, es, rs = search_fields(n, 16)
    header = struct.pack(">IHHHH", 0x00010000, n, sr, es, rs)
    offset = 12 + 16 * n
    dir_, body = b"", b""
    for tag in tags:
        data = tables[tag]
        dir_ += struct.pack(">4sIII", tag.encode(), checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    font = bytearray(header + dir_ + body)
    # head.checkSumAdjustment, at offset 8 of the head table.
    head_off = struct.unpack(">I", font[12 + 16 * tags.index("head") + 8:12 + 16 * tags.index("head") + 12])[0]
    struct.pack_into(">I", font, head_off + 8, (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF)
    return bytes(font)


def tables(num_glyphs=None, upem=UPEM, num_hmetrics=None, kern_count=None, with_format_12=True):
    glyf, loca = b"", []
    for _, _, contours in GLYPHS:
        loca.append(len(glyf))
        glyf += glyph_data(contours)
    loca.append(len(glyf))
    n = len(GLYPHS)
    pts = max(sum(len(c) for c in g[2]) for g in GLYPHS)
    cnt = max(len(g[2]) for g in GLYPHS)
    adv_max = max(g[1] for g in GLYPHS)
    hm = n - 1 if num_hmetrics is None else num_hmetrics  # the last glyph shares the trailing advance
    hmtx = b""
    for i, (_, adv, contours) in enumerate(GLYPHS):
        lsb = min((p[0] for c in contours for p in c), default=0)
        hmtx += struct.pack(">Hh", adv, lsb) if i < hm else struct.pack(">h", lsb)
    pairs = len(KERN) if kern_count is None else kern_count
    sr, es, rs = search_fields(pairs, 6)
    sub = struct.pack(">HHHHHHH", 0, 14 + 6 * len(KERN), 0x0001, pairs, sr, es, rs)
    sub += b"".join(struct.pack(">HHh", *p) for p in KERN)
    return {
        "OS/2": os2_table(),
        "cmap": cmap_table(with_format_12),
        "glyf": glyf,
        "head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, upem, 0, 0,
                            0, DESCENT, 600, ASCENT, 0, 8, 2, 1, 0),
        "hhea": struct.pack(">IhhhHhhhhhh8xhH", 0x00010000, ASCENT, DESCENT, 0, adv_max, 0, 0, 600, 1, 0, 0, 0,
                            hm),
        "hmtx": hmtx,
        "kern": struct.pack(">HH", 0, 1) + sub,
        "loca": b"".join(struct.pack(">I", o) for o in loca),
        "maxp": struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, n if num_glyphs is None else num_glyphs, pts, cnt,
                            0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0),
        "name": name_table(),
        "post": struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0),
    }


def with_table_field(font, tag, offset, fmt, value):
    """A copy of the font with one field of one table overwritten (checksums left stale)."""
    font = bytearray(font)
    n = struct.unpack(">H", font[4:6])[0]
    for i in range(n):
        rec = 12 + 16 * i
        if font[rec:rec + 4] == tag.encode():
            struct.pack_into(fmt, font, struct.unpack(">I", font[rec + 8:rec + 12])[0] + offset, value)
            return bytes(font)
    raise KeyError(tag)


def with_dir_field(font, tag, field, value):
    """A copy with the directory record of one table changed: field 1 checksum, 2 offset, 3 length."""
    font = bytearray(font)
    n = struct.unpack(">H", font[4:6])[0]
    for i in range(n):
        rec = 12 + 16 * i
        if font[rec:rec + 4] == tag.encode():
            struct.pack_into(">I", font, rec + 4 * field, value)
            return bytes(font)
    raise KeyError(tag)


def main():
    os.makedirs(OUT, exist_ok=True)
    good = build(tables())
    # FreeType prefers the format-12 cmap; this one has only the format-4 table, so that one is read.
    bmp_only = build(tables(with_format_12=False))
    seeds = {
        "tiny.ttf": good,
        "tiny_bmp_cmap.ttf": bmp_only,
        # Cut in the middle of the tables.
        "truncated.ttf": good[: len(good) // 2],
        # The directory promises tables the file does not have.
        "directory_only.ttf": good[: 12 + 16 * 11],
        # More glyphs than loca and hmtx describe; a glyph count of zero.
        "glyph_count_too_large.ttf": build(tables(num_glyphs=0xFFFF)),
        "no_glyphs.ttf": build(tables(num_glyphs=0)),
        # No units per em; no horizontal metrics at all.
        "zero_units_per_em.ttf": build(tables(upem=0)),
        "no_hmetrics.ttf": build(tables(num_hmetrics=0)),
        # The kerning table claims far more pairs than it holds.
        "kern_pairs_overrun.ttf": build(tables(kern_count=0x2000)),
        # The format-4 cmap claims a segment count that runs past the table.
        "cmap_segments_overrun.ttf": with_table_field(bmp_only, "cmap", 12 + 6, ">H", 0xFFFE),
        # The metrics table lies beyond the end of the file.
        "hmtx_past_the_end.ttf": with_dir_field(good, "hmtx", 2, 0xFFFFFF00),
        # A CFF signature over TrueType tables.
        "otto_without_cff.ttf": b"OTTO" + good[4:],
    }
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
        print("%-28s %5d bytes" % (name, len(data)))


if __name__ == "__main__":
    main()
