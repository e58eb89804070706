#!/usr/bin/env bash
# Smoke run of orvexv on a real X server: Xvfb with icewm as window manager and tray, on a
# programme store written here. Sends the window to the tray with Escape and brings it back
# with a left click on the icon, minimises it with its button, opens the tray menu with a
# right click and picks a channel, switches to tiny mode, quits through the menu button and
# checks the settings file written at the end. Then starts again from stored places: the
# frame must stand where Top and Left say, start after start; the calendar must take its
# keys after a trip to tiny mode; a tiny start must give the strip the normal frame's width
# and the row of controls must stay put at every switch. Places are read from X and the
# window manager's frame extents, not from the viewer. Last, on a session bus of its own
# with a stand-in notification service: a reminder's notification at a start in the tray,
# its click, "now and next". Screenshots (orvexv-main.png, orvexv-tray-menu.png,
# orvexv-tiny.png, orvexv-reminders.png; failure.png when a step fails) go to the first
# argument. Needs xvfb, xauth, xdotool, x11-utils, icewm, imagemagick, dbus, python3-dbus,
# python3-gi and a C compiler with the X11 headers (which qt6-base-dev brings).
#
#   tools/ci/viewer-smoke.sh SCREENSHOT_DIR BUILD_DIR
set -euo pipefail

if [ "${ORVEX_SMOKE_INSIDE:-}" != 1 ]; then
  "$(dirname "$0")/install-packages.sh" build smoke
  out=$(realpath -m "${1:?usage: viewer-smoke SCREENSHOT_DIR BUILD_DIR}")
  build=$(realpath "${2:?usage: viewer-smoke SCREENSHOT_DIR BUILD_DIR}")
  [ -x "$build/bin/orvexv" ] || { echo "viewer-smoke: no $build/bin/orvexv" >&2; exit 1; }
  mkdir -p "$out"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/home" "$work/xdg"
  chmod 700 "$work/xdg"
  export ORVEX_SMOKE_INSIDE=1 ORVEX_SMOKE_OUT=$out ORVEX_SMOKE_BUILD=$build ORVEX_SMOKE_WORK=$work
  export HOME=$work/home XDG_RUNTIME_DIR=$work/xdg
  # No session bus until the reminders' run starts its own: the tray icon must take the
  # XEmbed tray of the window manager.
  unset DBUS_SESSION_BUS_ADDRESS
  timeout 300 xvfb-run -a -s "-screen 0 1024x768x24" "$0"
  exit
fi

out=$ORVEX_SMOKE_OUT
build=$ORVEX_SMOKE_BUILD
work=$ORVEX_SMOKE_WORK
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

fail() {
  echo "viewer-smoke: $*" >&2
  import -window root "$out/failure.png" 2>/dev/null || true
  xwininfo -root -tree >"$out/failure-windows.txt" 2>&1 || true
  cp "$work/orvexv.log" "$out/failure-orvexv.log" 2>/dev/null || true
  exit 1
}

# wait_for SECONDS DESCRIPTION COMMAND...: polls the command every 0.1 s.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local tries=$((seconds * 10))
  until "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "timed out waiting for $what"
    sleep 0.1
  done
}

# --- fixture store and control file, then the window manager with its tray
# shellcheck source=tools/ci/smoke_session.sh
. "$(dirname "$0")/smoke_session.sh"
store=$work/store
run=$work/run
mkdir -p "$run"
fixture_store "$store"
fixture_control "$run/orvex.ctl" "$store"
start_window_manager "$work"

# --- the viewer
main_window() { xdotool search --onlyvisible --name '^Orvex viewer$' 2>/dev/null | head -1; }
main_shown() { [ -n "$(main_window)" ]; }
# Shown and taken over by the window manager (it sets the frame extents once the window
# sits in its frame): only then do clicks relative to the window land where meant.
main_managed() {
  local id
  id=$(main_window) && [ -n "$id" ] && xprop -id "$id" _NET_FRAME_EXTENTS | grep -q '='
}

