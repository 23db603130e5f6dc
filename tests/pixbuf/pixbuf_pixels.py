#!/usr/bin/env python3
"""Every picture of the BMP suite packed into an EGN file and opened as any GTK program opens a
picture, with GdkPixbuf.Pixbuf.new_from_file through gdk-pixbuf's loaders cache: a picture the
viewer takes gives exactly the pixels of `egntool convert --to png`, as RGB without alpha; one it
refuses gives gdk-pixbuf's error with the text egntool gives for it.

usage: pixbuf_pixels.py EGNTOOL SUITE-DIR WORK-DIR
(GDK_PIXBUF_MODULE_FILE and XDG_DATA_DIRS name a cache and a MIME database that know EGN files.)
"""
import os
import shutil
import subprocess
import sys

import gi

gi.require_version('GdkPixbuf', '2.0')
from gi.repository import GdkPixbuf, GLib  # noqa: E402

FILE_NAME = 'The file'  # what stands for the file in the loader's texts


def pixels(pixbuf):
    """The rows without the padding gdk-pixbuf may add after each."""
    row = pixbuf.get_width() * pixbuf.get_n_channels()
    data = pixbuf.get_pixels()
    stride = pixbuf.get_rowstride()
    return b''.join(data[y * stride:y * stride + row] for y in range(pixbuf.get_height()))


def check(egntool, bmp, work):
    """Returns None when the EGN file of bmp opens as egntool converts it, else what differs."""
    name = os.path.splitext(os.path.basename(bmp))[0]
    source = os.path.join(work, name + '.bmp')
    shutil.copyfile(bmp, source)
    subprocess.run([egntool, 'pack', '-q', '--force', source], check=True)
    egn = os.path.join(work, name + '.EGN')
    convert = subprocess.run([egntool, 'convert', '-q', '--force', '--to', 'png', egn],
                             capture_output=True, text=True)
    try:
        pixbuf = GdkPixbuf.Pixbuf.new_from_file(egn)
    except GLib.Error as error:
        if convert.returncode == 0:
            return 'refused by gdk-pixbuf (%s), converted by egntool' % error.message
        # egntool: "egntool: PATH: TEXT"; gdk-pixbuf: "Failed to load image “PATH”: TEXT".
        expected = convert.stderr.strip().split(egn + ': ', 1)[1].replace(egn, FILE_NAME)
        if not error.message.endswith(': ' + expected) or egn not in error.message:
            return 'refused with "%s", egntool says "%s"' % (error.message, expected)
        return None
    if convert.returncode != 0:
        return 'opened by gdk-pixbuf, refused by egntool: ' + convert.stderr.strip()
    if pixbuf.get_has_alpha() or pixbuf.get_n_channels() != 3 or pixbuf.get_bits_per_sample() != 8:
        return 'not 8-bit RGB without alpha'
    png = GdkPixbuf.Pixbuf.new_from_file(os.path.join(work, name + '.png'))
    if (pixbuf.get_width(), pixbuf.get_height()) != (png.get_width(), png.get_height()):
        return 'size %dx%d, the PNG is %dx%d' % (pixbuf.get_width(), pixbuf.get_height(),
                                                 png.get_width(), png.get_height())
    if png.get_has_alpha():
        return 'the PNG of egntool has alpha'
    if pixels(pixbuf) != pixels(png):
        return 'pixels differ from the PNG'
    return None


def main():
    egntool, suite, work = sys.argv[1:4]
    faults, shown, refused = [], 0, 0
    for folder in ('g', 'q', 'b'):
        for name in sorted(os.listdir(os.path.join(suite, folder))):
            if not name.endswith('.bmp'):
                continue
            fault = check(egntool, os.path.join(suite, folder, name), work)
            if fault:
                faults.append('%s/%s: %s' % (folder, name, fault))
            elif os.path.exists(os.path.join(work, os.path.splitext(name)[0] + '.png')):
                shown += 1
            else:
                refused += 1
            for produced in os.listdir(work):
                os.remove(os.path.join(work, produced))
    for fault in faults:
        print('pixbuf_pixels: FAIL: ' + fault, file=sys.stderr)
    # The suite holds pictures of every kind the viewer takes, and some it refuses.
    if shown < 40 or refused < 10:
        print('pixbuf_pixels: FAIL: only %d shown and %d refused' % (shown, refused),
              file=sys.stderr)
        return 1
    print('pixbuf pixels: %d pictures as egntool converts them, %d refused alike' % (shown, refused))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
