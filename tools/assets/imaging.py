"""Pixel plumbing for the asset tools: SVG rendering, colour quantising and
the file formats the game reads (8-bit BMP, round picture, icon) or that we
look at (PNG). Python standard library plus rsvg-convert and ImageMagick."""

import struct
import subprocess
import zlib


def render_svg(svg, width, height):
    """Renders SVG text at width x height; returns RGBA bytes, rows top-down."""
    png = subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png"],
                         input=svg.encode("utf-8"), capture_output=True, check=True).stdout
    raw = subprocess.run(["convert", "png:-", "-depth", "8", "rgba:-"],
                         input=png, capture_output=True, check=True).stdout
    assert len(raw) == width * height * 4, "unexpected raster size"
    return raw


def render_svg_png(svg, width, height):
    """The PNG bytes of the SVG at that size (for the icon's large image)."""
    return subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png"],
                          input=svg.encode("utf-8"), capture_output=True, check=True).stdout


# ---------------------------------------------------------------- quantising

def _dist(a, b):
    # Weighted RGB distance: the eye is most sensitive to green, least to blue.
    dr, dg, db = a[0] - b[0], a[1] - b[1], a[2] - b[2]
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db


def _median_cut(colours, boxes):
    """colours: dict rgb -> count. Returns up to `boxes` representative colours."""
    work = [list(colours.items())]
    while len(work) < boxes:
        best, best_range, best_axis = -1, -1, 0
        for i, box in enumerate(work):
            if len(box) < 2:
                continue
            for axis in range(3):
                vals = [c[0][axis] for c in box]
                r = max(vals) - min(vals)
                if r > best_range:
                    best, best_range, best_axis = i, r, axis
        if best < 0 or best_range == 0:
            break
        box = sorted(work.pop(best), key=lambda c: c[0][best_axis])
        total = sum(c[1] for c in box)
        acc, cut = 0, 1
        for k, c in enumerate(box):
            acc += c[1]
            if acc * 2 >= total:
                cut = max(1, min(len(box) - 1, k + 1))
                break
        work += [box[:cut], box[cut:]]
    result = []
    for box in work:
        total = sum(c[1] for c in box)
        result.append(tuple(round(sum(c[0][a] * c[1] for c in box) / total) for a in range(3)))
    return result


def choose_colours(histogram, slots, solid_min):
    """Picks `slots` colours for the histogram (rgb -> count): every colour used
    by at least solid_min pixels keeps its exact value (the flat fills of the
    art), the rest share what is left by median cut (mostly edge pixels)."""
    solid = sorted((c for c, n in histogram.items() if n >= solid_min),
                   key=lambda c: -histogram[c])[:slots]
    rest = {c: n for c, n in histogram.items() if c not in set(solid)}
    extra = _median_cut(rest, slots - len(solid)) if rest and len(solid) < slots else []
    return solid + [c for c in extra if c not in solid]


class Mapper:
    """Maps RGB colours to the nearest entry of a fixed list of candidates."""

    def __init__(self, table, allowed):
        self.table = table
        self.allowed = list(allowed)
        self.cache = {}

    def index(self, rgb):
        hit = self.cache.get(rgb)
        if hit is None:
            hit = min(self.allowed, key=lambda i: _dist(rgb, self.table[i]))
            self.cache[rgb] = hit
        return hit


def histogram(rgba, opaque_only=True, into=None):
    h = {} if into is None else into
    for i in range(0, len(rgba), 4):
        if opaque_only and rgba[i + 3] < 128:
            continue
        c = (rgba[i], rgba[i + 1], rgba[i + 2])
        h[c] = h.get(c, 0) + 1
    return h


def to_indices(rgba, mapper, key=None):
    """RGBA -> palette indices; pixels under half coverage become `key`."""
    out = bytearray(len(rgba) // 4)
    for p in range(len(out)):
        i = 4 * p
        if key is not None and rgba[i + 3] < 128:
            out[p] = key
        else:
            out[p] = mapper.index((rgba[i], rgba[i + 1], rgba[i + 2]))
    return out


# ---------------------------------------------------------------- file formats

def bmp8(width, height, table, pixels):
    """An 8-bit bottom-up BMP file image; pixels are rows top-down, table 256 rgb."""
    stride = (width + 3) & ~3
    size = stride * height
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = pixels[y * width:(y + 1) * width]
        data += row + bytes(stride - width)
    file_header = struct.pack("<2sIHHI", b"BM", 1078 + size, 0, 0, 1078)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, size, 2835, 2835, 256, 0)
    colours = b"".join(struct.pack("BBBB", b, g, r, 0) for (r, g, b) in table)
    assert len(file_header) == 14 and len(info) == 40 and len(colours) == 1024
    return file_header + info + colours + bytes(data)


def read_bmp8(blob):
    """(width, height, table, pixels top-down) of an 8-bit BMP file image."""
    width, height = struct.unpack_from("<ii", blob, 18)
    offset = struct.unpack_from("<I", blob, 10)[0]
    table = [(blob[54 + 4 * i + 2], blob[54 + 4 * i + 1], blob[54 + 4 * i]) for i in range(256)]
    stride = (width + 3) & ~3
    pixels = bytearray()
    for y in range(height):
        start = offset + (height - 1 - y) * stride
        pixels += blob[start:start + width]
    return width, height, table, pixels


def ico(images):
    """An icon file from [(size, rgba top-down or PNG bytes)]; PNG for 256 px."""
    entries, blobs = [], []
    for size, data in images:
        if data[:8] == b"\x89PNG\r\n\x1a\n":
            blob = data
        else:
            xor = bytearray()
            for y in range(size - 1, -1, -1):
                for x in range(size):
                    r, g, b, a = data[4 * (y * size + x):4 * (y * size + x) + 4]
                    xor += bytes((b, g, r, a))
            mask_stride = ((size + 31) // 32) * 4
            mask = bytearray()
            for y in range(size - 1, -1, -1):
                row = bytearray(mask_stride)
                for x in range(size):
                    if data[4 * (y * size + x) + 3] < 128:
                        row[x // 8] |= 0x80 >> (x % 8)
                mask += row
            header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0,
                                 len(xor) + len(mask), 0, 0, 0, 0)
            blob = header + bytes(xor) + bytes(mask)
        entries.append(size)
        blobs.append(blob)
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, blob in zip(entries, blobs):
        dim = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for blob in blobs:
        out += blob
    return bytes(out)


def png(width, height, rgb):
    """A PNG file of RGB bytes, rows top-down."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    rows = bytearray()
    for y in range(height):
        rows += b"\x00" + rgb[3 * width * y:3 * width * (y + 1)]
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))
