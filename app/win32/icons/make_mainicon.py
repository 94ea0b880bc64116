#!/usr/bin/env python3
"""Writes mainicon.ico (32 x 32, 16 colours) from the program's XPM drawing.

Run from this folder after a change of ../../qt/icons/mainicon.xpm; the .ico is kept in the
repository, so a build needs no Python.
"""
import pathlib
import re
import struct

HERE = pathlib.Path(__file__).resolve().parent
XPM = HERE.parent.parent / "qt" / "icons" / "mainicon.xpm"

# The standard 16-colour palette of Windows; each XPM colour maps to its entry.
PALETTE = [
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
]


def read_xpm(path):
    rows = re.findall(r'"([^"]*)"', path.read_text())
    width, height, colours, _ = (int(v) for v in rows[0].split())
    table = {}
    for line in rows[1 : 1 + colours]:
        key, _, value = line.split()
        table[key] = None if value == "None" else PALETTE.index(int(value[1:], 16))
    pixels = [[table[c] for c in row] for row in rows[1 + colours : 1 + colours + height]]
    assert all(len(row) == width for row in pixels)
    return width, height, pixels


def ico(width, height, pixels):
    xor_stride = (width * 4 + 31) // 32 * 4
    and_stride = (width + 31) // 32 * 4
    xor_bits = bytearray()
    and_bits = bytearray()
    for row in reversed(pixels):  # bottom-up
        line = bytearray(xor_stride)
        mask = bytearray(and_stride)
        for x, index in enumerate(row):
            if index is None:
                mask[x // 8] |= 0x80 >> (x % 8)
                index = 0
            line[x // 2] |= index << (4 if x % 2 == 0 else 0)
        xor_bits += line
        and_bits += mask
    palette = b"".join(struct.pack("<BBBB", c & 0xFF, (c >> 8) & 0xFF, c >> 16, 0) for c in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 4, 0, len(xor_bits) + len(and_bits), 0, 0, 16, 0)
    image = header + palette + bytes(xor_bits) + bytes(and_bits)
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", width, height, 16, 0, 1, 4, len(image), 22)
    return directory + image


if __name__ == "__main__":
    (HERE / "mainicon.ico").write_bytes(ico(*read_xpm(XPM)))
