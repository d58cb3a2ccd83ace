#!/usr/bin/env python3
"""cpack -G DEB: eclipsa_VERSION_ARCH.deb holds the programs, the modules, the
manual pages and the completion; its Depends are the libraries dpkg-shlibdeps
found (the modules' too) and the data packages; unpacked with dpkg -x into a
scratch root, its programs run on an example, finding their modules there.

Usage: pachet.py BUILD_FOLDER EXAMPLE_FOLDER VERSION MODULE..."""

import glob
import os
import re
import subprocess
import sys
import tempfile

import sprijin

# A library of each part, found by dpkg-shlibdeps: the program's (libc,
# libstdc++), the generator's (libnova, ERFA), and the modules'.
BIBLIOTECI = {None: ["libc6", "libstdc++6", "libnova", "liberfa"],
              "eclipsa_desen": ["libcairo2", "libfontconfig1"],
              "eclipsa_fus": ["libdate-tz"],
              "eclipsa_harta": ["libnetcdf"]}
DATE = ["casacore-data-jpl-de405", "tzdata", "fonts-dejavu-core"]


def main():
    build, exemplu, versiune = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3]
    module = sys.argv[4:]
    esecuri = []
    with tempfile.TemporaryDirectory() as scratch:
        with sprijin.manifest_pastrat(build):
            subprocess.run(["cpack", "--config", os.path.join(build, "CPackConfig.cmake"),
                            "-G", "DEB", "-B", scratch], check=True, stdout=subprocess.DEVNULL)
        arhitectura = subprocess.run(["dpkg", "--print-architecture"], check=True,
                                     capture_output=True, text=True).stdout.strip()
        pachet = os.path.join(scratch, "eclipsa_%s_%s.deb" % (versiune, arhitectura))
        if not os.path.isfile(pachet):
            print("FAIL: no %s; made: %s" % (pachet, glob.glob(scratch + "/*.deb")))
            return 1

        info = subprocess.run(["dpkg-deb", "-I", pachet], check=True, capture_output=True,
                              text=True).stdout
        camp = re.search(r"^ Depends: (.*)$", info, re.M)
        depinde = [d.split()[0] for d in camp.group(1).split(", ")] if camp else []
        for nume in BIBLIOTECI[None] + sum((BIBLIOTECI[m] for m in module), []) + DATE:
            if not any(d.startswith(nume) for d in depinde):
                esecuri.append("Depends lacks %s: %s" % (nume, depinde))
        if not re.search(r"^ Recommends: .*gmt-gshhg-low", info, re.M):
            esecuri.append("Recommends lacks gmt-gshhg-low")

        radacina = os.path.join(scratch, "radacina")
        # The example run below is the package's copy.
        instalat = os.path.join("usr/share/doc/eclipsa/examples", os.path.basename(exemplu))
        subprocess.run(["dpkg", "-x", pachet, radacina], check=True)
        for cale in ["usr/bin/eclipsa", "usr/bin/eclipsa-tabele", "usr/share/locale/en/LC_MESSAGES/eclipsa.mo",
                     os.path.join(instalat, "soare.dat"), os.path.join(instalat, "luna.dat"),
                     "usr/share/bash-completion/completions/eclipsa",
                     "usr/share/bash-completion/completions/eclipsa-tabele"] + [
                         "usr/lib/eclipsa/%s.so" % m for m in module]:
            if not os.path.isfile(os.path.join(radacina, cale)):
                esecuri.append("not in the package: %s" % cale)
        esecuri += sprijin.paginile_instalate(os.path.join(radacina, "usr/share/man"), build)
        exemplu = os.path.join(radacina, instalat)
        eclipsa = os.path.join(radacina, "usr/bin/eclipsa")
        if "eclipsa_desen" in module and "eclipsa_fus" in module:
            esecuri.append(sprijin.ruleaza_pe_exemplu(eclipsa, exemplu, scratch))
        if "eclipsa_harta" in module:
            esecuri.append(sprijin.ruleaza_harta(os.path.join(radacina, "usr/bin/eclipsa-tabele"),
                                                 scratch))
    esecuri = [e for e in esecuri if e]
    for e in esecuri:
        print("FAIL:", e)
    return 1 if esecuri else 0


if __name__ == "__main__":
    sys.exit(main())
