"""eclipsa-tabele replacing a pair, run end to end: many runs into one folder
at once give one run's pair; a second writer waits, or with --fara-asteptare
fails; SIGINT, SIGTERM and SIGHUP during a long write leave the old pair and
no temporary file, and a SIGKILL's leftovers go with the next run; a target
that is not a regular file, or one the user may not replace (a sticky folder,
as root), leaves the old pair whole.

Usage: verifica_perechea.py EXECUTABIL FOLDER_TEMPORAR"""

import fcntl
import os
import pwd
import select
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

EXE = os.path.abspath(sys.argv[1])
TMP = os.path.abspath(sys.argv[2])
LOC = ["--lat", "44.43", "--lon", "26.10"]
SCURT = LOC + ["--start", "2001-08-11 09:30:00", "--sfarsit", "2001-08-11 09:40:00"]
# About 1.8 million records: far longer than any check below waits.
LUNG = LOC + ["--start", "2001-08-11 09:30:00", "--sfarsit", "2001-08-11 14:30:00", "--pas", "0.01"]
LACAT = ".eclipsa-tabele.lacat"
TEMPORARE = (".soare.dat.nou", ".luna.dat.nou")
VECHI = {"soare.dat": b"Soarele vechi\r\n", "luna.dat": b"Luna veche\r\n"}
ASTEPT = "eclipsa-tabele: astept sa termine alt eclipsa-tabele care scrie in"
ASTEPTARE = 10  # s, the longest any check waits for the program

esecuri = []


def verifica(conditie, descriere):
    if not conditie:
        esecuri.append(descriere)
        print("ESEC:", descriere)


def semnale_implicite():
    """The child's stop signals at their default action, whatever ctest's are."""
    for s in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(s, signal.SIG_DFL)


def folder_cu_pereche_veche(nume):
    folder = os.path.join(TMP, nume)
    os.makedirs(folder)
    for tabel, text in VECHI.items():
        with open(os.path.join(folder, tabel), "wb") as f:
            f.write(text)
    return folder


def pereche_veche_intreaga(folder, caz):
    for tabel, text in VECHI.items():
        with open(os.path.join(folder, tabel), "rb") as f:
            verifica(f.read() == text, "%s: %s nu mai este cel vechi" % (caz, tabel))


def continut(folder):
    return sorted(os.listdir(folder))


def antet(cale):
    with open(cale, "rb") as f:
        return f.read().split(b"\r\n")[:14]


def pereche_noua(folder, caz):
    s, l = antet(os.path.join(folder, "soare.dat")), antet(os.path.join(folder, "luna.dat"))
    verifica(s[0].startswith(b"eclipsa-tabele") and s[1] == b"Corp: Soare" and l[1] == b"Corp: Luna",
             "%s: %r %r" % (caz, s[:2], l[:2]))
    verifica(s[:1] + s[2:] == l[:1] + l[2:], "%s: antete din rulari diferite:\n%r\n%r" % (caz, s, l))


def ruleaza(argumente, **optiuni):
    try:
        return subprocess.run([EXE] + argumente, capture_output=True, text=True, timeout=ASTEPTARE,
                              preexec_fn=semnale_implicite, **optiuni)
    except subprocess.TimeoutExpired:
        verifica(False, "%s: nu s-a terminat in %d s" % (" ".join(argumente), ASTEPTARE))
        return None


shutil.rmtree(TMP, ignore_errors=True)
os.makedirs(TMP)

# Many runs at once into one folder, each with its own DUT1: every one
# succeeds, those that wait say so once, and the two tables left are of one
# run (the DUT1 is in the header).
folder = os.path.join(TMP, "deodata")
rulari = []
for i in range(30):
    dut1 = "%.2f" % (-0.6 + 0.04 * i)
    rulari.append(subprocess.Popen([EXE] + SCURT + ["--dut1", dut1, "--dir", folder],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                   preexec_fn=semnale_implicite))
