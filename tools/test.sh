#!/usr/bin/env bash
# Builds the compiler and runs every test twice: in a plain build (build/) and under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/). Installs the engines' Debian
# packages when they are missing: qemu-user and binutils-mipsel-linux-gnu (the fast engine) and
# spim (the reference engine).
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v qemu-mipsel >/dev/null 2>&1 || missing+=(qemu-user)
command -v mipsel-linux-gnu-as >/dev/null 2>&1 || missing+=(binutils-mipsel-linux-gnu)
command -v mipsel-linux-gnu-ld >/dev/null 2>&1 || missing+=(binutils-mipsel-linux-gnu)
command -v spim >/dev/null 2>&1 || missing+=(spim)
if [ "${#missing[@]}" -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update
  $sudo apt-get install -y "${missing[@]}"
fi

jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_SANITIZE=ON
cmake --build build-asan -j"$jobs"
(cd build-asan &&
 ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
   ctest --output-on-failure -j"$jobs")
