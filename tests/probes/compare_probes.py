#!/usr/bin/env python3
"""Runs one probe built for the Win32 layer and the same probe built for Windows (under Wine),
then compares their result lines by the class each line gives: "exact" lines must be equal,
"near" lines equal within one step in every colour channel, "info" lines are only counted.

    compare_probes.py NATIVE-PROBE WINDOWS-PROBE.exe WORK-FOLDER
"""
import os
import subprocess
import sys


def run(command, output):
    subprocess.run(command + [output], check=True, timeout=300)
    lines = {}
    with open(output, encoding="utf-8") as results:
        for line in results:
            head, _, values = line.rstrip("\n").partition(": ")
            check, _, name = head.partition(" ")
            lines[name] = (check, values.split())
    return lines


def channels_near(a, b):
    if len(a) != 6 or len(b) != 6:
        return a == b
    try:
        return all(abs(int(a[i:i + 2], 16) - int(b[i:i + 2], 16)) <= 1 for i in (0, 2, 4))
    except ValueError:
        return a == b


def agree(check, layer, windows):
    if check == "info":
        return True
    if len(layer) != len(windows):
        return False
    if check == "exact":
        return layer == windows
    return all(channels_near(a, b) for a, b in zip(layer, windows))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    native, exe, work = sys.argv[1:]
    name = os.path.basename(native)
    layer = run([native], os.path.join(work, name + "-layer.txt"))
    windows = run(["wine", exe], os.path.join(work, name + "-windows.txt"))
    failures = 0
    counts = {}
    for key in sorted(set(layer) | set(windows)):
        if key not in layer or key not in windows:
            print(f"only in {'the layer' if key in layer else 'Windows'}: {key}")
            failures += 1
            continue
        check = layer[key][0]
        counts[check] = counts.get(check, 0) + 1
        if windows[key][0] != check:
            print(f"{key}: the layer says {check}, Windows {windows[key][0]}")
            failures += 1
        elif not agree(check, layer[key][1], windows[key][1]):
            failures += 1
            if failures <= 20:
                print(f"{key} ({check}):\n  layer:   {' '.join(layer[key][1])}\n"
                      f"  Windows: {' '.join(windows[key][1])}")
    summary = ", ".join(f"{counts[c]} {c}" for c in sorted(counts))
    print(f"{name}: {summary}; {failures} differ")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
