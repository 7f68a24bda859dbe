#!/usr/bin/env bash
# Runs the benchmarks: the report's statements on a heavy slaughter day, the
# report engine against painting the same pages straight to PDF, the whole
# report of a heavy day through its window against the least work that gives
# the same pages (with Oracle round trips and the preview's first page), the
# same figures for a day of 100,000 readings, the resident memory of a
# process with that day open in the preview, and the wall time and peak
# memory of the headless export of that day; the preview's first page and the
# export's peak memory on a day of two long chamber openings against a day of
# short ones; keys typed into a numeric edit holding a long paste.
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
umask 077

# export_day NAME CHAMBERS READINGS: exports that day; sets pages, seconds and mib.
export_day() {
  local db="$work/$1.sqlite" settings="$work/settings-$1.txt"
  "$build/src/phregistry-demodb" --output "$db" --date "$day" --chambers "$2" --readings "$3" >/dev/null
  printf 'SERVER NAME=sqlite:%s\r\nUSER NAME=DEMO\r\nPASSWORD=%s\r\nDEFAULT COMPANY=1\r\n' \
    "$db" "$PHREGISTRY_DEMO_PASSWORD" > "$settings"
  /usr/bin/time -f '%e %M' -o "$work/time" \
    "$build/src/phregistry-export" --settings "$settings" --output "$work/$1.pdf" --date "$day" >/dev/null
  local kilobytes
  read -r seconds kilobytes < "$work/time"
  mib=$((kilobytes / 1024))
  pages=$(pdfinfo "$work/$1.pdf" | awk '/^Pages:/ { print $2 }')
}

export_day large 24 100000
echo
echo "Exportação de um dia de 100.000 leituras: $pages páginas em $seconds s," \
  "memória máxima $mib MiB (meta: até 150 MiB)"

# Long sections: two chamber openings of 12,800 readings each, against
# twenty-four short ones of about as many readings in all. A section's rows are
# held about a page at a time, so the long sections cost no more memory.
echo
"$build/bench/report_run_bench" --chambers 2 --readings 25600 --rounds 0 | grep -E '^(Dia pesado|Visualização:)'
export_day long 2 25600
long_pages=$pages long_mib=$mib
export_day short 24 25000
echo "Exportação de seções longas (2 câmaras, 25.600 leituras): $long_pages páginas, memória máxima $long_mib MiB," \
  "$((long_mib * 1024 / long_pages)) KiB por página; de seções curtas (24 câmaras, 25.000 leituras): $pages páginas," \
  "$mib MiB, $((mib * 1024 / pages)) KiB por página (meta: a memória não cresce com o comprimento das seções:" \
  "as longas, com menos páginas, até o máximo das curtas)"
