#!/usr/bin/env bash
# The Debian package, made from a build configured for /usr and used as a user would:
# cpack -G DEB, the package's contents checked, then the package installed with apt-get
# and the installed programs run: orvex -c on the example area (the same output and store
# as the build tree's orvex), orvexq and tv_grab_orvex on the store it wrote, orvexv
# briefly under Xvfb from the desktop entry's command line, a C program built against
# kelbo.h and libkelbo; desktop-file-validate on the desktop entry and mandoc -T lint on
# the manual pages (one for every program), both failing on errors; at the end the
# package is purged again.
#
# The installation goes into an overlay of /usr, /etc and /var in a mount namespace of its
# own, so the machine is left as it was; where no overlay can be mounted (a container
# without the right to) the package is installed for real and purged afterwards.
#
#   tools/ci/package.sh BUILD_DIR     BUILD_DIR: configured with -DCMAKE_INSTALL_PREFIX=/usr
set -euo pipefail

if [ "${ORVEX_PACKAGE_INSIDE:-}" = 1 ]; then
  inside=1
else
  inside=0
  cd "$(dirname "$0")/../.."
  top=$(pwd)
  build=$(realpath "${1:?usage: package BUILD_DIR}")
fi

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
fail() { echo "package: $*" >&2; exit 1; }

if [ $inside = 0 ]; then
  tools/ci/install-packages.sh build smoke package

  (cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1) || { cat "$build/cpack.log" >&2; fail "cpack failed"; }
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
  deb=$build/orvex_${version}_$(dpkg --print-architecture).deb
  [ -f "$deb" ] || fail "no $deb"
  echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

  work=$(mktemp -d "${TMPDIR:-/tmp}/orvex-package.XXXXXX")
  chmod 755 "$work"
  trap 'as_root rm -rf "$work"' EXIT

  # --- what the package holds, before it is installed
  dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "no dependencies computed"
  echo "package: Depends: $(dpkg-deb -f "$deb" Depends)"
  dpkg-deb -x "$deb" "$work/contents"
  for f in usr/bin/orvex usr/bin/orvexq usr/bin/orvexv usr/bin/tv_grab_orvex usr/include/kelbo/kelbo.h \
    usr/share/applications/orvexv.desktop usr/share/icons/hicolor/32x32/apps/orvexv.png \
    usr/share/doc/orvex/README.md.gz usr/share/doc/orvex/examples/orvex.ctl \
    usr/share/doc/orvex/examples/tvguide.txt; do
    [ -e "$work/contents/$f" ] || fail "the package lacks /$f"
  done
  compgen -G "$work/contents/usr/lib/*/libkelbo.so.1" >/dev/null || fail "the package lacks libkelbo.so.1"
  # Debian's manual pages, one for every program: gzip -9n, so no name and no time stamp
  # in the header.
  for program in "$work"/contents/usr/bin/*; do
    page=$(basename "$program")
    gz=$work/contents/usr/share/man/man1/$page.1.gz
    [ -f "$gz" ] || fail "the package lacks $page.1.gz"
    [ "$(od -An -tx1 -j3 -N5 "$gz" | tr -d ' ')" = 0000000000 ] || fail "$page.1.gz has a name or time stamp"
  done
  if readelf -d "$work/contents/usr/bin/orvex" | grep -Eq 'RUNPATH|RPATH'; then
    fail "/usr/bin/orvex carries a library search path"
  fi

  # --- the example area and what the build tree's orvex makes of it
  bash "$top/tools/fixtures/make_area.sh" jam "$work/example/tvguide" \
    "$work/contents/usr/share/doc/orvex/examples/tvguide.txt" >/dev/null
  cp "$work/contents/usr/share/doc/orvex/examples/orvex.ctl" "$work/example/tv.ctl"
  cp -r "$work/example" "$work/reference"
  (cd "$work/reference" && "$build/bin/orvex" -c tv.ctl >run.out)
  cp "$top/tools/fixtures/make_area.sh" "$work/make_area.sh"

  overlay_probe() {
    mkdir -p "$work/probe/upper" "$work/probe/work" "$work/probe/lower"
    as_root unshare -m --propagation private mount -t overlay overlay \
      -o "lowerdir=$work/probe/lower,upperdir=$work/probe/upper,workdir=$work/probe/work" \
      "$work/probe/lower" 2>/dev/null
  }
  if overlay_probe; then
    echo "package: installing into an overlay of the system"
    as_root env ORVEX_PACKAGE_INSIDE=1 ORVEX_PACKAGE_OVERLAY=1 PATH="$PATH" \
      unshare -m --propagation private "$0" "$deb" "$work"
  else
    echo "package: no overlay here; installing for real, purged afterwards"
    as_root env ORVEX_PACKAGE_INSIDE=1 ORVEX_PACKAGE_OVERLAY=0 PATH="$PATH" "$0" "$deb" "$work"
  fi
  echo "package: passed"
  exit 0
fi

# ---------------------------------------------------------------- inside, as root
deb=$1
work=$2
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8

if [ "$ORVEX_PACKAGE_OVERLAY" = 1 ]; then
  for dir in usr etc var; do
    mkdir -p "$work/overlay/$dir/upper" "$work/overlay/$dir/work"
    mount -t overlay overlay \
      -o "lowerdir=/$dir,upperdir=$work/overlay/$dir/upper,workdir=$work/overlay/$dir/work" "/$dir"
  done
else
  if dpkg-query -W -f='${Status}' orvex 2>/dev/null | grep -q "install ok installed"; then
    fail "orvex is installed on this machine already; not replacing it"
  fi
  trap 'apt-get purge -y -qq -o DPkg::Lock::Timeout=300 orvex >/dev/null 2>&1 || true' EXIT
fi

apt-get install -y -qq -o DPkg::Lock::Timeout=300 --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get install failed"; }

for program in orvex orvexq orvexv tv_grab_orvex; do
  [ "$(command -v "$program")" = "/usr/bin/$program" ] || fail "$program is not /usr/bin/$program"
done
unset LD_LIBRARY_PATH
# /lib is /usr/lib on Debian: the loader's cache names either.
ldd /usr/bin/orvex | grep -Eq 'libkelbo\.so\.1 => (/usr)?/lib/[^ ]*/libkelbo\.so\.1' ||
  { ldd /usr/bin/orvex >&2; fail "the installed orvex does not load the installed libkelbo"; }

