#!/usr/bin/env bash
# Times the desktop viewer's start against a minimal Qt 6 window program on the same X
# server and the same store, and measures the informer's share of a core:
#   map      median milliseconds from the start of the program to its window's map
#            (minimal window, and the same with one line of text; orvexv with 4 and with
#            2,000 channels, each on a first start without orvexv.ini and on a later start
#            with the file the first one wrote)
#   syncs    fsync/fdatasync calls up to the map (strace -f -c)
#   cpu      share of one core over 20 s with the window shown: the minimal window idle,
#            orvexv with its informer scrolling the watched channels' lines; and the X
#            server's share over the same span when its process is known
# The starts alternate, one of each case a round, so that the load of a shared machine
# falls on all cases alike. Runs under its own Xvfb when DISPLAY is not set, and on a
# session bus of its own when none is set and dbus-run-session is there, as on a desktop
# (without one, each Qt program that shows text spawns dbus-launch to look for one). A
# benchmark, not a test: it prints figures and asserts nothing about them. With --baseline
# another orvexv (an older build) takes its turns in the same rounds, on the same folders,
# for its own rows.
#
#   tools/bench/viewer_start.sh [--orvexv PATH] [--baseline PATH] [--runs N] [--hold SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
orvexv=$here/../../build/bin/orvexv
baseline=
runs=9
hold=20
while [ $# -gt 0 ]; do
  case $1 in
    --orvexv) orvexv=$2; shift 2 ;;
    --baseline) baseline=$(realpath "$2"); shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --hold) hold=$2; shift 2 ;;
    *)
      echo "usage: viewer_start.sh [--orvexv PATH] [--baseline PATH] [--runs N] [--hold SECONDS]" >&2
      exit 2
      ;;
  esac
done
orvexv=$(realpath "$orvexv")
again=(--orvexv "$orvexv" --runs "$runs" --hold "$hold")
[ -n "$baseline" ] && again+=(--baseline "$baseline")
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "${again[@]}"
fi
if [ "${ORVEX_BENCH_BUS:-}" != 1 ] && command -v dbus-run-session >/dev/null; then
  export ORVEX_BENCH_BUS=1
  exec dbus-run-session -- "$0" "${again[@]}"
fi
[ "${ORVEX_BENCH_BUS:-}" = 1 ] || unset DBUS_SESSION_BUS_ADDRESS

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_RUNTIME_DIR=$work/xdg
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
gcc -O2 -o "$work/map_time" "$here/map_time.c" -lX11
# shellcheck disable=SC2046
g++ -O2 -fPIC -o "$work/minimal_window" "$here/minimal_window.cpp" \
  $(pkg-config --cflags --libs Qt6Widgets)

# A control file of N watched channels over one store.
make_folder() {
  local folder=$1 count=$2 i
  mkdir -p "$folder/store"
  {
    echo 'TARGET "store"'
    for ((i = 1; i <= count; i++)); do
      # A final sign only after a display name: without one the file is refused and
      # the start shows an error box instead of the window.
      printf 'CHANNEL + "ch%04d" "Канал %d" "Канал %d" +\r\n' "$i" "$i" "$i"
    done
  } >"$folder/orvex.ctl"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# map_ms of one start in a folder: "first" removes orvexv.ini before it.
start_once() {
  local folder=$1 kind=$2 program=${3:-$orvexv}
  [ "$kind" = first ] && rm -f "$folder/orvexv.ini"
  (cd "$folder" && "$work/map_time" "$program") | awk '/map_ms/ { print $2 }'
}

syncs() {
  local folder=$1 kind=$2
  [ "$kind" = first ] && rm -f "$folder/orvexv.ini"
  (cd "$folder" && strace -f -c -e trace=fsync,fdatasync -o "$work/strace.txt" \
    "$work/map_time" "$orvexv" >/dev/null)
  awk '$NF == "fsync" || $NF == "fdatasync" { n += $4 } END { print n + 0 }' "$work/strace.txt"
}

declare -A times
for count in 4 2000; do
  make_folder "$work/c$count" "$count"
  start_once "$work/c$count" first >/dev/null  # a warm cache, and the file a later start finds
  # The start stores the watch flags: no file, no window but an error box timed instead.
  if ! grep -q '^\[Watches\]' "$work/c$count/orvexv.ini" 2>/dev/null; then
    echo "viewer_start.sh: orvexv did not take the bench's control file ($count channels)" >&2
    exit 1
  fi
done
for ((r = 0; r < runs; r++)); do
  times[minimal]+="$("$work/map_time" "$work/minimal_window" | awk '/map_ms/ { print $2 }') "
  times[text]+="$("$work/map_time" "$work/minimal_window" --text | awk '/map_ms/ { print $2 }') "
  for count in 4 2000; do
    for kind in first later; do
      times[$count-$kind]+="$(start_once "$work/c$count" "$kind") "
      [ -n "$baseline" ] && times[base-$count-$kind]+="$(start_once "$work/c$count" "$kind" "$baseline") "
    done
  done
done
median_of() { tr ' ' '\n' <<<"${times[$1]}" | grep . | median; }

minimal=$(median_of minimal)
printf '%-34s %8s %8s %6s\n' case map_ms ratio syncs
printf '%-34s %8s %8s %6s\n' "minimal Qt 6 window" "$minimal" 1.00 -
text=$(median_of text)
printf '%-34s %8s %8.2f %6s\n' "minimal window, one line of text" "$text" \
  "$(echo "$text / $minimal" | bc -l)" -
for count in 4 2000; do
  for kind in first later; do
    ms=$(median_of "$count-$kind")
    printf '%-34s %8s %8.2f %6s\n' "orvexv, $count channels, $kind start" "$ms" \
      "$(echo "$ms / $minimal" | bc -l)" "$(syncs "$work/c$count" "$kind")"
  done
done
if [ -n "$baseline" ]; then
  for count in 4 2000; do
    for kind in first later; do
      ms=$(median_of "base-$count-$kind")
      printf '%-34s %8s %8.2f %6s\n' "baseline, $count channels, $kind" "$ms" \
        "$(echo "$ms / $minimal" | bc -l)" -
    done
  done
fi

# The X server's process, from the display's lock file, for its share while orvexv scrolls.
display=${DISPLAY#*:}
server=$(tr -d ' ' <"/tmp/.X${display%%.*}-lock" 2>/dev/null || true)
server_args=()
[ -n "$server" ] && [ -d "/proc/$server" ] && server_args=(--server "$server")
idle=$("$work/map_time" --hold "$hold" "$work/minimal_window" | awk '/^cpu_percent/ { print $2 }')
read -r informer xserver < <(cd "$work/c4" && "$work/map_time" --hold "$hold" "${server_args[@]}" \
  "$orvexv" | awk '/^cpu_percent/ { c = $2 } /^server_cpu_percent/ { s = $2 }
    END { print c, (s == "" ? "-" : s) }')
printf 'cpu over %s s: minimal window idle %s%%, orvexv informer scrolling %s%% (X server %s%%)\n' \
  "$hold" "$idle" "$informer" "$xserver"
