#!/usr/bin/env python3
"""Writes ui/FirstIco.ico: the viewer's icon, 32 x 32 pixels in 16 colours, a framed landscape
picture. Run once; the .ico is committed."""
import struct
import sys

# The 16 colours of the standard VGA palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_YELLOW, DARK_GREY = 0, 3, 8
GREEN, DARK_GREEN, YELLOW, CYAN, WHITE, BLUE = 10, 2, 11, 14, 15, 12
SIZE = 32


def pixel(x, y):
    """Colour index at column x, row y (row 0 at the top)."""
    if x in (0, SIZE - 1) or y in (0, SIZE - 1):
        return BLACK
    if x < 3 or x > SIZE - 4 or y < 3 or y > SIZE - 4:
        return DARK_YELLOW
    if x == 3 or x == SIZE - 4 or y == 3 or y == SIZE - 4:
        return DARK_GREY
    if (x - 21) ** 2 + (y - 10) ** 2 <= 12:
        return YELLOW
    mountain = 8 + abs(x - 11) * 1.1
    if mountain <= y < mountain + 2 and y < 13:
        return WHITE
    if y >= mountain:
        return DARK_GREEN if y > 22 or (x + y) % 7 == 0 else GREEN
    if y >= 21 - abs(x - 24) * 0.5:
        return DARK_GREEN
    return CYAN if y > 12 else BLUE


def icon():
    rows = []
    for y in reversed(range(SIZE)):  # DIB rows are stored bottom-up
        row = bytearray()
        for x in range(0, SIZE, 2):
            row.append(pixel(x, y) << 4 | pixel(x + 1, y))
        rows.append(bytes(row))
    xor_mask = b"".join(rows)
    and_mask = bytes(SIZE * SIZE // 8)  # every pixel opaque
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    # The height counts both masks, as icon resources require.
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0,
                         len(xor_mask) + len(and_mask), 0, 0, 0, 0)
    image = header + colours + xor_mask + and_mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


if __name__ == "__main__":
    with open(sys.argv[1] if len(sys.argv) > 1 else "FirstIco.ico", "wb") as out:
        out.write(icon())
