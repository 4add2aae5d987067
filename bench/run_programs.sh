#!/usr/bin/env bash
# End-to-end benchmark: compiles and runs the Vorn programs of bench/programs with
# `vornc --run` and reports, for each run, its wall-clock and CPU time, the heap figures the
# runtime reports (VORN_HEAP_STATS) and what the program printed. The compute programs (sieve,
# fib, strings) run once without a collector; the allocation program runs without and with the
# collector (-g). SPIM interprets about a million instructions a second, so these programs are
# small. Usage: bench/run_programs.sh [BUILD_DIR] (default build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
vornc=$root/${1:-build}/vornc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run NAME FLAGS...: one run of bench/programs/NAME.vorn, reported on one line.
run() {
  local name=$1
  shift
  local TIMEFORMAT="%R s wall, %U s user, %S s system"
  local times
  times=$( { time VORN_HEAP_STATS=1 "$vornc" "$@" --run "$root/bench/programs/$name.vorn" \
             > "$work/out" 2> "$work/err"; } 2>&1 )
  printf '%-8s %-3s %s; %s; printed: %s\n' "$name" "${*:--}" "$times" "$(tail -n 1 "$work/err")" \
    "$(head -n 1 "$work/out")"
}

run sieve
run fib
run strings
run alloc
run alloc -g