# --- orvex -c on the example area: what the build tree's orvex did, then nothing new
cd "$work/example"
code=0
orvex -c tv.ctl >run.out || code=$?
[ $code = 0 ] || fail "orvex -c ended with $code"
cmp -s run.out "$work/reference/run.out" || fail "the installed orvex printed something else"
diff -r "$work/reference/store" store >/dev/null || fail "the installed orvex wrote another store"
tail -c 40 run.out | grep -aq $'\r[1-9][0-9]* topic(s) produced\r$' || fail "no topics produced"
orvex -c tv.ctl | tail -c 24 | grep -aq $'\r0 topic(s) produced\r$' || fail "a second run wrote files"
echo "package: orvex -c: $(tr '\r' '\n' <run.out | grep -a 'topic(s)')"

# --- orvexq on that store
day=$(orvexq --ctl tv.ctl --now "2026-07-02 21:10" day ort) || fail "orvexq day failed"
grep -qx $'\\*\t21:00\tВремя' <<<"$day" || { echo "$day" >&2; fail "orvexq day: no 21:00 row selected"; }
now=$(orvexq --ctl tv.ctl --now "2026-07-02 21:10" now) || fail "orvexq now failed"
[ "$(head -1 <<<"$now")" = "Первый: Время (21:00)" ] || { echo "$now" >&2; fail "orvexq now"; }

# --- tv_grab_orvex on that store, configured unattended (every channel by default)
grab_conf=$work/tv_grab_orvex.conf
echo tv.ctl | tv_grab_orvex --configure --config-file "$grab_conf" --quiet 2>/dev/null ||
  fail "tv_grab_orvex --configure failed"
