#!/usr/bin/env bash
# Replaces the corpus kept in tools/fuzz/corpus/TARGET by the smallest set of inputs, from
# it and from what fuzz runs in a build folder found (its corpus-TARGET folders), that
# reaches every edge the seeds do not already reach (hit counts are not kept apart, which
# keeps the corpus small). Run after a long fuzz run:
#
#   FUZZ_SECONDS=600 FUZZ_JOBS=6 tools/ci/fuzz.sh && tools/fuzz/update_corpus.sh
#   tools/fuzz/update_corpus.sh [FUZZ_BUILD_DIR [TARGET...]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-fuzz}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(jam squish msg api posting control)
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

for target in "${targets[@]}"; do
  merged=$(mktemp -d)
  cp "$here/seeds/$target"/* "$merged/"
  mkdir -p "$here/corpus/$target" "$build/corpus-$target"
  "$build/bin/fuzz_$target" -merge=1 -use_counters=0 -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=256 \
    "$merged" "$here/corpus/$target" "$build/corpus-$target" >"$build/merge-$target.log" 2>&1 ||
    { tail -n 30 "$build/merge-$target.log"; exit 1; }
  for seed in "$here/seeds/$target"/*; do rm -f "$merged/$(basename "$seed")"; done
  rm -rf "$here/corpus/$target"
  mkdir -p "$here/corpus/$target"
  if [ -n "$(ls -A "$merged")" ]; then mv "$merged"/* "$here/corpus/$target/"; fi
  rmdir "$merged"
  echo "$target: $(ls "$here/corpus/$target" | wc -l) inputs, $(du -sb "$here/corpus/$target" | cut -f1) bytes"
done
