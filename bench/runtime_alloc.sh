#!/usr/bin/env bash
# Runtime benchmark: runs bench/runtime/alloc_heavy.s in SPIM without a collector (the default)
# and with the collector (-g), and reports for each the wall-clock and CPU time of the run and
# what the program printed: its result and the size of the data segment in bytes.
# Usage: bench/runtime_alloc.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run_mode NAME INIT COLLECT: the workload with the prelude's collector words set.
run_mode() {
  sed -e "s/^\t.word\t_NoGC_Init$/\t.word\t$2/" -e "s/^\t.word\t_NoGC_Collect$/\t.word\t$3/" \
      "$root/tests/runtime/prelude.s" > "$work/$1.s"
  cat "$root/bench/runtime/alloc_heavy.s" >> "$work/$1.s"
  local TIMEFORMAT="%R s wall, %U s user, %S s system"
  local times
  times=$( { time bash "$root/runtime/run.sh" "$work/$1.s" > "$work/$1.out"; } 2>&1 )
  printf '%-8s %s; printed: %s\n' "$1" "$times" "$(cat "$work/$1.out")"
}

run_mode default _NoGC_Init _NoGC_Collect
run_mode -g _GenGC_Init _GenGC_Collect
