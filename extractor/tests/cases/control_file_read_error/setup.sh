# A file that opens but whose first read fails (EIO).
ln -s /proc/self/mem orvex.ctl
