#!/usr/bin/env bash
# Every build type with both compilers, as packagers and users build them: the programs
# only (no tests), warnings as errors. One of them is then installed under a prefix of its
# own and moved: its orvex must still load its libkelbo, and a C program must build
# against its kelbo/kelbo.h and kelbo.pc.
#
#   tools/ci/build-matrix.sh [--except COMPILER:TYPE]...   e.g. --except gcc:Release when the
#                                                  caller has built that one already
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$(pwd)
tools/ci/install-packages.sh build fuzz
jobs=$(nproc 2>/dev/null || echo 2)
root=${MATRIX_BUILD_DIR:-$top/build-matrix}

except=()
while [ $# -gt 0 ]; do
  case $1 in
    --except) except+=("$2"); shift 2 ;;
    *) echo "build-matrix: unknown argument $1" >&2; exit 2 ;;
  esac
done

fail() { echo "build-matrix: $*" >&2; exit 1; }

for compiler in gcc clang; do
  case $compiler in
    gcc) cc=gcc cxx=g++ ;;
    clang) cc=clang cxx=clang++ ;;
  esac
  for type in Debug RelWithDebInfo Release MinSizeRel; do
    skip=0
    for e in ${except[@]+"${except[@]}"}; do [ "$e" = "$compiler:$type" ] && skip=1; done
    if [ $skip = 1 ]; then
      echo "== $compiler $type: built elsewhere"
      continue
    fi
    echo "== $compiler $type"
    dir=$root/$compiler-$type
    CC=$cc CXX=$cxx cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
      -DORVEX_WERROR=ON -DORVEX_VIEWER_UI=ON -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$dir" -j "$jobs" >"$dir/build.log" 2>&1 || { cat "$dir/build.log" >&2; fail "$compiler $type"; }
    for program in orvex orvexq orvexv; do
      [ -x "$dir/bin/$program" ] || fail "$compiler $type built no $program"
    done
  done
done

# --- a build installed under a prefix of its own (configured with the default one), then
# moved: nothing may depend on where it was configured to go or first put.
dir=$root/clang-RelWithDebInfo
[ -d "$dir" ] || dir=$(find "$root" -mindepth 1 -maxdepth 1 -type d | head -1)
work=$(mktemp -d "${TMPDIR:-/tmp}/orvex-prefix.XXXXXX")
trap 'rm -rf "$work"' EXIT
cmake --install "$dir" --prefix "$work/prefix" >/dev/null
mv "$work/prefix" "$work/moved"
unset LD_LIBRARY_PATH
code=0
out=$("$work/moved/bin/orvex" -c "$work/none.ctl") || code=$?
if [ $code != 255 ] || [ "$(head -c 11 <<<"$out")" != "Orvex v2.03" ]; then
  fail "the moved orvex does not run ($code): $out"
fi
grep -aq "unable to open $work/none.ctl" <<<"$out" || fail "orvex -c names another file: $out"
cat >"$work/kelbo-probe.c" <<'PROBE'
#include <kelbo/kelbo.h>
int main(void) {
  kelboapiInit();
  return 0;
}
PROBE
pc=$(find "$work/moved" -name kelbo.pc)
# shellcheck disable=SC2046
cc -std=c11 -Wall -Wextra -Werror -o "$work/kelbo-probe" "$work/kelbo-probe.c" \
  $(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs kelbo) \
  -Wl,-rpath,"$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --variable=libdir kelbo)"
"$work/kelbo-probe" || fail "a C program against the moved kelbo.pc does not run"
echo "== installed under a prefix and moved: orvex loads its library, kelbo.pc works"
