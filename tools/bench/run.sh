#!/usr/bin/env bash
# Times orvex against cat of the same area files. For each area size it prints the median
# wall time of several warm runs of both, their ratio, orvex's peak memory and, where the
# machine lets us drop the page cache, the bytes orvex reads from the disk when cold.
#
#   tools/bench/run.sh [--build DIR] [--kinds "jam squish msg"] [--sizes "50000 100000 200000"]
#                      [--runs N] [--work DIR]
#
# A benchmark, not a test: it prints figures and asserts nothing about them.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$top/build
kinds="jam squish msg"
sizes="50000 100000 200000"
runs=5
work=${TMPDIR:-/tmp}/orvex-bench
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --kinds) kinds=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    *) echo "usage: run.sh [--build DIR] [--kinds K] [--sizes N...] [--runs N] [--work DIR]" >&2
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

time_orvex() {  # run folder
  local start
  rm -rf "$1/store"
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

drop_caches() { sync && echo 3 >/proc/sys/vm/drop_caches 2>/dev/null; }

printf '%-7s %8s %9s %9s %9s %7s %9s %11s\n' kind messages MB orvex_s cat_s ratio peak_MB cold_read_MB
for kind in $kinds; do
  for size in $sizes; do
    run=$work/$kind-$size
    base=$run/area
    if [ ! -e "$run/orvex.ctl" ]; then
      rm -rf "$run" && mkdir -p "$run"
      python3 "$top/tools/bench/make_area.py" "$kind" "$base" "$size" --ctl "$run/orvex.ctl" 2>/dev/null
    fi
    cp "$build/bin/orvex" "$build"/bin/libkelbo.so* "$run/"
    files=$(area_files "$kind" "$base")
    # shellcheck disable=SC2086
    megabytes=$(du -cm $files | tail -n 1 | cut -f 1)
    time_orvex "$run" >/dev/null  # warm the cache
    # shellcheck disable=SC2086
    time_cat $files >/dev/null
    orvex_times=() cat_times=()
    for _ in $(seq "$runs"); do
      orvex_times+=("$(time_orvex "$run")")
      # shellcheck disable=SC2086
      cat_times+=("$(time_cat $files)")
    done
    orvex_s=$(printf '%s\n' "${orvex_times[@]}" | median)
    cat_s=$(printf '%s\n' "${cat_times[@]}" | median)
    ratio=$(echo "$orvex_s / $cat_s" | bc -l)
    peak_kb=$(cd "$run" && rm -rf store && /usr/bin/time -f %M ./orvex 2>&1 >/dev/null | tail -n 1)
    cold=n/a
    if drop_caches; then
      # File system inputs are counted in 512-byte blocks.
      blocks=$(cd "$run" && rm -rf store && /usr/bin/time -f %I ./orvex 2>&1 >/dev/null | tail -n 1)
      cold=$(echo "$blocks * 512 / 1048576" | bc -l | xargs printf '%.1f')
    fi
    printf '%-7s %8d %9d %9.3f %9.3f %7.2f %9.1f %11s\n' "$kind" "$size" "$megabytes" \
      "$orvex_s" "$cat_s" "$ratio" "$(echo "$peak_kb / 1024" | bc -l)" "$cold"
  done
done