grep -qx 'channel=ort.orvex' "$grab_conf" || { cat "$grab_conf" >&2; fail "tv_grab_orvex --configure"; }
guide=$(faketime "2026-07-02 12:00:00" tv_grab_orvex --config-file "$grab_conf" --days 1) ||
  fail "tv_grab_orvex failed"
grep -q '<programme start="20260702210000 [-+][0-9]*" .*channel="ort.orvex"' <<<"$guide" ||
  { echo "$guide" >&2; fail "tv_grab_orvex: no 21:00 programme on ort.orvex"; }

# --- the desktop entry and the manual pages
entry=/usr/share/applications/orvexv.desktop
report=$(desktop-file-validate "$entry" 2>&1) || { echo "$report" >&2; fail "desktop-file-validate"; }
[ -z "$report" ] || echo "$report"
for page in $(dpkg -L orvex | grep '^/usr/share/man/'); do
  [ -f "$page" ] || continue
  mandoc -T lint -W error "$page" || fail "mandoc finds errors in $page"
done

# --- a C program against the installed header and library
cat >"$work/kelbo-probe.c" <<'PROBE'
#include <kelbo/kelbo.h>
#include <stdio.h>
int main(void) {
  kelboHandle area = 0;
  kelboapiInit();
  if (kelboapiOpenMessageBase(&area, "jam:tvguide") == 0) return 1;
  printf("%d\n", (int)kelboapiGetCount(area));
  kelboapiDestroyMessageBase(area);
  return 0;
}
PROBE
# shellcheck disable=SC2046
cc -std=c11 -Wall -Wextra -Werror -o "$work/kelbo-probe" "$work/kelbo-probe.c" $(pkg-config --cflags --libs kelbo)
[ "$("$work/kelbo-probe")" -gt 0 ] || fail "the C program found no messages"

# --- orvexv from the desktop entry's command line, briefly, in a home of its own
exec_line=$(sed -n 's/^Exec=//p' "$entry" | sed -e 's/ %[fFuUdDnNickvm]//g')
home=$work/home
mkdir -p "$home/.config/orvex" "$work/runtime"
chmod 700 "$work/runtime"
sed -e "s|^TARGET \"store\"|TARGET \"$work/example/store\"|" tv.ctl >"$home/.config/orvex/orvex.ctl"
cat >"$work/viewer.sh" <<'VIEWER'
set -euo pipefail
cd "$HOME"
eval "$ORVEX_EXEC &"
viewer=$!
trap 'kill "$viewer" 2>/dev/null || true' EXIT
for _ in $(seq 200); do
  if xdotool search --onlyvisible --name '^Orvex viewer$' >/dev/null 2>&1; then
    sleep 1
    kill -0 "$viewer" || exit 3
    exit 0
  fi
  kill -0 "$viewer" 2>/dev/null || exit 4
  sleep 0.1
done
exit 5
VIEWER
code=0
env -u XDG_CONFIG_HOME -u DBUS_SESSION_BUS_ADDRESS HOME="$home" XDG_RUNTIME_DIR="$work/runtime" \
  ORVEX_EXEC="$exec_line" timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" \
  bash "$work/viewer.sh" >"$work/viewer.log" 2>&1 || code=$?
[ $code = 0 ] || { cat "$work/viewer.log" >&2; fail "'$exec_line' did not show its window ($code)"; }
ini=$home/.config/orvex/orvexv.ini
grep -q '^\[Watches\]' "$ini" 2>/dev/null || fail "'$exec_line' wrote no $ini"
[ ! -e "$home/orvexv.ini" ] || fail "'$exec_line' wrote orvexv.ini into the home folder"
echo "package: '$exec_line' showed its window and keeps its settings in ~/.config/orvex"

# --- and away again
apt-get purge -y -qq -o DPkg::Lock::Timeout=300 orvex >/dev/null 2>&1 || fail "apt-get purge failed"
[ ! -e /usr/bin/orvex ] || fail "/usr/bin/orvex is still there after purging"
trap - EXIT
