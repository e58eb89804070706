#!/usr/bin/env bash
# Times orvex against the least that its work needs. For each area and each case it prints
# the median wall time of orvex, of the benchmark's lower-bound program doing the same
# work (bench_lower_bound: the same bytes read, the same files created with their bytes and
# times, flushed in one batch) and of cat of the whole area, with the ratios:
#   rerun  over the store the run before wrote: every file is there, nothing is written
#   empty  over an empty store: every file is written and flushed
#   cold   empty store, with the area's files evicted from the page cache first
# Then per area: orvex's peak memory beside the size of the robot's texts, its system calls
# (strace), the bytes it reads from the disk when cold, the files it wrote; for each kind how
# the time grows from one size to the next. Only the area's own files are evicted
# (posix_fadvise DONTNEED), never the machine's whole page cache.
#
#   tools/bench/run.sh [--build DIR] [--kinds "jam squish msg"] [--sizes "50000 100000 200000"]
#                      [--runs N] [--work DIR] [--days N] [--weeks N]
#
# --days and --weeks are passed to make_area.py (days of schedule per robot posting; the
# postings after which the days repeat). The areas are kept in the work folder and made
# again only when missing.
# A benchmark, not a test: it prints figures and asserts nothing about them.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$top/build
kinds="jam squish msg"
sizes="50000 100000 200000"
runs=5
days=1
weeks=0
work=${TMPDIR:-/tmp}/orvex-bench
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --kinds) kinds=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --days) days=$2; shift 2 ;;
    --weeks) weeks=$2; shift 2 ;;
    *) echo "usage: run.sh [--build DIR] [--kinds K] [--sizes N...] [--runs N] [--work DIR] [--days N] [--weeks N]" >&2
       exit 2 ;;
  esac
done
[ -x "$build/bin/orvex" ] || { echo "run.sh: no $build/bin/orvex (build first)" >&2; exit 2; }
bound=$build/bin/bench_lower_bound
[ -x "$bound" ] || { echo "run.sh: no $bound (build the target bench_lower_bound)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "run.sh: /usr/bin/time is missing (Debian package time)" >&2; exit 2; }
mkdir -p "$work"
work=$(cd "$work" && pwd)

# No process of its own: the clock is read without a fork.
seconds() { echo "$EPOCHREALTIME"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

area_files() {  # kind, base: every file of the area, one a line
  case $1 in
    jam) printf '%s\n' "$2.jhr" "$2.jdx" "$2.jdt" ;;
    squish) printf '%s\n' "$2.sqd" "$2.sqi" ;;
    msg) find "$2" -type f ;;
  esac
}

time_orvex() {  # run folder [keep]: with keep, the store of the last run stays
  local start
  [ "${2:-}" = keep ] || rm -rf "$1/store"
  start=$(seconds)
  (cd "$1" && ./orvex >/dev/null)
  echo "$(seconds) - $start" | bc -l
}

time_cat() {  # list of files
  local start
  start=$(seconds)
  xargs -d '\n' cat <"$1" >/dev/null
  echo "$(seconds) - $start" | bc -l
}

# The lower bound of a case; it times its own work.
time_bound() {  # run folder, rerun|write
  if [ "$2" = rerun ]; then
    "$bound" rerun "$1/plan.txt" "$1/store"
  else
    rm -rf "$1/bound-store"
    "$bound" write "$1/plan.txt" "$1/reference" "$1/bound-store"
  fi
}

# Only the area's files leave the page cache; the programs stay in it, so that a cold
# figure counts the area's bytes.
evict() {  # list of files
  xargs -d '\n' "$bound" evict <"$1"
}

# System calls of one run, counted by strace, or n/a.
syscalls() {
  command -v strace >/dev/null || { echo n/a; return; }
  (cd "$1" && rm -rf store && strace -c -f -o strace.txt ./orvex >/dev/null) || { echo n/a; return; }
  awk '$NF == "total" { print $4 }' "$1/strace.txt"
}

ratio() { echo "$1 / $2" | bc -l | xargs printf '%.2f'; }
med() {  # case: the median of its times
  # shellcheck disable=SC2086
  printf '%s\n' ${times[$1]} | median
}

growth="" details=""
printf '%-7s %8s %6s %-6s %8s %8s %7s %8s %9s\n' kind messages MB case orvex_s bound_s ratio \
  cat_s orvex/cat
