#!/usr/bin/env python3
"""Memory of the picture and the series does not grow with the tables: the
program's peak resident memory (measured by HELPER, varf_de_memorie) with
-j, --imagine, --serie and --pas-serie on a synthetic pair of N records and
on one of 20 N stays within 2 MiB (the CSV is streamed, the curve a bounded
sample, the interpolation a window of four records).

usage: memorie.py PROGRAM HELPER WORKDIR
"""
import os
import shutil
import subprocess
import sys

AICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, AICI)
import tabele_sintetice  # noqa: E402

CRESTERE_MAXIMA_KIB = 2048


def varf(helper, prog, folder):
    rezultat = os.path.join(folder, "varf")
    subprocess.run([helper, rezultat, "200", prog, "-j", "-i", "i.png", "--serie", "s.csv",
                    "--pas-serie", "5"], cwd=folder, stdout=subprocess.DEVNULL, check=True)
    kib, stare = (int(x) for x in open(rezultat).read().split())
    assert os.waitstatus_to_exitcode(stare) == 0, stare
    return kib, os.path.getsize(os.path.join(folder, "s.csv"))


def main():
    prog, helper, lucru = (os.path.abspath(x) for x in sys.argv[1:4])
    shutil.rmtree(lucru, ignore_errors=True)
    masuri = []
    for n in (10000, 200000):
        folder = os.path.join(lucru, str(n))
        # A 0.5-s step keeps the whole eclipse in the larger pair's span.
        tabele_sintetice.scrie(folder, **dict(tabele_sintetice.CAZURI["totala"], pas=0.5, inregistrari=n))
        masuri.append((n,) + varf(helper, prog, folder))
        shutil.rmtree(folder)
    (n1, k1, c1), (n2, k2, c2) = masuri
    print(f"peak RSS {k1} KiB for {n1} records ({c1} bytes of CSV), {k2} KiB for {n2} records "
          f"({c2} bytes): growth {k2 - k1} KiB (tolerance {CRESTERE_MAXIMA_KIB} KiB)")
    ok = k2 - k1 <= CRESTERE_MAXIMA_KIB and c2 > 10 * c1
    print(f"memorie: {0 if ok else 1} failed")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
