"""The game's frame table and opponent table, read from the C++ headers that
the game is built from, so the art is drawn where the game looks for it and
the tools keep no copy of either table.

frames()     {frame id: (x, y, width, height)} of the sprite sheet
frame_id()   the value of a FRAME_ constant of gfx/frames.h
opponents()  [(name, portrait frame id)], weakest first"""

import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FRAMES_H = os.path.join(ROOT, "src", "gfx", "frames.h")
OPPONENTS_H = os.path.join(ROOT, "src", "game", "opponents.h")


def _read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def _block(text, table, path):
    """The rows of the constant array `table`, without their comments."""
    m = re.search(r"constexpr\s+\w+\s+" + table + r"\[[^\]]*\]\s*=\s*\{(.*?)\n\};", text, re.S)
    if not m:
        raise ValueError(f"{path}: no table {table}")
    return re.sub(r"//[^\n]*", "", m.group(1))


def _value(expr, names, path):
    """A sum of whole numbers and constants already named, as the headers write frame ids."""
    total = 0
    for term in expr.split("+"):
        term = term.strip()
        if re.fullmatch(r"\d+", term):
            total += int(term)
        elif term in names:
            total += names[term]
        else:
            raise ValueError(f"{path}: cannot read {expr!r}")
    return total


def _constants(text, path):
    names = {}
    for name, expr in re.findall(r"constexpr int32_t (FRAME_\w+) = ([^;]+);", text):
        names[name] = _value(expr, names, path)
    return names


def frame_id(name):
    names = _constants(_read(FRAMES_H), FRAMES_H)
    if name not in names:
        raise ValueError(f"{FRAMES_H}: no {name}")
    return names[name]


def frames():
    text = _read(FRAMES_H)
    names = _constants(text, FRAMES_H)
    rows = re.findall(r"\{\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)\s*\}",
                      _block(text, "FRAME_DEFS", FRAMES_H))
    if len(rows) != names["FRAME_COUNT"] + 1:
        raise ValueError(f"{FRAMES_H}: {len(rows)} rows in FRAME_DEFS for frames 0..{names['FRAME_COUNT']}")
    out = {}
    for fid, (image, x, y, w, h) in enumerate(rows):
        if fid == 0:
            continue
        if int(image) != 0:
            raise ValueError(f"{FRAMES_H}: frame {fid} is not on the sprite sheet")
        out[fid] = (int(x), int(y), int(w), int(h))
    return out


def opponents():
    text = _read(OPPONENTS_H)
    names = _constants(_read(FRAMES_H), FRAMES_H)
    block = _block(text, "OPPONENTS", OPPONENTS_H)
    rows = re.findall(r'\{\s*"([^"]+)",\s*[^,]+,\s*[^,]+,\s*([^}]+)\}', block)
    if len(rows) != block.count("{") or not rows:
        raise ValueError(f"{OPPONENTS_H}: a row of OPPONENTS is not name, strength, chase speed, portrait frame")
    return [(name, _value(frame, names, OPPONENTS_H)) for name, frame in rows]


if __name__ == "__main__":
    for fid, f in frames().items():
        print(fid, *f)
    for name, fid in opponents():
        print(name, fid)
