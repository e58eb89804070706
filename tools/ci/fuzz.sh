#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in a build folder of their own and runs each for
# a bounded time, FUZZ_JOBS of them at once, from the seeds and the corpus kept in
# tools/fuzz/. What a run adds grows a corpus in the build folder, which the next run
# there starts from too. Any crash, hang, leak, sanitizer report or broken property fails
# the run; the input that caused it is left in the build folder.
#
#   tools/ci/fuzz.sh                                60 seconds per target, 2 at a time
#   FUZZ_SECONDS=10 FUZZ_JOBS=6 tools/ci/fuzz.sh    shorter, more at once
#   FUZZ_TARGETS="posting api" tools/ci/fuzz.sh     some of them
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$(pwd)
tools/ci/install-packages.sh build fuzz
build=${FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-2}
read -r -a targets <<<"${FUZZ_TARGETS:-jam squish msg api posting control}"

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DORVEX_FUZZ=ON -DORVEX_VIEWER_UI=OFF \
  -DORVEX_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(($(nproc) < 6 ? $(nproc) : 6))" --target "${targets[@]/#/fuzz_}"

# The targets that write files do it below TMPDIR, in a memory file system when there is
# one; a folder of this run's own, so that what a crashed target left goes with it.
scratch_root=${TMPDIR:-/tmp}
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch_root=/dev/shm; fi
TMPDIR=$(mktemp -d "$scratch_root/orvex-fuzz.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

fuzz() {  # target
  local target=$1 corpus="$build/corpus-$1" dict=()
  mkdir -p "$corpus" "$top/tools/fuzz/corpus/$target"
  [ -f "$top/tools/fuzz/$target.dict" ] && dict=(-dict="$top/tools/fuzz/$target.dict")
  # -timeout catches a hang on one input, -rss_limit_mb and -malloc_limit_mb an allocation
  # without bound; timeout(1) guards against the fuzzer itself not stopping.
  timeout --kill-after=30 $((seconds + 120)) "$build/bin/fuzz_$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=256 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$build/crash-$target-" ${dict[@]+"${dict[@]}"} \
    "$corpus" "$top/tools/fuzz/corpus/$target" "$top/tools/fuzz/seeds/$target" >"$build/fuzz-$target.log" 2>&1
}

echo "== ${#targets[@]} targets for ${seconds}s each, $jobs at a time"
declare -A running=()
failed=()
finish() {  # waits for one target and reports it
  local pid status=0
  wait -n -p pid "${!running[@]}" || status=$?
  local target=${running[$pid]}
  unset "running[$pid]"
  local runs edges
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-$target.log")
  # A target that fails on a seed never prints its edges.
  edges=$(grep -o 'cov: [0-9]*' "$build/fuzz-$target.log" | tail -n 1 | cut -d' ' -f2) || true
  if [ "$status" -eq 0 ]; then
    echo "fuzz_$target: ${runs:-?} runs, ${edges:-?} edges, nothing found"
  else
    echo "fuzz_$target FAILED (exit $status); its log ends:"
    tail -n 60 "$build/fuzz-$target.log"
    failed+=("$target")
  fi
}
for target in "${targets[@]}"; do
  [ ${#running[@]} -lt "$jobs" ] || finish
  fuzz "$target" &
  running[$!]=$target
done
while [ ${#running[@]} -gt 0 ]; do finish; done

if [ ${#failed[@]} -gt 0 ]; then
  echo "== fuzzing found something in: ${failed[*]} (inputs in $build/crash-*)"
  exit 1
fi
echo "== fuzzing found nothing"
