#!/usr/bin/env bash
# Smoke run of orvexv.exe under Wine on a real X server: Xvfb with icewm as window
# manager and tray (Wine docks its tray icons into the XEmbed tray). On a fixture store
# the grid is read back through the list view's messages and compared with orvexq.exe's
# grid for the same moment; tiny mode and back; the tray menu's channel items picked;
# Escape and the minimise button to the tray and a click on the icon back; the settings
# dialog closed with OK; a reminder's tray balloon and its click, Insert, the search and
# "now and next" windows; quitting through the menu button writes the position into
# orvexv.ini. Screenshots (orvexv-win32-main.png, orvexv-win32-tray-menu.png,
# orvexv-win32-tiny.png, orvexv-win32-balloon.png, orvexv-win32-search.png,
# orvexv-win32-now-next.png; win32-failure.png when a step fails)
# go to the first argument. Called by tools/ci/win32.sh, which installs what it needs; uses the
# Wine prefix of WINEPREFIX.
#
#   tools/ci/win32-viewer-smoke.sh SCREENSHOT_DIR WIN32_BUILD_DIR
set -euo pipefail

if [ "${ORVEX_SMOKE_INSIDE:-}" != 1 ]; then
  out=$(realpath -m "${1:?usage: win32-viewer-smoke SCREENSHOT_DIR WIN32_BUILD_DIR}")
  build=$(realpath "${2:?usage: win32-viewer-smoke SCREENSHOT_DIR WIN32_BUILD_DIR}")
  [ -f "$build/bin/orvexv.exe" ] || { echo "win32-viewer-smoke: no $build/bin/orvexv.exe" >&2; exit 1; }
  : "${WINEPREFIX:?win32-viewer-smoke: WINEPREFIX must name an initialised prefix}"
  mkdir -p "$out"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  export ORVEX_SMOKE_INSIDE=1 ORVEX_SMOKE_OUT=$out ORVEX_SMOKE_BUILD=$build ORVEX_SMOKE_WORK=$work
  # The prefix's desktop (explorer.exe, which holds the tray) must be made on the X server
  # below: one that a Wine session started without a display (the prefix's set-up, the
  # tests) may still keep would take the viewer's windows where no X server shows them.
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  timeout 300 xvfb-run -a -s "-screen 0 1024x768x24" "$0"
  exit
fi

out=$ORVEX_SMOKE_OUT
build=$ORVEX_SMOKE_BUILD
work=$ORVEX_SMOKE_WORK
bin=$build/bin
pids=()
viewer=
cleanup() {
  local pid
  [ -z "$viewer" ] || kill "$viewer" 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

fail() {
  echo "win32-viewer-smoke: $*" >&2
  [ -z "$viewer" ] || probe state >&2 || true
  [ -z "$viewer" ] || probe focus >&2 || true
  echo "X focus: $(xdotool getwindowfocus getwindowname 2>/dev/null)" >&2
  import -window root "$out/win32-failure.png" 2>/dev/null || true
  xwininfo -root -tree >"$out/win32-failure-windows.txt" 2>&1 || true
  exit 1
}

# wait_for_quietly SECONDS COMMAND...: polls the command every 0.2 s; false when time is up.
wait_for_quietly() {
  local tries=$(($1 * 5))
  shift
  until "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.2
  done
}

# wait_for SECONDS DESCRIPTION COMMAND...: polls the command every 0.2 s, fails on time.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  wait_for_quietly "$seconds" "$@" || fail "timed out waiting for $what"
}

# --- fixture store and control file, then the window manager with its tray
# shellcheck source=tools/ci/smoke_session.sh
. "$(dirname "$0")/smoke_session.sh"
store=$work/store
run=$work/run
mkdir -p "$run"
fixture_store "$store"
# The store as Wine names it: the Unix root is drive Z:.
fixture_control "$run/orvex.ctl" "Z:${store//\//\\}"
start_window_manager "$work"

# The grid heading's month and weekday names come from Wine's locale: Russian, as orvexq
# words them.
probe() { (cd "$run" && wine "$bin/orvexv_probe.exe" "$@" 2>/dev/null); }
state() { probe state; }
# One field of the state line; the channel, its last, may hold blanks.
field() {
  if [ "$1" = channel ]; then
    state | sed -n 's/.* channel=//p'
  else
    state | tr ' ' '\n' | sed -n "s/^$1=//p"
  fi
}
main_window() { xdotool search --onlyvisible --name '^Orvex viewer$' 2>/dev/null | head -1; }
main_managed() {
  local id
  id=$(main_window) && [ -n "$id" ] && xprop -id "$id" _NET_FRAME_EXTENTS | grep -q '=' &&
    [ "$(field shown)" = 1 ]
}
main_hidden() { [ "$(field shown)" = 0 ]; }

