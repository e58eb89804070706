# A control file in a Cyrillic folder naming a Cyrillic area that is not there: the
# console is code page 866 for the paths too, as for every other text of the run.
mkdir Телегид
printf '%s\n' 'BASE "jam:Архив/эфир"' 'ЦЕЛЬ "store"' 'TARGET "store"' 'VALID "*"' >Телегид/tv.ctl
