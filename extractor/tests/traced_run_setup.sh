# What the traced whole-program tests (kill_test.sh, concurrent_test.sh) set up alike,
# sourced with the test's name and its arguments:
#   . traced_run_setup.sh NAME --exe ORVEX --lib LIBRARY --fixtures DIR POSTINGS
# Leaves exe, lib, fixtures, postings and WORK, a scratch folder that holds the program,
# its library, a JAM area tossed from POSTINGS and a control file over it (two channels
# in use), removed at exit.
setup_name=$1
shift
exe="" lib="" fixtures=""
while [ $# -gt 1 ]; do
  case "$1" in
    --exe) exe=$2; shift 2 ;;
    --lib) lib=$2; shift 2 ;;
    --fixtures) fixtures=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
postings=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
command -v strace > /dev/null || { echo "strace is needed" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/orvex-$setup_name.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cp "$exe" "$lib" "$WORK/"
bash "$fixtures/make_area.sh" jam "$WORK/area" "$postings" > "$WORK/make_area.log" 2>&1 ||
  { cat "$WORK/make_area.log" >&2; exit 1; }
{
  printf 'BASE "jam:%s/area"\r\n' "$WORK"
  printf 'TARGET "%s/store"\r\n' "$WORK"
  printf 'VALID "*"\r\n'
  iconv -f UTF-8 -t CP866 <<'CTL' | sed -e 's/$/\r/'
CHANNEL + "ort" "ПЕРВЫЙ КАНАЛ"
CHANNEL + "ntv" "НТВ"
CTL
} > "$WORK/orvex.ctl"