start_viewer() {
  (cd "$run" && LC_ALL=ru_RU.UTF-8 exec wine "$bin/orvexv.exe") >"$work/orvexv.log" 2>&1 &
  viewer=$!
  wait_for 60 "the main window" main_managed
}

# --- the viewer, started between two readings of the clock
before=$(date '+%Y-%m-%d %H:%M')
start_viewer
after=$(date '+%Y-%m-%d %H:%M')
win=$(main_window)

# The grid: the day of the first channel with the programme on now selected, as orvexq
# shows it for the moment the viewer started.
grid_matches() {  # id
  local shown moment
  shown=$(probe grid)
  [ -n "$shown" ] || return 1
  for moment in "$before" "$after"; do
    [ "$shown" = "$(cd "$run" && wine "$bin/orvexq.exe" --now "$moment" day "$1" 2>/dev/null)" ] && return 0
  done
  echo "grid shown:" >&2
  echo "$shown" >&2
  return 1
}
grid_matches ort || fail "the grid differs from orvexq's"
probe grid | grep -q '^\*' || fail "no row of the grid is selected"
# A full day: the list scrolls down, never sideways, and the time column stays in view.
[ "$(field vbar) $(field hbar) $(field hscroll)" = "1 0 0" ] ||
  fail "the grid's scroll bars: $(state)"
read -r normal_left normal_top normal_height < <(echo "$(field left) $(field top) $(field height)")
[ "$normal_left $normal_top" = "191 137" ] || fail "the window starts at $normal_left,$normal_top"
sleep 3  # the informer's first line is under way
eval "$(xdotool getwindowgeometry --shell "$win")"
import -window root -crop "$((WIDTH + 40))x$((HEIGHT + 60))+$((X - 20))+$((Y - 40))" +repage \
  "$out/orvexv-win32-main.png"

# The watch box stores the channel's flag at once, each way.
watch_flag() { tr -d '\r' <"$run/orvexv.ini" | grep -qx "ort=$1"; }
xdotool mousemove --sync --window "$win" 120 20 click 1
wait_for 10 "the watch flag cleared" watch_flag 0
xdotool mousemove --sync --window "$win" 120 20 click 1
wait_for 10 "the watch flag set again" watch_flag 1

# The viewer's tray icon: the window docked in icewm's tray embedder; its centre.
tray_icon() {
  xwininfo -root -tree | awk '/"YXTrayEmbedder"/ { embedder = 1; next }
    embedder && /"explorer.exe"/ {
      split($(NF - 1), size, /[x+]/); split($NF, at, "+")
      print at[2] + int(size[1] / 2), at[3] + int(size[2] / 2); exit
    }' | grep .
}
wait_for 20 "the tray icon" tray_icon
read -r tray_x tray_y < <(tray_icon)

# A pop-up menu: a shown window of the viewer's that is not its main window, and taller
# than a hint.
menu_window() {
  local id HEIGHT
  for id in $(xdotool search --onlyvisible --classname '^orvexv.exe$' 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "Orvex viewer" ] && continue
    eval "$(xdotool getwindowgeometry --shell "$id" | grep '^HEIGHT=')"
    [ "${HEIGHT:-0}" -gt 60 ] || continue
    echo "$id"
    return 0
  done
  return 1
}
menu_gone() { ! menu_window; }
# Keys reach an open menu through the main window's X focus, which the click on the tray
# icon may have taken: the focus is put back before typing into the menu.
menu_keys() {
  xdotool windowfocus --sync "$(main_window)" 2>/dev/null || true
  sleep 0.3
  xdotool key "$@"
}
channel_is() { [ "$(field channel)" = "$1" ]; }
# Keys typed after a click into a window go where the X focus is, which is not Wine's to
# give: a window brought back by a program (the second start's raise, the balloon's
# click) is in front and active for Wine (probe focus), but icewm keeps the X focus on its
# own window and, counting ours as active already, does not move it on a click either.
# click_for_keys WINDOW X Y: the click, then the X focus on that window as a user's click
# on a normal desktop puts it there.
has_x_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
click_for_keys() {
  xdotool mousemove --sync --window "$1" "$2" "$3" click 1
  wait_for_quietly 1 has_x_focus "$1" || xdotool windowfocus --sync "$1" 2>/dev/null || true
  wait_for 10 "the X focus on the window clicked" has_x_focus "$1"
}

