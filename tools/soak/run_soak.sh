#!/usr/bin/env bash
# `make soak`: random play on the sample data for a long time, with the
# runner's resident memory sampled every 10,000 frames.
#   run_soak.sh BUILD_DIR [FRAMES] [SEED]
# The game plays a copy of the sample data whose progress is complete (every
# stage, the stage select and the gallery open), driven by
# `quillondra-headless --random-input SEED`. The soak fails when the runner
# crashes or ends badly, or when the resident memory after the warm-up (the
# first tenth of the frames, at least 50,000) grows by more than
# SOAK_GROWTH_KB (default 8192) over the largest size seen in the warm-up's
# last sample and the next 10% of the run. It prints the memory curve.
set -uo pipefail
build=${1:?usage: run_soak.sh BUILD_DIR [FRAMES] [SEED]}
frames=${2:-1000000}
seed=${3:-1}
growth_limit=${SOAK_GROWTH_KB:-8192}
runner="$build/quillondra-headless"
work="$build/soak"
[ -x "$runner" ] || { echo "run_soak.sh: $runner is missing; build first" >&2; exit 2; }
[ -d "$build/data/gra" ] || { echo "run_soak.sh: no sample data in $build/data (make data)" >&2; exit 2; }

rm -rf "$work"
mkdir -p "$work"
cp -r "$build/data" "$work/data"
rm -rf "$work/data/save"
mkdir -p "$work/data/save"
printf '\x0a\x00\x00\x00' >"$work/data/save/save00.dat"

echo "soak: $frames frames of random input (seed $seed) on a copy of the sample data"
start=$(date +%s)
nice -n 19 "$runner" --data "$work/data" --random-input "$seed" --frames "$frames" \
  --memory-log "$work/memory.txt" --log "$work/diagnostics.log" >"$work/runner.out" 2>&1
status=$?
took=$(( $(date +%s) - start ))
echo "soak: the runner ended with status $status after $took s"
if [ "$status" -ne 0 ]; then
  tail -20 "$work/runner.out"
  echo "soak: FAILED (the runner did not end normally)"
  exit 1
fi

awk -v frames="$frames" -v limit="$growth_limit" '
  { f[NR] = $1; r[NR] = $2; n = NR }
  END {
    if (n < 3) { print "soak: too few memory samples"; exit 1 }
    warm = int(frames / 10); if (warm < 50000) warm = 50000
    base_end = warm + int(frames / 10)
    base = 0; worst = 0; worst_frame = 0; after = 0
    printf "frame        rss_kb\n"
    step = int(n / 20); if (step < 1) step = 1
    for (i = 1; i <= n; i++) {
      if (i % step == 1 || i == n) printf "%-12d %d\n", f[i], r[i]
      if (f[i] <= warm) { base = r[i]; continue }
      if (f[i] <= base_end && r[i] > base) base = r[i]
      if (f[i] > base_end) { after = 1; if (r[i] > worst) { worst = r[i]; worst_frame = f[i] } }
    }
    if (!after) { printf "soak: the run is too short to judge growth after the warm-up\n"; exit 0 }
    printf "soak: after warm-up %d kB at most, later %d kB at most (frame %d): growth %d kB, limit %d kB\n",
           base, worst, worst_frame, worst - base, limit
    if (worst - base > limit) { print "soak: FAILED (memory grows)"; exit 1 }
    print "soak: passed"
  }' "$work/memory.txt"
