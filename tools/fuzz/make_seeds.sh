#!/usr/bin/env bash
# Writes the seed corpus in seeds/TARGET/ from real material: JAM and *.MSG areas tossed by
# crashmail (tools/fixtures/make_area.sh) from the test postings and the example, Squish
# areas of several frames from the tests' Squish builder, the control files of the
# examples and the whole-program test cases. Each seed is packed as its target reads it.
# The tossed areas carry the time of tossing, so every run writes slightly other bytes.
#
#   tools/fuzz/make_seeds.sh [FUZZ_BUILD_DIR]    (default build-fuzz; squish_seeds is built there)
set -euo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-$top/build-fuzz}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$build" --target squish_seeds >/dev/null
seeds=$here/seeds
rm -rf "$seeds"
mkdir -p "$seeds"/{jam,squish,msg,api,posting,control}

le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
packed() {  # files...: all but the last with their length in front (fuzz_input.h)
  while [ $# -gt 1 ]; do
    le32 "$(stat -c %s "$1")"
    cat "$1"
    shift
  done
  cat "$1"
}

# fuzz_api: form byte, flags byte, the call script with its length, then named files.
api_seed() {  # form flags script name=file...
  local form=$1 flags=$2 script=$3
  shift 3
  printf "\\x$(printf %02x "$form")\\x$(printf %02x "$flags")"
  le16 "$(printf '%b' "$script" | wc -c)"
  printf '%b' "$script"
  for pair in "$@"; do
    local name=${pair%%=*} file=${pair#*=}
    printf "\\x$(printf %02x ${#name})%s" "$name"
    if [ -d "$file" ]; then le32 0; else le32 "$(stat -c %s "$file")"; cat "$file"; fi
  done
}
# Scripts (opcodes of fuzz_api.cpp): a walk with every read, text positions past the end,
# the ends of the number range, a second handle, then the handles misused after Close and
# Destroy; and one that cuts the files short while a message is open.
walk='\x00\x01\x03\x05\x06\x07\x08\x0c\x0c\x09\x0f\x0c\x0b\x0d\x0a\x01\x03\x0d\x02\x0e'
ends='\x00\x04\x03\x00\x05\x01\x00\x08\x01\x03\x0d\x00\x09\x02\x00\x06\x00\x0b\x02'
second='\x11\x01\x00\x01\x03\x0d\x01\x11\x00\x0e'
misuse='\x0f\x00\x01\x03\x0c\x0e\x0f\x15\x10\x00\x01\x03\x05\x0c\x15\x0f\x10\x11\x02\x03\x15\x11\x03\x0e'
ids='\x12\x09jam:/area\x12\x01!\x12\x0bSQUISH:/sq\x12\x04msg:\x12\x05other'
cut='\x00\x01\x03\x13\x0d\x0c\x01\x03\x0d\x14\x00\x01'

make_area() { bash "$top/tools/fixtures/make_area.sh" "$@" >/dev/null; }
postings=(robot:"$top/extractor/tests/postings/robot.txt" faults:"$top/extractor/tests/postings/faults.txt"
  others:"$top/extractor/tests/postings/others.txt" example:"$top/examples/tvguide.txt"
  cyrillic:"$top/tools/fixtures/cyrillic.txt")
for entry in "${postings[@]}"; do
  name=${entry%%:*} messages=${entry#*:}
  make_area jam "$work/$name/tv" "$messages"
  j=$work/$name/tv
  packed "$j.jdx" "$j.jdt" "$j.jhr" >"$seeds/jam/$name"
  api_seed 0 0 "$walk$ends$second$misuse" .jhr="$j.jhr" .jdx="$j.jdx" .jdt="$j.jdt" .jlr="$j.jlr" >"$seeds/api/jam-$name"

  make_area msg "$work/$name/msg" "$messages"
  set -- $(cd "$work/$name/msg" && ls | sort -n)
  packed "$work/$name/msg/$1" "$work/$name/msg/${2:-$1}" >"$seeds/msg/$name"
  # The numbers spelt in several ways, one of them twice, beside names that are no message.
  files=()
  i=0
  for f in "$@"; do
    n=${f%.msg}
    case $((i % 4)) in
      0) spelt=$n.msg ;;
      1) spelt=00$n.MSG ;;
      2) spelt=$n.Msg ;;
      3) spelt=0$n.mSg ;;
    esac
    files+=("/$spelt=$work/$name/msg/$f")
    i=$((i + 1))
  done
  files+=("/000$1.msg=$work/$name/msg/${2:-$1}" "/$1.msg.bak=$work/$name/msg/$1" "/0.msg=$work/$name/msg/$1")
  api_seed 7 0 "$walk$ends$misuse$ids" "${files[@]}" >"$seeds/api/msg-$name"
