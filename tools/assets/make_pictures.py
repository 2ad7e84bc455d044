#!/usr/bin/env python3
"""Makes every picture the game reads from the SVG of art.py:
res/pictures/{main,sprites,title,logo}.bmp, res/velmora.ico and
data/data1.dat .. data5.dat. Usage: make_pictures.py <repository root>"""

import os
import sys

import art
import imaging

KEY = 123                      # the sprite sheet's transparent colour, magenta
MAGENTA = (255, 0, 255)
FREE = [i for i in range(1, 134) if i != KEY]   # entries the two game pictures may use
ROUND_COLOURS = 100


def game_pictures():
    """The main screen and the sprite sheet, sharing one colour table."""
    main = imaging.render_svg(art.main_screen(), 600, 440)
    sheet = imaging.render_svg(art.sprite_sheet(), art.SHEET_W, art.SHEET_H)
    hist = imaging.histogram(main)
    imaging.histogram(sheet, into=hist)
    hist.pop((0, 0, 0), None)          # entry 0 is black already
    hist.pop(MAGENTA, None)
    colours = imaging.choose_colours(hist, len(FREE), solid_min=10)
    table = [(0, 0, 0)] * 256
    table[KEY] = MAGENTA
    for index, rgb in zip(FREE, colours):
        table[index] = rgb
    used = [0] + FREE[:len(colours)]
    mapper = imaging.Mapper(table, used)
    main_px = imaging.to_indices(main, mapper)
    sheet_px = imaging.to_indices(sheet, mapper, key=KEY)
    return (imaging.bmp8(600, 440, table, main_px), imaging.bmp8(art.SHEET_W, art.SHEET_H, table, sheet_px))


def own_table_picture(svg, width, height, slots=256):
    rgba = imaging.render_svg(svg, width, height)
    hist = imaging.histogram(rgba, opaque_only=False)
    colours = imaging.choose_colours(hist, slots, solid_min=12)
    table = colours + [(0, 0, 0)] * (256 - len(colours))
    mapper = imaging.Mapper(table, range(len(colours)))
    return imaging.bmp8(width, height, table, imaging.to_indices(rgba, mapper)), table


def round_picture(theme):
    """A round file: laid out as a 300 x 400 8-bit BMP, values 0..99."""
    blob, _ = own_table_picture(art.rink_picture(theme), art.RINK_W, art.RINK_H, ROUND_COLOURS)
    return blob


def icon():
    images = [(s, imaging.render_svg(art.icon(s), s, s)) for s in (16, 32, 48)]
    images.append((256, imaging.render_svg_png(art.icon(256), 256, 256)))
    return imaging.ico(images)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    print(f"wrote {path} ({len(data)} bytes)")


def main(root):
    main_bmp, sheet_bmp = game_pictures()
    write(os.path.join(root, "res/pictures/main.bmp"), main_bmp)
    write(os.path.join(root, "res/pictures/sprites.bmp"), sheet_bmp)
    write(os.path.join(root, "res/pictures/title.bmp"), own_table_picture(art.title_picture(), 376, 300)[0])
    write(os.path.join(root, "res/pictures/logo.bmp"), own_table_picture(art.logo_picture(), 376, 300)[0])
    for i, theme in enumerate(art.ROUND_THEMES):
        write(os.path.join(root, f"data/data{i + 1}.dat"), round_picture(theme))
    write(os.path.join(root, "res/velmora.ico"), icon())


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../.."))
