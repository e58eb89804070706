#!/usr/bin/env bash
# A Cyrillic channel id and Cyrillic folders from a posting tossed by crashmail to the
# guide: orvex writes the store, orvexq shows the day and exports it, the grabber exports it
# from another folder. One control file in code page 866, as the robot's users write it.
#
#   cyrillic_end_to_end.sh --orvex EXE --lib LIBRARY --orvexq EXE --grabber EXE
#                          --fixtures DIR POSTINGS
set -euo pipefail

orvex="" lib="" orvexq="" grabber="" fixtures=""
while [ $# -gt 1 ]; do
  case "$1" in
    --orvex) orvex=$2; shift 2 ;;
    --lib) lib=$2; shift 2 ;;
    --orvexq) orvexq=$2; shift 2 ;;
    --grabber) grabber=$2; shift 2 ;;
    --fixtures) fixtures=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
postings=$1

WORK=$(mktemp -d "${TMPDIR:-/tmp}/orvex-cyrillic.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# File names in UTF-8 whatever the locale: the C locale of cron and systemd.
export LC_ALL=C TZ=Europe/Berlin
mkdir -p "$WORK/bin" "$WORK/Фидо" "$WORK/tv" "$WORK/elsewhere"
cp "$orvex" "$lib" "$WORK/bin/"
bash "$fixtures/make_area.sh" jam "$WORK/Фидо/tvguide" "$postings" >/dev/null
printf '%s\n' "BASE \"jam:$WORK/Фидо/tvguide\"" 'TARGET "Телегид"' \
  'CHANNEL + "ort" "ПЕРВЫЙ КАНАЛ"' 'CHANNEL + "нтв" "НТВ"' 'VALID "*"' |
  iconv -f UTF-8 -t CP866 | sed -e 's/$/\r/' >"$WORK/tv/orvex.ctl"

(cd "$WORK/elsewhere" && LD_LIBRARY_PATH="$WORK/bin" "$WORK/bin/$(basename "$orvex")" \
  -c "$WORK/tv/orvex.ctl" >"$WORK/orvex.out")
[ -f "$WORK/tv/Телегид/06/12.нтв" ] || fail "no store file 12.нтв: $(cd "$WORK" && find . -type f)"

day=$(cd "$WORK/elsewhere" && "$orvexq" --ctl ../tv/orvex.ctl --now "2026-06-12 06:20" day нтв)
expected_row=$(printf '*\t06:15\tОчень длинная передача номер 6, серия 15')
grep -qxF "$expected_row" <<<"$day" || fail "orvexq day: $day"
now=$("$orvexq" --ctl "$WORK/tv/orvex.ctl" --now "2026-06-12 06:20" now)
grep -qxF "НТВ: Очень длинная передача номер 6, серия 15 (06:15)" <<<"$now" || fail "orvexq now: $now"

xml=$("$orvexq" --ctl "$WORK/tv/orvex.ctl" --now "2026-06-12 05:00" xmltv --days 1)
grep -qF '<channel id="_-ED-F2-E2.orvex">' <<<"$xml" || fail "orvexq xmltv: $xml"
grep -qF '<programme start="20260612061500 +0200" stop="20260612063000 +0200" channel="_-ED-F2-E2.orvex">' \
  <<<"$xml" || fail "orvexq xmltv programme: $xml"

printf 'control-file=%s\nchannel=_-ED-F2-E2.orvex\n' "$WORK/tv/orvex.ctl" >"$WORK/grab.conf"
# A sanitizer build does not object to libfaketime being loaded before its runtime.
grabbed=$(cd "$WORK/elsewhere" &&
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
  NO_FAKE_STAT=1 faketime "2026-06-12 05:00:00" \
  "$grabber" --config-file "$WORK/grab.conf" --days 1)
# The chosen channel only, its programmes as orvexq exports them.
[ "$(grep -F 'channel="_-ED-F2-E2.orvex"' <<<"$grabbed")" = \
  "$(grep -F 'channel="_-ED-F2-E2.orvex"' <<<"$xml")" ] || fail "grabber: $grabbed"
! grep -qF 'ort.orvex' <<<"$grabbed" || fail "grabber took an unchosen channel: $grabbed"
echo "ok"
