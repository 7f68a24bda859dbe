#!/usr/bin/env bash
# The proofs of the Windows build, under Wine, headless (offscreen platform):
# the export table holds exactly the four entry points under plain names;
# the demo host and the boundary hosts load phregistry.dll, run the entry
# points, unload it and load it again; the export tool writes the demo day's
# PDF with the same text as the Linux build's, in Liberation Sans; the export
# tests built for Windows pass.
#   prove.sh ARCH WINDOWS_BUILD LINUX_BUILD
set -euo pipefail

arch=$1
build=$(realpath "$2")
linux_build=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/cache-paths.sh"
bin=$build/bin
out=$build/proof
rm -rf "$out"
mkdir -p "$out"

case "$arch" in
  x86_64) wine=/usr/lib/wine/wine64 ;;
  *) wine=/usr/lib/wine/wine ;;
esac
export WINEPREFIX=$PH_WINDOWS_CACHE/wine-$arch
export WINEDEBUG=-all
# Wine starts Linux programs too: the tests' pdftotext is found on this path.
export WINEPATH='Z:\usr\bin'
export PHREGISTRY_DEMO_PASSWORD=demo-windows
export PHREGISTRY_ROLE_PASSWORD=VORTAWINDOWSROLE

failures=0
proof() { # name, command...: runs, logs and reports one proof
  local name=$1 start status=0
  shift
  start=$(date +%s)
  "$@" >"$out/$name.log" 2>&1 || status=$?
  if [ $status -eq 0 ]; then
    echo "windows proof: $name: passed ($(( $(date +%s) - start )) s)"
  else
    echo "windows proof: $name: FAILED (status $status, log $out/$name.log)" >&2
    tail -20 "$out/$name.log" >&2
    failures=$((failures + 1))
  fi
}
on_windows() { (cd "$bin" && "$wine" "$@"); }

exports() {
  local objdump=$arch-w64-mingw32-objdump
  "$objdump" -p "$bin/phregistry.dll" | tee "$out/objdump.txt" |
    awk '/\[Ordinal\/Name Pointer\] Table/ { table = 1; next } table && /^\t\[/ { print $NF } table && /^$/ { exit }' |
    sort > "$out/exports.txt"
  cat "$out/exports.txt"
  printf '%s\n' DBSyncXE Ex_F_RMapaRegistroPHV6 LibExit SetEmpresa | diff - "$out/exports.txt"
}
proof exports exports

# A kernel without 32-bit support (some virtual machines) cannot run 32-bit
# Wine: the 32-bit build is then proven only as far as its export table, and
# says so with a status of its own.
if ! "$wine" --version >/dev/null 2>&1; then
  echo "windows: $wine cannot run on this machine (a 32-bit program on a kernel without 32-bit support?):" \
    "the proofs under Wine were not run" >&2
  [ $failures -eq 0 ] || exit 1
  exit 3
fi

# The first start of Wine writes its prefix (a minute or so).
"$wine" cmd /c exit >/dev/null 2>&1 || true
# Wine keeps Linux's QT_ variables from Windows programs: the platform is set
# in the prefix's own environment instead.
"$wine" reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d offscreen /f >/dev/null

day=16/12/2026
db=$out/plant.sqlite
proof demo-database on_windows phregistry-demodb.exe --output "Z:$db" --date "$day" --days 1
settings() { # path of the database as the program's system names it
  printf 'SERVER NAME=sqlite:%s\r\nUSER NAME=DEMO\r\nPASSWORD=%s\r\nDEFAULT COMPANY=1\r\n' "$1" "$PHREGISTRY_DEMO_PASSWORD"
}
settings "Z:$db" > "$out/settings-windows.txt"
settings "$db" > "$out/settings-linux.txt"

demo_host() {
  on_windows phregistry-host.exe --library phregistry.dll --settings "Z:$out/settings-windows.txt" --company 1 |
    tr -d '\r' | tee "$out/host.txt"
  grep -qx 'host: unload' "$out/host.txt"
}
proof demo-host demo_host
for kind in widgets console; do
  proof "boundary-$kind-host" on_windows "boundary_${kind}_host.exe" phregistry.dll "Z:$db"
done

same_pdf_text() {
  on_windows phregistry-export.exe --settings "Z:$out/settings-windows.txt" --output "Z:$out/R10-windows.pdf" --date "$day"
  "$linux_build/src/phregistry-export" --settings "$out/settings-linux.txt" --output "$out/R10-linux.pdf" --date "$day"
  pdftotext -layout "$out/R10-windows.pdf" "$out/R10-windows.txt"
  pdftotext -layout "$out/R10-linux.pdf" "$out/R10-linux.txt"
  diff "$out/R10-linux.txt" "$out/R10-windows.txt"
}
proof export-pdf-text same_pdf_text

liberation_sans() {
  pdffonts "$out/R10-windows.pdf" | tee "$out/fonts.txt"
  # Every font of the report is Liberation Sans, embedded.
  ! tail -n +3 "$out/fonts.txt" | grep -v 'LiberationSans'
}
proof export-fonts liberation_sans

# The tests make their databases with a role password of their own.
export_tests() { PHREGISTRY_ROLE_PASSWORD='' on_windows test_reports.exe --gtest_filter='ReportExportTest.*'; }
proof export-tests export_tests

if [ $failures -ne 0 ]; then
  echo "windows: $failures proof(s) failed" >&2
  exit 1
fi
echo "windows: all proofs passed"