done
# A folder named as a message, and an area made by the open-or-create.
mkdir -p "$work/folder"
api_seed 9 0 "$walk$misuse" "/5.msg/=$work/folder" "/6.msg=$work/robot/msg/2.msg" >"$seeds/api/msg-folder"
api_seed 0 1 "$walk$misuse" >"$seeds/api/jam-created"
api_seed 4 1 "$walk$misuse" >"$seeds/api/squish-created"

"$build/bin/squish_seeds" "$work"
for name in posting mixed; do
  packed "$work/$name.sqi" "$work/$name.sqd" >"$seeds/squish/$name"
  api_seed 4 0 "$walk$ends$second$misuse" .sqd="$work/$name.sqd" .sqi="$work/$name.sqi" >"$seeds/api/squish-$name"
done
api_seed 6 0 "$cut" .sqd="$work/posting.sqd" .sqi="$work/posting.sqi" >"$seeds/api/squish-cut"
api_seed 2 0 "$cut" .jhr="$work/robot/tv.jhr" .jdx="$work/robot/tv.jdx" .jdt="$work/robot/tv.jdt" >"$seeds/api/jam-cut"

# fuzz_posting: the messages of a posting file, zero-separated: sender, subject and date as
# *.MSG writes it, one a line, then the text with CR line ends.
posting_seed() {
  if [ "$(head -n 1 "$1")" = "#raw" ]; then tail -n +2 "$1"; else iconv -f UTF-8 -t CP866 "$1"; fi |
    awk '
      BEGIN { split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", months, " "); n = 0; header = 1 }
      function flush() { if (n++) printf "%c", 0; printf "%s\n%s\n%s\n%s", from, subject, date, body; from = subject = date = body = ""; header = 1 }
      { sub(/\r$/, "") }
      $0 == "%%" { flush(); next }
      header && /^From: / { from = substr($0, 7); next }
      header && /^Subject: / { subject = substr($0, 10); next }
      header && /^Date: / {
        split(substr($0, 7), p, /[- :]/)
        date = sprintf("%02d %s %02d  %s:%s:%s", p[3], months[p[2] + 0], p[1] % 100, p[4], p[5], p[6]); next
      }
      header && /^[A-Za-z]+: / { next }
      header && $0 == "" { header = 0; next }
      { body = body $0 "\r" }
      END { if (from != "" || body != "") flush() }
    '
}
for entry in "${postings[@]}"; do
  posting_seed "${entry#*:}" >"$seeds/posting/${entry%%:*}"
done
# Two years of the same days as two runs over one store: the second replaces last year's
# files.
posting_seed "$top/extractor/tests/postings/two_years.txt" | perl -0777 -pe 's/\0/\0RUN\0/' \
  >"$seeds/posting/two_years-runs"
# The robot's postings with the text of the first section 2/2 cut while the area is open
# (a text beginning with DEL).
perl -0777 -pe 's/(^|\0)(ZeveDav\n\[2\/2\][^\n]*\n[^\n]*\n)/$1$2\x7f/' "$seeds/posting/robot" \
  >"$seeds/posting/robot-cut"

# fuzz_control: the example's control file and those of the test cases, in code page 866.
ctl_text() { sed -e 's|@WORK@|/srv/tv|g' "$1" | iconv -f UTF-8 -t CP866 | sed -e 's/$/\r/'; }
ctl_text "$top/examples/orvex.ctl.txt" >"$seeds/control/example"
for dir in "$top"/extractor/tests/cases/*/; do
  case_name=$(basename "$dir")
  if [ -f "$dir/orvex.ctl" ]; then
    sed -e 's|@WORK@|/srv/tv|g' "$dir/orvex.ctl" >"$seeds/control/$case_name"
  elif [ -f "$dir/orvex.ctl.txt" ]; then
    ctl_text "$dir/orvex.ctl.txt" >"$seeds/control/$case_name"
  fi
done
du -sh "$seeds"
