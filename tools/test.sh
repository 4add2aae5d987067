#!/usr/bin/env bash
# Builds the compiler and runs every test twice: in a plain build (build/: optimized, its programs
# linked with link-time optimization, which checks the one-definition rule across the library's
# files) and, without optimization, under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/). Installs what is missing first (tools/prerequisites.sh), spim (the reference
# engine), gdb-multiarch (the tests of vornc --debug), and Neovim, node and npm (the editors'
# tests) included.
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/prerequisites.sh
install_missing spim gdb-multiarch nvim:neovim node:nodejs npm

jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_TESTS=ON
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

# The sanitizer tree checks our own code. Of the two end-to-end tables it keeps the rows that
# differ in what that code does: Programs/ compiles each program plain and under -O, and Cases/
# runs each case once (without the collector), on the fast engine. The other rows differ in the
# engine or the runtime's switches, code that is not ours to sanitize; the plain tree runs them.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVORN_TESTS=ON -DVORN_SANITIZE=ON
cmake --build build-asan -j"$jobs"
(cd build-asan &&
 ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
   ctest --output-on-failure -j"$jobs" \
     -E '^Programs/.*\((t|tT|nogc|nogc_T|O_tT|spim|spim_nogc)\)$|^Cases/.*\((nogc_t|gc|gc_t|[a-z_]*, spim)\)$')
