#!/usr/bin/env python3
"""Proof by difference for -O: random programs run with and without the optimizer.

    python3 tools/opt_difference.py [--build build] [--seeds 1000] [--first 1] [--spim 100]
                                    [--jobs 2] [--keep DIR]

For each seed, tests/opt/random_program.py writes a random well-typed program and its input;
vornc --run runs it without -O, then under each optimized mode (-O, -O -g, -O -g -t -T and
-O --no-gc) on the fast engine, and the first --spim seeds also in SPIM (--spim, then
-O --spim). Every optimized run must give the same standard output, error stream and exit
status as the plain run on its engine. The script prints the figures per mode and the seeds
that differ; with --keep, each differing program is copied to DIR/SEED/. Exits with status 1
when any run differs.
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GENERATOR = os.path.join(ROOT, "tests", "opt", "random_program.py")
FAST_MODES = [["-O"], ["-O", "-g"], ["-O", "-g", "-t", "-T"], ["-O", "--no-gc"]]
SPIM_MODES = [["-O", "--spim"]]


def run(vornc, flags, folder):
    with open(os.path.join(folder, "prog.in"), "rb") as given:
        done = subprocess.run([vornc] + flags + ["--run", "prog.vorn"], cwd=folder, stdin=given,
                              capture_output=True, timeout=600)
    return done.stdout, done.stderr, done.returncode


def check_seed(vornc, seed, spim, keep):
    """The modes whose runs differ from the plain run on their engine, and the seed's status."""
    folder = tempfile.mkdtemp(prefix="opt_difference_")
    try:
        subprocess.run([sys.executable, GENERATOR, str(seed), folder], check=True)
        differing = []
        plain = run(vornc, [], folder)
        for flags in FAST_MODES:
            if run(vornc, flags, folder) != plain:
                differing.append(" ".join(flags))
        if spim:
            plain_spim = run(vornc, ["--spim"], folder)
            for flags in SPIM_MODES:
                if run(vornc, flags, folder) != plain_spim:
                    differing.append(" ".join(flags))
        if differing and keep:
            shutil.copytree(folder, os.path.join(keep, str(seed)), dirs_exist_ok=True)
        return seed, differing, plain[2]
    finally:
        shutil.rmtree(folder)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--seeds", type=int, default=1000)
    parser.add_argument("--first", type=int, default=1)
    parser.add_argument("--spim", type=int, default=100)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--keep")
    args = parser.parse_args()
    # A copy of vornc, so that a build during the run changes nothing.
    snapshot = tempfile.mkdtemp(prefix="opt_difference_vornc_")
    vornc = shutil.copy(os.path.join(ROOT, args.build, "vornc"), snapshot)
    try:
        return check_seeds(args, vornc)
    finally:
        shutil.rmtree(snapshot)


def check_seeds(args, vornc):
    seeds = range(args.first, args.first + args.seeds)
    differences, failing_programs = {}, 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = [pool.submit(check_seed, vornc, seed, seed < args.first + args.spim, args.keep)
                   for seed in seeds]
        for future in concurrent.futures.as_completed(futures):
            seed, differing, status = future.result()
            failing_programs += status != 0
            for mode in differing:
                differences.setdefault(mode, []).append(seed)
                print("seed %d differs under %s" % (seed, mode), flush=True)
    spim_seeds = min(args.spim, args.seeds)
    print("seeds %d to %d: %d programs (%d end with a runtime error)"
          % (args.first, args.first + args.seeds - 1, args.seeds, failing_programs))
    for flags in FAST_MODES:
        mode = " ".join(flags)
        print("  fast engine, %-13s %5d runs, %d differ" % (mode + ":", args.seeds,
                                                          len(differences.get(mode, []))))
    for flags in SPIM_MODES:
        mode = " ".join(flags)
        print("  SPIM,        %-13s %5d runs, %d differ" % (mode + ":", spim_seeds,
                                                          len(differences.get(mode, []))))
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
