#!/usr/bin/env bash
# Installs the Debian packages of the given steps (tools/ci/packages) that are missing,
# with apt-get, through sudo unless it runs as root.
#
#   tools/ci/install-packages.sh STEP...      e.g. build native smoke
set -euo pipefail
list=$(dirname "$0")/packages
[ $# -gt 0 ] || { echo "usage: install-packages.sh STEP..." >&2; exit 2; }

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# The packages of one step: its line and the indented lines that continue it.
packages_of() {
  awk -v step="$1" '
    /^[[:space:]]*(#|$)/ { next }
    /^[^[:space:]]/ { split($0, part, ":"); current = part[1]; sub(/^[^:]*:/, "") }
    current == step { print }
  ' "$list" | tr -s ' \t' '\n' | sed '/^$/d'
}

wanted=()
for step in "$@"; do
  grep -q "^$step:" "$list" || { echo "install-packages: no step '$step' in $list" >&2; exit 2; }
  while read -r package; do wanted+=("$package"); done < <(packages_of "$step")
done

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -gt 0 ] || exit 0
if printf '%s\n' "${missing[@]}" | grep -q ':i386$'; then
  dpkg --print-foreign-architectures | grep -qx i386 || as_root dpkg --add-architecture i386
fi
as_root apt-get update -qq
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "${missing[@]}"
