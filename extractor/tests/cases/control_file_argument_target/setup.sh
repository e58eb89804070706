# A control file named by -c, written on Linux (UTF-8, LF), with a relative TARGET and a
# Cyrillic id: the store lies beside the control file, the id names the file in UTF-8.
mkdir conf
printf '%s\n' '; named by -c' "BASE \"jam:$WORK/tvguide\"" 'TARGET "../store"' \
  'CHANNEL + "ort" "ПЕРВЫЙ КАНАЛ"' 'CHANNEL + "нтв" "НТВ"' 'VALID "*"' >conf/tv.ctl
