#!/usr/bin/env python3
"""xwd_dark_pixels.py FILE: prints how many pixels of an xwd window dump (24 or 32 bits per
pixel, ZPixmap, as `xwd -id` writes on a true-colour screen) are dark, that is of a
luminance below one half. Text on a page makes dark pixels; an empty page makes none.
"""

import struct
import sys


def dark_pixels(data):
    fields = struct.unpack(">25I", data[:100])
    header_size, _, pixmap_format, _, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14:17]
    colours = fields[19]
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        sys.exit("not a true-colour ZPixmap dump")
    start = header_size + 12 * colours
    step = bits_per_pixel // 8
    order = "<" if byte_order == 0 else ">"

    def channel(pixel, mask):
        shift = (mask & -mask).bit_length() - 1
        return (pixel & mask) >> shift

    count = 0
    for y in range(height):
        row = data[start + y * bytes_per_line:start + y * bytes_per_line + width * step]
        if row.count(0xFF) == len(row):
            continue  # a white row, as most of a page's are
        for x in range(0, len(row), step):
            chunk = row[x:x + step] + (b"\0" if step == 3 else b"")
            pixel = struct.unpack(order + "I", chunk)[0]
            r, g, b = (channel(pixel, m) for m in (red_mask, green_mask, blue_mask))
            if 299 * r + 587 * g + 114 * b < 128 * 1000:
                count += 1
    return count


def main():
    with open(sys.argv[1], "rb") as file:
        print(dark_pixels(file.read()))


if __name__ == "__main__":
    main()
