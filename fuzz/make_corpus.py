#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into corpus/<target>/.

usage: make_corpus.py EGNTOOL

BMP images of every bit count and header kind the intake knows, those images packed into EGN
files by the project's own encoder (egntool pack) with several parameter sets and both header
forms (some of them for the gdk-pixbuf loader too), byte strings for the encoder, the paths of the
naming rules in both code pages, and run-length coded pictures of extreme widths for the thumbnail
path.
"""
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def bmp_image(width, height, bits, compression=0, masks=None, header_size=40, pixel_bytes=None):
    """A BMP file image: file header, information header of header_size bytes (40 or more), the
    colour table after it (16 entries for 2 and 4 bits, 256 for 8), the masks right after the first
    40 bytes of the header with bit fields, then rows that differ from each other."""
    colours = {2: 16, 4: 16, 8: 256}.get(bits, 0)
    info = struct.pack('<IiiHHIIiiII', header_size, width, height, 1, bits, compression, 0, 0, 0,
                       colours, colours)
    if masks is not None:
        info += struct.pack('<III', *masks)
    info = info.ljust(header_size, b'\0')
    table = b''.join(bytes((i * 7 & 255, i * 13 & 255, i * 29 & 255, 0)) for i in range(colours))
    stride = (abs(width) * bits + 31) // 32 * 4
    rows = abs(height)
    pixels = pixel_bytes if pixel_bytes is not None else bytes(
        (row * 31 + col * 3 + 1) & 255 for row in range(rows) for col in range(stride))
    offset = 14 + len(info) + len(table)
    file_header = b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset)
    return file_header + info + table + pixels


BMP_SEEDS = {
    'pal2_5x3': bmp_image(5, 3, 2),
    'pal4_9x2': bmp_image(9, 2, 4),
    'pal8_4x4': bmp_image(4, 4, 8),
    'pal8_topdown': bmp_image(3, -3, 8),
    'rgb16_555': bmp_image(5, 2, 16),
    'rgb16_565': bmp_image(3, 3, 16, 3, (0xF800, 0x07E0, 0x001F)),
    'rgb24_3x2': bmp_image(3, 2, 24),
    'rgb24_topdown': bmp_image(2, -2, 24),
    'rgb32_2x2': bmp_image(2, 2, 32),
    'rgb32_bitfields': bmp_image(2, 2, 32, 3, (0xFF0000, 0xFF00, 0xFF)),
    'v4_header': bmp_image(2, 2, 8, 0, None, 108),
    'v5_bitfields': bmp_image(2, 2, 16, 3, (0x7C00, 0x03E0, 0x001F), 124),
    'rle8_value': bmp_image(2, 2, 8, 1),
}


def rle_image(width, height, bits, runs, colours):
    """A run-length coded BMP file image (RLE8 for 8 bits, RLE4 for 4) with a colour table of only
    colours entries, as editors write them, the runs right after it."""
    compression = 1 if bits == 8 else 2
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, compression, len(runs), 0, 0,
                       colours, colours)
    table = b''.join(bytes((i * 40 & 255, i * 90 & 255, 255 - i, 0)) for i in range(colours))
    offset = 14 + len(info) + len(table)
    return b'BM' + struct.pack('<IHHI', offset + len(runs), 0, 0, offset) + info + table + runs


# Every code: runs, an absolute run with its padding, a move, end of line and end of picture.
RLE_SEEDS = {
    'rle8_codes': rle_image(7, 4, 8, bytes((3, 1, 0, 3, 2, 3, 4, 0, 0, 0, 0, 2, 2, 1, 4, 5, 0, 0,
                                            9, 2, 0, 1)), 6),
    'rle4_codes': rle_image(9, 3, 4, bytes((5, 0x12, 0, 5, 0x34, 0x56, 0x70, 0, 0, 0, 0, 2, 3, 0,
                                            3, 0x45, 0, 1)), 7),
}


def write(target, name, data):
    folder = os.path.join(HERE, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as out:
        out.write(data)


def pack(egntool, data, set_index, long_form):
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, 'seed.bmp')
        with open(source, 'wb') as out:
            out.write(data)
        command = [egntool, 'pack', '-q', '--set', str(set_index)] + (['--long'] if long_form else [])
        subprocess.run(command + [source], check=True)
        with open(os.path.join(scratch, 'seed.EGN'), 'rb') as packed:
            return packed.read()


def path_seed(code_page_932, count, number, previous, source):
    return bytes((code_page_932,)) + struct.pack('<ii', count, number) + previous + b'\0' + source


PATH_SEEDS = {
    'plain': path_seed(0, 1, 1, b'D:\\out\\old.BMP', b'E:\\cg\\pic.EGN'),
    'mixed_separators': path_seed(0, 5, 3, b'E:/out/sub/pic.bmp', b'D:\\a/b\\pic'),
    'unc': path_seed(0, 12, 3, b'\\\\srv\\share\\pic.EGN', b'pic.old.EGN'),
    'drive_only': path_seed(0, 250, 7, b'E:pic.EGN', b'E:\\set.2\\readme'),
    'no_name': path_seed(0, 1000, 7, b'E:\\out\\', b'E:\\cg\\.EGN'),
    'cp932_5c': path_seed(1, 1, 1, '表\\old.BMP'.encode('cp932'), 'E:\\表\\pic.EGN'.encode('cp932')),
    'cp932_lead_at_end': path_seed(1, 3, 2, b'E:\\dir\\name\x81', b'a.\x95\\b'),
    'long_dir': path_seed(0, 1, 1, b'C:\\' + b'd' * 300 + b'\\x.bmp', b'n' * 300 + b'.' + b'e' * 300),
    'utf8': path_seed(0, -1, 0, 'C:\\データ\\古い.BMP'.encode(), '/home/絵/画像.EGN'.encode()),
}

def thumbnail_seed(chosen_width, rle4, height, size, runs):
    """The thumbnail target's input: the width chosen, RLE4 or RLE8 and the height in one byte, the
    thumbnail's size less 1, then the runs."""
    return struct.pack('<IBB', chosen_width, (1 if rle4 else 0) | (height - 1) << 1, size - 1) + runs


