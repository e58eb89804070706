#!/usr/bin/env bash
# Runs orvex on one case folder and compares what it did with what the case expects.
#
#   run_case.sh --exe ORVEX [--lib LIBRARY] [--launcher CMD] [--fixtures DIR] CASE
#
# The case folder may hold:
#   orvex.ctl       control file, bytes as they are; @WORK@ stands for the run folder
#   orvex.ctl.txt   the same written in UTF-8 with LF: converted to code page 866 and CR LF
#   area            "KIND NAME MESSAGES": an area made with tools/fixtures/make_area.sh
#                   from the case's MESSAGES file, as WORK/NAME
#   args            command-line arguments of every run, one a line; @WORK@ as above
#   setup.sh        sourced in the run folder before the first run (WORK is set)
#   expected.out    standard output, byte for byte; @WORK@ and @CTL@ are replaced by
#                   the run folder and the control file path as the program sees them,
#                   @SEP@ by the directory separator that the program adds itself
#   expected.N.out  standard output of run N (2, 3, ...): the case runs that many times
#   exit            expected exit code (0 when missing)
#   fsize_limit     run 1 runs under this file-size limit (KiB); the program must live
#                   through a write past it, which fails. Under Wine SIGXFSZ is ignored for
#                   it: Wine leaves that signal's default to a Windows program, which has no
#                   way to change it (Windows has no such signal)
#   stdout_closed   run 1 writes its standard output into a pipe whose reader has gone: every
#                   console write fails, and the program must go on (expected.out is empty)
#   unprivileged    when the tests run as root, orvex runs as nobody, so that folders
#                   made read-only by setup.sh are read-only for it too
#   store/          the expected programme store: compared with WORK/store after the runs
#   store.times     lines "PATH YYYY-MM-DD HH:MM:SS": the local modification time of each
#                   named file below WORK/store after the runs
# With a launcher whose name is wine, paths are given in Windows form (Z:\...) and
# unprivileged runs get a Wine prefix of their own (Wine refuses one owned by another user).
set -euo pipefail

exe="" lib="" launcher="" fixtures=""
while [ $# -gt 1 ]; do
  case "$1" in
    --exe) exe=$2; shift 2 ;;
    --lib) lib=$2; shift 2 ;;
    --launcher) launcher=$2; shift 2 ;;
    --fixtures) fixtures=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
