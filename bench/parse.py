#!/usr/bin/env python3
"""Parse speed: a generated program of SIZE (default 10M) and the example programs.

Generates the program with bench/gen_program.py (syntactically valid Vorn), then reports, from
the median of several runs: scanning alone (scan_bench) and scanning with parsing and tree
building (parse_bench), both in-process and without output, and the time of one parse of each
example program.

Usage: bench/parse.py [--build build-bench] [--size 10M] [--runs 5] [--work /tmp/vorn-parse-bench]
The build must have -DVORN_BENCH=ON.
"""
import argparse
import glob
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def run(argv):
    return subprocess.run(argv, capture_output=True, text=True, check=True).stdout


def scan_seconds(scan_bench, path, runs):
    return statistics.median(float(run([scan_bench, path]).split()[5]) for _ in range(runs))


def parse_lines(parse_bench, paths, runs):
    """{path: (bytes, best seconds, median seconds)} from parse_bench's lines."""
    result = {}
    for line in run([parse_bench, "-r", str(runs)] + paths).splitlines():
        words = line.split()
        result[words[0]] = (int(words[2]), float(words[4]), float(words[7]))
    return result


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build-bench")
    ap.add_argument("--size", default="10M")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--work", default="/tmp/vorn-parse-bench")
    args = ap.parse_args()
    os.makedirs(args.work, exist_ok=True)
    scan_bench = os.path.join(args.build, "bench", "scan_bench")
    parse_bench = os.path.join(args.build, "bench", "parse_bench")
    program = os.path.join(args.work, f"program-{args.size}.vorn")
    if not os.path.exists(program):
        subprocess.run([sys.executable, os.path.join(HERE, "gen_program.py"), args.size,
                        "--seed", "1", "-o", program], check=True)

    size = os.path.getsize(program)
    scan = scan_seconds(scan_bench, program, args.runs)
    _, best, median = parse_lines(parse_bench, [program], args.runs)[program]
    print(f"generated program: {size} bytes; median of {args.runs} runs")
    print(f"  scanning alone          {scan:8.3f} s {size / scan / 1e6:8.1f} MB/s")
    print(f"  parsing (with scanning) {median:8.3f} s {size / median / 1e6:8.1f} MB/s"
          f"   (best {best:.3f} s)")

    examples = sorted(glob.glob(os.path.join(HERE, "..", "examples", "*.vorn")))
    print(f"examples: one parse, median of {args.runs * 200} parses in one process")
    for path, (nbytes, best, median) in parse_lines(parse_bench, examples, args.runs * 200).items():
        print(f"  {os.path.basename(path):14s} {nbytes:6d} bytes {median * 1e6:8.1f} us"
              f" {nbytes / median / 1e6:8.1f} MB/s")


if __name__ == "__main__":
    main()
