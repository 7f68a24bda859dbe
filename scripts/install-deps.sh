#!/usr/bin/env bash
# Installs the Debian packages the project needs; does nothing when all are present.
# `install-deps.sh fuzz` also installs clang and its libFuzzer runtime for `make fuzz`.
set -euo pipefail

# fonts-liberation2 draws the layouts' Arial and "MS Sans Serif"; the URW
# fonts of Ghostscript make the test machine's font set a desktop's, where a
# family Qt does not find falls to a serif (the tests under X check it does not).
packages=(
  cmake ninja-build g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6sql6-sqlite libgl-dev
  libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2
  fonts-urw-base35
  poppler-utils time
  clang-format-14 clang-tidy-14
  qt6-translations-l10n
  xvfb xauth x11-utils jwm libxtst-dev
)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
