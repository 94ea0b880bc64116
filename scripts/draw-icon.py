#!/usr/bin/env python3
"""Draws the program's icon, a yellow floppy disk with a heart on its label: the 32 x 32,
16-colour XPM of the window; the Windows program's MAINICON (app/win32/icons/mainicon.ico: the
32 x 32 16-colour image, and each size Windows asks for at other scales); the SVG of the
desktop's icon theme, the same motif as a vector drawing; and the theme's PNGs, rendered from
the SVG at 32 pixels and more (rsvg-convert, Debian's librsvg2-bin). Below 32 pixels, where a
rendered outline would fade to half a pixel, and in MAINICON, each size is drawn afresh in
pixels from the shapes of the 32 x 32 image, so that every outline stays at least one pixel
wide. Run from the repository root.
With --check it draws into a temporary folder and fails where a file in the repository differs
from its drawing (a PNG by more than rounding)."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

W = H = 32
g = [['.'] * W for _ in range(H)]


def rect(x0, y0, x1, y1, c):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            g[y][x] = c


def frame(x0, y0, x1, y1, fill):
    rect(x0, y0, x1, y1, 'k')
    rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill)


frame(1, 1, 30, 30, 'y')                      # the disk
for i in range(4):                            # its cut top right corner
    cut = 4 - i
    for x in range(31 - cut, 31):
        g[1 + i][x] = '.'
    g[1 + i][30 - cut] = 'k'
frame(5, 3, 25, 17, 'w')                      # the label
heart = ["  rrr   rrr  ", " rrrrr rrrrr ", "rrrrrrrrrrrrr", "rrrrrrrrrrrrr", "rrrrrrrrrrrrr",
         " rrrrrrrrrrr ", "  rrrrrrrrr  ", "   rrrrrrr   ", "    rrrrr    ", "     rrr     ",
         "      r      "]
for dy, row in enumerate(heart):
    for dx, c in enumerate(row):
        if c == 'r':
            g[5 + dy][9 + dx] = 'r'
frame(8, 21, 23, 30, 'g')                     # the shutter
frame(17, 23, 20, 28, 'y')                    # its slot

colors = {'.': 'None', 'k': '#000000', 'y': '#FFFF00', 'w': '#FFFFFF', 'r': '#FF0000', 'g': '#C0C0C0'}
NAME = 'org.linkstow.LinkStow'


def render(size):
    """The same shapes as above at another size: edges land on whole pixels, an outline is
    round(scale) pixels wide but never less than one, the cut corner keeps its black edge and
    the heart is sampled at the pixel centres."""
    f = size / 32
    t = max(1, int(f + 0.5))
    p = [['.'] * size for _ in range(size)]

    def edge(v):
        return int(v * f + 0.5)

    def sframe(x0, y0, x1, y1, fill, inside=None, across=True):
        """The inclusive pixel box of the drawing above; a box inside another keeps at least one
        pixel of the other's fill beside it (across: above and below too)."""
        X0, Y0, X1, Y1 = edge(x0), edge(y0), edge(x1 + 1) - 1, edge(y1 + 1) - 1
        if inside:
            X0, X1 = max(X0, inside[0] + t + 1), min(X1, inside[2] - t - 1)
            if across:
                Y0, Y1 = max(Y0, inside[1] + t + 1), min(Y1, inside[3] - t - 1)
        for Y in range(Y0, Y1 + 1):
            for X in range(X0, X1 + 1):
                inner = X0 + t <= X <= X1 - t and Y0 + t <= Y <= Y1 - t
                p[Y][X] = fill if inner else 'k'
        return X0, Y0, X1, Y1

    X0, Y0, X1, Y1 = sframe(1, 1, 30, 30, 'y')
    w = t / f                                 # the outline's width in the drawing's pixels
    for Y in range(Y0, Y1 + 1):               # the cut corner: above the line x - y = 25
        for X in range(X0, X1 + 1):
            d = (X + 0.5) / f - (Y + 0.5) / f
            if d > 25.5:
                p[Y][X] = '.'
            elif d > 25.5 - w:
                p[Y][X] = 'k'
    sframe(5, 3, 25, 17, 'w', inside=(X0, Y0, X1, Y1))
    for Y in range(size):
        for X in range(size):
            u, v = int((X + 0.5) / f), int((Y + 0.5) / f)
            if p[Y][X] == 'w' and 9 <= u < 22 and 5 <= v < 16 and heart[v - 5][u - 9] == 'r':
                p[Y][X] = 'r'
    shutter = sframe(8, 21, 23, 30, 'g')
    sframe(17, 23, 20, 28, 'y', inside=shutter, across=False)
    return p


assert render(32) == g, 'the 32-pixel rendering must be the design itself'


