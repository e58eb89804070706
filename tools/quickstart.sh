#!/usr/bin/env bash
# Fresh Debian 12: installs what is needed, builds everything into build/ and runs orvex
# on the example area (examples/run-example.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
as_root apt-get update -qq
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build libgtest-dev libgmock-dev crashmail faketime qt6-base-dev
cmake -S . -B build -G Ninja
cmake --build build
examples/run-example.sh build
