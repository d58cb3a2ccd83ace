#!/bin/sh
# Partial solar eclipse of 2022 October 25 seen from Bucharest.
# Run from the repository root after a build.
build/tools/eclipsa-tabele --lat 44.43 --lon 26.10 --inaltime 80 \
    --start "2022-10-25 09:16:00" --sfarsit "2022-10-25 12:00:00" --pas 1 \
    --dir examples/2022-10-25-bucuresti