# The widest pictures of one and of four rows, and narrow ones; runs, absolute runs, moves, ends.
THUMBNAIL_SEEDS = {
    'rle4_widest_row': thumbnail_seed(524287, True, 1, 256, bytes((254, 0x12)) * 4 +
                                      bytes((0, 2, 255, 0)) * 2 + bytes((9, 0x3F, 0, 0, 0, 1))),
    'rle8_widest_four_rows': thumbnail_seed(65535, False, 4, 32, bytes((200, 7, 0, 0)) +
                                            bytes((0, 5, 1, 2, 3, 4, 5, 0, 0, 0)) +
                                            bytes((0, 2, 100, 1, 255, 9, 0, 1))),
    'rle8_narrow': thumbnail_seed(2, False, 2, 1, bytes((3, 1, 0, 0, 2, 200, 0, 1))),
    'rle4_wide_two_rows': thumbnail_seed(99999, True, 2, 64, bytes((254, 0xAB, 0, 0)) * 2 +
                                         bytes((0, 1))),
}

PACK_SEEDS = {
    'empty_set0': b'\x00',
    'text_set3': b'\x03' + b'abracadabra, abracadabra, abracadabra',
    'zeros_long_set5': b'\x85' + bytes(3000),
    'runs_set7': b'\x07' + b'a' * 40 + b'b' * 2 + b'a' * 2100,
    'bmp_set8': b'\x08' + BMP_SEEDS['pal8_4x4'],
    'bmp_set9': b'\x09' + BMP_SEEDS['rgb24_3x2'],
}


def main():
    egntool = sys.argv[1]
    for name, data in BMP_SEEDS.items():
        write('bmp_intake', name + '.bmp', data)
        for set_index in (0, 4, 6, 9):
            long_form = set_index == 4
            egn_name = '%s_set%d%s.egn' % (name, set_index, '_long' if long_form else '')
            packed = pack(egntool, data, set_index, long_form)
            write('egn_load', egn_name, packed)
            # The gdk-pixbuf loader takes the same files, fed in pieces.
            if set_index in (4, 9):
                write('pixbuf_load', egn_name, packed)
    for name, data in RLE_SEEDS.items():
        write('bmp_intake', name + '.bmp', data)
    for name, data in PATH_SEEDS.items():
        write('split_path', name, data)
    for name, data in PACK_SEEDS.items():
        write('egn_pack', name, data)
    for name, data in THUMBNAIL_SEEDS.items():
        write('thumbnail', name, data)


if __name__ == '__main__':
    main()
