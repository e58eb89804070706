#!/usr/bin/env bash
# Times orvex against cat of the same area files. For each area size it prints the median
# wall time of several warm runs of both, their ratio, orvex's peak memory beside the size
# of the robot's texts, its system calls (with strace) and, where the machine lets us drop
# the page cache, the bytes orvex reads from the disk when cold; for each kind then how
# the time grows from one size to the next. Every run of orvex starts with an empty store,
# except those of rerun_s: they find every file there already and write nothing, which
# shows what reading and parsing cost without the store.
#
#   tools/bench/run.sh [--build DIR] [--kinds "jam squish msg"] [--sizes "50000 100000 200000"]
#                      [--runs N] [--work DIR] [--days N]
#
# --days is passed to make_area.py (days of schedule per robot posting). The areas are kept
# in the work folder and made again only when missing.
# A benchmark, not a test: it prints figures and asserts nothing about them.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$top/build
kinds="jam squish msg"
sizes="50000 100000 200000"
runs=5
days=1
work=${TMPDIR:-/tmp}/orvex-bench
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --kinds) kinds=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --days) days=$2; shift 2 ;;
    *) echo "usage: run.sh [--build DIR] [--kinds K] [--sizes N...] [--runs N] [--work DIR] [--days N]" >&2
       exit 2 ;;
  esac
done
[ -x "$build/bin/orvex" ] || { echo "run.sh: no $build/bin/orvex (build first)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "run.sh: /usr/bin/time is missing (Debian package time)" >&2; exit 2; }
mkdir -p "$work"
work=$(cd "$work" && pwd)

seconds() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

area_files() {  # kind, base
  case $1 in
    jam) echo "$2.jhr $2.jdx $2.jdt" ;;
    squish) echo "$2.sqd $2.sqi" ;;
    msg) echo "$2" ;;
  esac
}

time_orvex() {  # run folder [keep]: with keep, the store of the last run stays
  local start
  [ "${2:-}" = keep ] || rm -rf "$1/store"
  start=$(seconds)
  (cd "$1" && ./orvex >/dev/null)
  echo "$(seconds) - $start" | bc -l
}

time_cat() {  # files...
  local start
  start=$(seconds)
  find "$@" -type f -exec cat {} + >/dev/null
  echo "$(seconds) - $start" | bc -l
}

# The program and its libraries are read in again after the drop, so that the cold figure
# counts the area's bytes only.
drop_caches() {
  sync && echo 3 >/proc/sys/vm/drop_caches 2>/dev/null || return 1
  cat "$1/orvex" $(ldd "$1/orvex" | awk '$3 ~ /^\// { print $3 }') >/dev/null
}

# System calls of one run, counted by strace, or n/a.
syscalls() {
  command -v strace >/dev/null || { echo n/a; return; }
  (cd "$1" && rm -rf store && strace -c -f -o strace.txt ./orvex >/dev/null) || { echo n/a; return; }
  awk '$NF == "total" { print $4 }' "$1/strace.txt"
}

growth=""
printf '%-7s %8s %6s %8s %8s %8s %8s %7s %8s %8s %9s %8s\n' kind messages MB robot_MB \
  orvex_s rerun_s cat_s ratio peak_MB syscalls cold_MB cold_pct
for kind in $kinds; do
  previous=""
  for size in $sizes; do
    run=$work/$kind-$size-d$days
    base=$run/area
    if [ ! -e "$run/orvex.ctl" ]; then
      rm -rf "$run" && mkdir -p "$run"
      python3 "$top/tools/bench/make_area.py" "$kind" "$base" "$size" --days "$days" \
        --ctl "$run/orvex.ctl" 2>"$run/area.txt"
    fi
    robot_mb=$(sed -n "s/.*the robot's \([0-9]*\)$/\1/p" "$run/area.txt" | awk '{ printf "%.1f", $1 / 1048576 }')
    cp "$build/bin/orvex" "$build"/bin/libkelbo.so* "$run/"
    files=$(area_files "$kind" "$base")
    # shellcheck disable=SC2086
    megabytes=$(du -cb --apparent-size $files | tail -n 1 | awk '{ printf "%.0f", $1 / 1048576 }')
    time_orvex "$run" >/dev/null  # warm the cache
    # shellcheck disable=SC2086
    time_cat $files >/dev/null
    orvex_times=() cat_times=() rerun_times=()
    for _ in $(seq "$runs"); do
      orvex_times+=("$(time_orvex "$run")")
      rerun_times+=("$(time_orvex "$run" keep)")
      # shellcheck disable=SC2086
      cat_times+=("$(time_cat $files)")
    done
    orvex_s=$(printf '%s\n' "${orvex_times[@]}" | median)
    rerun_s=$(printf '%s\n' "${rerun_times[@]}" | median)
    cat_s=$(printf '%s\n' "${cat_times[@]}" | median)
    ratio=$(echo "$orvex_s / $cat_s" | bc -l)
    peak_kb=$(cd "$run" && rm -rf store && /usr/bin/time -f %M ./orvex 2>&1 >/dev/null | tail -n 1)
    calls=$(syscalls "$run")
    cold=n/a cold_pct=n/a
    rm -rf "$run/store"
    if drop_caches "$run"; then
      # File system inputs are counted in 512-byte blocks.
      blocks=$(cd "$run" && /usr/bin/time -f %I ./orvex 2>&1 >/dev/null | tail -n 1)
      cold=$(echo "$blocks * 512 / 1048576" | bc -l | xargs printf '%.1f')
      cold_pct=$(echo "100 * $cold / $megabytes" | bc -l | xargs printf '%.0f%%')
    fi
    printf '%-7s %8d %6d %8s %8.3f %8.3f %8.3f %7.2f %8.1f %8s %9s %8s\n' "$kind" "$size" \
      "$megabytes" "$robot_mb" "$orvex_s" "$rerun_s" "$cat_s" "$ratio" \
      "$(echo "$peak_kb / 1024" | bc -l)" "$calls" "$cold" "$cold_pct"
    [ -z "$previous" ] ||
      growth="$growth$kind ${previous%% *} -> $size messages: orvex x$(echo "$orvex_s / ${previous#* }" | bc -l | xargs printf '%.2f')"$'\n'
    previous="$size $orvex_s"
  done
done
[ -z "$growth" ] || printf '\n%s' "$growth"