# Tiny mode with the switch button: the top row's height, moved by the caption, and back.
xdotool mousemove --sync --window "$win" 490 20 click 1
tiny_height() { [ "$(field tiny) $(field height)" = "1 40" ]; }
wait_for 10 "tiny mode" tiny_height
wait_for 10 "the tiny window to show" main_managed
tiny_top=$(field top)
[ "$tiny_top" -gt "$normal_top" ] || fail "the tiny window did not move down ($tiny_top)"
sleep 1
win=$(main_window)
eval "$(xdotool getwindowgeometry --shell "$win")"
import -window root -crop "$((WIDTH + 40))x$((HEIGHT + 40))+$((X - 20))+$((Y - 20))" +repage \
  "$out/orvexv-win32-tiny.png"
xdotool mousemove --sync --window "$win" 490 20 click 1
# The normal client height is 350 after a switch, not the designed 351.
normal_again() {
  [ "$(field tiny) $(field height) $(field top)" = "0 $((normal_height - 1)) $normal_top" ]
}
wait_for 10 "normal mode again" normal_again
wait_for 10 "the normal window to show" main_managed
win=$(main_window)

# Tray menu: a right click on the icon. Its last item is the second watched channel; the
# first channel item follows the six designed ones. The menu takes the keys only while
# the window has the focus: a click in the grid first.
focus_main() { xdotool mousemove --sync --window "$(main_window)" 300 200 click 1; }
focus_main
xdotool mousemove --sync "$tray_x" "$tray_y" click 3
wait_for 10 "the tray menu" menu_window
sleep 0.5
read -r menu_id < <(menu_window)
eval "$(xdotool getwindowgeometry --shell "$menu_id")"
import -window root -crop "$((WIDTH + 80))x$((HEIGHT + 60))+$((X - 40))+$((Y - 20))" +repage \
  "$out/orvexv-win32-tray-menu.png"
menu_keys Up Return
wait_for 10 "the tray menu to close" menu_gone
wait_for 10 "the second watched channel" channel_is "НТВ"
grid_matches ntv || fail "the grid of the channel picked in the tray menu differs from orvexq's"
focus_main
xdotool mousemove --sync "$tray_x" "$tray_y" click 3
wait_for 10 "the tray menu" menu_window
sleep 0.5
menu_keys Down Down Down Down Down Down Down Return
wait_for 10 "the tray menu to close" menu_gone
wait_for 10 "the first watched channel" channel_is "Первый канал"
wait_for 10 "the window after the tray menu" main_managed
win=$(main_window)

# Escape in the grid sends the window to the tray; a left click on the icon brings it back.
click_for_keys "$win" 300 200
xdotool key Escape
wait_for 10 "Escape to send the window to the tray" main_hidden
xdotool mousemove --sync "$tray_x" "$tray_y" click 1
wait_for 10 "a left click on the tray icon to bring the window back" main_managed
win=$(main_window)
# A window just mapped again may not take a click yet on a loaded machine.
sleep 0.5

# The minimise button sends it to the tray too.
xdotool mousemove --sync --window "$win" 530 20 click 1
wait_for 10 "the minimise button to send the window to the tray" main_hidden
xdotool mousemove --sync "$tray_x" "$tray_y" click 1
wait_for 10 "the window back from the tray" main_managed
win=$(main_window)
sleep 0.5

# A second start in the same folder brings the first one's window back from the tray and
# ends at once.
xdotool mousemove --sync --window "$win" 530 20 click 1
wait_for 10 "the minimise button to send the window to the tray" main_hidden
second=0
(cd "$run" && LC_ALL=ru_RU.UTF-8 timeout 60 wine "$bin/orvexv.exe") >>"$work/orvexv.log" 2>&1 ||
  second=$?
[ "$second" = 0 ] || fail "the second orvexv.exe ended with status $second"
wait_for 10 "the second start to bring the window back" main_managed
win=$(main_window)