for i, p in enumerate(rulari):
    try:
        _, err = p.communicate(timeout=ASTEPTARE * 3)
    except subprocess.TimeoutExpired:
        p.kill()
        _, err = p.communicate()
    verifica(p.returncode == 0, "deodata %d: cod %s, %r" % (i, p.returncode, err))
    verifica(err in ("", ASTEPT + " %s\n" % folder), "deodata %d: %r" % (i, err))
verifica(continut(folder) == [LACAT, "luna.dat", "soare.dat"], "deodata: %s" % continut(folder))
pereche_noua(folder, "deodata")

# A writer that holds the lock: --fara-asteptare fails at once; without it
# the run waits, says so, and goes on once the lock is let go.
folder = folder_cu_pereche_veche("lacat_tinut")
with open(os.path.join(folder, LACAT), "w") as lacat:
    fcntl.flock(lacat, fcntl.LOCK_EX)
    r = ruleaza(SCURT + ["--dir", folder, "--fara-asteptare"])
    if r is not None:
        linii = r.stderr.split("\n")
        verifica(r.returncode == 1 and linii[0] == "eclipsa-tabele: alt eclipsa-tabele scrie acum "
                 "tabelele in %s" % folder and "--fara-asteptare" in linii[1] and len(linii) == 3,
                 "--fara-asteptare: cod %d, %r" % (r.returncode, r.stderr))
    pereche_veche_intreaga(folder, "--fara-asteptare")
    p = subprocess.Popen([EXE] + SCURT + ["--dir", folder], stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, preexec_fn=semnale_implicite)
    gata, _, _ = select.select([p.stderr], [], [], ASTEPTARE)
    linie = p.stderr.readline() if gata else ""
    verifica(linie == ASTEPT + " %s\n" % folder, "asteptare: %r" % linie)
    time.sleep(0.2)
    verifica(p.poll() is None, "asteptare: s-a terminat cu lacatul tinut, cod %s" % p.returncode)
    pereche_veche_intreaga(folder, "asteptare")
    fcntl.flock(lacat, fcntl.LOCK_UN)
try:
    rest = p.communicate(timeout=ASTEPTARE)[1]
except subprocess.TimeoutExpired:
    p.kill()
    rest = p.communicate()[1]
verifica(p.returncode == 0 and rest == "", "dupa asteptare: cod %s, %r" % (p.returncode, rest))
pereche_noua(folder, "dupa asteptare")


# A stop signal during a long write: the temporary files, private while
# written, are removed and the run ends by that signal, the old pair left.
# SIGKILL cannot be seen: its leftovers go with the next run.
def temporarele_scrise(folder, p):
    cale = os.path.join(folder, TEMPORARE[0])
    capat = time.monotonic() + ASTEPTARE
    while time.monotonic() < capat and p.poll() is None:
        try:
            if os.stat(cale).st_size > 0:
                return [stat.S_IMODE(os.stat(os.path.join(folder, t)).st_mode) for t in TEMPORARE]
        except FileNotFoundError:
            pass
        time.sleep(0.005)
    return None


for semnal in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGKILL):
    caz = signal.Signals(semnal).name
    folder = folder_cu_pereche_veche("semnal_" + caz)
    p = subprocess.Popen([EXE] + LUNG + ["--dir", folder], stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, preexec_fn=semnale_implicite)
    drepturi = temporarele_scrise(folder, p)
    verifica(drepturi == [0o600, 0o600], "%s: temporarele %s" % (caz, drepturi))
    p.send_signal(semnal)
    try:
        p.wait(timeout=ASTEPTARE)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
    err = p.stderr.read()
    p.stderr.close()
    verifica(p.returncode == -semnal, "%s: cod %s, %r" % (caz, p.returncode, err))
    pereche_veche_intreaga(folder, caz)
    if semnal == signal.SIGKILL:
        verifica(set(TEMPORARE) <= set(continut(folder)), "%s: %s" % (caz, continut(folder)))
        r = ruleaza(SCURT + ["--dir", folder])
        verifica(r is not None and r.returncode == 0, "%s, rularea urmatoare: %s" % (caz, r))
        pereche_noua(folder, caz + ", rularea urmatoare")
    verifica(continut(folder) == [LACAT, "luna.dat", "soare.dat"], "%s: %s" % (caz, continut(folder)))

