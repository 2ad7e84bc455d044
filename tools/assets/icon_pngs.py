"""Writes each image of the program icon (res/velmora.ico) as a PNG for the
desktop's icon theme: res/icons/velmora-<size>.png."""
import os
import struct
import sys
import zlib


def png(width, height, rgba_rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + row for row in rgba_rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def images(ico):
    _, kind, count = struct.unpack_from("<HHH", ico, 0)
    assert kind == 1, "not an icon file"
    for i in range(count):
        w, h, _, _, _, bits, size, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i)
        data = ico[offset : offset + size]
        w, h = w or 256, h or 256
        if data.startswith(b"\x89PNG"):
            yield w, data
            continue
        assert bits == 32, "only 32-bit images are converted"
        header_size = struct.unpack_from("<I", data, 0)[0]
        pixels = data[header_size : header_size + w * h * 4]
        rows = []
        for y in range(h - 1, -1, -1):  # bottom-up
            row = pixels[y * w * 4 : (y + 1) * w * 4]
            rows.append(b"".join(bytes((row[x + 2], row[x + 1], row[x], row[x + 3])) for x in range(0, w * 4, 4)))
        yield w, png(w, h, rows)


def main(ico_path, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for size, data in images(open(ico_path, "rb").read()):
        with open(os.path.join(out_dir, "velmora-%d.png" % size), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(*sys.argv[1:3])
