// eclipsa-tabele: writes soare.dat and luna.dat, the apparent topocentric
// places of the Sun and the Moon for one place, for the eclipse program.
#include "argumente.h"
#include "scriere.h"

#include <libnova/libnova.h>

#include <cstdio>

int main(int argc, char **argv) {
    const tabele::linie_de_comanda linie = tabele::citeste_argumentele(argc, argv);
    switch (linie.ce) {
    case tabele::actiune::ajutor:
        std::fputs(tabele::textul_de_ajutor().c_str(), stdout);
        return 0;
    case tabele::actiune::versiune:
        std::printf("eclipsa-tabele %s (libnova %s)\n", ECLIPSA_VERSIUNE, LIBNOVA_VERSION);
        return 0;
    case tabele::actiune::eroare:
        std::fprintf(stderr, "eclipsa-tabele: %s\n", linie.mesaj.c_str());
        return 1;
    case tabele::actiune::genereaza:
        break;
    }
    if (const auto eroare = tabele::scrie_tabelele(linie.opt)) {
        std::fprintf(stderr, "eclipsa-tabele: %s\n", eroare->c_str());
        return 1;
    }
    std::printf("Scrise %s/soare.dat si %s/luna.dat, cate %lld inregistrari\n", linie.opt.dir.c_str(),
                linie.opt.dir.c_str(),
                static_cast<long long>(tabele::numar_de_inregistrari(linie.opt)));
    return 0;
}
