# Installs, from Debian's packages, the tools a build and a run need when they are missing:
# CMake and g++ to build, qemu-user and binutils-mipsel-linux-gnu for the fast engine, and the
# packages named in $@ besides (spim for the reference engine). Sourced by build.sh and test.sh.

install_missing() {
  local missing=()
  command -v cmake >/dev/null 2>&1 || missing+=(cmake)
  command -v g++ >/dev/null 2>&1 || missing+=(g++)
  command -v qemu-mipsel >/dev/null 2>&1 || missing+=(qemu-user)
  if ! command -v mipsel-linux-gnu-as >/dev/null 2>&1 ||
     ! command -v mipsel-linux-gnu-ld >/dev/null 2>&1; then
    missing+=(binutils-mipsel-linux-gnu)
  fi
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
  done
  [ "${#missing[@]}" -gt 0 ] || return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update
  $sudo apt-get install -y "${missing[@]}"
}
