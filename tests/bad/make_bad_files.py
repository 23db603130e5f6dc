#!/usr/bin/env python3
"""Writes the bad-file suite: one small EGN file for each hostile case, and outcomes.tsv, the
message each must be refused with ({path} stands for the file's path) and that message's caption,
or "-" and "shown" for a hostile file that decodes to a picture within its bounds (those lie in
shown/, apart from the files every other suite takes as refused).

The streams are written by hand (literals, and matches where a case needs one), so that each file
holds exactly the fault it is named for."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'fuzz'))
from make_corpus import bmp_image, rle_image  # noqa: E402

LOADER = 'Morvane Load'
INTAKE = 'Error!'
TOO_SHORT = '{path} is too short to be an EGN file; it is damaged or of another kind.'
ENDS_EARLY = '{path} ends before its picture is complete; the file is damaged or cut short.'
NO_MEMORY = 'Memory allocation Error Not Enough Memory'
NOT_BMP = 'Not support file (in ZBmake2)'
OS2_HEADER = 'Headder Error (in ZBmake2)'
BIT_COUNT = 'Not Support Type (in ZBmake2)'
SHORT_BMP = 'The picture data ends before the size its headers give; the file is damaged (in ZBmake2)'
DIMENSION = "The picture's width or height is zero or out of range; the file is damaged (in ZBmake2)"
TOO_LARGE = 'The picture is too large to be held (in ZBmake2)'
SHOWN = ('-', 'shown')


def complement(data):
    return bytes(b ^ 0xFF for b in data)


def short_header(size, set_index=0, kind=0):
    return complement(bytes((0x80 | kind << 4 | set_index, size >> 16 & 255, size >> 8 & 255, size & 255)))


def long_header(size, set_index=0, kind=0):
    return complement(bytes((kind << 4 | set_index, 0x12, 0x34, 0x56))) + struct.pack('>I', size)


def literals(data):
    """A stream of literals only: a flag byte of ones before every eight bytes."""
    stream = b''
    for at in range(0, len(data), 8):
        stream += b'\xff' + data[at:at + 8]
    return stream


def egn(data):
    return short_header(len(data)) + literals(data)


def with_field(image, offset, fmt, value):
    return image[:offset] + struct.pack(fmt, value) + image[offset + struct.calcsize(fmt):]


RGB24 = bmp_image(4, 2, 24)
PAL8 = bmp_image(2, 2, 8)


RLE8 = rle_image(4, 3, 8, bytes((2, 1, 0, 1)), 2)
RLE4 = rle_image(5, 3, 4, bytes((2, 0x12, 0, 1)), 2)

# Runs longer than the row, an absolute run past the right edge, a move to the last column, end
# of line past the top row, then codes that must not be followed: a run, a move far out, and an
# absolute run that claims more bytes than there are.
EDGE_RUNS = bytes((200, 1, 0, 0, 0, 7, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 2, 3, 0, 255, 5, 0, 0,
                   10, 9, 0, 2, 255, 255, 0, 255, 1, 2, 3))


def match_past_spare():
    """A 1-bit picture whose last item, with set 5, is a match of 2050 bytes of which 8 are part of
    the picture: it runs 2042 bytes past the end, far beyond the 16 spare bytes."""
    image = bmp_image(8, 8, 1)[:62]
    head = image[:56]
    stream = b''
    for at in range(0, 56, 8):
        stream += b'\xff' + head[at:at + 8]
    stream += b'\x00' + struct.pack('>H', 0xFFE1)
    return short_header(64, 5) + stream


CASES = [
    ('empty.egn', b'', LOADER, TOO_SHORT),
    ('three_bytes.egn', short_header(100)[:3], LOADER, TOO_SHORT),
    ('long_header_cut.egn', long_header(100)[:6], LOADER, TOO_SHORT),
    ('type3_short.egn', short_header(len(RGB24), 0, 3) + literals(RGB24), LOADER,
     '{path} is not support type(3)'),
    ('type7_long.egn', long_header(len(RGB24), 0, 7) + literals(RGB24), LOADER,
     '{path} is not support type(7)'),
    ('set10.egn', short_header(len(RGB24), 10) + literals(RGB24), LOADER,
     '{path} names an unknown compression setting (10); the file is damaged.'),
    ('set15_long.egn', long_header(len(RGB24), 15) + literals(RGB24), LOADER,
     '{path} names an unknown compression setting (15); the file is damaged.'),
    ('stream_empty.egn', short_header(100), LOADER, ENDS_EARLY),
    ('stream_cut.egn', egn(RGB24)[:40], LOADER, ENDS_EARLY),
    ('flag_byte_only.egn', short_header(len(RGB24)) + b'\xff' + RGB24[:8] + b'\xff', LOADER, ENDS_EARLY),
    ('match_word_cut.egn', short_header(50) + b'\xbf' + b'B' + b'\x20', LOADER, ENDS_EARLY),
    ('size_4g_long.egn', long_header(0xFFFFFFFF) + literals(RGB24), LOADER, NO_MEMORY),
    ('size_over_1g_long.egn', long_header(0x40000001) + literals(RGB24), LOADER, NO_MEMORY),
    ('size_zero.egn', short_header(0) + literals(RGB24), INTAKE, NOT_BMP),
    ('not_bm.egn', egn(b'MB' + RGB24[2:]), INTAKE, NOT_BMP),
    ('zero_bytes_bmp.egn', egn(bytes(len(RGB24))), INTAKE, NOT_BMP),
    ('bmp_headers_cut.egn', egn(RGB24[:22]), INTAKE, SHORT_BMP),
    ('os2_header.egn', egn(with_field(RGB24, 14, '<I', 12)), INTAKE, OS2_HEADER),
    ('bits1.egn', egn(with_field(RGB24, 28, '<H', 1)), INTAKE, BIT_COUNT),
    ('bits0.egn', egn(with_field(RGB24, 28, '<H', 0)), INTAKE, BIT_COUNT),
    ('bits64.egn', egn(with_field(RGB24, 28, '<H', 64)), INTAKE, BIT_COUNT),
    ('width_zero.egn', egn(with_field(RGB24, 18, '<i', 0)), INTAKE, DIMENSION),
    ('width_negative.egn', egn(with_field(RGB24, 18, '<i', -4)), INTAKE, DIMENSION),
    ('height_zero.egn', egn(with_field(RGB24, 22, '<i', 0)), INTAKE, DIMENSION),
    ('height_most_negative.egn', egn(with_field(RGB24, 22, '<i', -0x80000000)), INTAKE, DIMENSION),
    ('too_large.egn', egn(with_field(with_field(bmp_image(1, 1, 32), 18, '<i', 0x7FFFFFFF), 22, '<i', 0x7FFFFFFF)),
     INTAKE, TOO_LARGE),
    ('large_pixels_missing.egn', egn(with_field(with_field(RGB24, 18, '<i', 16384), 22, '<i', 16384)), INTAKE,
     SHORT_BMP),
    ('pixels_cut.egn', egn(RGB24[:-1]), INTAKE, SHORT_BMP),
    ('offbits_huge.egn', egn(with_field(RGB24, 10, '<I', 0xFFFFFFF0)), INTAKE, SHORT_BMP),
    ('palette_cut.egn', egn(PAL8[:54 + 100]), INTAKE, SHORT_BMP),
    ('header_size_huge.egn', egn(with_field(PAL8, 14, '<I', 0xFFFFFF00)[:54 + 1000]), INTAKE, SHORT_BMP),
    ('masks_before_start.egn', egn(with_field(with_field(bmp_image(2, 2, 16, 3, (0xF800, 0x7E0, 0x1F), 64),
                                                          10, '<I', 4), 14, '<I', 64)), INTAKE, SHORT_BMP),
    ('masks_cut.egn', egn(bmp_image(2, 2, 16, 3, (0xF800, 0x7E0, 0x1F), 124)[:60]), INTAKE, SHORT_BMP),
    ('match_past_spare.egn', match_past_spare(), INTAKE, BIT_COUNT),
    # Run-length coded pictures: a few bytes of runs may claim any size.
    ('rle8_over_1gib.egn', egn(with_field(with_field(RLE8, 18, '<i', 0x8000), 22, '<i', 0x8001)),
     INTAKE, TOO_LARGE),
    ('rle4_width_huge.egn', egn(with_field(RLE4, 18, '<i', 0x7FFFFFFF)), INTAKE, TOO_LARGE),
    ('rle8_top_down.egn', egn(with_field(RLE8, 22, '<i', -3)), INTAKE, BIT_COUNT),
    ('rle8_with_24_bits.egn', egn(with_field(RLE8, 28, '<H', 24)), INTAKE, BIT_COUNT),
    ('rle8_offset_past_end.egn', egn(with_field(RLE8, 10, '<I', len(RLE8) + 1)), INTAKE, SHORT_BMP),
    ('shown/rle8_size_image_huge.egn', egn(with_field(RLE8, 34, '<I', 0xFFFFFFFF))) + SHOWN,
    ('shown/rle8_runs_past_every_edge.egn', egn(rle_image(4, 3, 8, EDGE_RUNS, 2))) + SHOWN,
    ('shown/rle4_runs_past_every_edge.egn', egn(rle_image(5, 3, 4, EDGE_RUNS, 2))) + SHOWN,
]


def main():
    with open(os.path.join(HERE, 'outcomes.tsv'), 'w', encoding='utf-8') as table:
        table.write('# file\tcaption\tmessage ({path}: the path of the file)\n')
        for name, data, caption, message in CASES:
            with open(os.path.join(HERE, name), 'wb') as out:
                out.write(data)
            table.write('%s\t%s\t%s\n' % (name, caption, message))


if __name__ == '__main__':
    main()
