#!/usr/bin/env bash
# Draws a headless run's timeline (coffee-shop --headless ... --timeline FILE.csv) as a PNG with gnuplot:
# balance and money earned on the left axis, cups and customers on the right, tables open as steps.
set -euo pipefail
if [ $# -ne 2 ]; then echo "usage: $0 TIMELINE.csv OUT.png" >&2; exit 2; fi
command -v gnuplot >/dev/null || { echo "needs gnuplot (apt-get install gnuplot-nox)" >&2; exit 1; }
gnuplot <<PLOT
set datafile separator ','
set terminal png size 1200,700 noenhanced
set output '$2'
set key top left
set grid
set xlabel 'simulated seconds'
set ylabel 'money'
set y2label 'cups, customers, tables x 10'
set ytics nomirror
set y2tics
plot '$1' using 1:2 every ::1 with lines lw 2 title 'balance', \
     '' using 1:3 every ::1 with lines lw 2 title 'money earned', \
     '' using 1:5 every ::1 axes x1y2 with lines title 'cups served', \
     '' using 1:6 every ::1 axes x1y2 with lines title 'customers served', \
     '' using 1:(\$7*10) every ::1 axes x1y2 with steps lw 2 title 'tables open x 10'
PLOT