# --- reminders: one added by orvexq for the programme on now is seen by the running
# viewer (the grid's mark), notified once as a tray balloon, and a click on the balloon
# shows its channel and day.
orvexq() { (cd "$run" && wine "$bin/orvexq.exe" "$@" 2>/dev/null | tr -d '\r'); }
# The programme the grid shows as on now, and its start: an evening programme on after
# midnight started the day before.
read_on_now() {
  on_now=$(orvexq day ort | sed -n 's/^\*\t\([0-9:]*\)\t.*/\1/p')
  on_title=$(orvexq day ort | sed -n 's/^\*\t[0-9:]*\t//p')
  [ -n "$on_now" ] || fail "no programme on now to be reminded of"
  on_date=$(date +%F)
  if [[ "$on_now" > "$(date +%H:%M)" ]]; then on_date=$(date -d yesterday +%F); fi
}
remind_on_now() {
  read_on_now
  added=$(cd "$run" && wine "$bin/orvexq.exe" remind add ort "$on_date" "$on_now" 2>&1)
}
# Twice: the programme may have ended between the reading and the reminder.
remind_on_now || remind_on_now || fail "orvexq remind add ort $on_date $on_now: $added"
on_now_mark() {
  local row
  row=$(probe grid | tr -d '\r' | tail -n +2 | grep -n "^.	$on_now	" | head -1 | cut -d: -f1)
  [ -n "$row" ] && [ "$(probe marks | tr -d '\r' | sed -n "${row}p")" = "$1" ]
}
wait_for 10 "the grid's mark of orvexq's reminder" on_now_mark 1
# The title of a balloon cannot be read back from Wine 8's tooltip (it gives it empty).
balloon_shown() {
  local shown
  shown=$(probe balloon | tr -d '\r') || return 1
  [ "${shown#*	}" = "$on_title" ] &&
    { [ -z "${shown%%	*}" ] || [ "${shown%%	*}" = "Первый канал, $on_now" ]; }
}
if ! wait_for_quietly 40 balloon_shown; then
  echo "balloon: $(probe balloon); reminders: $(orvexq remind list)" >&2
  fail "no tray balloon for the reminder"
fi
import -window root "$out/orvexv-win32-balloon.png"
orvexq remind list | grep -q "notified" || fail "the notified reminder is not marked so: $(orvexq remind list)"
# Into the tray; the balloon's click brings the window back at its programme.
click_for_keys "$win" 300 200
xdotool key Escape
wait_for 10 "Escape after the balloon to send the window to the tray" main_hidden
probe balloon-click
wait_for 10 "the balloon's click to show the window" main_managed
channel_is "Первый канал" || fail "the balloon's click shows $(field channel)"
probe grid | tr -d '\r' | grep -q "^\*	$on_now	" || fail "the balloon's click selects another row"
win=$(main_window)

# Insert on the last row sets its reminder or takes it away (it may be the one of the
# programme on now), in reminders.ini too; Insert again undoes it.
click_for_keys "$win" 300 200
sleep 0.5
xdotool key End
wait_for 10 "End to select the last row" bash -c "[ \"\$(cd '$run' && wine '$bin/orvexv_probe.exe' grid 2>/dev/null | tr -d '\r' | tail -1 | cut -c1)\" = '*' ]"
last_mark_is() { [ "$(probe marks | tr -d '\r' | tail -1)" = "$1" ]; }
last_mark=$(probe marks | tr -d '\r' | tail -1)
reminders_before=$(orvexq remind list | grep -c . || true)
if [ "$last_mark" = 0 ]; then flipped=1 change=1; else flipped=0 change=-1; fi
xdotool key Insert
wait_for 10 "Insert to toggle the last row's mark" last_mark_is "$flipped"
[ "$(orvexq remind list | grep -c . || true)" = $((reminders_before + change)) ] ||
  fail "Insert did not change reminders.ini: $(orvexq remind list)"
xdotool key Insert
wait_for 10 "Insert again to undo the last row's mark" last_mark_is "$last_mark"

