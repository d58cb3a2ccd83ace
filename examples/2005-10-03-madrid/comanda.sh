#!/bin/sh
# Annular solar eclipse of 2005 October 3 seen from Madrid.
# Run from the repository root after a build.
build/tools/eclipsa-tabele --lat 40.42 --lon -3.70 --inaltime 657 \
    --start "2005-10-03 07:30:00" --sfarsit "2005-10-03 10:34:00" --pas 1 \
    --dir examples/2005-10-03-madrid
