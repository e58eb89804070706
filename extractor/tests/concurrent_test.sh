#!/usr/bin/env bash
# Two orvex runs at once on the same area and store. Each flush of a file is slowed down
# (strace delays every fsync), so that both runs write the same topic files at the same
# time. Afterwards the store must be that of a single run, byte for byte, with nothing
# written twice and no temporary file left, and the two runs' counts of topics produced
# must add up to the files there.
#
#   concurrent_test.sh --exe ORVEX --lib LIBRARY --fixtures DIR POSTINGS
set -euo pipefail
# shellcheck source=extractor/tests/traced_run_setup.sh
. "$(dirname "$0")/traced_run_setup.sh" concurrent "$@"
program=./$(basename "$exe")

produced() { sed -n 's/.*\r\([0-9]*\) topic(s) produced\r$/\1/p' "$1" | tail -n 1; }
files() { (cd "$1" && find . -type f | LC_ALL=C sort); }

(cd "$WORK" && "$program" > single.out 2>&1 < /dev/null)
mv "$WORK/store" "$WORK/reference"
expected=$(files "$WORK/reference")
total=$(printf '%s\n' "$expected" | grep -c .)
[ "$total" -gt 1 ] || { echo "a single run wrote $total files; the test needs more" >&2; exit 1; }
[ "$(produced "$WORK/single.out")" = "$total" ] || { echo "a single run miscounted" >&2; exit 1; }

failures=0
fail() { echo "$1: $2" >&2; failures=$((failures + 1)); }
# Delays of each run's fsync in microseconds: in step, so that they race for every file,
# and apart, so that one overtakes the other and finds files the other has published.
for delays in "300000 300000" "100000 400000"; do
  read -r first second <<<"$delays"
  rm -rf "$WORK/store"
  for run in 1 2; do
    delay=$first
    [ $run -eq 1 ] || delay=$second
    # LeakSanitizer cannot work under ptrace; the untraced run above keeps its check.
    (cd "$WORK" && ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" exec strace -f \
      -o "trace.$run" -e trace=fsync,link,renameat2 -e inject=fsync:delay_enter="$delay" \
      "$program" > "out.$run" 2> "err.$run" < /dev/null) &
  done
  codes=""
  for job in $(jobs -p); do
    code=0
    wait "$job" || code=$?
    codes="$codes $code"
  done
  label="fsync delayed by $first and $second us"
  [ "$codes" = " 0 0" ] || fail "$label" "exit codes$codes"
  for run in 1 2; do
    [ ! -s "$WORK/err.$run" ] || fail "$label" "run $run wrote to standard error: $(cat "$WORK/err.$run")"
  done
  [ "$(files "$WORK/store")" = "$expected" ] || fail "$label" "the store holds other files: $(files "$WORK/store" | tr '\n' ' ')"
  for f in $expected; do
    cmp -s "$WORK/store/$f" "$WORK/reference/$f" || fail "$label" "$f is not that of a single run"
  done
  refused=$(cat "$WORK/trace.1" "$WORK/trace.2" | grep -Ec '(link|renameat2)\(.*EEXIST' || true)
  echo "$label: the runs produced $(produced "$WORK/out.1") and $(produced "$WORK/out.2") topics;" \
    "$refused files were there when a run published its own"
  sum=$(($(produced "$WORK/out.1") + $(produced "$WORK/out.2")))
  [ "$sum" -eq "$total" ] || fail "$label" "the runs produced $sum topics for $total files"
  if [ "$first" = "$second" ] && [ "$refused" -eq 0 ]; then
    fail "$label" "the runs never wrote the same file at once"
  fi
done
[ "$failures" -eq 0 ] && echo "two runs at once gave the store of one run, $total files"
[ "$failures" -eq 0 ]
