#!/usr/bin/env bash
# Runs the benchmarks: the report's statements on a heavy slaughter day, the
# report engine against painting the same pages straight to PDF, the whole
# report of a heavy day through its window against the least work that gives
# the same pages (with Oracle round trips and the preview's first page), the
# same figures for a day of 100,000 readings, the resident memory of a
# process with that day open in the preview, and the wall time and peak
# memory of the headless export of that day; keys typed into a numeric edit
# holding a long paste.
set -euo pipefail
build=${1:-build}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$build/bench/report_queries_bench"
"$build/bench/report_engine_bench"
"$build/bench/report_run_bench"
"$build/bench/num_edit_keys_bench"
echo
"$build/bench/report_run_bench" --readings 100000 --rounds 0
"$build/bench/report_run_bench" --readings 100000 --preview-memory

# The export of a day of 100,000 readings, as a plant runs it, in a process of its own.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PHREGISTRY_DEMO_PASSWORD=${PHREGISTRY_DEMO_PASSWORD:-bench2026}
export PHREGISTRY_ROLE_PASSWORD=${PHREGISTRY_ROLE_PASSWORD:-BENCHROLE2026}
day=15/12/2026
"$build/src/phregistry-demodb" --output "$work/day.sqlite" --date "$day" --chambers 24 --readings 100000 >/dev/null
umask 077
printf 'SERVER NAME=sqlite:%s\r\nUSER NAME=DEMO\r\nPASSWORD=%s\r\nDEFAULT COMPANY=1\r\n' \
  "$work/day.sqlite" "$PHREGISTRY_DEMO_PASSWORD" > "$work/settings.txt"
/usr/bin/time -f '%e %M' -o "$work/time" \
  "$build/src/phregistry-export" --settings "$work/settings.txt" --output "$work/R10.pdf" --date "$day" >/dev/null
read -r seconds kilobytes < "$work/time"
pages=$(pdfinfo "$work/R10.pdf" | awk '/^Pages:/ { print $2 }')
echo
echo "Exportação de um dia de 100.000 leituras: $pages páginas em $seconds s," \
  "memória máxima $((kilobytes / 1024)) MiB (meta: até 150 MiB)"
