#!/usr/bin/env bash
# Builds an example echomail area from examples/tvguide.txt (with crashmail), puts orvex
# and its control file into one folder and runs it there.
#
#   examples/run-example.sh [BUILD_DIR] [OUT_DIR]     (defaults: build, out/example)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
out=${2:-$top/out/example}
mkdir -p "$out"
out=$(cd "$out" && pwd)

cp "$build/bin/orvex" "$build"/bin/libkelbo.so* "$out/"
cp "$top/examples/orvex.ctl.txt" "$out/orvex.ctl"
rm -rf "$out/tvguide".* "$out/store"
bash "$top/tools/fixtures/make_area.sh" jam "$out/tvguide" "$top/examples/tvguide.txt" > /dev/null

cd "$out"
./orvex | iconv -f CP866 -t UTF-8
echo "programme store: $out/store"
