#!/usr/bin/env bash
# Runs the benchmarks: the report's statements on a heavy slaughter day, the
# report engine against painting the same pages straight to PDF, the whole
# report of a heavy day through its window against the least work that gives
# the same pages (with Oracle round trips and the preview's first page), the
# same figures for a day of 100,000 readings, the resident memory of a
# process with that day open in the preview, and the wall time and peak
# memory of the headless export of that day; the export's peak memory on days
# of two and of one long chamber opening against a day of short ones (and the
# preview's first page on the first); keys typed into a numeric edit holding a
# long paste.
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

# Long sections: days of about 25,000 readings in twenty-four chamber
# openings, in two and in one. An opening's readings are read as its section
# prints and its sort spills to a file, so the peak does not grow with the
# length of the sections (it moves with what the pages hold, about 2 MiB).
echo
"$build/bench/report_run_bench" --chambers 2 --readings 25600 --rounds 0 | grep -E '^(Dia pesado|Visualização:)'
export_day short 24 25000
short_pages=$pages short_mib=$mib
echo "Exportação de seções curtas (24 câmaras, 25.000 leituras): $short_pages páginas, memória máxima $short_mib MiB"
for chambers in 2 1; do
  export_day "long$chambers" "$chambers" 25600
  openings=$([ "$chambers" = 1 ] && echo "1 abertura" || echo "$chambers aberturas")
  echo "Exportação de seções longas (25.600 leituras em $openings de câmara, $((25600 / chambers)) por seção):" \
    "$pages páginas, memória máxima $mib MiB (meta: a memória não cresce com o comprimento das seções," \
    "até $((short_mib + 2)) MiB)"
done
