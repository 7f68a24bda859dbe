#!/usr/bin/env bash
# Runs each fuzz harness for a number of seconds on a copy of its seed corpus
# (fuzz/corpus/<harness>/): new inputs and any finding stay in the build
# directory. Fails when a harness finds a fault.
# Usage: fuzz.sh BUILD_DIR SECONDS HARNESS...
set -euo pipefail
build=$1
seconds=$2
shift 2
source_dir=$(cd "$(dirname "$0")/.." && pwd)
# As in check-sanitize: PCRE2's JIT reads a few bytes past its buffers on purpose.
export QT_ENABLE_REGEXP_JIT=0
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

failed=()
for harness in "$@"; do
  corpus="$build/fuzz-corpus/$harness"
  findings="$build/fuzz-findings/$harness"
  mkdir -p "$corpus" "$findings"
  cp -n "$source_dir/fuzz/corpus/$harness"/* "$corpus"/
  echo "== $harness: $seconds s"
  if ! "$build/fuzz/fuzz_$harness" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$findings/" "$corpus"; then
    failed+=("$harness")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "Faults found by: ${failed[*]} (inputs in $build/fuzz-findings/)" >&2
  exit 1
fi
echo "No faults found."
