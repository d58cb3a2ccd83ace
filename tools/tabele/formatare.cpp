#include "formatare.h"

#include <libnova/libnova.h>

#include <array>
#include <cmath>
#include <cstdio>

namespace tabele {

namespace {

constexpr std::int64_t unitatipesecunda = 100000;  // 10^zecimalesecunde
constexpr std::int64_t unitatipegrad = 3600 * unitatipesecunda;

std::string formateaza(const char *sablon, auto... valori) {
    std::array<char, 256> text{};
    std::snprintf(text.data(), text.size(), sablon, valori...);
    return text.data();
}

}  // namespace

unghi_sexagesimal imparte_unghiul(double grade, bool circular) {
    std::int64_t total = std::llround(grade * static_cast<double>(unitatipegrad));
    if (circular) {
        total %= 360 * unitatipegrad;
        if (total < 0) {
            total += 360 * unitatipegrad;
        }
    }
    const std::int64_t g = total / unitatipegrad;
    const std::int64_t rest = total - g * unitatipegrad;
    const auto m = static_cast<int>(rest / (60 * unitatipesecunda));
    return {g, m, rest - m * 60 * unitatipesecunda};
}

std::string scrie_inregistrarea(std::int64_t tickuri, const pozitie_orizontala &p) {
    const moment_calendar t = calendar_din_tickuri(tickuri);
    const unghi_sexagesimal z = imparte_unghiul(p.distzenit, false);
    const unghi_sexagesimal a = imparte_unghiul(p.azimut, true);
    return formateaza("%04d %s %02d %02d:%02d:%02lld.%04lld  %3lld %02d %02lld.%05lld  %3lld %02d %02lld.%05lld  %.12f\r\n",
                      t.an, nume_luna(t.luna), t.zi, t.ora, t.minut,
                      static_cast<long long>(t.tickurisecunda / tickuripesecunda),
                      static_cast<long long>(t.tickurisecunda % tickuripesecunda),
                      static_cast<long long>(z.grade), z.minute, static_cast<long long>(z.secunde / unitatipesecunda),
                      static_cast<long long>(z.secunde % unitatipesecunda),
                      static_cast<long long>(a.grade), a.minute, static_cast<long long>(a.secunde / unitatipesecunda),
                      static_cast<long long>(a.secunde % unitatipesecunda), p.dist / uatabel);
}

std::vector<std::string> scrie_antetul(const descriere_tabel &d) {
    const std::string deltat =
        d.deltatfix ? formateaza("Delta T = TT - UTC: %.3f s, fix (dat de utilizator); UT1 = UTC", d.deltat)
                    : formateaza("Delta T = TT - UTC: %.3f s la inceput; valori IERS 1970-2024, altfel Espenak-Meeus "
                                 "2006; UT1 = UTC",
                                 d.deltat);
    std::vector<std::string> linii = {
        formateaza("eclipsa-tabele %s - efemeride pentru eclipsa", ECLIPSA_VERSIUNE),
        formateaza("Corp: %s", d.corp),
        formateaza("Loc: latitudine %.6f, longitudine %.6f (est pozitiv), inaltime %.1f m (WGS84)", d.obs.lat,
                   d.obs.lon, d.obs.inaltime),
        "Scara de timp: UTC",
        formateaza("Inceput: %s UTC", scrie_momentul(d.start).c_str()),
        formateaza("Sfarsit: %s UTC", scrie_momentul(d.sfarsit).c_str()),
        formateaza("Pas: %s s, %lld inregistrari", scrie_pasul(d.pas).c_str(), static_cast<long long>(d.inregistrari)),
        formateaza("Efemeride: libnova %s, VSOP87 (Pamantul) si ELP 2000-82B (Luna), serii complete", LIBNOVA_VERSION),
        deltat,
        "Pozitii aparente topocentrice: timp-lumina, aberatie, nutatie (IAU 1980), precesie (IAU 1976), paralaxa",
        "Fara refractie",
        formateaza("Distanta observator-corp in UA de %.0f km", uatabel),
        "Coloane: an luna zi hh:mm:ss.ssss | distanta zenitala g ' \" | azimut (de la nord spre est) g ' \" | distanta UA",
        "----------------------------------------------------------------------------------------------------",
    };
    for (auto &linie : linii) {
        linie += "\r\n";
    }
    return linii;
}

}  // namespace tabele
