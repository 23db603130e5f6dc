#!/usr/bin/env python3
"""Writes the code page 932 copy of a file of texts: every character beyond ASCII becomes the
octal escapes of its bytes in code page 932 (three digits each, so no following character can
extend an escape), and NATIVE_TEXT_CP932 is defined before anything else. A character that code
page 932 cannot hold stops the build."""
import sys


def main():
    source, output = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    out = ["#define NATIVE_TEXT_CP932 1\n", '#line 1 "%s"\n' % source.replace("\\", "/")]
    for line_number, line in enumerate(text.splitlines(keepends=True), 1):
        converted = []
        for character in line:
            if ord(character) < 0x80:
                converted.append(character)
                continue
            try:
                encoded = character.encode("cp932")
            except UnicodeEncodeError:
                sys.exit("%s:%d: %r is not in code page 932" % (source, line_number, character))
            converted.append("".join("\\%03o" % byte for byte in encoded))
        out.append("".join(converted))
    with open(output, "w", encoding="ascii", newline="\n") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
