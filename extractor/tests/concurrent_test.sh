#!/usr/bin/env bash
# orvex runs that overlap on one store. The first run's every file flush is slowed down
# (strace delays each fsync), the second starts once the first has written its first
# files, over the same area or over another one whose days partly overlap the first's. Afterwards the
# store must be that of the two runs one after the other, byte for byte, with no temporary
# file left, and the runs' counts of topics produced must add up to what the runs one
# after the other count. A third run that may not wait meanwhile ends with "store busy"
# and exit code 2, writing nothing.
#
#   concurrent_test.sh --exe ORVEX --lib LIBRARY --fixtures DIR POSTINGS
set -euo pipefail
# shellcheck source=extractor/tests/traced_run_setup.sh
. "$(dirname "$0")/traced_run_setup.sh" concurrent "$@"
program=./$(basename "$exe")

produced() { sed -n 's/.*\r\([0-9]*\) topic(s) produced\r$/\1/p' "$1" | tail -n 1; }
files() { (cd "$1" && find . -type f ! -path ./.orvex.lock | LC_ALL=C sort); }

# A second area: the first day moved a day earlier, and other titles, so that the days
# both areas hold differ and the run that comes first decides them.
sed -e 's/12 ИЮНЯ/11 ИЮНЯ/' -e 's/Новости/Вести/' "$postings" > "$WORK/other.txt"
bash "$fixtures/make_area.sh" jam "$WORK/other" "$WORK/other.txt" > "$WORK/make_other.log" 2>&1 ||
  { cat "$WORK/make_other.log" >&2; exit 1; }
sed -e "s|$WORK/area|$WORK/other|" "$WORK/orvex.ctl" > "$WORK/other.ctl"

failures=0
fail() { echo "$1: $2" >&2; failures=$((failures + 1)); }

# The two runs one after the other, each a control file (empty: orvex.ctl beside it).
reference() {
  rm -rf "$WORK/store"
  local n=0 ctl
  for ctl in "$@"; do
    n=$((n + 1))
    (cd "$WORK" && "$program" ${ctl:+-c "$ctl"} > "ref.$n.out" 2>&1 < /dev/null)
  done
  rm -rf "$WORK/reference"
  mv "$WORK/store" "$WORK/reference"
}

overlapping() {
  local label=$1 first=$2 second=$3
  reference "$first" "$second"
  local expected total
  expected=$(files "$WORK/reference")
  total=$(($(produced "$WORK/ref.1.out") + $(produced "$WORK/ref.2.out")))
  [ "$(printf '%s\n' "$expected" | grep -c .)" -gt 1 ] || fail "$label" "the runs one after the other wrote too little"

  rm -rf "$WORK/store"
  # LeakSanitizer cannot work under ptrace.
  (cd "$WORK" && ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" exec strace -f \
    -o trace.1 -e trace=fsync -e inject=fsync:delay_enter=300000 \
    "$program" ${first:+-c "$first"} > out.1 2> err.1 < /dev/null) &
  local one=$!
  # Staggered: the second starts once the first has written its first files, which then
  # wait for their slowed flushes under temporary names.
  local tries=0
  until [ -n "$(find "$WORK/store" -name '.orvex-*.tmp' 2>/dev/null)" ]; do
    tries=$((tries + 1))
    [ $tries -lt 2000 ] || { fail "$label" "the first run never wrote"; break; }
    sleep 0.005
  done
  (cd "$WORK" && ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" exec strace -f \
    -o trace.2 -e trace=fsync -e inject=fsync:delay_enter=100000 \
    "$program" ${second:+-c "$second"} > out.2 2> err.2 < /dev/null) &
  local two=$!
  local busy=0
  (cd "$WORK" && ORVEX_STORE_WAIT_SECONDS=0 exec "$program" > out.3 2> err.3 < /dev/null) || busy=$?
  local code1=0 code2=0
  wait $one || code1=$?
  wait $two || code2=$?

  [ "$code1 $code2" = "0 0" ] || fail "$label" "exit codes $code1 $code2"
  for run in 1 2 3; do
    [ ! -s "$WORK/err.$run" ] || fail "$label" "run $run wrote to standard error: $(cat "$WORK/err.$run")"
  done
  [ "$busy" = 2 ] || fail "$label" "a run that may not wait ended with $busy"
  grep -q "store busy: \"$WORK/store/.orvex.lock\"" "$WORK/out.3" ||
    fail "$label" "a run that may not wait said: $(tr '\r' '|' < "$WORK/out.3")"
  grep -q 'topic(s) produced' "$WORK/out.3" && fail "$label" "the busy run produced topics"
  [ "$(files "$WORK/store")" = "$expected" ] ||
    fail "$label" "the store holds other files: $(files "$WORK/store" | tr '\n' ' ')"
  for f in $expected; do
    cmp -s "$WORK/store/$f" "$WORK/reference/$f" || fail "$label" "$f is not that of the runs one after the other"
  done
  local sum=$(($(produced "$WORK/out.1") + $(produced "$WORK/out.2")))
  echo "$label: the runs produced $(produced "$WORK/out.1") and $(produced "$WORK/out.2") topics," \
    "one after the other $total"
  [ "$sum" -eq "$total" ] || fail "$label" "the runs produced $sum topics, one after the other $total"
  grep -q 'unable to' "$WORK/out.1" "$WORK/out.2" && fail "$label" "a run reported a failure"
  return 0
}

overlapping "the same area twice" "" ""
overlapping "areas that partly overlap" "" other.ctl
[ "$failures" -eq 0 ] && echo "overlapping runs gave the store of the runs one after the other"
[ "$failures" -eq 0 ]
