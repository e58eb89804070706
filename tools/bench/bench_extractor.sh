#!/usr/bin/env bash
# Times orvex on generated inputs that grow: many postings, one posting of many sections,
# many channels. Prints the figures; judges nothing.
#
#   bench_extractor.sh --exe ORVEX --lib LIBRARY [SIZES...]    default sizes: 10000 20000 40000
set -euo pipefail

exe="" lib=""
while [ $# -gt 0 ]; do
  case "$1" in
    --exe) exe=$2; shift 2 ;;
    --lib) lib=$2; shift 2 ;;
    *) break ;;
  esac
done
[ -n "$exe" ] && [ -n "$lib" ] || { echo "usage: bench_extractor.sh --exe ORVEX --lib LIBRARY [SIZES...]" >&2; exit 2; }
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 20000 40000)

work=$(mktemp -d "${TMPDIR:-/tmp}/orvex-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$exe" "$lib" "$work/"
export LC_ALL=C

# A *.MSG area of robot messages: perl writes the 190-byte headers and the texts.
#   make_area DIR MODE N   MODE postings: N postings of one block each, distinct subjects;
#                          sections: one posting of N sections
make_area() {
  rm -rf "$1" && mkdir -p "$1"
  perl -e '
    my ($dir, $mode, $n) = @ARGV;
    for my $i (1 .. $n) {
      my $subject = $mode eq "sections" ? "[$i/$n] tv" : "tv $i";
      # "ПОНЕДЕЛЬНИК 12 ИЮНЯ" in code page 866, then a title that names channel i
      my $text = "\x8f\x8e\x8d\x85\x84\x85\x8b\x9c\x8d\x88\x8a 12 \x88\x9e\x8d\x9f T$i\r----\r06.00 news\r=====\r";
      open(my $f, ">", "$dir/$i.msg") or die;
      binmode $f;
      print $f pack("a36 a36 a72 a20 x26", "ZeveDav", "All", $subject, "10 Jun 26  12:00:00"), $text, "\0";
      close $f;
    }' "$1" "$2" "$3"
}

# orvex.ctl: the area, N disabled channels (ids c1..cN, titles T1..TN), a VALID mask.
make_control() {  # N
  {
    printf 'BASE "msg:%s/area"\r\nTARGET "%s/store"\r\nVALID "*"\r\n' "$work" "$work"
    perl -e 'printf qq(CHANNEL - "c%d" "T%d"\r\n), $_, $_ for 1 .. $ARGV[0]' "$1"
  } > "$work/orvex.ctl"
}

seconds() {  # the run's wall-clock time in seconds
  local start end
  start=$(date +%s.%N)
  (cd "$work" && "./$(basename "$exe")" > /dev/null 2>&1 < /dev/null) || true
  end=$(date +%s.%N)
  echo "$start $end" | awk '{ printf "%.2f", $2 - $1 }'
}

printf '%-44s %8s %8s\n' "input" "size" "seconds"
for n in "${sizes[@]}"; do
  make_control 1
  make_area "$work/area" postings "$n"
  printf '%-44s %8d %8s\n' "postings of distinct subjects" "$n" "$(seconds)"
  make_area "$work/area" sections "$n"
  printf '%-44s %8d %8s\n' "sections of one posting" "$n" "$(seconds)"
  rm -rf "$work/area"
  make_control "$n"
  printf '%-44s %8d %8s\n' "CHANNEL lines (no area)" "$n" "$(seconds)"
  make_area "$work/area" postings "$n"
  printf '%-44s %8d %8s\n' "CHANNEL lines and postings naming them" "$n" "$(seconds)"
done
