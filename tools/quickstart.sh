#!/usr/bin/env bash
# Fresh Debian 12: installs what is needed, builds everything into build/ and runs orvex
# on the example area (examples/run-example.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/ci/install-packages.sh build
cmake -S . -B build -G Ninja
cmake --build build
examples/run-example.sh build
