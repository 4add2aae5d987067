#!/usr/bin/env bash
# Runtime benchmark: runs bench/runtime/alloc_heavy.s on both engines (through the tests'
# run_assembly helper), without a collector (the default) and with the collector (-g), and
# reports for each the wall-clock and CPU time of the run and what the program printed: its
# result and the size of the heap in bytes.
# Usage: bench/runtime_alloc.sh [BUILD_DIR] (default build; the tests must be built).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
run_assembly=$root/${1:-build}/tests/run_assembly
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run_mode NAME INIT COLLECT ENGINE_OPTION...: the workload with the prelude's collector words set.
run_mode() {
  local name=$1 init=$2 collect=$3
  shift 3
  sed -e "s/^\t.word\t_NoGC_Init$/\t.word\t$init/" -e "s/^\t.word\t_NoGC_Collect$/\t.word\t$collect/" \
      "$root/tests/runtime/prelude.s" > "$work/$name.s"
  cat "$root/bench/runtime/alloc_heavy.s" >> "$work/$name.s"
  local TIMEFORMAT="%R s wall, %U s user, %S s system"
  local times
  times=$( { time "$run_assembly" "$@" "$work/$name.s" > "$work/$name.out"; } 2>&1 )
  printf '%-8s %-6s %s; printed: %s\n' "$name" "${1:-fast}" "$times" "$(cat "$work/$name.out")"
}

for engine in "" --spim; do
  run_mode default _NoGC_Init _NoGC_Collect $engine
  run_mode -g _GenGC_Init _GenGC_Collect $engine
done
