#!/usr/bin/env bash
# The Debian packages, made from a build configured for /usr and used as a user would:
# cpack -G DEB gives libkelbo1, libkelbo-dev, orvex and orvexv; lintian --fail-on
# error,warning passes on each, no tag overridden;
# libkelbo1's symbols file names exactly what the library exports; orvex needs no Qt, not
# even through its dependencies; each binary is hardened (stack protector, relro, bind now)
# and carries no .comment section. Then, as root: the single package of 2.03-1 that held
# everything is installed (a stand-in made here with the same files), and `apt-get install
# ./*.deb` upgrades it to the four packages; the installed programs run from other folders
# than the build's: orvex -c on the example area (the same output and store as the build
# tree's orvex), orvex --quiet, orvexq and tv_grab_orvex on the store it wrote, orvexv
# briefly under Xvfb from the desktop entry's command line, a C program built against
# kelbo.h and libkelbo; desktop-file-validate on the desktop entry, mandoc -T lint on the
# manual pages (one for every program) and systemd-analyze --user verify on the user
# units, all failing on errors; at the end the packages are purged and nothing of them is
# left in /usr or /etc.
#
# The installation goes into an overlay of /usr, /etc and /var in a mount namespace of its
# own, so the machine is left as it was; where no overlay can be mounted (a container
# without the right to) the packages are installed for real and purged afterwards.
#
#   tools/ci/package.sh BUILD_DIR     BUILD_DIR: configured with -DCMAKE_INSTALL_PREFIX=/usr
set -euo pipefail

