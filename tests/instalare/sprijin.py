"""What the installation tests share: the options a --help text lists, read
on their own (not through tools/instalare/ajutor.py), and a run on an example."""

import gzip
import os
import re
import subprocess


def optiunile_din_ajutor(program, limba=None):
    """Every option the --help of `program` (in `limba`, when given) lists: the
    names at the head of each line of its options section."""
    limba = ["--limba", limba] if limba else []
    text = subprocess.run([program] + limba + ["--help"], check=True, capture_output=True,
                          text=True).stdout
    optiuni, in_sectiune = set(), False
    for linie in text.splitlines():
        if linie.strip() in ("Optiuni:", "Options:"):
            in_sectiune = True
        elif in_sectiune and linie and not linie.startswith(" "):
            break
        elif in_sectiune:
            cap = re.match(r"\s{2,6}((?:-\w, )?--?[\w-]+)", linie)
            if cap:
                optiuni.update(n.strip() for n in cap.group(1).split(","))
    assert len(optiuni) > 5, "no options section in %s --help" % program
    return optiuni


def ruleaza_pe_exemplu(eclipsa, exemplu, folder):
    """Runs `eclipsa -n -i` with a local time on the tables of `exemplu`: the
    drawing module and the zone module both loaded. Returns a failure, or ''."""
    imagine = os.path.join(folder, "eclipsa.png")
    r = subprocess.run([eclipsa, "-n", "-i", imagine, "--fus-orar", "Europe/Bucharest",
                        os.path.join(exemplu, "soare.dat"), os.path.join(exemplu, "luna.dat")],
                       capture_output=True)
    if r.returncode != 0:
        return "%s -i: exit %d: %s" % (eclipsa, r.returncode, r.stderr.decode(errors="replace"))
    with open(imagine, "rb") as f:
        if f.read(8) != b"\x89PNG\r\n\x1a\n":
            return "%s -i did not write a PNG" % eclipsa
    # The standard lines are the example's, after its introductory screen.
    with open(os.path.join(exemplu, "iesire.txt"), "rb") as f:
        asteptat = f.read()
    r = subprocess.run([eclipsa, "-n"], cwd=exemplu, capture_output=True)
    if r.returncode != 0 or not r.stdout or not asteptat.endswith(r.stdout):
        return "%s -n: not the example's lines: %r" % (eclipsa, r.stdout[:200])
    return ""


def ruleaza_harta(tabele, folder):
    """eclipsa-tabele --harta: the map's module loaded. A failure, or ''."""
    harta = os.path.join(folder, "harta.svg")
    r = subprocess.run([tabele, "--eclipsa", "2026-08-12", "--harta", harta],
                       capture_output=True)
    if r.returncode != 0 or not os.path.exists(harta):
        return "%s --harta: exit %d: %s" % (tabele, r.returncode,
                                            r.stderr.decode(errors="replace"))
    return ""


class manifest_pastrat:
    """Keeps the build folder's install_manifest.txt (the list a user removes
    to uninstall) as it was, over an install or a cpack run that rewrites it."""

    def __init__(self, build):
        self.cale = os.path.join(build, "install_manifest.txt")

    def __enter__(self):
        try:
            with open(self.cale, "rb") as f:
                self.continut = f.read()
        except FileNotFoundError:
            self.continut = None
        return self

    def __exit__(self, *exceptie):
        if self.continut is None:
            if os.path.exists(self.cale):
                os.remove(self.cale)
        else:
            with open(self.cale, "wb") as f:
                f.write(self.continut)
        return False

PAGINI = ["man1/eclipsa.1", "man1/eclipsa-tabele.1", "en/man1/eclipsa.1",
          "en/man1/eclipsa-tabele.1"]


def paginile_instalate(man, build):
    """The manual pages under `man` (an installed share/man): each one gzip'd,
    as the system's are, and the page the build wrote. Failures, as a list."""
    esecuri = []
    for pagina in PAGINI:
        cale = os.path.join(man, pagina + ".gz")
        if not os.path.isfile(cale):
            esecuri.append("not installed: %s" % cale)
            continue
        with gzip.open(cale, "rb") as f, \
                open(os.path.join(build, "tools/instalare/man", pagina), "rb") as g:
            if f.read() != g.read():
                esecuri.append("%s is not the page the build wrote" % cale)
    return esecuri
