"""Writes the web build's icons from the program icon's drawing: the installed
page's at 192 and 512 px (res/icons/velmora-<size>.png) and the site's
favicon.ico (16 and 32 px, as PNG images)."""
import os
import sys

import art
import imaging


def main(root):
    out = os.path.join(root, "res/icons")
    os.makedirs(out, exist_ok=True)
    for size in (192, 512):
        with open(os.path.join(out, "velmora-%d.png" % size), "wb") as f:
            f.write(imaging.render_svg_png(art.icon(size), size, size))
    favicon = imaging.ico([(s, imaging.render_svg_png(art.icon(s), s, s)) for s in (16, 32)])
    with open(os.path.join(out, "favicon.ico"), "wb") as f:
        f.write(favicon)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../.."))