def png(pixels):
    size = len(pixels)

    def rgba(c):
        return b'\0\0\0\0' if c == '.' else bytes.fromhex(colors[c][1:]) + b'\xff'
    rows = b''.join(b'\0' + b''.join(rgba(c) for c in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


# The standard 16-colour palette of Windows, which the 32 x 32 image's colours come from.
PALETTE = [
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
]
# The sizes of MAINICON beside the 32 x 32 one: small icons and the task bar at 100 % to 200 %,
# Explorer's large views; 256 is stored as PNG, as Windows expects it.
ICON_SIZES = (16, 20, 24, 40, 48, 64, 256)


def and_mask(pixels):
    size = len(pixels)
    stride = (size + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(pixels):
        line = bytearray(stride)
        for x, c in enumerate(row):
            if c == '.':
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return bytes(mask)


def sixteen_colour_image(pixels):
    size = len(pixels)
    stride = (size * 4 + 31) // 32 * 4
    bits = bytearray()
    for row in reversed(pixels):  # bottom-up
        line = bytearray(stride)
        for x, c in enumerate(row):
            index = 0 if c == '.' else PALETTE.index(int(colors[c][1:], 16))
            line[x // 2] |= index << (4 if x % 2 == 0 else 0)
        bits += line
    mask = and_mask(pixels)
    palette = b''.join(struct.pack('<BBBB', c & 0xFF, (c >> 8) & 0xFF, c >> 16, 0) for c in PALETTE)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 4, 0, len(bits) + len(mask), 0, 0, 16, 0)
    return header + palette + bytes(bits) + mask


def true_colour_image(pixels):
    size = len(pixels)
    bits = bytearray()
    for row in reversed(pixels):
        for c in row:
            bits += b'\0\0\0\0' if c == '.' else bytes(reversed(bytes.fromhex(colors[c][1:]))) + b'\xff'
    mask = and_mask(pixels)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(bits) + len(mask), 0, 0, 0, 0)
    return header + bytes(bits) + mask


def ico():
    images = [(32, 16, 4, sixteen_colour_image(g))]
    for size in ICON_SIZES:
        pixels = render(size)
        images.append((size, 0, 32, png(pixels) if size == 256 else true_colour_image(pixels)))
    directory = struct.pack('<HHH', 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    data = b''
    for size, colour_count, bit_count, image in images:
        directory += struct.pack('<BBBBHHII', size % 256, size % 256, colour_count, 0, 1, bit_count, len(image), offset)
        offset += len(image)
        data += image
    return directory + data


# The vector drawing in the 32 x 32 design's units: each outline is one unit wide and centred
# on the design's outline pixels, the corners slightly rounded, the heart drawn in curves.
SVG = '''<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<title>LinkStow</title>
<g stroke="{k}" stroke-width="1" stroke-linejoin="round">
<path d="M2.5 1.5H26L30.5 6V29.5A1 1 0 0 1 29.5 30.5H2.5A1 1 0 0 1 1.5 29.5V2.5A1 1 0 0 1 2.5 1.5Z" fill="{y}"/>
<rect x="5.5" y="3.5" width="20" height="14" rx="1" fill="{w}"/>
<rect x="8.5" y="21.5" width="15" height="9" fill="{g}"/>
<rect x="17.5" y="23.5" width="3" height="5" fill="{y}"/>
</g>
<path d="M15.5 16C12.2 13.4 9 11.3 9 8.4C9 6.4 10.5 5 12.3 5C13.8 5 15 5.9 15.5 7.1C16 5.9 17.2 5 18.7 5\
C20.5 5 22 6.4 22 8.4C22 11.3 18.8 13.4 15.5 16Z" fill="{r}"/>
</svg>
'''.format(**colors)
PIXEL_THEME_SIZES = (16, 22, 24)
RENDERED_THEME_SIZES = (32, 48, 64, 128, 256)


def draw(root):
    def path(name):
        os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
        return os.path.join(root, name)

    xpm = ['/* XPM */', 'static const char* const mainicon_xpm[] = {', '"32 32 %d 1",' % len(colors)]
    xpm += ['"%s c %s",' % item for item in colors.items()]
    xpm += ['"%s"%s' % (''.join(g[y]), ',' if y < H - 1 else '') for y in range(H)]
    xpm.append('};')
    with open(path('app/qt/icons/mainicon.xpm'), 'w') as f:
        f.write('\n'.join(xpm) + '\n')
    with open(path('app/win32/icons/mainicon.ico'), 'wb') as f:
        f.write(ico())
    theme = 'data/icons/hicolor'
    svg = path('%s/scalable/apps/%s.svg' % (theme, NAME))
    with open(svg, 'w') as f:
        f.write(SVG)
    for size in PIXEL_THEME_SIZES:
        with open(path('%s/%dx%d/apps/%s.png' % (theme, size, size, NAME)), 'wb') as f:
            f.write(png(render(size)))
    for size in RENDERED_THEME_SIZES:
        subprocess.run(['rsvg-convert', '-w', str(size), '-h', str(size), '-o',
                        path('%s/%dx%d/apps/%s.png' % (theme, size, size, NAME)), svg], check=True)


def rgba_pixels(data):
    """The pixels of an 8-bit RGBA PNG without interlacing, as rsvg-convert writes it."""
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    pos, idat = 8, b''
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            assert (depth, colour, interlace) == (8, 6, 0), 'not an 8-bit RGBA PNG'
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw, stride, rows, previous = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b, c = previous[i], previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, b''.join(rows)


def same(name, fresh, kept):
    with open(fresh, 'rb') as f:
        drawn = f.read()
    with open(kept, 'rb') as f:
        stored = f.read()
    if not name.endswith('.png'):
        return drawn == stored
    (w1, h1, p1), (w2, h2, p2) = rgba_pixels(drawn), rgba_pixels(stored)
    return (w1, h1) == (w2, h2) and max(abs(a - b) for a, b in zip(p1, p2)) <= 2


def check():
    root = tempfile.mkdtemp()
    try:
        draw(root)
        stale = [os.path.relpath(os.path.join(folder, name), root)
                 for folder, _, names in os.walk(root) for name in names]
        stale = [name for name in sorted(stale) if not same(name, os.path.join(root, name), name)]
    finally:
        shutil.rmtree(root)
    for name in stale:
        print('not as drawn: %s (run scripts/draw-icon.py)' % name)
    return 1 if stale else 0


if __name__ == '__main__':
    sys.exit(check() if sys.argv[1:] == ['--check'] else draw('.'))
