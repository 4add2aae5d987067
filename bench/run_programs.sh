#!/usr/bin/env bash
# End-to-end benchmark of the two engines: compiles and runs the Vorn programs of bench/programs
# with `vornc --run` on the fast engine (qemu-mipsel) and with `vornc --spim --run` in SPIM,
# side by side, and prints how many times faster the fast engine runs them.
#
# Each program repeats its work as many rounds as its first line of input says. SPIM runs a few
# rounds (enough to take it five seconds or more on an idle machine), the fast engine many more,
# since it is hundreds of times faster (the allocation program without a collector only as many
# as its heap holds). Each engine also runs the program with 0 rounds, which times what does not
# depend on the work: compiling, assembling and linking, starting the engine. The ratio compares
# the time per round less that fixed time:
#
#   ratio = ((spim time - spim fixed time) / spim rounds) / ((fast time - fast fixed time) / fast rounds)
#
# The compute programs (fib, sieve, strings) run with the collector (the default), which keeps
# their heap small over thousands of rounds; the allocation program runs without it (--no-gc)
# and with it.
# Usage: bench/run_programs.sh [BUILD_DIR] (default build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
vornc=$root/${1:-build}/vornc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# seconds ROUNDS NAME VORNC_ARGS...: the wall-clock time of one run, in seconds; the program's
# first line of output is left in $work/out.
seconds() {
  local rounds=$1 name=$2
  shift 2
  local TIMEFORMAT=%R
  { time echo "$rounds" | "$vornc" "$@" --run "$root/bench/programs/$name.vorn" \
      > "$work/out" 2> "$work/err"; } 2>&1
}

# compare NAME SPIM_ROUNDS FAST_ROUNDS FLAGS...: one line of the table.
compare() {
  local name=$1 spim_rounds=$2 fast_rounds=$3
  shift 3
  local spim_fixed spim fast_fixed fast
  spim_fixed=$(seconds 0 "$name" --spim "$@")
  spim=$(seconds "$spim_rounds" "$name" --spim "$@")
  local spim_out
  spim_out=$(head -n 1 "$work/out")
  fast_fixed=$(seconds 0 "$name" "$@")
  fast=$(seconds "$fast_rounds" "$name" "$@")
  awk -v name="$name" -v flags="${*:--}" -v sr="$spim_rounds" -v s="$spim" -v s0="$spim_fixed" \
      -v fr="$fast_rounds" -v f="$fast" -v f0="$fast_fixed" -v printed="$spim_out" 'BEGIN {
    ratio = ((s - s0) / sr) / ((f - f0) / fr)
    printf "%-8s %-7s %6d %8.2f %8.2f %8d %8.2f %8.2f %8.0fx   %s\n",
           name, flags, sr, s, s0, fr, f, f0, ratio, printed
  }'
}

printf '%-8s %-7s %6s %8s %8s %8s %8s %8s %9s   %s\n' program flags "spim" "time" "fixed" \
  "fast" "time" "fixed" "ratio" "printed (spim)"
printf '%-8s %-7s %6s %8s %8s %8s %8s %8s\n' "" "" rounds s s rounds s s
compare fib 13 4000
compare sieve 5 1000
compare strings 9 1500
compare alloc 6 200 --no-gc
compare alloc 6 1500
