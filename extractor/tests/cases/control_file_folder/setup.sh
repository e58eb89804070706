# A folder where the control file should be: it cannot be read.
mkdir orvex.ctl
