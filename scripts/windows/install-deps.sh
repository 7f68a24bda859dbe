#!/usr/bin/env bash
# Installs what the Windows cross build needs: the MinGW-w64 compilers, Wine
# and the source entries from which Debian's qt6-base and sqlite3 are fetched.
# Does nothing when all is present.
#   install-deps.sh [x86_64|i686]
# 32-bit Wine (i686) needs the i386 architecture, and a kernel that runs
# 32-bit programs.
set -euo pipefail

arch=${1:-x86_64}
# tclsh writes SQLite's single-file source.
packages=(
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  wine wine64
  dpkg-dev tcl poppler-utils
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

need_update=0
if [ "$arch" = i686 ]; then
  packages+=(wine32:i386)
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
    need_update=1
  fi
fi

# A deb-src entry for the very archive the binaries come from, so the source
# matches the installed native Qt that serves as the host tools.
if [ -f /etc/apt/sources.list.d/debian.sources ] &&
   [ ! -f /etc/apt/sources.list.d/phregistry-deb-src.sources ]; then
  sed -n '/^Types: deb$/,/^$/p' /etc/apt/sources.list.d/debian.sources | sed 's/^Types: deb$/Types: deb-src/' |
    "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/phregistry-deb-src.sources >/dev/null
  need_update=1
elif [ -f /etc/apt/sources.list ] && [ ! -f /etc/apt/sources.list.d/phregistry-deb-src.list ]; then
  sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
    "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/phregistry-deb-src.list >/dev/null
  need_update=1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ] && [ $need_update -eq 0 ]; then
  exit 0
fi

"${sudo_cmd[@]}" apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
