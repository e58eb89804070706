#!/usr/bin/env bash
# The Win32 build (MinGW-w64, 32 bit) and all its tests under Wine.
#
#   tools/ci/win32.sh [BUILD_DIR]     default: build-win32 at the top of the tree
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$(pwd)
build=${1:-$top/build-win32}
jobs=$(nproc 2>/dev/null || echo 2)

tools/ci/install-packages.sh build win32 smoke

prefix_root=$(mktemp -d "${TMPDIR:-/tmp}/orvex-wine.XXXXXX")
# The tests run in the caller's locale: file names are the same Unicode whatever Wine's
# ANSI code page. Only the viewer's smoke run takes Russian (LC_ALL=ru_RU.UTF-8) for the
# month and weekday names of its grid; that locale is made here, not installed on the machine.
mkdir -p "$prefix_root/locale"
localedef -i ru_RU -f UTF-8 "$prefix_root/locale/ru_RU.UTF-8"
export LOCPATH=$prefix_root/locale
export WINEPREFIX=$prefix_root/prefix WINEARCH=win32 WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"

stop_wine() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix_root"
}
trap stop_wine EXIT

# A persistent server and an initialised prefix before CTest: otherwise the first test
# starts them, they inherit its stderr and CTest waits for them to end.
wineserver -p >/dev/null 2>&1 </dev/null
wine wineboot --init >/dev/null 2>&1 </dev/null

cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-mingw32.cmake" \
  -DORVEX_TEST_LAUNCHER="$(command -v wine)" -DORVEX_WERROR=ON
cmake --build "$build" -j "$jobs"

# The programs must need nothing but the library and what every Windows has.
for exe in orvex.exe orvexv.exe; do
  imports=$(i686-w64-mingw32-objdump -p "$build/bin/$exe" | sed -n 's/^\s*DLL Name: //p' | sort -u)
  echo "$exe imports:" $imports
  for dll in $imports; do
    case ${dll,,} in
      kelbow32.dll | kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll) ;;
      gdi32.dll | comctl32.dll | shell32.dll) ;;
      *) echo "$exe needs $dll" >&2; exit 1 ;;
    esac
  done
done
# The viewer's file icon: its group icon holds every size of the SVG.
wrestool -x --type=14 "$build/bin/orvexv.exe" -o "$build/orvexv-resource.ico"
icon_sizes=$(icotool -l "$build/orvexv-resource.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | xargs)
[ "$icon_sizes" = "16 22 24 32 48 64 128 256" ] || { echo "orvexv.exe's icon sizes: $icon_sizes" >&2; exit 1; }
# Every function of the interface, exported by its plain name (no _ in front, no @n).
declared=$(grep -Eo '\bkelboapi[A-Za-z]+\(' "$top/kelbo/include/kelbo/kelbo.h" | tr -d '(' | sort -u)
exported=$(i686-w64-mingw32-objdump -p "$build/bin/kelbow32.dll" |
  sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^\s*\[ *[0-9]*\] //p' | grep '^kelboapi' | sort -u || true)
if [ "$declared" != "$exported" ]; then
  echo "kelbow32.dll exports differ from kelbo.h (declared, then exported):" >&2
  diff <(echo "$declared") <(echo "$exported") >&2 || true
  exit 1
fi
echo "kelbow32.dll exports $(echo "$exported" | wc -l) kelboapi functions by plain name"

# Wine must really run a 32-bit program here, or every test would pass unseen.
probe=$(cd "$build/bin" && { wine ./orvex.exe </dev/null 2>/dev/null || true; } | head -c 11)
[ "$probe" = "Orvex v2.03" ] || { echo "Wine does not run orvex.exe (got '$probe')" >&2; exit 1; }

(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 300)

"$top/tools/ci/win32-viewer-smoke.sh" "$build/smoke" "$build"
