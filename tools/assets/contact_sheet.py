#!/usr/bin/env python3
"""Draws a contact sheet of every committed picture as one PNG: the main
screen as it looks in play (sprites in place), the main screen alone, the
sprite sheet at 2x with every frame outlined and labelled by id, the two
splash pictures, the five rounds and the shared palette.
Usage: contact_sheet.py <repository root> <output.png>"""

import base64
import os
import struct
import sys

import imaging
import tables

# id: (x, y, w, h) of the frames in the sprite sheet, as the game reads them.
FRAMES = tables.frames()
KEY = 123


def load(path):
    with open(path, "rb") as f:
        return f.read()


def rgb_of(width, height, table, pixels, scale=1):
    out = bytearray()
    for y in range(height * scale):
        row = pixels[(y // scale) * width:(y // scale + 1) * width]
        for x in range(width * scale):
            out += bytes(table[row[x // scale]])
    return width * scale, height * scale, out


def png_uri(w, h, rgb):
    return "data:image/png;base64," + base64.b64encode(imaging.png(w, h, rgb)).decode()


def compose_play(main, sheet, round_file):
    """The main screen with round 1 pasted in and a typical set of sprites drawn."""
    w, h, table, px = main
    _, _, rtable, rpx = round_file
    px = bytearray(px)
    table = list(table)
    for k in range(100):
        table[138 + k] = rtable[k]
    for y in range(400):
        for x in range(300):
            px[(5 + y) * w + 18 + x] = (rpx[y * 300 + x] + 138) % 256
    sw, _, _, spx = sheet
    key = spx[0]

    def blit(frame, dx, dy):
        fx, fy, fw, fh = FRAMES[frame]
        for r in range(fh):
            for c in range(fw):
                v = spx[(fy + r) * sw + fx + c]
                if v != key:
                    px[(dy + r) * w + dx + c] = v

    blit(1, 154, 120)            # puck near the computer's face-off spot
    blit(3, 200, 40)             # computer's mallet
    blit(2, 120, 330)            # player's mallet
    blit(1, 288, 373)            # a puck in the bottom right corner
    blit(tables.opponents()[2][1], 332, 5)  # the opponent at program start
    for i in range(3):
        blit(4 if i < 1 else 5, 332 + 16 * i, 77)
        blit(4 if i < 2 else 5, 332 + 16 * i, 389)
    blit(16, 320, 173)
    blit(11, 105, 411)
    blit(14, 456, 285)
    blit(12, 456, 321)
    blit(23, 50, 173)
    return rgb_of(w, h, table, px)


def icon_images(blob):
    """[(size, rgb over the sheet's grey, or PNG bytes)] of an icon file."""
    count = struct.unpack_from("<H", blob, 4)[0]
    out = []
    for i in range(count):
        w, _, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", blob, 6 + 16 * i)
        data = blob[offset:offset + size]
        if data[:4] == b"\x89PNG":
            out.append((256, data))
            continue
        rgb = bytearray()
        for y in range(w - 1, -1, -1):
            for x in range(w):
                b, g, r, a = data[40 + 4 * (y * w + x):44 + 4 * (y * w + x)]
                rgb += bytes(round((c * a + 48 * (255 - a)) / 255) for c in (r, g, b))
        out.append((w, rgb))
    return out


def main(root, out):
    pic = {name: imaging.read_bmp8(load(os.path.join(root, f"res/pictures/{name}.bmp")))
           for name in ("main", "sprites", "title", "logo")}
    rounds = [imaging.read_bmp8(load(os.path.join(root, f"data/data{i}.dat"))) for i in range(1, 6)]
    parts = []

    def image(x, y, w, h, rgb, label):
        parts.append(f'<image x="{x}" y="{y}" width="{w}" height="{h}" href="{png_uri(w, h, rgb)}"/>')
        parts.append(f'<text x="{x}" y="{y - 6}" font-family="DejaVu Sans" font-size="14" fill="#ffffff">{label}</text>')

    image(20, 30, *compose_play(pic["main"], pic["sprites"], rounds[0]), "in play (round 1, sprites placed)")
    image(640, 30, *rgb_of(*pic["main"]), "main screen 106")
    sw, sh, srgb = rgb_of(*pic["sprites"], scale=2)
    image(1260, 30, sw, sh, srgb, "sprite sheet 107 at 2x, frames by id")
    for fid, (x, y, w, h) in FRAMES.items():
        parts.append(f'<rect x="{1260 + 2 * x + 0.5}" y="{30 + 2 * y + 0.5}" width="{2 * w - 1}" height="{2 * h - 1}" '
                     f'fill="none" stroke="#00ff66" stroke-width="1"/>')
        parts.append(f'<text x="{1260 + 2 * x + 3}" y="{30 + 2 * y + 13}" font-family="DejaVu Sans" '
                     f'font-size="12" font-weight="bold" fill="#00ff66" stroke="#000" stroke-width="0.6">{fid}</text>')
    image(20, 510, *rgb_of(*pic["title"]), "title 112")
    image(420, 510, *rgb_of(*pic["logo"]), "logo 113")
    for i, r in enumerate(rounds):
        image(820 + 320 * i, 840, *rgb_of(*r), f"data{i + 1}.dat")
    x = 20
    for size, data in icon_images(load(os.path.join(root, "res/velmora.ico"))):
        if size == 256:
            uri = "data:image/png;base64," + base64.b64encode(data).decode()
            parts.append(f'<image x="{x}" y="1070" width="256" height="256" href="{uri}"/>')
            x += 266
            continue
        scaled = bytearray()
        for yy in range(4 * size):
            for xx in range(4 * size):
                p = 3 * ((yy // 4) * size + xx // 4)
                scaled += data[p:p + 3]
        image(x, 1070, size, size, data, "")
        image(x, 1070 + size + 24, 4 * size, 4 * size, scaled, "x4")
        x += 4 * size + 16
    parts.append('<text x="20" y="1050" font-family="DejaVu Sans" font-size="14" fill="#ffffff">icon 103</text>')
    table = pic["main"][2]
    parts.append('<text x="20" y="836" font-family="DejaVu Sans" font-size="14" fill="#ffffff">'
                 'shared palette of 106/107 (0..255; 123 is the key)</text>')
    for i, (r, g, b) in enumerate(table):
        x, y = 20 + (i % 32) * 24, 846 + (i // 32) * 24
        parts.append(f'<rect x="{x}" y="{y}" width="22" height="22" fill="rgb({r},{g},{b})" stroke="#555" stroke-width="1"/>')
        parts.append(f'<text x="{x + 11}" y="{y + 15}" font-family="DejaVu Sans" font-size="8" fill="#888" '
                     f'text-anchor="middle">{i}</text>')
    w, h = 2420, 1350
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}">'
           f'<rect width="{w}" height="{h}" fill="#303030"/>{"".join(parts)}</svg>')
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, "wb") as f:
        f.write(imaging.render_svg_png(svg, w, h))
    print(f"wrote {out}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
