#!/usr/bin/env python3
"""Draws the program's icon, a yellow floppy disk with a heart on its label, as the 32 x 32
XPM of the window, and the same pixels as the SVG and the PNGs of the desktop's icon theme.
Run from the repository root."""
import os
import struct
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
xpm = ['/* XPM */', 'static const char* const mainicon_xpm[] = {', '"32 32 %d 1",' % len(colors)]
xpm += ['"%s c %s",' % item for item in colors.items()]
xpm += ['"%s"%s' % (''.join(g[y]), ',' if y < H - 1 else '') for y in range(H)]
xpm.append('};')
with open('app/qt/icons/mainicon.xpm', 'w') as f:
    f.write('\n'.join(xpm) + '\n')

svg = ['<?xml version="1.0" encoding="UTF-8"?>',
       '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32" '
       'shape-rendering="crispEdges">', '<title>LinkStow</title>']
for y in range(H):
    x = 0
    while x < W:
        c, e = g[y][x], x
        while e < W and g[y][e] == c:
            e += 1
        if c != '.':
            svg.append('<rect x="%d" y="%d" width="%d" height="1" fill="%s"/>' % (x, y, e - x, colors[c]))
        x = e
svg.append('</svg>')
theme = 'data/icons/hicolor'
os.makedirs(theme + '/scalable/apps', exist_ok=True)
with open(theme + '/scalable/apps/linkstow.svg', 'w') as f:
    f.write('\n'.join(svg) + '\n')


def png(size):
    """The drawing at another size, each pixel taken from the nearest one of the drawing."""
    def rgba(c):
        return b'\0\0\0\0' if c == '.' else bytes.fromhex(colors[c][1:]) + b'\xff'
    rows = b''.join(b'\0' + b''.join(rgba(g[y * H // size][x * W // size]) for x in range(size))
                   for y in range(size))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


for size in (16, 22, 24, 32, 48, 64, 128, 256):
    folder = '%s/%dx%d/apps' % (theme, size, size)
    os.makedirs(folder, exist_ok=True)
    with open(folder + '/linkstow.png', 'wb') as f:
        f.write(png(size))
