#include "argumente.h"

#include "deltat.h"
#include "timp.h"

#include <getopt.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace tabele {

namespace {

enum cod_optiune : int {
    optlat = 1000,
    optlon,
    optinaltime,
    optstart,
    optsfarsit,
    optpas,
    optdir,
    optdeltat,
};

std::optional<double> citeste_numarul(const char *text) {
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    errno = 0;
    char *sfarsit = nullptr;
    const double valoare = std::strtod(text, &sfarsit);
    if (errno != 0 || *sfarsit != '\0' || !std::isfinite(valoare)) {
        return std::nullopt;
    }
    return valoare;
}

linie_de_comanda eroare(std::string mesaj) { return {actiune::eroare, {}, std::move(mesaj)}; }

// `arg` as a number from `minim` to `maxim`, into `v`; otherwise why not:
// "<nume> nu este un numar: ..." or "<nume> trebuie sa fie <interval>: ...".
std::optional<std::string> numar_in_interval(const char *arg, const char *nume, double minim,
                                             double maxim, const char *interval, double &v) {
    const auto x = citeste_numarul(arg);
    if (!x) {
        return std::string(nume) + " nu este un numar: " + arg;
    }
    if (*x < minim || *x > maxim) {
        return std::string(nume) + " trebuie sa fie " + interval + ": " + arg;
    }
    v = *x;
    return std::nullopt;
}

}  // namespace

std::int64_t numar_de_inregistrari(const optiuni &opt) { return (opt.sfarsit - opt.start) / opt.pas + 1; }

linie_de_comanda citeste_argumentele(int argc, char **argv) {
    static const option lungi[] = {
        {"lat", required_argument, nullptr, optlat},
        {"lon", required_argument, nullptr, optlon},
        {"inaltime", required_argument, nullptr, optinaltime},
        {"start", required_argument, nullptr, optstart},
        {"sfarsit", required_argument, nullptr, optsfarsit},
        {"pas", required_argument, nullptr, optpas},
        {"dir", required_argument, nullptr, optdir},
        {"deltat", required_argument, nullptr, optdeltat},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {nullptr, 0, nullptr, 0},
    };
    optind = 0;  // restart the scan (GNU)
    opterr = 0;  // the messages below replace getopt's

    optiuni opt{{0.0, 0.0, 0.0}, 0, 0, tickuripesecunda, ".", false, 0.0};
    std::optional<double> lat, lon;
    const char *textstart = nullptr;
    const char *textsfarsit = nullptr;

    for (;;) {
        const int c = getopt_long(argc, argv, ":hV", lungi, nullptr);
        if (c == -1) {
            break;
        }
        const char *arg = optarg;
        switch (c) {
        case 'h':
            return {actiune::ajutor, opt, {}};
        case 'V':
            return {actiune::versiune, opt, {}};
        case optlat: {
            double v = 0.0;
            if (auto m = numar_in_interval(arg, "latitudinea", -90.0, 90.0, "intre -90 si 90 de grade", v)) {
                return eroare(*m);
            }
            lat = v;
            break;
        }
        case optlon: {
            double v = 0.0;
            if (auto m = numar_in_interval(arg, "longitudinea", -180.0, 180.0,
                                           "intre -180 si 180 de grade (est pozitiv)", v)) {
                return eroare(*m);
            }
            lon = v;
            break;
        }
        case optinaltime:
            if (auto m = numar_in_interval(arg, "inaltimea", -1000.0, 20000.0, "intre -1000 si 20000 m",
                                           opt.obs.inaltime)) {
                return eroare(*m);
            }
            break;
        case optstart:
            textstart = arg;
            break;
        case optsfarsit:
            textsfarsit = arg;
            break;
        case optpas: {
            const auto pas = citeste_pasul(arg);
            if (!pas) {
                return eroare(std::string("pasul trebuie sa fie un numar de secunde mai mare ca 0, cu cel mult 4 "
                                          "zecimale: ") + arg);
            }
            opt.pas = *pas;
            break;
        }
        case optdir:
            if (*arg == '\0') {
                return eroare("folderul dat cu --dir este gol");
            }
            opt.dir = arg;
            break;
        case optdeltat: {
            const auto dt = citeste_numarul(arg);
            if (!dt || std::fabs(*dt) > 100000.0) {
                return eroare(std::string("Delta T trebuie sa fie un numar de secunde intre -100000 si 100000: ") + arg);
            }
            opt.deltatfix = true;
            opt.deltat = *dt;
            break;
        }
        case ':':
            return eroare(std::string("optiunea ") + argv[optind - 1] + " cere o valoare");
        default:
            if (optopt != 0) {
                return eroare(std::string("optiune necunoscuta: -") + static_cast<char>(optopt));
            }
            return eroare(std::string("optiune necunoscuta: ") + argv[optind - 1]);
        }
    }
    if (optind < argc) {
        return eroare(std::string("argument neasteptat: ") + argv[optind]);
    }
    if (!lat) {
        return eroare("lipseste optiunea --lat");
    }
    if (!lon) {
        return eroare("lipseste optiunea --lon");
    }
    if (textstart == nullptr) {
        return eroare("lipseste optiunea --start");
    }
    if (textsfarsit == nullptr) {
        return eroare("lipseste optiunea --sfarsit");
    }
    const std::string formatdata = " (se asteapta \"AAAA-LL-ZZ HH:MM:SS[.ssss]\", UTC, anii " +
                                   std::to_string(anminim) + "-" + std::to_string(anmaxim) + ")";
    const auto start = citeste_momentul(textstart);
    if (!start) {
        return eroare(std::string("data de inceput nu este valida: ") + textstart + formatdata);
    }
    const auto sfarsit = citeste_momentul(textsfarsit);
    if (!sfarsit) {
        return eroare(std::string("data de sfarsit nu este valida: ") + textsfarsit + formatdata);
    }
    if (*sfarsit < *start) {
        return eroare(std::string("sfarsitul (") + textsfarsit + ") este inaintea inceputului (" + textstart + ")");
    }
    opt.obs.lat = *lat;
    opt.obs.lon = *lon;
    opt.start = *start;
    opt.sfarsit = *sfarsit;
    if (numar_de_inregistrari(opt) > inregistrarimaxime) {
        return eroare("tabelul ar avea " + std::to_string(numar_de_inregistrari(opt)) +
                      " de inregistrari, peste limita de " + std::to_string(inregistrarimaxime) +
                      "; mariti pasul sau scurtati intervalul");
    }
    return {actiune::genereaza, opt, {}};
}