# Ctrl+F opens the search: what is typed is looked up over the coming days, in time
# order; choosing a line shows its channel and day.
xdotool key ctrl+f
search_rows() { [ "$(probe list "Поиск" | grep -c .)" -gt 0 ]; }
wait_for 10 "the search window" probe list "Поиск"
probe type "Поиск" "новости"
wait_for 10 "the search's lines" search_rows
found=$(probe list "Поиск" | tr -d '\r')
echo "$found" | awk -F'\t' '$4 !~ /[Нн]овости/ { exit 1 }' || fail "a search line without the text: $found"
[ "$(echo "$found" | cut -f1,2 | sort -c 2>&1)" = "" ] || fail "the search's lines are not in time order"
first_found=$(echo "$found" | sed -n 2p)
search_id=$(xdotool search --onlyvisible --name '^Поиск$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$search_id")"
import -window root -crop "$((WIDTH + 40))x$((HEIGHT + 60))+$((X - 20))+$((Y - 40))" +repage \
  "$out/orvexv-win32-search.png"
probe select "Поиск" 1
xdotool windowfocus --sync "$search_id"
sleep 0.3
xdotool key Tab Return
chosen_found() {
  channel_is "$(echo "$first_found" | cut -f3)" &&
    probe grid | tr -d '\r' | grep -q "^\*	$(echo "$first_found" | cut -f2)	"
}
wait_for 10 "the main window at the chosen search line" chosen_found
# Escape closes it, once a click in its text box has taken the focus back from the main
# window.
click_for_keys "$search_id" 100 40
sleep 0.5
xdotool key Escape
wait_for 10 "the search window to close" bash -c "! xdotool search --onlyvisible --name '^Поиск$'"

# "Now and next" from the tray menu (its third item): a line per channel, what is on now
# and what comes next; choosing НТВ's line shows НТВ.
# What is on is the grid's programme on now, read before the window opens and after its
# lines are read (a programme may end meanwhile).
read_on_now
on_before=$on_now
focus_main
xdotool mousemove --sync "$tray_x" "$tray_y" click 3
wait_for 10 "the tray menu" menu_window
sleep 0.5
menu_keys Down Down Down Return
now_next_rows() { [ "$(probe list "Сейчас и далее" | grep -c .)" = 3 ]; }
wait_for 10 "the now-and-next window's three lines" now_next_rows
lines=$(probe list "Сейчас и далее" | tr -d '\r')
read_on_now
[ "$(echo "$lines" | cut -f1 | xargs)" = "Первый канал НТВ РТР" ] || fail "now and next: $lines"
echo "$lines" | sed -n 1p | cut -f2 | grep -q -e "^$on_before " -e "^$on_now " ||
  fail "now and next shows another programme on than the grid's $on_now: $lines"
now_id=$(xdotool search --onlyvisible --name '^Сейчас и далее$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$now_id")"
import -window root -crop "$((WIDTH + 40))x$((HEIGHT + 60))+$((X - 20))+$((Y - 40))" +repage \
  "$out/orvexv-win32-now-next.png"
probe select "Сейчас и далее" 1
xdotool windowfocus --sync "$now_id"
sleep 0.3
xdotool key Return
wait_for 10 "the channel of the chosen now-and-next line" channel_is "НТВ"
click_for_keys "$now_id" 100 90
sleep 0.5
xdotool key Escape
wait_for 10 "the main window" main_managed
win=$(main_window)

# The settings dialog ("Настройки..." is the fifth item) closed with OK (Enter) stores its
# six values.
dialog_shown() { xwininfo -root -tree | grep -q '"Настройки": ("orvexv.exe"'; }
dialog_gone() { ! dialog_shown; }
focus_main
xdotool mousemove --sync --window "$win" 565 20 click 1
wait_for 10 "the drop-down menu" menu_window
sleep 0.5
menu_keys Down Down Down Down Down Return
wait_for 10 "the settings dialog" dialog_shown
sleep 0.5
# Tray commands wait while the dialog is open: a right click on the icon opens no menu
# and no second dialog, and brings the dialog forward, which then takes Return.
popups() {
  local id n=0 HEIGHT
  for id in $(xdotool search --onlyvisible --classname '^orvexv.exe$' 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "Orvex viewer" ] && continue
    eval "$(xdotool getwindowgeometry --shell "$id" | grep '^HEIGHT=')"
    [ "${HEIGHT:-0}" -gt 60 ] && n=$((n + 1))
  done
  echo "$n"
}
[ "$(probe buttons | tr -d '\r')" = "ok=1 cancel=1" ] || fail "OK and Cancel show no pictures"
open_popups=$(popups)
xdotool mousemove --sync "$tray_x" "$tray_y" click 3
sleep 1
[ "$(popups)" = "$open_popups" ] || fail "a tray click over the settings dialog opened a window"
[ "$(xwininfo -root -tree | grep -c '"Настройки": ("orvexv.exe"')" = 1 ] ||
  fail "a second settings dialog"
xdotool key Return
wait_for 10 "the settings dialog to close" dialog_gone
general=$(printf '%s\n' "DefaultChannel=0" "StartMinimized=0" "StartRolled=0" "Informer=1" \
  "OneChannelWhileRoll=1" "orvex.ctl=orvex.ctl")
stored_general() {
  tr -d '\r' <"$run/orvexv.ini" | grep -A6 -x '\[General\]' | tail -n +2 | diff -q - <(echo "$general")
}
# The values are written one by one after the dialog has gone.
if ! wait_for_quietly 10 stored_general; then
  tr -d '\r' <"$run/orvexv.ini" | grep -A6 -x '\[General\]' | tail -n +2 | diff - <(echo "$general") >&2
  fail "the settings dialog did not store its values"
fi
wait_for 10 "the window after the dialog" main_managed
win=$(main_window)
final_left=$(field left)
final_top=$(field top)

# Quit through the menu button's drop-down menu: "Закрыть..." is the sixth item.
viewer_gone() { ! kill -0 "$viewer"; }
wait_viewer_end() {
  wait_for 20 "orvexv.exe to end" viewer_gone
  local status=0
  wait "$viewer" || status=$?
  viewer=
  [ "$status" = 0 ] || fail "orvexv.exe ended with status $status"
}
quit_viewer() {
  focus_main
  xdotool mousemove --sync --window "$(main_window)" 565 20 click 1
  wait_for 10 "the drop-down menu" menu_window
  sleep 0.5
  menu_keys Down Down Down Down Down Down Return
  wait_viewer_end
}
quit_viewer

# The settings file written at the end: watch flags first, the dialog's values, then the
# window's place.
ini=$run/orvexv.ini
[ -f "$ini" ] || fail "no orvexv.ini written"
expected=$(printf '%s\n' "[Watches]" "ort=1" "ntv=1" "rtr=0" "[General]" "$general" \
  "Top=$final_top" "Left=$final_left")
actual=$(tr -d '\r' <"$ini")
if [ "$actual" != "$expected" ]; then
  printf 'expected:\n%s\nwritten:\n%s\n' "$expected" "$actual" >&2
  fail "orvexv.ini is not as expected"
fi
# --- quitting tiny stores the normal window's top: started tiny from there, the strip
# stands where it stood, start after start.
caption_offset=$((tiny_top - normal_top))
set_general() {  # KEY VALUE
  sed -i "s/^$1=.*\r\$/$1=$2\r/" "$ini"
}
set_general StartRolled 1
set_general Top 200
set_general Left 300
for start in first second; do
  start_viewer
  tiny_place() { [ "$(field tiny) $(field left) $(field top)" = "1 300 $((200 + caption_offset))" ]; }
  wait_for 10 "the tiny strip at the $start tiny start" tiny_place
  quit_viewer
  tr -d '\r' <"$ini" | grep -qx "Top=200" || fail "quitting tiny stored $(grep Top= "$ini")"
done

# --- closed while minimised by the caption's button (and so in the tray), the viewer
# stores the normal place, not the minimised window's.
set_general StartRolled 0
start_viewer
xdotool windowminimize --sync "$(main_window)"
wait_for 10 "the minimised window to go to the tray" main_hidden
probe close
wait_viewer_end
tr -d '\r' <"$ini" | grep -qx "Top=200" || fail "quitting minimised stored $(grep Top= "$ini")"
tr -d '\r' <"$ini" | grep -qx "Left=300" || fail "quitting minimised stored $(grep Left= "$ini")"

# --- 2,000 channels, 668 of them watched: the tray menu fits the screen, the channels
# that do not go into "Ещё" submenus.
{
  printf '%s\r\n' "TARGET \"Z:${store//\//\\}\""
  for i in $(seq 1 2000); do
    if [ $((i % 3)) = 1 ] && [ "$i" -le 2002 ]; then mark=" +"; else mark=""; fi
    printf 'CHANNEL + "k%d" "Канал %d" "Канал %d"%s\r\n' "$i" "$i" "$i" "$mark"
  done
} | cp866 >"$run/orvex.ctl"
rm -f "$ini"
start_viewer
focus_main
xdotool mousemove --sync "$tray_x" "$tray_y" click 3
wait_for 10 "the tray menu" menu_window
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$(menu_window)")"
[ "$HEIGHT" -le 768 ] && [ "$WIDTH" -le 512 ] || fail "the tray menu of 668 channels is ${WIDTH}x$HEIGHT"
menu_keys Escape
wait_for 10 "the tray menu to close" menu_gone
probe close
wait_viewer_end

echo "win32-viewer-smoke: passed; screenshots in $out"
