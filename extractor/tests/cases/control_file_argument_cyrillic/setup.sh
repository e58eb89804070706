# A control file named by -c in a Cyrillic folder: the argument reaches the file system
# as the same Unicode name on every system, and the relative TARGET is read beside it.
mkdir Телегид
printf '%s\n' '; named by -c' "BASE \"jam:$WORK/tvguide\"" 'TARGET "../store"' \
  'CHANNEL + "ort" "ПЕРВЫЙ КАНАЛ"' 'CHANNEL + "нтв" "НТВ"' 'VALID "*"' >Телегид/tv.ctl
