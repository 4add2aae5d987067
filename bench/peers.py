#!/usr/bin/env python3
"""Vorn against its peers on the same programs: C, Lua 5.4 and Python 3.

    python3 bench/peers.py [--build build] [--runs 3] [--scale 1.0]

Each program of bench/peers/ is written in Vorn, C, Lua and Python and repeats its work as many
rounds as the first line of its input says. Vorn runs as an executable of `vornc --exe`, built
without and with -O, under qemu-mipsel; C is built with `mipsel-linux-gnu-gcc -O2 -static` and
runs under the same qemu-mipsel; Lua (lua5.4) and Python (python3) run natively. Every run's
output must equal the C program's. The time is the processor time (user + system) of the run,
the least of --runs runs; the table gives each one's ratio to C on the same engine and to Lua.
"""
import argparse
import os
import resource
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PEERS = os.path.join(ROOT, "bench", "peers")
# Program, rounds at scale 1.
PROGRAMS = [("fib", 2000), ("list_walk", 20000), ("binary_trees", 40), ("strings", 2000)]


def processor_time(command, rounds):
    """The processor time of one run of command and its output."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    done = subprocess.run(command, input="%d\n" % rounds, capture_output=True, text=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if done.returncode != 0:
        sys.exit("%s failed (%d): %s" % (" ".join(command), done.returncode, done.stderr))
    spent = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return spent, done.stdout


def least_time(command, rounds, runs):
    times, outputs = [], set()
    for _ in range(runs):
        t, out = processor_time(command, rounds)
        times.append(t)
        outputs.add(out)
    return min(times), outputs


def build(args, work):
    """The commands of each language for each program."""
    commands = {}
    vornc = os.path.join(ROOT, args.build, "vornc")
    for name, _ in PROGRAMS:
        source = os.path.join(PEERS, name)
        c_exe = os.path.join(work, name + "_c")
        subprocess.run(["mipsel-linux-gnu-gcc", "-O2", "-static", "-o", c_exe, source + ".c"],
                       check=True)
        vorn = os.path.join(work, name + "_vorn")
        vorn_o = os.path.join(work, name + "_vorn_O")
        subprocess.run([vornc, "--exe", "-o", vorn, source + ".vorn"], check=True)
        subprocess.run([vornc, "-O", "--exe", "-o", vorn_o, source + ".vorn"], check=True)
        commands[name] = {
            "C": ["qemu-mipsel", c_exe],
            "Vorn": ["qemu-mipsel", vorn],
            "Vorn -O": ["qemu-mipsel", vorn_o],
            "Lua": ["lua5.4", source + ".lua"],
            "Python": ["python3", source + ".py"],
        }
    return commands


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--scale", type=float, default=1.0)
    args = parser.parse_args()
    for tool in ["qemu-mipsel", "mipsel-linux-gnu-gcc", "lua5.4", "python3"]:
        if shutil.which(tool) is None:
            sys.exit("peers.py needs %s" % tool)
    work = tempfile.mkdtemp()
    try:
        commands = build(args, work)
        languages = ["Vorn", "Vorn -O", "C", "Lua", "Python"]
        print("| program | rounds | " + " | ".join(languages) +
              " | Vorn / C | Vorn -O / C | Vorn / Lua | Vorn -O / Lua |")
        print("|---" * (len(languages) + 6) + "|")
        for name, rounds in PROGRAMS:
            rounds = max(1, int(rounds * args.scale))
            times, expected = {}, None
            for language in ["C"] + [l for l in languages if l != "C"]:
                t, outputs = least_time(commands[name][language], rounds, args.runs)
                if expected is None:
                    expected = outputs
                if outputs != expected:
                    sys.exit("%s in %s printed %r, C printed %r" % (name, language, outputs,
                                                                   expected))
                times[language] = t
            ratios = [times["Vorn"] / times["C"], times["Vorn -O"] / times["C"],
                      times["Vorn"] / times["Lua"], times["Vorn -O"] / times["Lua"]]
            print("| %s | %d | " % (name, rounds) +
                  " | ".join("%.2f s" % times[l] for l in languages) + " | " +
                  " | ".join("%.2f×" % r for r in ratios) + " |", flush=True)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
