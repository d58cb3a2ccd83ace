// The drawing of the map with cairo, built as the module eclipsa_harta and
// loaded only for --harta: the generator's other runs load neither cairo
// nor netCDF. It reads the coastlines (linia_tarmului.h), lays the map out
// (schita_hartii.h) and draws it.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "comun/limba.h"
#include "comun/unghiuri.h"
#include "imagine/suprafata_cairo.h"
#include "imagine/text_cairo.h"
#include "tabele/harta.h"
#include "tabele/linia_tarmului.h"
#include "tabele/schita_hartii.h"

namespace tabele {

namespace {

// The palette the map's tests read back: keep them apart.
constexpr culoare alb{1.0, 1.0, 1.0};
constexpr culoare negru{0.0, 0.0, 0.0};
constexpr culoare ocean{200 / 255.0, 222 / 255.0, 240 / 255.0};
constexpr culoare uscat{236 / 255.0, 226 / 255.0, 196 / 255.0};
constexpr culoare tarm{105 / 255.0, 105 / 255.0, 105 / 255.0};
constexpr culoare granita{150 / 255.0, 120 / 255.0, 120 / 255.0};
constexpr culoare grila{150 / 255.0, 175 / 255.0, 200 / 255.0};
constexpr culoare limita_centrala{0.0, 40 / 255.0, 160 / 255.0};
constexpr culoare linie_centrala{200 / 255.0, 0.0, 0.0};
constexpr culoare penumbra{230 / 255.0, 120 / 255.0, 0.0};
constexpr culoare magnitudine{60 / 255.0, 140 / 255.0, 60 / 255.0};
constexpr culoare rasarit_apus{140 / 255.0, 40 / 255.0, 160 / 255.0};
constexpr culoare locul{0.0, 150 / 255.0, 150 / 255.0};

// A text on a white halo, readable over the lines under it.
void text_pe_fond(cairo_t* cr, double x, double y, const std::string& s, double marime,
                  aliniere a = aliniere::stanga) {
  const double x0 = inceputul_textului(cr, x, s, marime, a);
  cairo_move_to(cr, x0, y);
  cairo_text_path(cr, s.c_str());
  pune_culoarea(cr, alb);
  cairo_set_line_width(cr, 3.0);
  cairo_stroke(cr);
  pune_culoarea(cr, negru);
  cairo_move_to(cr, x0, y);
  cairo_show_text(cr, s.c_str());
  cairo_new_path(cr);  // no current point left for a later arc to join
}

// A line's points closer than this (pixels) to the last one drawn are
// skipped: the coastlines' hundred thousand points shrink to the picture's
// resolution.
constexpr double pasminim = 0.8;

// Adds `t` to the path; the number of points added.
std::size_t traseaza(cairo_t* cr, const traseu_desen& t) {
  if (t.size() < 2) return 0;
  cairo_move_to(cr, t[0].x, t[0].y);
  punct_desen ultimul = t[0];
  std::size_t n = 1;
  for (std::size_t i = 1; i < t.size(); ++i) {
    if (i + 1 < t.size() && std::fabs(t[i].x - ultimul.x) < pasminim &&
        std::fabs(t[i].y - ultimul.y) < pasminim)
      continue;
    cairo_line_to(cr, t[i].x, t[i].y);
    ultimul = t[i];
    ++n;
  }
  return n;
}

// Strokes many lines a few hundred points at a time: cairo strokes one
// path of a hundred thousand points several times slower than its pieces.
constexpr std::size_t puncte_pe_trasare = 400;
void traseaza_liniile(cairo_t* cr, const proiectie_ortografica& p,
                      const std::vector<std::vector<punct_geografic>>& linii) {
  std::size_t n = 0;
  for (const auto& g : linii) {
    for (const traseu_desen& t : linie_vizibila(p, g)) n += traseaza(cr, t);
    if (n >= puncte_pe_trasare) {
      cairo_stroke(cr);
      n = 0;
    }
  }
  cairo_stroke(cr);
}

struct stil {
  culoare c;
  double grosime;
  bool punctat;
};

stil stilul(fel_curba f) {
  switch (f) {
    case fel_curba::limita_nordica:
    case fel_curba::limita_sudica: return {limita_centrala, 2.4, false};
    case fel_curba::linie_centrala: return {linie_centrala, 2.2, false};
    case fel_curba::limita_penumbrei: return {penumbra, 1.8, false};
    case fel_curba::magnitudine: return {magnitudine, 1.1, false};
    case fel_curba::rasarit_apus: return {rasarit_apus, 1.5, true};
  }
  return {negru, 1.0, false};
}

void deseneaza_lumea(cairo_t* cr, const proiectie_ortografica& p, const lumea& l) {
  // One fill a level (the polygons come in the order of their levels): the
  // bins' pieces of one level do not overlap, and one path is far cheaper
  // to fill than thousands.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  for (std::size_t i = 0; i < l.poligoane.size();) {
    const int nivel = l.poligoane[i].nivel;
    for (; i < l.poligoane.size() && l.poligoane[i].nivel == nivel; ++i) {
      const traseu_desen t = poligon_vizibil(p, l.poligoane[i].puncte);
      if (t.size() < 3) continue;
      traseaza(cr, t);
      cairo_close_path(cr);
    }
    pune_culoarea(cr, nivel % 2 == 1 ? uscat : ocean);
    cairo_fill(cr);
  }
  // Thin lines of many short pieces: bevel joins, far cheaper to stroke.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
  pune_culoarea(cr, granita);
  cairo_set_line_width(cr, 0.6);
  traseaza_liniile(cr, p, l.granite);
  pune_culoarea(cr, tarm);
  cairo_set_line_width(cr, 0.7);
  traseaza_liniile(cr, p, l.tarmuri);
}

// The greatest eclipse's mark: a star of eight points.
void stea(cairo_t* cr, double x, double y) {
  cairo_new_path(cr);
  pune_culoarea(cr, linie_centrala);
  for (int k = 0; k < 16; ++k) {
    const double u = k * pi / 8.0, r = k % 2 == 0 ? 9.0 : 3.5;
    cairo_line_to(cr, x + r * std::sin(u), y - r * std::cos(u));
  }
  cairo_close_path(cr);
  cairo_fill_preserve(cr);
  pune_culoarea(cr, negru);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

void deseneaza_curbele(cairo_t* cr, const schita_hartii& s) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The faint ones first, the path of the central phase on top.
  for (const fel_curba f :
       {fel_curba::magnitudine, fel_curba::rasarit_apus, fel_curba::limita_penumbrei,
        fel_curba::limita_nordica, fel_curba::limita_sudica, fel_curba::linie_centrala}) {
    const stil st = stilul(f);
    pune_culoarea(cr, st.c);
    cairo_set_line_width(cr, st.grosime);
    const double liniute[] = {7.0, 5.0};
    cairo_set_dash(cr, st.punctat ? liniute : nullptr, st.punctat ? 2 : 0, 0.0);
    for (const curba_desen& c : s.curbe)
      if (c.fel == f)
        for (const traseu_desen& t : c.bucati) traseaza(cr, t);
    cairo_stroke(cr);
  }
  cairo_set_dash(cr, nullptr, 0, 0.0);
  for (const eticheta_desen& e : s.magnitudini) {
    pune_culoarea(cr, magnitudine);
    text_pe_fond(cr, e.loc.x, e.loc.y + 4.0, e.text, 11.0, aliniere::centru);
  }
  for (const eticheta_desen& e : s.marcaje) {
    pune_culoarea(cr, negru);
    cairo_new_path(cr);
    cairo_arc(cr, e.loc.x, e.loc.y, 2.6, 0, 2 * pi);
    cairo_fill(cr);
  }
  for (const eticheta_desen& e : s.textemarcaje) text_pe_fond(cr, e.loc.x, e.loc.y, e.text, 10.5);
  if (s.maxim) stea(cr, s.maxim->x, s.maxim->y);
  if (s.loc) {
    pune_culoarea(cr, locul);
    cairo_new_path(cr);
    cairo_arc(cr, s.loc->x, s.loc->y, 6.0, 0, 2 * pi);
    cairo_fill_preserve(cr);
    pune_culoarea(cr, negru);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
}

void deseneaza_legenda(cairo_t* cr, const schita_hartii& s) {
  const double x = 985.0;
  double y = 200.0;
  pune_culoarea(cr, negru);
  text(cr, x, y, tr("Legenda"), 14.0, aliniere::stanga, true);
  y += 26.0;
  for (const auto& [f, nume] :
       {std::pair{fel_curba::linie_centrala, de_tradus("linia centrala")},
        std::pair{fel_curba::limita_nordica, de_tradus("limitele fazei centrale")},
        std::pair{fel_curba::limita_penumbrei, de_tradus("limitele penumbrei (magnitudine 0)")},
        std::pair{fel_curba::magnitudine, de_tradus("magnitudine egala 0.2 .. 0.8")},
        std::pair{fel_curba::rasarit_apus, de_tradus("inceput sau sfarsit la rasarit, apus")}}) {
    // Only the curves the map has (a partial eclipse has no central path).
    const bool are = std::any_of(s.curbe.begin(), s.curbe.end(), [f](const curba_desen& c) {
      return !c.bucati.empty() &&
             (c.fel == f || (f == fel_curba::limita_nordica && c.fel == fel_curba::limita_sudica));
    });
    if (!are) continue;
    const stil st = stilul(f);
    pune_culoarea(cr, st.c);
    cairo_set_line_width(cr, st.grosime);
    const double liniute[] = {7.0, 5.0};
    cairo_set_dash(cr, st.punctat ? liniute : nullptr, st.punctat ? 2 : 0, 0.0);
    cairo_move_to(cr, x, y - 4.0);
    cairo_line_to(cr, x + 32.0, y - 4.0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0.0);
    pune_culoarea(cr, negru);
    text(cr, x + 42.0, y, tr(nume), 12.0);
    y += 22.0;
  }
  if (!s.marcaje.empty()) {
    pune_culoarea(cr, negru);
    cairo_arc(cr, x + 16.0, y - 4.0, 2.6, 0, 2 * pi);
    cairo_fill(cr);
    text(cr, x + 42.0, y, tr("ora maximului pe linia centrala (UT)"), 12.0);
    y += 22.0;
  }
  stea(cr, x + 16.0, y - 4.0);
  pune_culoarea(cr, negru);
  text(cr, x + 42.0, y, tr("maximul eclipsei"), 12.0);
  y += 22.0;
  pune_culoarea(cr, uscat);
  cairo_rectangle(cr, x + 4.0, y - 11.0, 24.0, 12.0);
  cairo_fill(cr);
  pune_culoarea(cr, negru);
  text(cr, x + 42.0, y, tr("uscat, tarmuri si granite (GSHHG)"), 12.0);
  y += 22.0;
  if (!s.legendaloc.empty()) {
    y += 14.0;
    pune_culoarea(cr, locul);
    cairo_arc(cr, x + 16.0, y - 5.0, 6.0, 0, 2 * pi);
    cairo_fill(cr);
    pune_culoarea(cr, negru);
    text(cr, x + 42.0, y, s.loc ? tr("locul dat") : tr("locul dat (pe fata nevazuta)"), 13.0,
         aliniere::stanga, true);
    for (const std::string& linie : s.legendaloc) {
      y += 19.0;
      text(cr, x + 42.0, y, linie, 12.0);
    }
  }
  y = inaltime_harta - 40.0;
  text(cr, x, y, tr("Proiectie ortografica centrata pe maximul eclipsei;"), 11.0);
  text(cr, x, y + 16.0, tr("meridiane si paralele la 15 grade."), 11.0);
}

void deseneaza(cairo_t* cr, const schita_hartii& s, const lumea& l) {
  pune_culoarea(cr, alb);
  cairo_paint(cr);
  pune_culoarea(cr, negru);
  double y = 36.0;
  for (std::size_t i = 0; i < s.titlu.size(); ++i) {
    text(cr, 30.0, y, s.titlu[i], i == 0 ? 21.0 : 13.5, aliniere::stanga, i == 0);
    y += i == 0 ? 26.0 : 20.0;
  }
  const proiectie_ortografica& p = s.proiectie;
  cairo_save(cr);
  cairo_arc(cr, p.cx, p.cy, p.raza, 0, 2 * pi);
  pune_culoarea(cr, ocean);
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  deseneaza_lumea(cr, p, l);
  pune_culoarea(cr, grila);
  cairo_set_line_width(cr, 0.5);
  for (const traseu_desen& t : s.grila) traseaza(cr, t);
  cairo_stroke(cr);
  deseneaza_curbele(cr, s);
  cairo_restore(cr);
  pune_culoarea(cr, negru);
  cairo_set_line_width(cr, 1.2);
  cairo_arc(cr, p.cx, p.cy, p.raza, 0, 2 * pi);
  cairo_stroke(cr);
  for (const eticheta_desen& e : s.grade)
    text_pe_fond(cr, e.loc.x, e.loc.y + 4.0, e.text, 11.0, aliniere::centru);
  deseneaza_legenda(cr, s);
}

// The PDF's page: A4 landscape (points), the picture scaled onto it.
constexpr double latimepagina = 842.0, inaltimepagina = 595.0;

}  // namespace

}  // namespace tabele

extern "C" [[gnu::visibility("default")]] int eclipsa_deseneaza_harta(
    const tabele::harta_eclipsei* h, const char* gshhg, int format, tabele::scriitor_harta scrie,
    void* context, std::string* mesaj) {
  using namespace tabele;
  rezultat<lumea> l = citeste_lumea(gshhg);
  if (!l.reusit()) {
    *mesaj = l.eroare.mesaj;
    return 2;
  }
  const schita_hartii s = schita_hartii_eclipsei(*h);
  return deseneaza_in_format(
      format, latime_harta, inaltime_harta, latimepagina, inaltimepagina, scrie, context,
      [&](cairo_t* cr) { deseneaza(cr, s, *l.valoare); }, mesaj);
}
