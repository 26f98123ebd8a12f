#!/usr/bin/env bash
# Runs one fuzz target on its seeds with a fresh working corpus, so that a run
# never depends on the one before and the seeds in the tree are never written:
#   run_fuzz_target.sh TARGET SEED_DIR WORK_DIR [FUZZER OPTIONS...]
# Findings (crash-*, leak-*, timeout-* files) go to WORK_DIR/findings/.
set -euo pipefail
# Paths are made absolute: the targets that run the game change their working
# folder, and libFuzzer reads seeds and writes findings after that.
target=$(realpath -m "$1") seeds=$(realpath -m "$2") work=$(realpath -m "$3")
shift 3
rm -rf "$work"
mkdir -p "$work/corpus" "$work/findings"
exec "$target" -artifact_prefix="$work/findings/" "$@" "$work/corpus" "$seeds"
