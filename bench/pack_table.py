#!/usr/bin/env python3
"""Turns pack_bench's JSON (run with repetitions) into docs/PERFORMANCE.md's packing table and the medians
of the packing goals: sizes of one run, speeds as medians of its repetitions."""
import json
import statistics
import sys


def main():
    report = json.load(open(sys.argv[1]))
    runs = {}
    for run in report["benchmarks"]:
        if run.get("aggregate_name") == "median":
            runs[run["run_name"]] = run
    pictures = sorted({name.split("/")[1] for name in runs if name.startswith("pack/")})
    print("| picture | BMP bytes | set 0 greedy | auto (set) | auto --best (set) | best of 10 sets | "
          "--best vs best of 10 | set 0 greedy / --best | MB/s auto | MB/s --best | MB/s set 0 greedy | "
          "MB/s gzip -9 | --best time / gzip -9 time |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    gains = []
    misses = []
    slowdowns = []
    for picture in pictures:
        auto, best, greedy = (runs["pack/%s/%s" % (picture, kind)] for kind in ("auto", "auto-best", "set0-greedy"))
        gzip9 = runs["gzip9/" + picture]
        slowdown = gzip9["bytes_per_second"] / best["bytes_per_second"]
        slowdowns.append(slowdown)
        miss = best["file_bytes"] / best["best_of_sets_bytes"] - 1
        misses.append(miss)
        gain = greedy["file_bytes"] / best["file_bytes"]
        if picture.startswith(("logo", "screen")):
            gains.append(gain)
        print("| %s | %d | %d | %d (%d) | %d (%d) | %d | %+.2f%% | %.2fx | %.1f | %.1f | %.1f | %.1f | %.2fx |" % (
            picture, best["input_bytes"], greedy["file_bytes"], auto["file_bytes"], auto["set"],
            best["file_bytes"], best["set"], best["best_of_sets_bytes"], 100 * miss, gain,
            auto["bytes_per_second"] / 1e6, best["bytes_per_second"] / 1e6, greedy["bytes_per_second"] / 1e6,
            gzip9["bytes_per_second"] / 1e6, slowdown))
    speeds = lambda kind: statistics.median(runs["pack/%s/%s" % (p, kind)]["bytes_per_second"] / 1e6 for p in pictures)
    print()
    print("Medians over the pictures: set 0 greedy / auto --best on logos and screenshots %.2fx; "
          "auto --best vs the best of 10 sets at most %+.2f%%; packing speed auto %.1f MB/s, "
          "auto --best %.1f MB/s, set 0 greedy %.1f MB/s; --best takes %.2fx to %.2fx gzip -9's time." % (
              statistics.median(gains), 100 * max(misses), speeds("auto"), speeds("auto-best"), speeds("set0-greedy"),
              min(slowdowns), max(slowdowns)))


if __name__ == "__main__":
    main()
