# Installs, from Debian's packages, the tools a build and a run need when they are missing:
# CMake, g++ and nlohmann-json3-dev (the language server's JSON) to build, qemu-user and
# binutils-mipsel-linux-gnu for the fast engine, and the packages named in $@ besides (spim for
# the reference engine). Each argument is a command that the package of the same name provides,
# or WHAT:PACKAGE, where WHAT is a command or, starting with '/', a file (a header) that
# PACKAGE provides. Sourced by build.sh and test.sh.

install_missing() {
  local missing=()
  command -v cmake >/dev/null 2>&1 || missing+=(cmake)
  command -v g++ >/dev/null 2>&1 || missing+=(g++)
  command -v qemu-mipsel >/dev/null 2>&1 || missing+=(qemu-user)
  if ! command -v mipsel-linux-gnu-as >/dev/null 2>&1 ||
     ! command -v mipsel-linux-gnu-ld >/dev/null 2>&1; then
    missing+=(binutils-mipsel-linux-gnu)
  fi
  [ -f /usr/include/nlohmann/json.hpp ] || missing+=(nlohmann-json3-dev)
  local wanted what package
  for wanted in "$@"; do
    what=${wanted%%:*}
    package=${wanted#*:}
    if [ "${what:0:1}" = / ]; then
      [ -e "$what" ] || missing+=("$package")
    else
      command -v "$what" >/dev/null 2>&1 || missing+=("$package")
    fi
  done
  [ "${#missing[@]}" -gt 0 ] || return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update
  $sudo apt-get install -y "${missing[@]}"
}
