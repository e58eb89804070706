#!/usr/bin/env bash
# The whole test suite, as CI runs it: installs what the tests need (Debian 12), builds
# and tests once plainly (Release, configured for /usr) and once with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the fuzzers, the Win32 build under Wine, the viewer's
# smoke run under Xvfb, the benchmark once on small areas (its figures assert
# nothing), the Debian package installed and used, and the other build types
# with both compilers. Warnings are errors in every build here.
#
#   tools/run-tests.sh            everything
#   tools/run-tests.sh --native   only the two native builds and their tests
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

packages=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev clang strace
  libclang-rt-14-dev crashmail faketime xmltv-util qt6-base-dev libxcb1-dev xvfb xauth xdotool
  x11-utils icewm imagemagick time bc python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

native_build() {  # dir, extra cmake arguments...
  local dir=$1; shift
  cmake -S "$top" -B "$dir" -G Ninja -DORVEX_VIEWER_UI=ON -DORVEX_WERROR=ON "$@"
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 300)
}

echo "== plain build"
native_build "$top/build-ci" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/tools/lsan.supp}
native_build "$top/build-ci-asan" -DORVEX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

[ "${1:-}" = --native ] && exit 0

echo "== benchmark on small areas (figures only)"
"$top/tools/bench/run.sh" --build "$top/build-ci" --sizes "2000 4000" --runs 1 \
  --work "$top/build-ci/bench"

for step in fuzz win32 viewer-smoke package build-matrix; do
  if [ -x "$top/.ci/$step" ]; then
    echo "== $step"
    case $step in
      viewer-smoke) "$top/.ci/$step" "$top/build-ci/smoke" "$top/build-ci" ;;
      package) "$top/.ci/$step" "$top/build-ci" ;;
      build-matrix) "$top/.ci/$step" --except gcc:Release ;;
      *) "$top/.ci/$step" ;;
    esac
  fi
done
echo "== all tests passed"
