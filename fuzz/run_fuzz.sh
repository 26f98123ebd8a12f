#!/usr/bin/env bash
# `make fuzz`: runs every fuzz target (or those named in FUZZ_TARGETS) for
# FUZZ_SECONDS seconds each, or for FUZZ_RUNS executions each when that is
# set, at the lowest priority, and prints what each did: executions, coverage
# (libFuzzer's edges and features; none for the plain driver) and findings.
#   run_fuzz.sh BUILD_DIR
# The corpus a target grows is kept in BUILD_DIR/fuzz-corpus/NAME for the next
# run; findings go to BUILD_DIR/fuzz-findings/NAME/ and fail the run.
set -uo pipefail
build=$(realpath -m "${1:?usage: run_fuzz.sh BUILD_DIR}")  # absolute: targets change their working folder
here=$(cd "$(dirname "$0")" && pwd)
seconds=${FUZZ_SECONDS:-60}
runs=${FUZZ_RUNS:-}
only=${FUZZ_TARGETS:-}
list="$build/fuzz-targets.txt"
[ -f "$list" ] || { echo "run_fuzz.sh: $list is missing; build first" >&2; exit 2; }

summary=()
failed=0
while read -r name binary max_len dict libfuzzer; do
  if [ -n "$only" ] && ! grep -qw -- "$name" <<<"$only"; then continue; fi
  corpus="$build/fuzz-corpus/$name"
  findings="$build/fuzz-findings/$name"
  log="$build/fuzz-findings/$name.log"
  mkdir -p "$corpus" "$findings"
  # A run counts as a hang after 60 s: a picture of a few bytes may declare up
  # to 64 million pixels, which the JPEG decoder fills even when the data ends
  # at once (25 million took 4 s under the sanitizers, 14 s on a busy machine).
  # Slow runs short of that are reported only then, not as findings.
  options=(-max_len="$max_len" -timeout=60 -report_slow_units=60 -print_final_stats=1 -artifact_prefix="$findings/")
  [ "$dict" != "-" ] && options+=(-dict="$here/dict/$dict")
  if [ -n "$runs" ]; then options+=(-runs="$runs"); else options+=(-max_total_time="$seconds"); fi
  before=$(find "$findings" -type f | wc -l)
  echo "== $name: fuzzing (${runs:+$runs runs}${runs:-$seconds s}) =="
  nice -n 19 "$binary" "${options[@]}" "$corpus" "$here/corpus/$name" >"$log" 2>&1
  status=$?
  executions=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | awk '{print $2}')
  [ -z "$executions" ] && executions=$(grep -o 'Done [0-9]* runs' "$log" | tail -1 | awk '{print $2}')
  coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1)
  [ -z "$coverage" ] && coverage="n/a (plain driver)"
  after=$(find "$findings" -type f | wc -l)
  found=$((after - before))
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed=1
    echo "   FAILED (exit $status, $found new findings); see $log and $findings/"
    grep -m 5 -E 'ERROR|SUMMARY|runtime error|deadly signal' "$log" | sed 's/^/   /'
  fi
  summary+=("$(printf '%-16s %12s executions   %-22s %3d findings' "$name" "${executions:-?}" "$coverage" "$found")")
done <"$list"

echo
echo "target           executions                 coverage                findings"
for line in "${summary[@]}"; do echo "$line"; done
exit $failed
