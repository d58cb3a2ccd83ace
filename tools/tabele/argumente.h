// Command line of eclipsa-tabele.
#pragma once

#include "efemeride.h"

#include <cstdint>
#include <string>

namespace tabele {

// Largest table written, in records per file.
inline constexpr std::int64_t inregistrarimaxime = 10000000;

struct optiuni {
    observator obs;
    std::int64_t start;    // ticks (timp.h)
    std::int64_t sfarsit;
    std::int64_t pas;
    std::string dir;
    bool deltatfix;        // --deltat given
    double deltat;         // s
};

enum class actiune { genereaza, ajutor, versiune, eroare };

struct linie_de_comanda {
    actiune ce;
    optiuni opt;
    std::string mesaj;  // the error, when ce == actiune::eroare
};

// Reads argv with getopt_long; can be called more than once.
linie_de_comanda citeste_argumentele(int argc, char **argv);

// Records in a table from start to sfarsit inclusive.
std::int64_t numar_de_inregistrari(const optiuni &opt);

std::string textul_de_ajutor();

}  // namespace tabele
