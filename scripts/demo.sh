#!/usr/bin/env bash
# The main job on the embedded default: writes the demo plant's database, runs
# the demo host through the four entry points and prints the demo day's R10
# into a PDF with the export program.
#   demo.sh BUILD OUT        the demo (no display needed)
#   demo.sh BUILD OUT run    opens the report window modally on the display
set -euo pipefail
build=${1:-build}
out=${2:-$build/demo}
mode=${3:-demo}
mkdir -p "$out"

# Settings of the demo: the demo account's password and the role password.
export PHREGISTRY_DEMO_PASSWORD=${PHREGISTRY_DEMO_PASSWORD:-demo2026}
export PHREGISTRY_ROLE_PASSWORD=${PHREGISTRY_ROLE_PASSWORD:-VORTADEMO2026ROLE}

day=$(date +%d/%m/%Y)
db="$out/plant.sqlite"
"$build/src/phregistry-demodb" --output "$db" --date "$day"

settings="$out/settings.txt"
umask 077
printf 'SERVER NAME=sqlite:%s\r\nUSER NAME=DEMO\r\nPASSWORD=%s\r\nDEFAULT COMPANY=1\r\n' \
  "$(realpath "$db")" "$PHREGISTRY_DEMO_PASSWORD" > "$settings"
host=("$build/host/phregistry-host" --library "$build/src/libphregistry.so" --settings "$settings" --company 1)

if [ "$mode" = run ]; then
  if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "make run needs a display (a desktop, or Xvfb: xvfb-run make run)" >&2
    exit 2
  fi
  exec "${host[@]}" --modal
fi

# Without a display the window is shown without waiting and left at once.
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "${host[@]}"

pdf="$out/R10-$(date +%Y-%m-%d).pdf"
"$build/src/phregistry-export" --settings "$settings" --output "$pdf" --date "$day"
echo "R10: $(realpath "$pdf")"
