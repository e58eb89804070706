# What both viewers' smoke runs set up alike, sourced by them inside their X server: the
# fixture store and control file, and the window manager with its system tray. The caller
# defines fail and wait_for and keeps background processes in pids.

cp866() { iconv -f UTF-8 -t CP866; }

# topic STORE DATE ID HEADER ENTRIES...: a topic file in code page 866, CR LF, no line end
# after the last entry, modified a few days before its date as the extractor stamps it.
topic() {
  local store=$1 when=$2 id=$3 header=$4
  shift 4
  local dir file
  dir=$store/$(date -d "$when" +%m)
  file=$dir/$(date -d "$when" +%d).$id
  mkdir -p "$dir"
  {
    printf '%s\r\n' "$header" "----------------------------------------" ""
    local first=1 entry
    for entry in "$@"; do
      [ $first = 1 ] || printf '\r\n'
      printf '%s' "$entry"
      first=0
    done
  } | cp866 >"$file"
  touch -d "$(date -d "$when - 3 days" +%F) 12:00" "$file"
}

# A full day of a real channel: 38 entries, titles with &<> and one longer than the column.
day_programme=("00.05 Ночной эфир" "00.50 Музыка на канале" "01.40 Фильм \"Двое & <они>\""
  "03.20 Новости" "03.35 Ночной сеанс" "05.00 Новости" "05.10 Доброе утро" "06.00 Новости"
  "06.10 Доброе утро" "07.00 Новости" "07.10 Доброе утро" "08.00 Новости" "08.15 Здоровье"
  "09.00 Новости" "09.15 Контрольная закупка" "09.45 Жить здорово!" "10.55 Модный приговор"
  "12.00 Новости" "12.15 Время покажет" "14.00 Другие новости" "14.25 Понять. Простить"
  "15.00 Новости" "15.15 Давай поженимся!" "16.10 Мужское / Женское" "17.00 Жди меня"
  "18.00 Вечерние новости" "18.45 Поле чудес" "19.50 Пусть говорят"
  "21.00 Время" "21.40 Кино: \"Очень длинное название художественного фильма, которое не помещается в колонку целиком\""
  "23.30 Ночное кино" "23.45 Вечерний Ургант" "00.20 Познер" "01.25 На ночь глядя"
  "02.20 Фильм \"Контакт\"" "03.00 Новости" "03.05 Фильм \"Контакт\"" "04.10 Контрольная закупка")

# fixture_store STORE: yesterday's and today's programmes of two channels.
fixture_store() {
  local when
  for when in yesterday today; do
    topic "$1" "$when" ort "ОРТ" "${day_programme[@]}"
    topic "$1" "$when" ntv "НТВ" "00.10 Ночь" "07.00 Сегодня утром" "13.00 Суд присяжных" \
      "19.00 Сегодня" "20.00 Футбол" "22.40 Фильм"
  done
}

# fixture_control FILE TARGET: the control file over the fixture store, TARGET as the
# viewer will read it.
fixture_control() {
  printf '%s\r\n' "; orvexv smoke run" "TARGET \"$2\"" \
    "CHANNEL + \"ort\" \"ОРТ\" \"Первый канал\" +" \
    "CHANNEL + \"ntv\" \"НТВ\" \"НТВ\" +" \
    "CHANNEL + \"rtr\" \"РТР\"" \
    "DIVIDER \"ort\"" | cp866 >"$1"
}

# start_window_manager WORK: icewm, and a wait until it owns the system tray selection.
start_window_manager() {
  cat >"$1/trayowner.c" <<'PROBE'
#include <X11/Xlib.h>
int main(void) {
  Display* display = XOpenDisplay(0);
  if (!display) return 2;
  Atom tray = XInternAtom(display, "_NET_SYSTEM_TRAY_S0", False);
  return XGetSelectionOwner(display, tray) == None;
}
PROBE
  cc -o "$1/trayowner" "$1/trayowner.c" -lX11 || fail "cannot build the tray probe"
  icewm >"$1/icewm.log" 2>&1 &
  pids+=($!)
  wait_for 20 "the _NET_SYSTEM_TRAY_S0 selection" "$1/trayowner"
}
