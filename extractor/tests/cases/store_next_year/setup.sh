# 14 June was written this winter: this year's. 15 June is last year's.
mkdir -p store/06
printf 'this winter' > store/06/14.ort
touch -d '2026-01-01 00:00:00' store/06/14.ort
printf 'last year' > store/06/15.ort
touch -d '2025-06-13 10:00:00' store/06/15.ort