# The viewer's tray icon: its small window embedded in the tray; id and centre.
tray_icon() {
  xwininfo -root -tree | awk '/"orvexv": \("orvexv" "orvexv"\)/ {
    split($5, size, /[x+]/); split($6, at, "+"); w = size[1]; h = size[2]
    if (w >= 8 && w <= 64 && h >= 8 && h <= 64) {
      print $1, at[2] + int(w / 2), at[3] + int(h / 2); exit
    }
  }' | grep .
}

# start_viewer: runs orvexv in $run and waits until its window is framed and its tray
# icon embedded; sets viewer, win, tray_id, tray_x and tray_y.
start_viewer() {
  (cd "$run" && exec "$build/bin/orvexv") >>"$work/orvexv.log" 2>&1 &
  viewer=$!
  pids+=($viewer)
  wait_for 20 "the main window" main_managed
  win=$(main_window)
  wait_for 10 "the tray icon" tray_icon
  read -r tray_id tray_x tray_y < <(tray_icon)
  tray_id=$((tray_id))
}

# A pop-up of the viewer (a menu, the calendar): a shown window of its own that is neither
# the main window nor the tray icon.
menu_window() {
  local id
  for id in $(xdotool search --onlyvisible --classname '^orvexv$' 2>/dev/null); do
    [ "$id" = "$tray_id" ] && continue
    [ "$(xdotool getwindowname "$id")" = "Orvex viewer" ] && continue
    echo "$id"
    return 0
  done
  return 1
}
menu_shown() { menu_window; }
menu_gone() { ! menu_window; }
main_hidden() { ! main_shown; }
viewer_gone() { ! kill -0 "$viewer"; }

# quit_viewer: through the drop-down menu of the menu button, "Закрыть..." being its
# sixth item; the viewer must end with status 0.
quit_viewer() {
  xdotool mousemove --sync --window "$win" 565 20 click 1
  wait_for 10 "the drop-down menu" menu_shown
  xdotool key Down Down Down Down Down Down Return
  wait_for 20 "orvexv to end" viewer_gone
  local status=0
  wait "$viewer" || status=$?
  [ "$status" = 0 ] || fail "orvexv ended with status $status"
}

# The window's place on the screen as X has it, not as the viewer believes: the client
# area (x y width height), the frame extents (left right top bottom) and the frame.
client_place() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
    /^  Width:/ {w = $2} /^  Height:/ {h = $2} END {print x, y, w, h}'
}
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g'; }
frame_place() {
  local x y w h l r t b
  read -r x y w h < <(client_place "$1")
  read -r l r t b < <(frame_extents "$1")
  echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}
# expect_place WHAT EXPECTED ACTUAL
expect_place() {
  [ "$2" = "$3" ] || fail "$1: expected $2, found $3"
}

# switch_mode HEIGHT: the switch button, then wait for the client height of the other mode
# and for the window manager's frame of it (none for the tiny strip).
switch_mode() {
  xdotool mousemove --sync --window "$win" 490 20 click 1
  local height=$1
  switched() {
    local id
    id=$(main_window) && [ -n "$id" ] || return 1
    [ "$(client_place "$id" | cut -d' ' -f4)" = "$height" ] || return 1
    if [ "$height" = 40 ]; then
      [ "$(frame_extents "$id")" = "0 0 0 0" ]
    else
      main_managed && [ "$(frame_extents "$id")" != "0 0 0 0" ]
    fi
  }
  wait_for 10 "the window $height high in its frame" switched
  sleep 0.5
  win=$(main_window)
}

ini=$run/orvexv.ini
# write_ini GENERAL-LINES...: the watch flags as the first run leaves them, then [General].
write_ini() {
  printf '%s\r\n' "[Watches]" "ort=1" "ntv=1" "rtr=0" "[General]" "$@" >"$ini"
}
# expect_ini GENERAL-LINES...
expect_ini() {
  [ -f "$ini" ] || fail "no orvexv.ini written"
  local expected actual
  expected=$(printf '%s\n' "[Watches]" "ort=1" "ntv=1" "rtr=0" "[General]" "$@")
  actual=$(tr -d '\r' <"$ini")
  if [ "$actual" != "$expected" ]; then
    printf 'expected:\n%s\nwritten:\n%s\n' "$expected" "$actual" >&2
    fail "orvexv.ini is not as expected"
  fi
}