case_dir=$(cd "$1" && pwd)
[ -n "$exe" ] || { echo "no --exe" >&2; exit 2; }
[ -f "$case_dir/expected.out" ] || { echo "$case_dir has no expected.out" >&2; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/orvex-case.XXXXXX")
nobody_wine=""
cleanup() {
  if [ -n "$nobody_wine" ]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups env WINEPREFIX="$nobody_wine" \
      wineserver -k >/dev/null 2>&1 || true
    rm -rf "$(dirname "$nobody_wine")"
  fi
  chmod -R u+rwX "$WORK" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
export WORK

wine_mode=false
[ "$(basename "${launcher:-none}")" = wine ] && wine_mode=true
native() {
  if $wine_mode; then winepath -w "$1" 2>/dev/null; else printf '%s' "$1"; fi
}

cp "$exe" "$WORK/"
[ -z "$lib" ] || cp "$lib" "$WORK/"
exe_name=$(basename "$exe")

work_native=$(native "$WORK")
ctl_native=$(native "$WORK/orvex.ctl")
sep=/
if $wine_mode; then sep='\'; fi

# Replacement text for sed: escape what sed would read as special.
sed_escape() { printf '%s' "$1" | sed -e 's/[\/&|\\]/\\&/g'; }
substitute() {
  LC_ALL=C sed -e "s|@WORK@|$(sed_escape "$work_native")|g" \
    -e "s|@CTL@|$(sed_escape "$ctl_native")|g" -e "s|@SEP@|$(sed_escape "$sep")|g" "$1"
}

if [ -f "$case_dir/orvex.ctl" ]; then
  substitute "$case_dir/orvex.ctl" > "$WORK/orvex.ctl"
elif [ -f "$case_dir/orvex.ctl.txt" ]; then
  substitute "$case_dir/orvex.ctl.txt" | iconv -f UTF-8 -t CP866 | sed -e 's/$/\r/' > "$WORK/orvex.ctl"
fi

if [ -f "$case_dir/area" ]; then
  read -r kind name messages < "$case_dir/area"
  [ -n "$fixtures" ] || { echo "area needs --fixtures" >&2; exit 2; }
  bash "$fixtures/make_area.sh" "$kind" "$WORK/$name" "$case_dir/$messages" > "$WORK/make_area.log" 2>&1 ||
    { cat "$WORK/make_area.log" >&2; exit 1; }
fi

[ ! -f "$case_dir/setup.sh" ] || (cd "$WORK" && . "$case_dir/setup.sh")

args=()
[ ! -f "$case_dir/args" ] || mapfile -t args < <(substitute "$case_dir/args")

unprivileged=false
[ -f "$case_dir/unprivileged" ] && [ "$(id -u)" -eq 0 ] && unprivileged=true
as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
if $unprivileged && $wine_mode; then
  # Its server started and the prefix made before the run, streams closed, so that no
  # Wine process outlives the run holding our output.
  nobody_wine=$(mktemp -d "${TMPDIR:-/tmp}/orvex-wine.XXXXXX")/prefix
  mkdir "$nobody_wine"
  chown -R 65534:65534 "$(dirname "$nobody_wine")"
  as_nobody+=(env WINEPREFIX="$nobody_wine" HOME="$(dirname "$nobody_wine")")
  "${as_nobody[@]}" wineserver -p >/dev/null 2>&1 </dev/null
  "${as_nobody[@]}" wine wineboot --init >/dev/null 2>&1 </dev/null
fi

status=0
expected_exit=$(cat "$case_dir/exit" 2>/dev/null || echo 0)
run=1
while :; do
  if [ $run -eq 1 ]; then expected="$case_dir/expected.out"; else expected="$case_dir/expected.$run.out"; fi
  [ -f "$expected" ] || break
  code=0
  (
    cd "$WORK"
    runner=()
    if $unprivileged; then
      chmod o+rx "$WORK"
      runner=("${as_nobody[@]}")
    fi
    if [ $run -eq 1 ] && [ -f "$case_dir/fsize_limit" ]; then
      if $wine_mode; then trap '' XFSZ; fi
      ulimit -f "$(cat "$case_dir/fsize_limit")"
    fi
    : > "$WORK/stdout.$run"
    if [ $run -eq 1 ] && [ -f "$case_dir/stdout_closed" ]; then
      # Opened for reading and writing so that opening it for writing does not wait, then
      # the reading end closed: the pipe has no reader left.
      mkfifo "$WORK/closed.fifo"
      exec 3<> "$WORK/closed.fifo" 4> "$WORK/closed.fifo" 3<&- 1>&4 4>&-
    else
      exec > "$WORK/stdout.$run"
    fi
    exec ${runner[@]+"${runner[@]}"} ${launcher:+$launcher} "./$exe_name" ${args[@]+"${args[@]}"} 2> "$WORK/stderr.$run" < /dev/null
  ) || code=$?
  substitute "$expected" > "$WORK/expected.$run"
  if ! cmp -s "$WORK/expected.$run" "$WORK/stdout.$run"; then
    echo "run $run: standard output differs (expected, then actual):" >&2
    od -c "$WORK/expected.$run" | head -40 >&2
    echo "---" >&2
    od -c "$WORK/stdout.$run" | head -40 >&2
    status=1
  fi
  if [ "$code" != "$expected_exit" ]; then
    echo "run $run: exit code $code, expected $expected_exit" >&2
    status=1
  fi
  if [ -s "$WORK/stderr.$run" ]; then
    echo "run $run: standard error is not empty:" >&2
    cat "$WORK/stderr.$run" >&2
    status=1
  fi
  run=$((run + 1))
done

if [ -d "$case_dir/store" ]; then
  # Files only: folders that stay empty cannot be kept in the repository. The lock file
  # that every run makes in the store's root is no programme file.
  list() { (cd "$1" 2>/dev/null && find . -type f ! -path ./.orvex.lock | LC_ALL=C sort); }
  if [ "$(list "$case_dir/store")" != "$(list "$WORK/store")" ]; then
    echo "programme store differs: expected, then actual files" >&2
    list "$case_dir/store" >&2; echo "---" >&2; list "$WORK/store" >&2
    status=1
  fi
  for f in $(list "$case_dir/store"); do
    if [ -f "$WORK/store/$f" ] && ! cmp -s "$case_dir/store/$f" "$WORK/store/$f"; then
      echo "programme file $f differs" >&2
      status=1
    fi
  done
fi
if [ -f "$case_dir/store.times" ]; then
  while read -r f when; do
    actual=$(date -r "$WORK/store/$f" '+%Y-%m-%d %H:%M:%S' 2>/dev/null || echo "no file")
    if [ "$actual" != "$when" ]; then
      echo "programme file $f: modified $actual, expected $when" >&2
      status=1
    fi
  done < "$case_dir/store.times"
fi
exit $status
