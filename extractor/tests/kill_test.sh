#!/usr/bin/env bash
# orvex killed part way: at the n-th call of each file-system step of writing the store
# (taking its lock included),
# into an empty store and into one of last year's files. Afterwards every file under a
# final name must be complete (byte for byte the file of an undisturbed run, or the old
# file it replaces), and the next run must complete the store.
#
#   kill_test.sh --exe ORVEX --lib LIBRARY --fixtures DIR POSTINGS
set -euo pipefail
# shellcheck source=extractor/tests/traced_run_setup.sh
. "$(dirname "$0")/traced_run_setup.sh" kill "$@"

run() { (cd "$WORK" && "$@" > /dev/null 2>&1 < /dev/null) || true; }
# The files under final names: no temporary, and not the lock file in the store's root.
final_files() { (cd "$WORK/store" 2>/dev/null && find . -type f ! -name '.orvex-*' ! -path ./.orvex.lock | sort); }

run "./$(basename "$exe")"
mv "$WORK/store" "$WORK/reference"
expected=$(cd "$WORK/reference" && find . -type f ! -path ./.orvex.lock | sort)
[ -n "$expected" ] || { echo "the undisturbed run wrote nothing" >&2; exit 1; }

# Last year's store: every file of the reference, older by a year, to be replaced.
mkdir "$WORK/last-year"
for f in $expected; do
  mkdir -p "$WORK/last-year/$(dirname "$f")"
  printf 'last year: %s' "$f" > "$WORK/last-year/$f"
  touch -d '2025-06-01 12:00:00' "$WORK/last-year/$f"
done

failures=0 kills=0
# start (empty or last-year), then the system calls to be killed at
killed_runs() {
  local start=$1; shift
  local syscall when f
  for syscall in "$@"; do
    for when in 1 2 3 5 8; do
      rm -rf "$WORK/store"
      [ "$start" = empty ] || cp -a "$WORK/last-year" "$WORK/store"
      out=$(cd "$WORK" && strace -f -o /dev/null -e trace=$syscall \
        -e inject=$syscall:signal=KILL:when=$when "./$(basename "$exe")" 2>&1 < /dev/null; echo "rc=$?")
      case "$out" in *rc=137*) kills=$((kills + 1)) ;; esac
      for f in $(final_files); do
        if ! cmp -s "$WORK/store/$f" "$WORK/reference/$f" &&
          { [ "$start" = empty ] || ! cmp -s "$WORK/store/$f" "$WORK/last-year/$f"; }; then
          echo "$start store, killed at $syscall #$when: $f is not complete" >&2
          failures=$((failures + 1))
        fi
      done
      run "./$(basename "$exe")"
      if [ "$(final_files)" != "$expected" ]; then
        echo "$start store, killed at $syscall #$when: the next run did not complete the store" >&2
        failures=$((failures + 1))
      fi
      for f in $expected; do
        cmp -s "$WORK/store/$f" "$WORK/reference/$f" ||
          { echo "$start store, killed at $syscall #$when: $f differs after the next run" >&2; failures=$((failures + 1)); }
      done
    done
  done
}
killed_runs empty flock openat write fsync link unlink
killed_runs last-year rename utimensat fsync unlink
echo "$kills runs killed part way, $failures faults"
[ "$kills" -gt 20 ] || { echo "too few runs were actually killed" >&2; exit 1; }
[ "$failures" -eq 0 ]