# --- first run: no settings file
start_viewer
sleep 3  # the informer's first line is under way
import -window root "$out/orvexv-main.png"
read -r _ _ normal_width normal_height < <(frame_place "$win")
read -r _ _ caption_offset _ < <(frame_extents "$win")
expect_place "the designed frame" "191 137" "$(frame_place "$win" | cut -d' ' -f1,2)"

# Escape in the grid sends the window to the tray; a left click on the icon brings it back.
xdotool mousemove --sync --window "$win" 300 200 click 1
xdotool key Escape
wait_for 10 "Escape to send the window to the tray" main_hidden
xdotool mousemove --sync "$tray_x" "$tray_y" click 1
wait_for 10 "a left click on the tray icon to bring the window back" main_managed
sleep 0.5
win=$(main_window)

# Minimise to the tray with the window's own button.
xdotool mousemove --sync --window "$win" 530 20 click 1
wait_for 10 "the window to go to the tray" main_hidden

# Tray menu: a right click on the icon; the last item is the second watched channel.
xdotool mousemove --sync "$tray_x" "$tray_y" click 3
wait_for 10 "the tray menu" menu_shown
sleep 0.5
import -window root "$out/orvexv-tray-menu.png"
xdotool key Up Return
wait_for 10 "the tray menu to close" menu_gone
wait_for 10 "the window back from the tray" main_managed
sleep 0.5
win=$(main_window)

# A second start in the same folder brings the first one's window back from the tray and
# ends at once.
xdotool mousemove --sync --window "$win" 530 20 click 1
wait_for 10 "the window to go to the tray" main_hidden
second=0
(cd "$run" && timeout 20 "$build/bin/orvexv") >>"$work/orvexv.log" 2>&1 || second=$?
[ "$second" = 0 ] || fail "the second orvexv ended with status $second"
wait_for 10 "the second start to bring the window back" main_managed
sleep 0.5
win=$(main_window)

# Tiny mode with the switch button: the strip keeps the frame's width, and the row of
# controls stays where it was on the screen.
switch_mode 40
sleep 1.5
import -window root "$out/orvexv-tiny.png"
read -r tiny_x tiny_y _ _ < <(client_place "$win")
expect_place "the tiny strip" "191 $((137 + caption_offset)) $normal_width 40" "$(frame_place "$win")"

# Quitting in tiny mode stores the normal window's place: the tiny top less the caption.
quit_viewer
expect_ini "Top=$((tiny_y - caption_offset))" "Left=$tiny_x"

# --- a stored place is the frame's: the same frame start after start
write_ini "Top=200" "Left=300"
for start in first second; do
  start_viewer
  expect_place "the frame at the $start start from Top=200, Left=300" "300 200" \
    "$(frame_place "$win" | cut -d' ' -f1,2)"
  if [ $start = second ]; then
    # The calendar takes the keys after a trip to tiny mode and back as before it: F4
    # drops it down, Right and Return choose tomorrow and close it.
    switch_mode 40
    switch_mode 350
    xdotool mousemove --sync --window "$win" 40 20 click 1
    sleep 0.3
    import -window "$win" -crop 99x21+10+10 "$work/date-before.png"
    xdotool key F4
    wait_for 10 "the calendar" menu_shown
    xdotool key Right Return
    wait_for 10 "the calendar to take Right and Return" menu_gone
    sleep 0.3
    import -window "$win" -crop 99x21+10+10 "$work/date-after.png"
    differ=0
    compare -metric AE "$work/date-before.png" "$work/date-after.png" null: 2>/dev/null || differ=$?
    [ "$differ" = 1 ] || fail "the calendar's keys did not change the date"
  fi
  quit_viewer
  expect_ini "Top=200" "Left=300"
done

