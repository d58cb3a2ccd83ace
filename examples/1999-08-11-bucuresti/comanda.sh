#!/bin/sh
# Total solar eclipse of 1999 August 11 seen from Bucharest.
# Run from the repository root after a build.
build/tools/eclipsa-tabele --lat 44.43 --lon 26.10 --inaltime 80 \
    --start "1999-08-11 09:30:00" --sfarsit "1999-08-11 12:40:00" --pas 1 \
    --dir examples/1999-08-11-bucuresti