std::string textul_de_ajutor() {
    return "Utilizare: eclipsa-tabele --lat GRADE --lon GRADE --start DATA --sfarsit DATA [optiuni]\n"
           "\n"
           "Scrie in folderul dat tabelele soare.dat si luna.dat pentru programul eclipsa:\n"
           "pozitiile aparente topocentrice (fara refractie) ale Soarelui si Lunii, cate\n"
           "o inregistrare pe moment: data, ora UTC, distanta zenitala si azimutul (de la\n"
           "nord spre est) in grade, minute si secunde de arc, distanta in UA.\n"
           "Efemeride: libnova (VSOP87 si ELP 2000-82B).\n"
           "\n"
           "Optiuni:\n"
           "  --lat GRADE        latitudinea geodetica, -90 .. 90 (nord pozitiv)\n"
           "  --lon GRADE        longitudinea, -180 .. 180 (est pozitiv, vest negativ)\n"
           "  --inaltime METRI   inaltimea deasupra elipsoidului WGS84, -1000 .. 20000\n"
           "                     (implicit 0)\n"
           "  --start DATA       primul moment, UTC: \"AAAA-LL-ZZ HH:MM:SS[.ssss]\"\n"
           "                     (sau cu T in loc de spatiu), anii 1600-2500\n"
           "  --sfarsit DATA     ultimul moment, UTC, acelasi format; nu inaintea startului;\n"
           "                     tabelul se opreste la ultimul pas care nu il depaseste\n"
           "  --pas SECUNDE      pasul, mai mare ca 0, cu cel mult 4 zecimale (implicit 1)\n"
           "  --dir FOLDER       unde se scriu soare.dat si luna.dat (implicit .);\n"
           "                     folderul se creeaza daca lipseste\n"
           "  --deltat SECUNDE   foloseste acest TT - UTC in locul modelului (valori IERS\n"
           "                     1970-2024, altfel Espenak-Meeus 2006)\n"
           "  -h, --help         afiseaza acest text si iese\n"
           "  -V, --version      afiseaza versiunea si iese\n"
           "\n"
           "Un tabel are cel mult 10000000 de inregistrari. Fisierele se scriu intai sub\n"
           "nume temporare si se redenumesc doar daca au fost scrise complet.\n"
           "\n"
           "Exemplu:\n"
           "  eclipsa-tabele --lat 44.43 --lon 26.10 --inaltime 80 \\\n"
           "      --start \"1999-08-11 09:30:00\" --sfarsit \"1999-08-11 12:40:00\" --pas 1 --dir .\n"
           "\n"
           "Cod de iesire: 0 reusita, 1 orice eroare (argumente gresite sau necunoscute,\n"
           "folder care nu poate fi scris, disc plin).\n";
}

}  // namespace tabele
