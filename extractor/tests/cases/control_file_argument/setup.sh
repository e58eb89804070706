# The control file named on the command line; the one beside the program is a decoy.
mkdir conf
printf '%s\r\n' '; named by -c' 'BOGUS "x"' 'BASE "jam:none"' >conf/tv.ctl
