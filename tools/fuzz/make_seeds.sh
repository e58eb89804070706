#!/usr/bin/env bash
# Writes the seed corpus in seeds/: real JAM and *.MSG areas tossed by crashmail, and a
# Squish area put together from its structures, each packed as fuzz_input.h reads it.
set -euo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
zeros() { head -c "$1" /dev/zero; }
packed() {  # files...: all but the last with their length in front
  while [ $# -gt 1 ]; do
    le32 "$(stat -c %s "$1")"
    cat "$1"
    shift
  done
  cat "$1"
}

"$here/../fixtures/make_area.sh" jam "$work/jam/tv" "$here/../fixtures/cyrillic.txt"
packed "$work/jam/tv.jdx" "$work/jam/tv.jdt" "$work/jam/tv.jhr" >"$here/seeds/jam/cyrillic"
"$here/../fixtures/make_area.sh" msg "$work/msg" "$here/../fixtures/cyrillic.txt"
packed "$work/msg/2.msg" "$work/msg/3.msg" >"$here/seeds/msg/cyrillic"

# Squish: base header, one frame (header, message header, control lines, text), index.
control=$'\x01MSGID: 2:5020/2 1'
text=$'\x8d\x92\x82: \x8d\r06:00 News\r'
length=$((238 + ${#control} + ${#text}))
{
  le16 256; le16 0; le32 1; le32 1; le32 0; le32 0; le32 2; zeros 80
  le32 256; le32 256; le32 0; le32 0; le32 $((256 + 28 + length)); le32 0; le16 0; le16 28; zeros 124
  le32 $((0xafae4453)); le32 0; le32 0; le32 "$length"; le32 "$length"; le32 ${#control}; le16 0; le16 0
  le32 0; printf 'ZeveDav'; zeros 29; printf 'All'; zeros 33; printf 'TV'; zeros 70
  zeros 16; le16 $(((46 << 9) | (6 << 5) | 10)); le16 $((12 << 11)); zeros 4; le16 0; zeros 44; zeros 20
  printf '%s' "$control$text"
} >"$work/sq.sqd"
{ le32 256; le32 1; le32 0; } >"$work/sq.sqi"
packed "$work/sq.sqi" "$work/sq.sqd" >"$here/seeds/squish/one"