# A soare.dat or luna.dat that is not a regular file is refused before
# anything is written: the other table stays, the thing itself too.
NEOBISNUITE = [
    ("soare.dat", lambda c: os.makedirs(os.path.join(c, "ceva")), "este un folder"),
    ("soare.dat", lambda c: os.symlink("luna.dat", c), "este o legatura simbolica"),
    ("luna.dat", lambda c: os.mkfifo(c), "este un FIFO"),
]
for i, (tabel, fa, fel) in enumerate(NEOBISNUITE):
    folder = folder_cu_pereche_veche("neobisnuit%d" % i)
    cale = os.path.join(folder, tabel)
    os.remove(cale)
    fa(cale)
    r = ruleaza(SCURT + ["--dir", folder])
    if r is None:
        continue
    linii = r.stderr.split("\n")
    verifica(r.returncode == 1 and linii[0] == "eclipsa-tabele: nu pot inlocui %s: %s, nu un tabel"
             % (cale, fel) and linii[1].startswith("Tabelele vechi nu au fost atinse") and len(linii) == 3,
             "%s %s: cod %d, %r" % (tabel, fel, r.returncode, r.stderr))
    verifica(continut(folder) == [LACAT, "luna.dat", "soare.dat"], "%s %s: %s" % (tabel, fel, continut(folder)))
    celalalt = "luna.dat" if tabel == "soare.dat" else "soare.dat"
    with open(os.path.join(folder, celalalt), "rb") as f:
        verifica(f.read() == VECHI[celalalt], "%s %s: %s atins" % (tabel, fel, celalalt))
    verifica(os.path.lexists(cale) and not stat.S_ISREG(os.lstat(cale).st_mode),
             "%s %s: inlocuit" % (tabel, fel))

# As root: a luna.dat of nobody's in a sticky folder, the generator run as
# another user who owns soare.dat. The exchange of luna.dat is refused after
# that of soare.dat has been made; soare.dat is put back.
if os.geteuid() == 0:
    altul = next(u for u in range(54321, 54400) if u not in {p.pw_uid for p in pwd.getpwall()})
    nobody = pwd.getpwnam("nobody")
    baza = tempfile.mkdtemp(dir=TMP)
    os.chmod(baza, 0o755)
    copie = os.path.join(baza, "eclipsa-tabele")
    shutil.copy2(EXE, copie)
    os.chmod(copie, 0o755)
    comun = os.path.join(baza, "comun")
    os.mkdir(comun)
    os.chmod(comun, 0o1777)
    for tabel, text in VECHI.items():
        cale = os.path.join(comun, tabel)
        with open(cale, "wb") as f:
            f.write(text)
        os.chmod(cale, 0o644)
    os.chown(os.path.join(comun, "soare.dat"), altul, altul)
    os.chown(os.path.join(comun, "luna.dat"), nobody.pw_uid, nobody.pw_gid)

    def ca_altul():
        semnale_implicite()
        os.setgroups([])
        os.setgid(altul)
        os.setuid(altul)

    r = subprocess.run([copie] + SCURT + ["--dir", comun], capture_output=True, text=True,
                       timeout=ASTEPTARE, preexec_fn=ca_altul)
    linii = r.stderr.split("\n")
    luna = os.path.join(comun, "luna.dat")
    verifica(r.returncode == 1 and linii[0] == "eclipsa-tabele: nu pot pune tabelul nou in locul lui "
             "%s: operatie nepermisa" % luna and linii[1].startswith("Tabelele vechi au ramas intregi")
             and len(linii) == 3, "folder lipicios: cod %d, %r" % (r.returncode, r.stderr))
    pereche_veche_intreaga(comun, "folder lipicios")
    verifica(continut(comun) == [LACAT, "luna.dat", "soare.dat"], "folder lipicios: %s" % continut(comun))
else:
    print("sarit: folderul lipicios cere root")

print("%d verificari esuate" % len(esecuri))
sys.exit(1 if esecuri else 0)