packages=(libkelbo1 libkelbo-dev orvex orvexv)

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

  work=$(mktemp -d "${TMPDIR:-/tmp}/orvex-package.XXXXXX")
  chmod 755 "$work"
  trap 'as_root rm -rf "$work"' EXIT
  mkdir "$work/debs"
  rm -f "$build"/*.deb
  (cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1) || { cat "$build/cpack.log" >&2; fail "cpack failed"; }
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")-2
  arch=$(dpkg --print-architecture)
  for package in "${packages[@]}"; do
    deb=$build/${package}_${version}_$arch.deb
    [ -f "$deb" ] || fail "no $deb"
    cp "$deb" "$work/debs/"
    echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes; Depends: $(dpkg-deb -f "$deb" Depends)"
    dpkg-deb -x "$deb" "$work/contents"
    dpkg-deb -x "$deb" "$work/$package"
  done
  [ "$(ls "$build"/*.deb | wc -l)" = ${#packages[@]} ] || fail "cpack made other packages: $(ls "$build"/*.deb)"

  # --- lintian, the judge of every Debian package; no tag is overridden. Its notes (I:)
  # are shown: hardening-no-fortify-functions stays, as the code is built with
  # _FORTIFY_SOURCE=2 but no call has a buffer whose size the compiler knows.
  lintian_log=$work/lintian.log
  lintian --fail-on error,warning --display-info "$work"/debs/*.deb >"$lintian_log" 2>&1 || { cat "$lintian_log" >&2; fail "lintian"; }
  grep -v '^running with root privileges' "$lintian_log" | sed 's/^/package: lintian: /' || true

  # --- what each package holds
  holds() {  # package, files...
    local package=$1; shift
    for f in "$@"; do
      [ -e "$work/$package/$f" ] || [ -L "$work/$package/$f" ] || fail "$package lacks /$f"
    done
  }
  libdir=$(cd "$work/libkelbo1" && dirname usr/lib/*/libkelbo.so.1)
  holds libkelbo1 "$libdir/libkelbo.so.1"
  holds libkelbo-dev usr/include/kelbo/kelbo.h "$libdir/libkelbo.so" "$libdir/pkgconfig/kelbo.pc"
  holds orvex usr/bin/orvex usr/bin/orvexq usr/bin/tv_grab_orvex \
    usr/lib/systemd/user/orvex.service usr/lib/systemd/user/orvex.timer \
    usr/share/doc/orvex/README.md.gz usr/share/doc/orvex/examples/orvex.ctl \
    usr/share/doc/orvex/examples/tvguide.txt
  holds orvexv usr/bin/orvexv usr/share/applications/orvexv.desktop \
    usr/share/icons/hicolor/scalable/apps/orvexv.svg
  for size in 16 22 24 32 48 64 128 256; do
    png=usr/share/icons/hicolor/${size}x$size/apps/orvexv.png
    holds orvexv "$png"
    [ "$(identify -format %wx%h "$work/orvexv/$png")" = "${size}x$size" ] || fail "$png is not ${size}x$size"
  done
  for package in "${packages[@]}"; do
    holds "$package" "usr/share/doc/$package/copyright" "usr/share/doc/$package/changelog.Debian.gz"
    [ "$(zcat "$work/$package/usr/share/doc/$package/changelog.Debian.gz" | head -1)" = \
      "orvex ($version) unstable; urgency=medium" ] || fail "$package's changelog is not of $version"
  done
  for package in orvex orvexv; do
    # Debian's manual pages, one for every program: gzip -9n, so no name and no time stamp
    # in the header.
    for program in "$work/$package"/usr/bin/*; do
      page=$(basename "$program")
      gz=$work/$package/usr/share/man/man1/$page.1.gz
      [ -f "$gz" ] || fail "$package lacks $page.1.gz"
      [ "$(od -An -tx1 -j3 -N5 "$gz" | tr -d ' ')" = 0000000000 ] || fail "$page.1.gz has a name or time stamp"
    done
  done

  # --- the binaries: hardened, no search path, no compiler's note
  for binary in "$work"/contents/usr/bin/* "$work/contents/$libdir"/libkelbo.so.1.*; do
    name=${binary#"$work/contents"}
    dynamic=$(readelf -d "$binary")
    if grep -Eq 'RUNPATH|RPATH' <<<"$dynamic"; then fail "$name carries a library search path"; fi
    grep -Eq 'FLAGS.*BIND_NOW|FLAGS_1.*NOW' <<<"$dynamic" || fail "$name is not linked with -z now"
    grep -q GNU_RELRO <<<"$(readelf -lW "$binary")" || fail "$name has no RELRO segment"
    grep -q __stack_chk_fail <<<"$(nm -D "$binary")" || fail "$name is built without a stack protector"
    if grep -q '\.comment' <<<"$(readelf -SW "$binary")"; then fail "$name has a .comment section"; fi
  done

  # --- libkelbo1's symbols file: every function the library exports, and no other. A new
  # kelboapi function is one more line " NAME@Base VERSION" (the version that first has it).
  exported=$(nm -D --defined-only "$work/contents/$libdir"/libkelbo.so.1.* | awk '{print $3}' | sort)
  listed=$(dpkg-deb --ctrl-tarfile "$work/debs/libkelbo1_${version}_$arch.deb" | tar -xO ./symbols |
    sed -n 's/^ \([A-Za-z_][A-Za-z0-9_]*\)@Base .*/\1/p' | sort)
  [ "$exported" = "$listed" ] || {
    diff <(echo "$listed") <(echo "$exported") >&2 || true
    fail "cmake/debian/libkelbo1.symbols does not list what libkelbo exports (< listed, > exported)"
  }

  # --- orvex without Qt: neither its own dependencies nor theirs name a Qt library.
  deps=$(dpkg-deb -f "$work/debs/orvex_${version}_$arch.deb" Depends)
  deps="$deps, $(dpkg-deb -f "$work/debs/libkelbo1_${version}_$arch.deb" Depends)"
  names=$(tr ',' '\n' <<<"$deps" | sed -e 's/(.*)//' -e 's/|.*//' | tr -d ' ' | grep -v '^libkelbo1$' | sort -u)
  # shellcheck disable=SC2086
  closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances $names | grep -v '^ ' | sort -u)
  if grep -i 'qt' <<<"$closure"; then fail "orvex pulls in Qt"; fi
  echo "package: orvex needs $(wc -l <<<"$closure") packages, none of them Qt"

  # --- the single package of 2.03-1, which held all these files: the upgrade replaces it
  old=$work/old-orvex
  mkdir -p "$old/DEBIAN"
  cp -a "$work/contents/usr" "$old/"
  rm -rf "$old/usr/share/doc/libkelbo1" "$old/usr/share/doc/libkelbo-dev" "$old/usr/share/doc/orvexv"
  cat >"$old/DEBIAN/control" <<CONTROL
