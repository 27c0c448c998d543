"""PNG pictures as rows of RGB bytes, and how far apart two of them are, with Python's standard library only.

Reads what the show's tools write (8-bit RGB or RGBA, not interlaced) and writes plain RGB PNGs.
"""
import struct
import zlib


class Picture:
    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb  # bytes, row after row, three per pixel


def _unfilter(data, width, height, channels):
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = data[at]
        line = bytearray(data[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                estimate = left + up - corner
                pa, pb, pc = abs(estimate - left), abs(estimate - up), abs(estimate - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(bytes(line))
        previous = line
    return rows


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG file" % path)
    at = 8
    compressed = b""
    header = None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("%s: only 8-bit RGB or RGBA PNGs without interlacing are read" % path)
    channels = 3 if colour == 2 else 4
    rows = _unfilter(zlib.decompress(compressed), width, height, channels)
    rgb = bytearray()
    for row in rows:
        if channels == 3:
            rgb += row
        else:
            for i in range(0, len(row), 4):
                rgb += row[i:i + 3]
    return Picture(width, height, bytes(rgb))


def write_png(path, picture):
    raw = b"".join(b"\x00" + picture.rgb[y * picture.width * 3:(y + 1) * picture.width * 3]
                   for y in range(picture.height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", picture.width, picture.height,
                                                                     8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def mean_difference(a, b):
    """Mean absolute difference per channel, 0 to 255."""
    if (a.width, a.height) != (b.width, b.height):
        raise ValueError("the pictures differ in size: %dx%d and %dx%d" % (a.width, a.height, b.width, b.height))
    return sum(abs(x - y) for x, y in zip(a.rgb, b.rgb)) / len(a.rgb)


def side_by_side(a, b):
    rows = b"".join(a.rgb[y * a.width * 3:(y + 1) * a.width * 3] + b.rgb[y * b.width * 3:(y + 1) * b.width * 3]
                    for y in range(a.height))
    return Picture(a.width + b.width, a.height, rows)