for kind in $kinds; do
  previous=""
  for size in $sizes; do
    run=$work/$kind-$size-d$days-w$weeks
    base=$run/area
    if [ ! -e "$run/orvex.ctl" ] || [ ! -e "$run/plan.txt" ]; then
      rm -rf "$run" && mkdir -p "$run"
      python3 "$top/tools/bench/make_area.py" "$kind" "$base" "$size" --days "$days" \
        --weeks "$weeks" --ctl "$run/orvex.ctl" --plan "$run/plan.txt" 2>"$run/area.txt"
    fi
    robot_mb=$(sed -n "s/.*the robot's \([0-9]*\)$/\1/p" "$run/area.txt" | awk '{ printf "%.1f", $1 / 1048576 }')
    cp "$build/bin/orvex" "$build"/bin/libkelbo.so* "$run/"
    area_files "$kind" "$base" >"$run/files.txt"
    megabytes=$(tr '\n' '\0' <"$run/files.txt" | du -cb --apparent-size --files0-from=- |
      tail -n 1 | awk '{ printf "%.0f", $1 / 1048576 }')
    time_orvex "$run" >/dev/null  # warm the cache; its store is what the lower bound writes
    rm -rf "$run/reference" && cp -a "$run/store" "$run/reference"
    topics=$(find "$run/reference" -type f | wc -l)
    time_cat "$run/files.txt" >/dev/null
    unset times && declare -A times=()
    for _ in $(seq "$runs"); do
      times[empty_orvex]+="$(time_orvex "$run") "
      times[empty_bound]+="$(time_bound "$run" write) "
      times[rerun_orvex]+="$(time_orvex "$run" keep) "
      times[rerun_bound]+="$(time_bound "$run" rerun) "
      times[warm_cat]+="$(time_cat "$run/files.txt") "
    done
    cold=n/a cold_pct=n/a
    if evict "$run/files.txt" 2>/dev/null; then
      rm -rf "$run/store"
      # File system inputs are counted in 512-byte blocks.
      blocks=$(cd "$run" && /usr/bin/time -f %I ./orvex 2>&1 >/dev/null | tail -n 1)
      cold=$(echo "$blocks * 512 / 1048576" | bc -l | xargs printf '%.1f')
      cold_pct=$(echo "100 * $cold / $megabytes" | bc -l | xargs printf '%.0f%%')
      for _ in $(seq "$runs"); do
        evict "$run/files.txt" && times[cold_orvex]+="$(time_orvex "$run") "
        evict "$run/files.txt" && times[cold_bound]+="$(time_bound "$run" write) "
        evict "$run/files.txt" && times[cold_cat]+="$(time_cat "$run/files.txt") "
      done
    fi
    warm_cat=$(med warm_cat) empty_s=$(med empty_orvex)
    for case in rerun empty cold; do
      [ -n "${times[${case}_orvex]:-}" ] || continue
      orvex_s=$(med "${case}_orvex") bound_s=$(med "${case}_bound")
      cat_s=$warm_cat
      [ "$case" != cold ] || cat_s=$(med cold_cat)
      printf '%-7s %8d %6d %-6s %8.3f %8.3f %7s %8.3f %9s\n' "$kind" "$size" "$megabytes" "$case" \
        "$orvex_s" "$bound_s" "$(ratio "$orvex_s" "$bound_s")" "$cat_s" "$(ratio "$orvex_s" "$cat_s")"
    done
    peak_kb=$(cd "$run" && rm -rf store && /usr/bin/time -f %M ./orvex 2>&1 >/dev/null | tail -n 1)
    details+=$(printf '%-7s %8d %6d %8s %7d %8.1f %9s %8s %8s' "$kind" "$size" "$megabytes" \
      "$robot_mb" "$topics" "$(echo "$peak_kb / 1024" | bc -l)" "$(syscalls "$run")" "$cold" \
      "$cold_pct")$'\n'
    [ -z "$previous" ] ||
      growth+="$kind ${previous%% *} -> $size messages: orvex x$(ratio "$empty_s" "${previous#* }")"$'\n'
    previous="$size $empty_s"
  done
done
printf '\n%-7s %8s %6s %8s %7s %8s %9s %8s %8s\n' kind messages MB robot_MB topics peak_MB \
  syscalls cold_MB cold_pct
printf '%s' "$details"
[ -z "$growth" ] || printf '\n%s' "$growth"
