"""A table pair copied with some of its lines changed: how the tests make a
bad pair out of a good one."""
import os


def copie_schimbata(sursa, dest, schimba):
    """Copies soare.dat and luna.dat of folder `sursa` into the new folder
    `dest`, each table's lines (split at LF, their CR kept) passed through
    `schimba(nume, linii)`, which returns the lines to write."""
    os.makedirs(dest)
    for nume in ("soare.dat", "luna.dat"):
        with open(os.path.join(sursa, nume), "rb") as intrare:
            linii = intrare.read().split(b"\n")
        with open(os.path.join(dest, nume), "wb") as iesire:
            iesire.write(b"\n".join(schimba(nume, linii)))
    return dest


def o_linie(tabel, index, text):
    """The change of a single line: line `index` of table `tabel` becomes `text`."""
    def schimba(nume, linii):
        if nume == tabel:
            linii[index] = text
        return linii
    return schimba
