#!/usr/bin/env bash
# Every C and C++ file of the repository as the root .clang-format wants it (clang-format
# 14, as Debian 12 has it). Lists the files that differ and fails; formats nothing.
#
#   tools/ci/format-check.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/ci/install-packages.sh format
mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
unformatted=()
for file in "${files[@]}"; do
  clang-format --style=file "$file" | cmp -s - "$file" || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  printf 'format-check: not formatted by .clang-format (clang-format -i FILE):\n' >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "format-check: ${#files[@]} files formatted"
