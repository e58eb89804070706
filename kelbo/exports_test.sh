#!/usr/bin/env bash
# The shared library exports exactly the functions its header declares: kelbo.map lists
# them by name, and a function added to the header but not to the list would stay hidden.
#   exports_test.sh LIBRARY HEADER
set -euo pipefail
declared=$(grep -Eo '\bkelboapi[A-Za-z]+\(' "$2" | tr -d '(' | sort -u)
exported=$(nm -D --defined-only "$1" | awk '$2 ~ /^[TtWw]$/ { print $3 }' | sed 's/@.*//' | sort -u)
if [ "$declared" != "$exported" ]; then
  echo "exports of $1 differ from $2 (declared, then exported):" >&2
  diff <(echo "$declared") <(echo "$exported") >&2 || true
  exit 1
fi
echo "$(echo "$exported" | wc -l) kelboapi functions exported"
