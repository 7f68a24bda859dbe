#!/usr/bin/env bash
# Runs the benchmarks: the report's statements on a heavy slaughter day, the
# report engine against painting the same pages straight to PDF, and the
# whole report of a heavy day printed through its window against the same
# work done directly; keys typed into a numeric edit holding a long paste.
set -euo pipefail
build=${1:-build}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$build/bench/report_queries_bench"
"$build/bench/report_engine_bench"
"$build/bench/report_run_bench"
"$build/bench/num_edit_keys_bench"