# --- starting tiny: measured as the normal frame would be, as wide as it
write_ini "Top=200" "Left=300" "StartRolled=1"
start_viewer
start_tiny=$(frame_place "$win")
expect_place "the tiny strip at start" "300 $((200 + caption_offset)) $normal_width 40" "$start_tiny"
switch_mode 350
expect_place "the normal frame after a tiny start" "300 200 $normal_width $((normal_height - 1))" \
  "$(frame_place "$win")"
expect_place "the row of controls' height on the screen" "$((200 + caption_offset))" \
  "$(client_place "$win" | cut -d' ' -f2)"
switch_mode 40
expect_place "the tiny strip after a trip" "$start_tiny" "$(frame_place "$win")"
quit_viewer
expect_ini "Top=200" "Left=300" "StartRolled=1"
# Started tiny again from there, the strip stands where it stood: no creep.
start_viewer
expect_place "the tiny strip at the next start" "$start_tiny" "$(frame_place "$win")"
quit_viewer
expect_ini "Top=200" "Left=300" "StartRolled=1"

# --- reminders on a session bus: a reminder for the programme on now, missed while the
# viewer was not running, is notified through org.freedesktop.Notifications at start;
# the service's click, once the window is in the tray, brings it back at that channel.
topic "$store" today rtr "РТР" "00.00 Марафон: весь день & <ночь>"
printf '%s\r\n' "[Reminders]" "NextId=2" "[Reminder 1]" "Channel=rtr" "Date=$(date +%F)" \
  "Time=00:00" "Notified=0" >"$run/reminders.ini"
dbus-daemon --session --nofork --print-address=3 3>"$work/bus.address" &
pids+=($!)
wait_for 10 "the session bus" test -s "$work/bus.address"
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/bus.address")
export DBUS_SESSION_BUS_ADDRESS
dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications'" \
  >"$work/monitor.log" 2>&1 &
pids+=($!)
# Debian's Python, which has the D-Bus and GLib modules.
/usr/bin/python3 "$(dirname "$0")/notification_listener.py" "$work/notifications.log" &
pids+=($!)
listening() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications | grep -q true
}
wait_for 10 "the notification service" listening
write_ini "Top=200" "Left=300"
start_viewer
notified() { grep -q 'Марафон' "$work/notifications.log"; }
wait_for 20 "the notification on the session bus" notified
xdotool mousemove --sync --window "$win" 530 20 click 1
wait_for 10 "the window to go to the tray" main_hidden
touch "$work/notifications.log.click"
grep -q 'member=Notify' "$work/monitor.log" || fail "dbus-monitor saw no Notify call"
expect_place "the notification" "orvexv|РТР, 00:00|Марафон: весь день & <ночь>|default,Orvex" \
  "$(head -1 "$work/notifications.log")"
wait_for 20 "the notification's click to bring the window back" main_managed
sleep 0.5
win=$(main_window)
grep -q 'Notified=1' "$run/reminders.ini" || fail "reminders.ini does not hold the notified state"
# "Now and next" from the tray menu, its third item, beside the marked row of the grid.
xdotool mousemove --sync "$tray_x" "$tray_y" click 3
wait_for 10 "the tray menu" menu_shown
sleep 0.3
xdotool key Down Down Down Return
now_next_shown() { xdotool search --onlyvisible --name '^Сейчас и далее$'; }
wait_for 10 "the now and next window" now_next_shown
xdotool windowsize "$(now_next_shown | head -1)" 560 130
xdotool windowmove "$(now_next_shown | head -1)" 330 480
sleep 1
# The main window with its marked row and the list below it.
import -window root -crop 640x440+280+190 +repage "$out/orvexv-reminders.png"
xdotool windowclose "$(now_next_shown | head -1)" 2>/dev/null || true
quit_viewer
expect_ini "Top=200" "Left=300"
# Only one notification, whatever the passes of the timer.
[ "$(wc -l <"$work/notifications.log")" = 1 ] || fail "more than one notification"

echo "viewer-smoke: passed; screenshots in $out"
