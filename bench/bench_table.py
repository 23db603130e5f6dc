#!/usr/bin/env python3
"""Turns egn_bench's JSON (run with repetitions) into the Markdown table of docs/PERFORMANCE.md.

Every ratio divides two medians of the same run: EGNexpand's output rate over that of the
naive decoder (one flag bit and one byte at a time, the anchor the goals are set against), of memcpy, of LZ4 HC decompression and of zlib inflate on the same picture.
"""
import json
import sys


def medians(report):
    rates = {}
    sizes = {}
    auto_sets = {}
    for run in report["benchmarks"]:
        if run.get("aggregate_name") != "median":
            continue
        name = run["run_name"]
        rates[name] = run["bytes_per_second"] / 1e6
        sizes[name] = (int(run["input_bytes"]), int(run["output_bytes"]))
        if "auto_set" in run:
            auto_sets[name] = int(run["auto_set"])
    return rates, sizes, auto_sets


def ratio(rates, name, other):
    return "%.2f" % (rates[name] / rates[other]) if other in rates else "-"


def main():
    report = json.load(open(sys.argv[1]))
    rates, sizes, auto_sets = medians(report)
    print("| picture | set | BMP bytes | EGN stream | LZ4 HC | zlib | EGNexpand MB/s | x naive | x memcpy | x LZ4 HC | x zlib |")
    print("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    # Rows in the order of their sets; "auto" marks the set that pack --set auto chooses.
    def order(name):
        _, picture, set_name = name.split("/")
        return picture, int(set_name[3:])
    for name in sorted((n for n in rates if n.startswith("egn/")), key=order):
        _, picture, set_name = name.split("/")
        set_label = set_name[3:] + (" auto" if auto_sets.get(name) == int(set_name[3:]) else "")
        # The all-literal stream holds the noise picture.
        source = "noise-24" if picture == "literals" else picture
        lz4 = "lz4hc/" + source
        zlib = "zlib/" + source
        stream, output = sizes[name]
        print("| %s | %s | %d | %d | %s | %s | %.0f | %s | %s | %s | %s |" % (
            picture, set_label, output, stream,
            sizes[lz4][0] if lz4 in sizes else "-", sizes[zlib][0] if zlib in sizes else "-",
            rates[name], ratio(rates, name, "naive/%s/%s" % (picture, set_name)),
            ratio(rates, name, "memcpy/" + source), ratio(rates, name, lz4), ratio(rates, name, zlib)))


if __name__ == "__main__":
    main()
