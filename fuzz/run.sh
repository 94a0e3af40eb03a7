#!/usr/bin/env bash
# Runs every fuzz target for a set time: fuzz/run.sh <build folder> <seconds per target>
# Seeds: the generated libraries, palette texts, palette files, recovery files and sprite sheets, the public bitmap corpus and the inputs
# kept under fuzz/regressions/. What a target finds new goes to <build>/fuzz-corpus/<target>
# (kept between runs); a failing input is left in <build>/fuzz-artifacts/<target>/.
set -euo pipefail

build=${1:?usage: fuzz/run.sh <build folder> <seconds per target>}
seconds=${2:?usage: fuzz/run.sh <build folder> <seconds per target>}
here=$(cd "$(dirname "$0")" && pwd)
bmpsuite=${ZIL_TESTDATA_DIR:-$here/../../shared/testdata}/bmpsuite
seeds=$build/fuzz-seeds

"$build/bin/zil-fuzz-seeds" "$seeds"
status=0
for target in load_library bitmap palette_text palette_file recovery_file sprite_sheet; do
  corpus=$build/fuzz-corpus/$target
  artifacts=$build/fuzz-artifacts/$target
  mkdir -p "$corpus" "$artifacts" "$here/regressions/$target"
  extra=()
  if [ "$target" = bitmap ]; then extra+=("$bmpsuite"); fi
  echo "== fuzz_$target for ${seconds}s"
  log=$build/fuzz-$target.log
  # -timeout: an input that takes this long counts as a hang; -rss_limit_mb and
  # -malloc_limit_mb: no input may make the readers allocate anywhere near that much.
  if ! "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
      -print_final_stats=1 -artifact_prefix="$artifacts/" \
      "$corpus" "$seeds/$target" "$here/regressions/$target" "${extra[@]}" >"$log" 2>&1; then
    status=1
    tail -n 40 "$log"
    echo "fuzz_$target FAILED: the input is in $artifacts/ (full log $log)"
    continue
  fi
  # One summary line: executions per second and the corpus the run ended with.
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  active=$(sed -n 's/.*DONE .* corp: \([0-9]*\/[0-9]*[a-zA-Z]*\) .*/\1/p' "$log")
  echo "   $execs runs, $rate per second, corpus $active (inputs/size), log $log"
done
exit $status
