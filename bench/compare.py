#!/usr/bin/env python3
"""Side-by-side speed of our scanner and the flex-generated peer.

Measures, on generated inputs, (a) scanning alone: our scan_bench (vorn_yylex until 0, interning
included) against the peer in VORN_PEER_MODE=count, and (b) the full listing to /dev/null: our
lexer against the peer's default mode. Each figure is the median wall time of several runs of
the whole process, the programs of one group taking turns so that a change in the machine's
load touches them alike. Also checks that the listings are the same, byte for byte.

Usage: bench/compare.py [--build build] [--peer /tmp/peer] [--bench-dir /work/shared/bench]
                        [--size 50M] [--runs 5] [--work /tmp/vorn-bench]
The peer is built with `make -C {bench-dir}/peer-flex BUILD={peer}` when missing (needs flex).
"""
import argparse
import filecmp
import os
import resource
import statistics
import subprocess
import sys
import time


def cpu_seconds():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run_time(argv, env=None, out=subprocess.DEVNULL):
    """Runs argv; returns its wall time and its processor time (user and system)."""
    cpu = cpu_seconds()
    start = time.perf_counter()
    subprocess.run(argv, stdout=out, stderr=subprocess.DEVNULL, env=env, check=True)
    return time.perf_counter() - start, cpu_seconds() - cpu


def median_times(commands, runs):
    """Runs each (argv, env) of `commands` in turn, `runs` rounds; returns for each command the
    median wall time and the median processor time."""
    walls = [[] for _ in commands]
    cpus = [[] for _ in commands]
    for _ in range(runs):
        for i, (argv, env) in enumerate(commands):
            wall, cpu = run_time(argv, env)
            walls[i].append(wall)
            cpus[i].append(cpu)
    return [(statistics.median(w), statistics.median(c)) for w, c in zip(walls, cpus)]


def generate(bench_dir, work, kind, amount):
    path = os.path.join(work, f"{kind}-{amount}.vorn")
    if not os.path.exists(path):
        subprocess.run([sys.executable, os.path.join(bench_dir, "gen_vorn.py"), kind, amount,
                        "--seed", "1", "-o", path], check=True)
    return path


def count_tokens(scan_bench, path):
    out = subprocess.run([scan_bench, path], capture_output=True, text=True, check=True).stdout
    return int(out.split()[3])


def same_listing(ours, peer, path, work):
    a, b = os.path.join(work, "ours.lst"), os.path.join(work, "peer.lst")
    with open(a, "wb") as f:
        subprocess.run([ours, path], stdout=f, check=True)
    with open(b, "wb") as f:
        subprocess.run([peer, path], stdout=f, check=True)
    same = filecmp.cmp(a, b, shallow=False)
    os.remove(a)
    os.remove(b)
    return same


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--peer", default="/tmp/peer")
    ap.add_argument("--bench-dir", default="/work/shared/bench")
    ap.add_argument("--size", default="50M")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--work", default="/tmp/vorn-bench")
    args = ap.parse_args()
    os.makedirs(args.work, exist_ok=True)
    if not os.path.exists(os.path.join(args.peer, "vorn-flex-Cf-hash")):
        subprocess.run(["make", "-C", os.path.join(args.bench_dir, "peer-flex"),
                        f"BUILD={args.peer}"], check=True, stdout=subprocess.DEVNULL)
    lexer = os.path.join(args.build, "lexer")
    scan_bench = os.path.join(args.build, "bench", "scan_bench")
    peers = {name: os.path.join(args.peer, name) for name in ("vorn-flex-Cf-hash", "vorn-flex-hash")}
    count_env = dict(os.environ, VORN_PEER_MODE="count")

    realistic = generate(args.bench_dir, args.work, "realistic", args.size)
    size = os.path.getsize(realistic)
    tokens = count_tokens(scan_bench, realistic)
    print(f"realistic input: {size} bytes, {tokens} tokens; median of {args.runs} runs")

    def report(label, times):
        wall, cpu = times
        print(f"  {label:26s} wall {wall:7.3f} s {size / wall / 1e6:7.1f} MB/s "
              f"{tokens / wall / 1e6:6.2f} M tokens/s | cpu {cpu:7.3f} s "
              f"{size / cpu / 1e6:7.1f} MB/s {tokens / cpu / 1e6:6.2f} M tokens/s")

    def ratio(label, ours, peer):
        print(f"  {label}: {peer[0] / ours[0]:.2f}x by wall time, {peer[1] / ours[1]:.2f}x by cpu time")

    print("scanning alone (interning included, no output):")
    scanners = [("ours", [scan_bench, realistic], None)]
    for name in ("vorn-flex-Cf-hash", "vorn-flex-hash"):
        scanners.append((f"peer {name}", [peers[name], realistic], count_env))
    scan_times = median_times([(argv, env) for _, argv, env in scanners], args.runs)
    for (label, _, _), seconds in zip(scanners, scan_times):
        report(label, seconds)
    ratio("ours against peer -Cf-hash", scan_times[0], scan_times[1])

    # The listings are compared only now: writing them fills the page cache, and the memory
    # left fragmented makes the system slower to hand out the huge pages our tables ask for.
    for name in ("vorn-flex-Cf-hash", "vorn-flex-hash"):
        same = same_listing(lexer, peers[name], realistic, args.work)
        print(f"listing equal to {name}: {'yes' if same else 'NO'}")

    print("full listing to /dev/null:")
    listers = [("ours (lexer)", [lexer, realistic])]
    for name in ("vorn-flex-Cf-hash", "vorn-flex-hash"):
        listers.append((f"peer {name}", [peers[name], realistic]))
    list_times = median_times([(argv, None) for _, argv in listers], args.runs)
    for (label, _), seconds in zip(listers, list_times):
        report(label, seconds)
    ratio("ours against peer -Cf-hash", list_times[0], list_times[1])

    print("interning many distinct names (scanning alone, ours):")
    paths = [generate(args.bench_dir, args.work, "idents", n) for n in ("50000", "200000")]
    ident_times = median_times([([scan_bench, path], None) for path in paths], args.runs)
    for kind, k in (("wall", 0), ("cpu", 1)):
        rates = [os.path.getsize(p) / t[k] / 1e6 for p, t in zip(paths, ident_times)]
        print(f"  by {kind} time: 50000 names {rates[0]:7.1f} MB/s, 200000 names {rates[1]:7.1f} MB/s "
              f"({rates[1] / rates[0]:.2f} of the rate)")


if __name__ == "__main__":
    main()
