#!/usr/bin/env python3
"""Draw the program's icons: the window and tray icons as single-image ICO files, and the
desktop's icons as PNG files in a hicolor theme tree (16 to 256 pixels).

The picture is a red rounded badge with a white bell. Shapes are described in unit
coordinates (0..1 across the icon) and rasterised with 4 x 4 supersampling at every size,
so each size is drawn afresh rather than scaled from another. Standard library only; the
output is byte-for-byte reproducible.

Usage: tools/make_icons.py [resources-dir]   (default: resources/ next to tools/)
"""

import struct
import sys
import zlib
from pathlib import Path

APP_ID = "io.github.zorvane.Zorvane"
THEME_SIZES = (16, 32, 48, 64, 128, 256)

SUPERSAMPLE = 4
BADGE_TOP = (0xE5, 0x39, 0x35)  # RGB, lighter red at the top
BADGE_BOTTOM = (0xB7, 0x1C, 0x1C)  # darker red at the bottom
BELL = (0xFF, 0xFF, 0xFF)


def in_rounded_rect(x, y, left, top, right, bottom, radius):
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius**2


def in_circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_bell(x, y):
    """White bell: knob, dome, flared body, rim and clapper."""
    dx = abs(x - 0.5)
    if in_circle(x, y, 0.5, 0.19, 0.055):
        return True
    if y <= 0.42 and in_circle(x, y, 0.5, 0.42, 0.2):
        return True
    if 0.42 <= y <= 0.66:
        half_width = 0.2 + (y - 0.42) / 0.24 * 0.08
        return dx <= half_width
    if 0.66 <= y <= 0.72:
        return in_rounded_rect(x, y, 0.17, 0.66, 0.83, 0.72, 0.03)
    return in_circle(x, y, 0.5, 0.78, 0.07)


def in_badge(x, y):
    return in_rounded_rect(x, y, 0.03, 0.03, 0.97, 0.97, 0.24)


def mix(a, b, t):
    return tuple(round(p + (q - p) * t) for p, q in zip(a, b))


def render(size):
    """Return rows top to bottom of (r, g, b, a) pixels, straight (not premultiplied) alpha."""
    n = SUPERSAMPLE
    rows = []
    for py in range(size):
        row = []
        badge_colour = mix(BADGE_TOP, BADGE_BOTTOM, py / (size - 1))
        for px in range(size):
            badge_hits = bell_hits = 0
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) / size
                    y = (py + (sy + 0.5) / n) / size
                    if in_badge(x, y):
                        badge_hits += 1
                        if in_bell(x, y):
                            bell_hits += 1
            alpha = badge_hits / (n * n)
            if badge_hits == 0:
                row.append((0, 0, 0, 0))
                continue
            colour = mix(badge_colour, BELL, bell_hits / badge_hits)
            row.append(colour + (round(alpha * 255),))
        rows.append(row)
    return rows


def ico_bytes(size):
    rows = render(size)
    pixel_bytes = bytearray()
    mask_stride = ((size + 31) // 32) * 4
    mask_bytes = bytearray()
    for row in reversed(rows):  # DIB rows run bottom-up
        mask_row = bytearray(mask_stride)
        for x, (r, g, b, a) in enumerate(row):
            pixel_bytes += bytes((b, g, r, a))
            if a == 0:
                mask_row[x // 8] |= 0x80 >> (x % 8)
        mask_bytes += mask_row

    image_size = len(pixel_bytes) + len(mask_bytes)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, image_size, 0, 0, 0, 0)
    header = struct.pack("<HHH", 0, 1, 1)
    entry_offset = len(header) + 16
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(info) + image_size,
                        entry_offset)
    return header + entry + info + pixel_bytes + mask_bytes


def png_chunk(kind, data):
    crc = zlib.crc32(kind + data)
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)


def png_bytes(size):
    raw = bytearray()
    for row in render(size):
        raw.append(0)  # filter: none
        for pixel in row:
            raw += bytes(pixel)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
            png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + png_chunk(b"IEND", b""))


def write_theme_icons(out_dir):
    for size in THEME_SIZES:
        path = out_dir / "icons" / "hicolor" / f"{size}x{size}" / "apps" / f"{APP_ID}.png"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(png_bytes(size))
        print(f"{path}: {size} x {size}")


def main():
    out_dir = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent.parent / "resources"
    out_dir.mkdir(parents=True, exist_ok=True)
    for name, size, expected in (("zorvane.ico", 32, 4286), ("tray.ico", 16, 1150)):
        data = ico_bytes(size)
        if len(data) != expected:
            sys.exit(f"{name}: {len(data)} bytes, expected {expected}")
        (out_dir / name).write_bytes(data)
        print(f"{out_dir / name}: {len(data)} bytes")
    write_theme_icons(out_dir)


if __name__ == "__main__":
    main()
