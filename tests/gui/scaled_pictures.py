#!/usr/bin/env python3
"""The pictures of the viewer checks' scaling comparison, and what a 640 x 480 client area must
show of each in each fit mode.

    scaled_pictures.py make DIR
        writes p8-small.bmp, p16-small.bmp, p24-small.bmp (320 x 240) and the same -large
        (1280 x 960): 8 bits with a colour table, 16 bits with 5-6-5 masks, 24 bits
    scaled_pictures.py check RULE NAME SHOWN.ppm
        compares a 640 x 480 client area (a binary PPM) with picture NAME drawn by RULE:
        copy     pixel for pixel, the rest black; exact
        average  shrunk to fit, each pixel the average of the area it covers; within one step
        linear   scaled to fit, each pixel interpolated linearly at x * n / m; within one step

The pictures are full of detail, so that ANDing, sampling and averaging give visibly different
results. 16-bit channels show as Windows widens them, by repeating their top bits.
"""
import struct
import sys

CLIENT_WIDTH, CLIENT_HEIGHT = 640, 480
SIZES = {"small": (320, 240), "large": (1280, 960)}


def palette():
    colours, state = [], 7
    for _ in range(256):
        state = (state * 1103515245 + 12345) & 0xFFFFFFFF
        colours.append(((state >> 8) & 0xFF, (state >> 16) & 0xFF, (state >> 24) & 0xFF))
    return colours


def widen(value, bits):
    top = value << (8 - bits)
    return (top | top >> bits) & 0xFF


def stored(bits, x, y):
    """The stored value of pixel (x, y), row 0 at the top."""
    if bits == 8:
        return (x * 3 + y * 5 + (x ^ y)) & 0xFF
    if bits == 16:
        return (((x * 5) ^ y) & 0x1F) << 11 | ((x + y * 3) & 0x3F) << 5 | ((x * y) & 0x1F)
    return ((x * 7 + y) & 0xFF) << 16 | ((x ^ (y * 3)) & 0xFF) << 8 | ((x * y) & 0xFF)


def picture(name):
    """Rows of (red, green, blue) as the picture shows, top row first."""
    bits = int(name[1:name.index("-")])
    width, height = SIZES[name[name.index("-") + 1:]]
    table = palette()
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            value = stored(bits, x, y)
            if bits == 8:
                row.append(table[value])
            elif bits == 16:
                row.append((widen(value >> 11, 5), widen(value >> 5 & 0x3F, 6),
                            widen(value & 0x1F, 5)))
            else:
                row.append((value >> 16, value >> 8 & 0xFF, value & 0xFF))
        rows.append(row)
    return rows


def bmp(name):
    bits = int(name[1:name.index("-")])
    width, height = SIZES[name[name.index("-") + 1:]]
    stride = (width * bits + 31) // 32 * 4
    extra = b""
    if bits == 8:
        extra = b"".join(bytes((b, g, r, 0)) for r, g, b in palette())
    elif bits == 16:
        extra = struct.pack("<3I", 0xF800, 0x07E0, 0x001F)
    pixels = bytearray()
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            value = stored(bits, x, y)
            row += value.to_bytes(bits // 8, "little")
        pixels += row + bytes(stride - len(row))
    offset = 14 + 40 + len(extra)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 3 if bits == 16 else 0,
                       len(pixels), 2835, 2835, 256 if bits == 8 else 0, 0)
    return header + info + extra + bytes(pixels)


def scale(width, height):
    s = min(CLIENT_WIDTH / width, CLIENT_HEIGHT / height)
    return int(width * s), int(height * s)


def box_weights(n, m, j):
    """The source pixels of destination pixel j of n shrunk to m, with their weights in 1/m."""
    i = j * n // m
    while i * m < (j + 1) * n:
        yield i, min((i + 1) * m, (j + 1) * n) - max(i * m, j * n)
        i += 1


def linear_weights(n, m, j):
    position = j * n
    i, fraction = divmod(position, m)
    yield i, m - fraction
    if fraction:
        yield min(i + 1, n - 1), fraction


def expected(rule, rows):
    height, width = len(rows), len(rows[0])
    out = [[(0, 0, 0)] * CLIENT_WIDTH for _ in range(CLIENT_HEIGHT)]
    if rule == "copy":
        for y in range(min(height, CLIENT_HEIGHT)):
            out[y][:min(width, CLIENT_WIDTH)] = rows[y][:CLIENT_WIDTH]
        return out
    drawn_width, drawn_height = scale(width, height)
    weights = box_weights if rule == "average" else linear_weights
    across = [list(weights(width, drawn_width, x)) for x in range(drawn_width)]
    down = [list(weights(height, drawn_height, y)) for y in range(drawn_height)]
    denominator = (width if rule == "average" else drawn_width) * \
        (height if rule == "average" else drawn_height)
    for y in range(drawn_height):
        for x in range(drawn_width):
            sums = [0, 0, 0]
            for row, weight_y in down[y]:
                for column, weight_x in across[x]:
                    pixel = rows[row][column]
                    weight = weight_x * weight_y
                    for c in range(3):
                        sums[c] += pixel[c] * weight
            out[y][x] = tuple((s + denominator // 2) // denominator for s in sums)
    return out


def read_ppm(path):
    with open(path, "rb") as ppm:
        data = ppm.read()
    fields, position = [], 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        start = position
        while not data[position:position + 1].isspace():
            position += 1
        fields.append(data[start:position])
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit(f"{path}: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[position + 1:]
    return [[tuple(pixels[3 * (y * width + x):3 * (y * width + x) + 3]) for x in range(width)]
            for y in range(height)]


def check(rule, name, shown_path):
    shown = read_ppm(shown_path)
    if len(shown) != CLIENT_HEIGHT or len(shown[0]) != CLIENT_WIDTH:
        print(f"{shown_path}: not {CLIENT_WIDTH} x {CLIENT_HEIGHT}")
        return 1
    want = expected(rule, picture(name))
    tolerance = 0 if rule == "copy" else 1
    wrong, worst = 0, 0
    for y in range(CLIENT_HEIGHT):
        for x in range(CLIENT_WIDTH):
            step = max(abs(a - b) for a, b in zip(shown[y][x], want[y][x]))
            worst = max(worst, step)
            if step > tolerance:
                if wrong < 5:
                    print(f"{name} ({rule}) at {x}, {y}: {shown[y][x]} instead of {want[y][x]}")
                wrong += 1
    print(f"{name} ({rule}): {wrong} pixels off by more than {tolerance}, at most {worst} apart")
    return 1 if wrong else 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "make":
        for bits in (8, 16, 24):
            for size in SIZES:
                name = f"p{bits}-{size}"
                with open(f"{sys.argv[2]}/{name}.bmp", "wb") as out:
                    out.write(bmp(name))
        return 0
    if len(sys.argv) == 5 and sys.argv[1] == "check":
        return check(*sys.argv[2:])
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main())
