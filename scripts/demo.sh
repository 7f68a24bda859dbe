#!/usr/bin/env bash
# The main job on the embedded default: writes the demo plant's database and
# runs the demo host against the plug-in.
set -euo pipefail
build=${1:-build}
out=${2:-$build/demo}
mkdir -p "$out"

# Settings of the demo: the demo account's password and the role password.
export PHREGISTRY_DEMO_PASSWORD=${PHREGISTRY_DEMO_PASSWORD:-demo2026}
export PHREGISTRY_ROLE_PASSWORD=${PHREGISTRY_ROLE_PASSWORD:-VORTADEMO2026ROLE}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

db="$out/plant.sqlite"
"$build/src/phregistry-demodb" --output "$db"

settings="$out/settings.txt"
umask 077
printf 'SERVER NAME=sqlite:%s\r\nUSER NAME=DEMO\r\nPASSWORD=%s\r\nDEFAULT COMPANY=1\r\n' \
  "$(realpath "$db")" "$PHREGISTRY_DEMO_PASSWORD" > "$settings"

"$build/host/phregistry-host" --library "$build/src/libphregistry.so" --settings "$settings" --company 1 --modal