Package: orvex
Version: ${version%-*}-1
Architecture: $arch
Maintainer: $(dpkg-deb -f "$work/debs/orvex_${version}_$arch.deb" Maintainer)
Description: TV programme guide from FidoNet echomail (the single package of before)
 A stand-in for the upgrade test.
CONTROL
  dpkg-deb --root-owner-group -b "$old" "$work/orvex_old.deb" >/dev/null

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
      unshare -m --propagation private "$0" "$work" "$version"
  else
    echo "package: no overlay here; installing for real, purged afterwards"
    as_root env ORVEX_PACKAGE_INSIDE=1 ORVEX_PACKAGE_OVERLAY=0 PATH="$PATH" "$0" "$work" "$version"
  fi
  echo "package: passed"
  exit 0
fi

# ---------------------------------------------------------------- inside, as root
work=$1
version=$2
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
apt_get() { apt-get -y -qq -o DPkg::Lock::Timeout=300 "$@"; }

if [ "$ORVEX_PACKAGE_OVERLAY" = 1 ]; then
  for dir in usr etc var; do
    mkdir -p "$work/overlay/$dir/upper" "$work/overlay/$dir/work"
    mount -t overlay overlay \
      -o "lowerdir=/$dir,upperdir=$work/overlay/$dir/upper,workdir=$work/overlay/$dir/work" "/$dir"
  done
else
  for package in "${packages[@]}"; do
    if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      fail "$package is installed on this machine already; not replacing it"
    fi
  done
  trap 'apt_get purge "${packages[@]}" >/dev/null 2>&1 || true' EXIT
fi

# What /usr and /etc hold before: after the purge they must hold the same. The loader's
# cache is rewritten by the trigger, so only its presence counts.
system_files() { find /usr /etc -xdev \( -type f -o -type l \) 2>/dev/null | sort; }
system_files >"$work/files.before"

# --- the old single package, then the upgrade to the four
apt_get install --no-install-recommends "$work/orvex_old.deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "the stand-in of the old package did not install"; }
(cd "$work/debs" && apt_get install --no-install-recommends ./*.deb) >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get install ./*.deb failed"; }
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status} ${Version}\n' "$package" | grep -q "install ok installed $version" ||
    fail "$package $version is not installed"
done
echo "package: the four packages replaced the single one of ${version%-*}-1"
# The trigger ran ldconfig: the loader's cache knows the library.
ldconfig -p | grep -q 'libkelbo\.so\.1 ' || fail "the loader's cache lacks libkelbo.so.1"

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
quiet=$(orvex --quiet -c tv.ctl)
[ "$quiet" = $'0 topic(s) produced\r' ] || { echo "$quiet" | od -c | head >&2; fail "orvex --quiet"; }
for command in "orvex --version" "tv_grab_orvex --version" "orvexq --help"; do
  out=$(cd / && $command) || fail "$command failed"
  grep -Eiq '2\.03|usage' <<<"$out" || fail "$command: $out"
done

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
for page in $(dpkg -L orvex orvexv | grep '^/usr/share/man/'); do
  [ -f "$page" ] || continue
  mandoc -T lint -W error "$page" || fail "mandoc finds errors in $page"
done

# --- the systemd user units: valid, and the timer not enabled by the package
mkdir -p "$work/units-runtime"
chmod 700 "$work/units-runtime"
report=$(cd / && XDG_RUNTIME_DIR="$work/units-runtime" systemd-analyze --user verify \
  /usr/lib/systemd/user/orvex.service /usr/lib/systemd/user/orvex.timer 2>&1) ||
  { echo "$report" >&2; fail "systemd-analyze --user verify"; }
[ -z "$report" ] || echo "$report"
if find /etc/systemd/user /usr/lib/systemd/user -path '*.wants/orvex.timer' 2>/dev/null | grep -q .; then
  fail "the package enables orvex.timer"
fi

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

# --- and away again: nothing of the packages is left
apt_get purge "${packages[@]}" >/dev/null 2>&1 || fail "apt-get purge failed"
system_files >"$work/files.after"
left=$(comm -13 "$work/files.before" "$work/files.after")
[ -z "$left" ] || { echo "$left" >&2; fail "the purge left files behind"; }
echo "package: purged, nothing left in /usr or /etc"
trap - EXIT
