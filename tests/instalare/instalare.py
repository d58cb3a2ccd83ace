#!/usr/bin/env python3
"""cmake --install into a scratch prefix: the programs, their modules, the
manual pages and the completion where the system expects them, and the
installed programs on an example, finding their modules there: without the
installed drawing module the picture fails.

Usage: instalare.py BUILD_FOLDER EXAMPLE_FOLDER MODULE..."""

import os
import subprocess
import sys
import tempfile

import sprijin


def main():
    build, exemplu, module = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3:]
    esecuri = []
    with tempfile.TemporaryDirectory() as radacina:
        prefix = os.path.join(radacina, "prefix")
        with sprijin.manifest_pastrat(build):
            subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                           stdout=subprocess.DEVNULL)
        # The example run below is the installed copy.
        instalat = os.path.join("share/doc/eclipsa/examples", os.path.basename(exemplu))
        asteptate = ["bin/eclipsa", "bin/eclipsa-tabele",
                     "share/locale/en/LC_MESSAGES/eclipsa.mo",
                     "share/bash-completion/completions/eclipsa",
                     "share/bash-completion/completions/eclipsa-tabele"]
        asteptate += [os.path.join(instalat, f) for f in ("soare.dat", "luna.dat", "iesire.txt")]
        asteptate += ["lib/eclipsa/%s.so" % m for m in module]
        for cale in asteptate:
            if not os.path.isfile(os.path.join(prefix, cale)):
                esecuri.append("not installed: %s" % cale)
        esecuri += sprijin.paginile_instalate(os.path.join(prefix, "share/man"), build)
        exemplu = os.path.join(prefix, instalat)
        eclipsa = os.path.join(prefix, "bin", "eclipsa")
        tabele = os.path.join(prefix, "bin", "eclipsa-tabele")
        if "eclipsa_desen" in module and "eclipsa_fus" in module:
            esecuri.append(sprijin.ruleaza_pe_exemplu(eclipsa, exemplu, radacina))
        if "eclipsa_harta" in module:
            esecuri.append(sprijin.ruleaza_harta(tabele, radacina))
        # The modules used are the installed ones: without one, its work fails.
        if "eclipsa_desen" in module:
            os.remove(os.path.join(prefix, "lib/eclipsa/eclipsa_desen.so"))
            if not sprijin.ruleaza_pe_exemplu(eclipsa, exemplu, radacina):
                esecuri.append("the picture was drawn without the installed eclipsa_desen.so")
    esecuri = [e for e in esecuri if e]
    for e in esecuri:
        print("FAIL:", e)
    return 1 if esecuri else 0


if __name__ == "__main__":
    sys.exit(main())
