#include "imagine/imagine.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "circumstante/discuri.h"
#include "comun/calendar.h"
#include "comun/unghiuri.h"
#include "scriere/fisier_temporar.h"
#include "scriere/geometrie_interpolata.h"
#include "scriere/motive.h"

std::optional<format_imagine> formatul_dupa_extensie(const std::string& cale) {
  const std::size_t punct = cale.find_last_of('.');
  if (punct == std::string::npos || cale.find('/', punct) != std::string::npos) return std::nullopt;
  std::string ext = cale.substr(punct + 1);
  for (char& x : ext) x = static_cast<char>(std::tolower(static_cast<unsigned char>(x)));
  if (ext == "png") return format_imagine::png;
  if (ext == "svg") return format_imagine::svg;
  if (ext == "pdf") return format_imagine::pdf;
  return std::nullopt;
}

void adauga_la_curba(curba& c, const moment& t, double zsoare, const geometrie& g) {
  const int luna = luna_din_litere(t.l1, t.l2, t.l3).value_or(1);
  if (c.inregistrari == 0) {
    c.zireper = zile_din_data(t.an, luna, t.zi);
    c.puncte.reserve(puncte_de_curba);
  }
  punct_de_curba p;
  p.t = secunde_de_la_reper(c.zireper, t.an, luna, t.zi, t.h, t.m, t.s);
  p.acoperire = acoperirea(g.semidiapsoare, g.semidiapluna, g.sep);
  p.magnitudine = magnitudinea(g.semidiapsoare, g.semidiapluna, g.sep);
  p.altitudine = 90.0 - zsoare;
  c.ultimul = p;
  if (c.inregistrari++ % c.pas != 0) return;
  if (c.puncte.size() == puncte_de_curba) {
    std::size_t j = 0;
    for (std::size_t i = 0; i < c.puncte.size(); i += 2) c.puncte[j++] = c.puncte[i];
    c.puncte.resize(j);
    c.pas *= 2;
    if ((c.inregistrari - 1) % c.pas != 0) return;
  }
  c.puncte.push_back(p);
}

namespace {

struct culoare {
  double r, g, b;
};
// The palette the picture's tests read back: keep them apart.
constexpr culoare alb{1.0, 1.0, 1.0};
constexpr culoare negru{0.0, 0.0, 0.0};
constexpr culoare soare_vizibil{1.0, 214 / 255.0, 64 / 255.0};
constexpr culoare limb_vizibil{1.0, 128 / 255.0, 0.0};
constexpr culoare luna_vizibila{45 / 255.0, 45 / 255.0, 70 / 255.0};
constexpr culoare soare_sub_orizont{190 / 255.0, 190 / 255.0, 190 / 255.0};
constexpr culoare limb_sub_orizont{130 / 255.0, 130 / 255.0, 130 / 255.0};
constexpr culoare luna_sub_orizont{95 / 255.0, 95 / 255.0, 95 / 255.0};
constexpr culoare sub_orizont{225 / 255.0, 225 / 255.0, 225 / 255.0};
constexpr culoare contact_rosu{220 / 255.0, 0.0, 0.0};
constexpr culoare curba_acoperire{0.0, 80 / 255.0, 220 / 255.0};
constexpr culoare curba_magnitudine{0.0, 160 / 255.0, 60 / 255.0};
constexpr culoare curba_altitudine{170 / 255.0, 60 / 255.0, 170 / 255.0};
constexpr culoare grila{0.88, 0.88, 0.88};

void pune_culoarea(cairo_t* cr, culoare c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

std::string cu_zecimale(double x, int zecimale) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", zecimale, x);
  return text;
}

enum class aliniere { stanga, centru, dreapta };

void text(cairo_t* cr, double x, double y, const std::string& s, double marime,
          aliniere a = aliniere::stanga, bool ingrosat = false) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         ingrosat ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, marime);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  double x0 = x;
  if (a == aliniere::centru) x0 = x - e.x_advance / 2.0;
  if (a == aliniere::dreapta) x0 = x - e.x_advance;
  cairo_move_to(cr, x0, y);
  cairo_show_text(cr, s.c_str());
}

// The hour of an instant, "09:41:26.0", UTC or local.
std::string ora(const rezultat_circumstante& r, const despre_tabele& d, double t, bool local) {
  if (r.date != motiv::niciunul) return "?";
  std::string s = local && d.fus ? ora_in_fus(*d.fus, r.zireper, t).text
                                 : text_calendaristic(precizeaza(r.zireper, t));
  return s.substr(s.find(' ') + 1);
}

// The refinement's records that hold `t` (the nearest to their middle):
// the disks' geometry at any event.
std::optional<geometrie_la_moment> geometria_la(const circumstante& c, double t) {
  const esantion* ales = nullptr;
  double departe = 0.0;
  auto incearca = [&](const esantion& e) {
    if (!e.gasit || e.n < 2) return;
    const double a = e.p[0].t, b = e.p[e.n - 1].t;
    if (t < a - 1e-6 || t > b + 1e-6) return;
    const double x = std::fabs(t - 0.5 * (a + b));
    if (ales == nullptr || x < departe) {
      ales = &e;
      departe = x;
    }
  };
  for (const esantion* e : {&c.intrareext, &c.iesireext, &c.intrareint, &c.iesireint, &c.minim})
    incearca(*e);
  for (int i = 0; i < c.norizont; ++i) incearca(c.orizont[i]);
  if (ales == nullptr) return std::nullopt;
  return interpoleaza_geometria(ales->p.data(), ales->n, t);
}

struct panou {
  std::string eticheta;
  double t = 0.0;
  geometrie_la_moment g;
  std::optional<double> unghiv;  // the contact point
  std::optional<double> unghip;
  std::string nota;  // a second line: magnitude, phase
};

std::vector<panou> panourile(const rezultat_circumstante& r, const circumstante& c,
                             const despre_tabele& d) {
  std::vector<panou> lista;
  for (std::size_t i = 0; i < 4; ++i) {
    const faza& f = r.contacte[i];
    if (!f.gasita) continue;
    const auto g = geometria_la(c, f.t);
    if (!g) continue;
    lista.push_back(
        {codul_contactului(i), f.t, *g, f.unghiv, unghiul_p_al_contactului(f, d.antet), ""});
  }
  if (r.maxim.gasita && r.tip != tip_eclipsa::niciuna) {
    if (const auto g = geometria_la(c, r.maxim.t))
      lista.push_back({"Maxim", r.maxim.t, *g, std::nullopt, std::nullopt,
                       "magnitudinea " + cu_zecimale(r.magnitudine, 4)});
  }
  int orizont = 0;
  for (const trecere_orizont& o : r.orizont) {
    if (o.faza == faza_eclipsei::inainte || o.faza == faza_eclipsei::dupa || orizont == 2) continue;
    if (const auto g = geometria_la(c, o.t)) {
      lista.push_back({o.rasarit ? "Rasarit" : "Apus", o.t, *g, std::nullopt, std::nullopt,
                       numele_fazei(o.faza)});
      ++orizont;
    }
  }
  std::stable_sort(lista.begin(), lista.end(),
                   [](const panou& a, const panou& b) { return a.t < b.t; });
  return lista;
}

// A point at bearing `v` (degrees from the zenith, counter-clockwise as
// seen: 90 to the left) and distance `d` from (cx, cy), y downward.
void spre(double cx, double cy, double v, double d, double& x, double& y) {
  x = cx - std::sin(in_radiani(v)) * d;
  y = cy - std::cos(in_radiani(v)) * d;
}

void deseneaza_panoul(cairo_t* cr, const panou& p, const rezultat_circumstante& r,
                      const despre_tabele& d, double x0, double y0, double latime,
                      double inaltimediscuri) {
  const double R = std::min(latime / 6.4, inaltimediscuri / 6.6);
  const double cx = x0 + latime / 2.0, cy = y0 + inaltimediscuri / 2.0;
  double altitudine = altitudinea(p.g.soare);
  if (std::fabs(altitudine) < 0.05) altitudine = 0.0;  // printed as 0.0, never -0.0
  const bool vizibil = altitudine >= 0.0;
  const double scara = R / p.g.ssoare;  // pixels per arcminute

  cairo_save(cr);
  cairo_rectangle(cr, x0, y0, latime, inaltimediscuri);
  cairo_clip(cr);
  // The horizon: altitude upward in the picture, to the disks' scale.
  const double yorizont = cy + altitudine * 60.0 * scara;
  const double ysus = y0 + 14.0, yjos = y0 + inaltimediscuri - 2.0;
  const double yh = std::clamp(yorizont, ysus, yjos);
  if (yorizont < y0 + inaltimediscuri) {
    pune_culoarea(cr, sub_orizont);
    const double y = std::max(yorizont, y0);
    cairo_rectangle(cr, x0, y, latime, y0 + inaltimediscuri - y);
    cairo_fill(cr);
  }

  // The disks twice: in colour above the horizon, greyed below it.
  double mx = 0.0, my = 0.0;
  spre(cx, cy, directia_lunii(p.g), p.g.sep * scara, mx, my);
  for (const bool deasupra : {true, false}) {
    cairo_save(cr);
    if (deasupra)
      cairo_rectangle(cr, x0, y0, latime, yorizont - y0);
    else
      cairo_rectangle(cr, x0, yorizont, latime, y0 + inaltimediscuri - yorizont);
    cairo_clip(cr);
    pune_culoarea(cr, deasupra ? soare_vizibil : soare_sub_orizont);
    cairo_arc(cr, cx, cy, R, 0, 2 * pi);
    cairo_fill(cr);
    pune_culoarea(cr, deasupra ? luna_vizibila : luna_sub_orizont);
    cairo_arc(cr, mx, my, p.g.sluna * scara, 0, 2 * pi);
    cairo_fill(cr);
    if (p.unghiv) {
      double px = 0.0, py = 0.0;
      spre(cx, cy, *p.unghiv, R, px, py);
      pune_culoarea(cr, contact_rosu);
      cairo_arc(cr, px, py, 5.0, 0, 2 * pi);
      cairo_fill(cr);
    }
    pune_culoarea(cr, deasupra ? limb_vizibil : limb_sub_orizont);
    cairo_set_line_width(cr, 2.5);
    cairo_arc(cr, cx, cy, R, 0, 2 * pi);
    cairo_stroke(cr);
    cairo_restore(cr);
  }

  // The horizon line when it crosses the panel; for a phase below it, a
  // dashed line at the panel's top with the Sun's altitude.
  if (yh == yorizont || !vizibil) {
    pune_culoarea(cr, negru);
    cairo_set_line_width(cr, 1.5);
    if (yh != yorizont) {
      const double linii[] = {6.0, 4.0};
      cairo_set_dash(cr, linii, 2, 0.0);
    }
    cairo_move_to(cr, x0 + 4, yh);
    cairo_line_to(cr, x0 + latime - 4, yh);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0.0);
    const std::string eticheta =
        yh == yorizont ? "orizont"
                       : "orizont (Soarele la " + cu_zecimale(altitudine, 1) + " grade)";
    text(cr, x0 + 6, yh < cy ? yh + 13 : yh - 4, eticheta, 10.5);
  }
  cairo_restore(cr);

  // The labels below the disks.
  double y = y0 + inaltimediscuri + 18.0;
  text(cr, cx, y, p.eticheta + "  " + ora(r, d, p.t, false) + " UTC", 13.5, aliniere::centru, true);
  if (d.fus) {
    y += 17.0;
    text(cr, cx, y, "local " + ora(r, d, p.t, true), 12.0, aliniere::centru);
  }
  y += 17.0;
  text(cr, cx, y, "h " + cu_zecimale(altitudine, 1) + "  az " + cu_zecimale(azimutul(p.g.soare), 1),
       12.0, aliniere::centru);
  if (p.unghiv) {
    y += 17.0;
    std::string s = "V " + cu_zecimale(*p.unghiv, 1);
    if (p.unghip) s += "  P " + cu_zecimale(*p.unghip, 1);
    text(cr, cx, y, s, 12.0, aliniere::centru);
  }
  if (!p.nota.empty()) {
    y += 17.0;
    text(cr, cx, y, p.nota, 12.0, aliniere::centru);
  }
  if (!vizibil) {
    y += 17.0;
    text(cr, cx, y, "sub orizont", 12.0, aliniere::centru);
  }
}

// The left axis: obscuration and magnitude, 0 to this.
constexpr double maxim_axa_stanga = 1.1;

void deseneaza_curba(cairo_t* cr, const rezultat_circumstante& r, const curba& k,
                     const despre_tabele& d, double x0, double y0, double latime, double inaltime) {
  std::vector<punct_de_curba> puncte = k.puncte;
  if (k.inregistrari > 0 && (puncte.empty() || puncte.back().t != k.ultimul.t))
    puncte.push_back(k.ultimul);
  // The refined events on the curve, so that its peak and its zeros are
  // the circumstances' own.
  auto adauga = [&](double t, double acoperire, double magnitudine) {
    const auto loc = std::lower_bound(puncte.begin(), puncte.end(), t,
                                      [](const punct_de_curba& p, double x) { return p.t < x; });
    if (loc == puncte.begin() || loc == puncte.end()) return;
    const punct_de_curba& a = *(loc - 1);
    const punct_de_curba& b = *loc;
    const double f = b.t > a.t ? (t - a.t) / (b.t - a.t) : 0.0;
    puncte.insert(loc,
                  {t, acoperire, magnitudine, a.altitudine + f * (b.altitudine - a.altitudine)});
  };
  if (r.general == motiv::niciunul) {
    if (r.maxim.gasita) adauga(r.maxim.t, r.acoperire, r.magnitudine);
    for (const std::size_t i : {std::size_t{0}, std::size_t{3}})
      if (r.contacte[i].gasita) adauga(r.contacte[i].t, 0.0, 0.0);
  }
  if (puncte.size() < 2) return;
  const double t0 = puncte.front().t, t1 = puncte.back().t;
  double amin = 0.0, amax = 0.0;
  for (const punct_de_curba& p : puncte) {
    amin = std::min(amin, p.altitudine);
    amax = std::max(amax, p.altitudine);
  }
  amin = std::floor(amin / 10.0) * 10.0;
  amax = std::max(std::ceil(amax / 10.0) * 10.0, amin + 10.0);
  auto X = [&](double t) { return x0 + (t - t0) / (t1 - t0) * latime; };
  auto Y = [&](double v) { return y0 + inaltime - v / maxim_axa_stanga * inaltime; };
  auto YA = [&](double a) { return y0 + inaltime - (a - amin) / (amax - amin) * inaltime; };

  // The time with the Sun below the horizon, shaded.
  pune_culoarea(cr, sub_orizont);
  for (std::size_t i = 0; i + 1 < puncte.size(); ++i) {
    const punct_de_curba& a = puncte[i];
    const punct_de_curba& b = puncte[i + 1];
    if (a.altitudine >= 0.0 && b.altitudine >= 0.0) continue;
    double ta = a.t, tb = b.t;
    if (a.altitudine >= 0.0) ta = a.t + (b.t - a.t) * a.altitudine / (a.altitudine - b.altitudine);
    if (b.altitudine >= 0.0) tb = a.t + (b.t - a.t) * a.altitudine / (a.altitudine - b.altitudine);
    cairo_rectangle(cr, X(ta), y0, std::max(X(tb) - X(ta), 0.6), inaltime);
  }
  cairo_fill(cr);

  // Grid and axes' labels.
  cairo_set_line_width(cr, 1.0);
  for (int i = 0; i <= 11; ++i) {
    const double v = i * 0.1;
    pune_culoarea(cr, grila);
    cairo_move_to(cr, x0, std::round(Y(v)) + 0.5);
    cairo_line_to(cr, x0 + latime, std::round(Y(v)) + 0.5);
    cairo_stroke(cr);
    if (i % 2 == 0) {
      pune_culoarea(cr, negru);
      text(cr, x0 - 6, Y(v) + 4, cu_zecimale(v, 1), 11.0, aliniere::dreapta);
    }
  }
  for (double a = amin; a <= amax + 1e-9; a += 10.0) {
    pune_culoarea(cr, negru);
    text(cr, x0 + latime + 6, YA(a) + 4, cu_zecimale(a, 0), 11.0);
  }
  // Hour marks: a round step giving some six to twelve of them.
  const double pasi[] = {60, 120, 300, 600, 900, 1800, 3600, 7200, 10800, 21600, 43200, 86400};
  double pas = pasi[11];
  for (const double p : pasi)
    if ((t1 - t0) / p <= 12.0) {
      pas = p;
      break;
    }
  for (double t = std::ceil(t0 / pas) * pas; t <= t1 + 1e-9; t += pas) {
    pune_culoarea(cr, grila);
    cairo_move_to(cr, std::round(X(t)) + 0.5, y0);
    cairo_line_to(cr, std::round(X(t)) + 0.5, y0 + inaltime);
    cairo_stroke(cr);
    pune_culoarea(cr, negru);
    if (r.date == motiv::niciunul) {
      const std::string h = ora(r, d, t, false);
      text(cr, X(t), y0 + inaltime + 15, h.substr(0, 5), 11.0, aliniere::centru);
      if (d.fus)
        text(cr, X(t), y0 + inaltime + 29, ora(r, d, t, true).substr(0, 5), 11.0, aliniere::centru);
    }
  }
  pune_culoarea(cr, negru);
  text(cr, x0 - 48, y0 + inaltime + 15, "UTC", 11.0);
  if (d.fus) text(cr, x0 - 48, y0 + inaltime + 29, "local", 11.0);

  // Contacts and the maximum.
  const double linii[] = {5.0, 4.0};
  cairo_set_dash(cr, linii, 2, 0.0);
  for (std::size_t i = 0; i < 4; ++i) {
    const faza& f = r.contacte[i];
    if (r.general != motiv::niciunul || !f.gasita) continue;
    pune_culoarea(cr, contact_rosu);
    cairo_move_to(cr, X(f.t), y0);
    cairo_line_to(cr, X(f.t), y0 + inaltime);
    cairo_stroke(cr);
    // Entries labelled left of their line, exits right.
    if (i < 2)
      text(cr, X(f.t) - 3, y0 + 12, codul_contactului(i), 11.0, aliniere::dreapta);
    else
      text(cr, X(f.t) + 3, y0 + 12, codul_contactului(i), 11.0);
  }
  cairo_set_dash(cr, nullptr, 0, 0.0);

  auto linie = [&](culoare c, double grosime, auto valoare, auto y) {
    pune_culoarea(cr, c);
    cairo_set_line_width(cr, grosime);
    cairo_move_to(cr, X(puncte[0].t), y(valoare(puncte[0])));
    for (std::size_t i = 1; i < puncte.size(); ++i)
      cairo_line_to(cr, X(puncte[i].t), y(valoare(puncte[i])));
    cairo_stroke(cr);
  };
  {
    const double liniute[] = {7.0, 4.0};
    cairo_set_dash(cr, liniute, 2, 0.0);
    linie(
        curba_altitudine, 1.5, [](const punct_de_curba& p) { return p.altitudine; }, YA);
    cairo_set_dash(cr, nullptr, 0, 0.0);
    pune_culoarea(cr, curba_altitudine);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, x0, std::round(YA(0.0)) + 0.5);
    cairo_line_to(cr, x0 + latime, std::round(YA(0.0)) + 0.5);
    cairo_stroke(cr);
  }
  linie(
      curba_magnitudine, 2.0, [](const punct_de_curba& p) { return p.magnitudine; }, Y);
  linie(
      curba_acoperire, 2.0, [](const punct_de_curba& p) { return p.acoperire; }, Y);
  if (r.general == motiv::niciunul && r.maxim.gasita) {
    pune_culoarea(cr, curba_acoperire);
    cairo_arc(cr, X(r.maxim.t), Y(r.acoperire), 4.0, 0, 2 * pi);
    cairo_fill(cr);
  }

  // The frame: crisp black lines the tests find.
  pune_culoarea(cr, negru);
  cairo_set_line_width(cr, 1.0);
  cairo_rectangle(cr, std::round(x0) + 0.5, std::round(y0) + 0.5, std::round(latime),
                  std::round(inaltime));
  cairo_stroke(cr);

  // Axis titles and the legend.
  text(cr, x0, y0 - 8, "acoperirea si magnitudinea (stanga), inaltimea Soarelui in grade (dreapta)",
       12.0);
  const double lx = x0 + latime - 330, ly = y0 - 8;
  const struct {
    culoare c;
    const char* nume;
  } legenda[] = {{curba_acoperire, "acoperirea"},
                 {curba_magnitudine, "magnitudinea"},
                 {curba_altitudine, "inaltimea"}};
  double x = lx;
  for (const auto& l : legenda) {
    pune_culoarea(cr, l.c);
    cairo_rectangle(cr, x, ly - 9, 14, 9);
    cairo_fill(cr);
    pune_culoarea(cr, negru);
    text(cr, x + 18, ly, l.nume, 11.0);
    x += 112;
  }
}

std::string titlul(const rezultat_circumstante& r) {
  if (r.general != motiv::niciunul) return "Eclipsa de Soare: circumstantele nu pot fi precizate";
  std::string data;
  if (r.date == motiv::niciunul && r.maxim.aplicabila) {
    const std::string s = text_calendaristic(precizeaza(r.zireper, r.maxim.t));
    data = ", " + s.substr(0, s.find(' '));
  }
  if (r.tip == tip_eclipsa::niciuna) return "Fara eclipsa de Soare in tabele" + data;
  return std::string("Eclipsa de Soare ") + numele_tipului(r.tip) + data;
}

void deseneaza(cairo_t* cr, const rezultat_circumstante& r, const circumstante& c, const curba& k,
               const despre_tabele& d) {
  pune_culoarea(cr, alb);
  cairo_paint(cr);
  pune_culoarea(cr, negru);
  text(cr, 30, 36, titlul(r), 22.0, aliniere::stanga, true);
  const antet_tabela& a = d.antet;
  std::string loc = a.areloc ? "Locul: latitudine " + cu_zecimale(std::fabs(a.latitudine), 4) +
                                   (a.latitudine < 0 ? " S" : " N") + ", longitudine " +
                                   cu_zecimale(std::fabs(a.longitudine), 4) +
                                   (a.longitudine < 0 ? " V" : " E") + ", inaltime " +
                                   cu_zecimale(a.inaltime, 0) + " m"
                             : std::string("Locul nu este dat in antetul tabelelor");
  if (a.aredeltat) loc += "; Delta T " + cu_zecimale(a.deltat, 2) + " s";
  text(cr, 30, 60, loc, 14.0);
  if (r.general == motiv::niciunul) {
    std::string s = "Magnitudinea " + cu_zecimale(r.magnitudine, 4) + ", acoperirea " +
                    cu_zecimale(100.0 * r.acoperire, 2) + "%";
    if (r.durata) s += ", durata " + text_durata(*r.durata);
    if (r.duratacentrala)
      s += std::string(r.tip == tip_eclipsa::totala ? ", totalitatea " : ", faza centrala ") +
           text_durata(*r.duratacentrala);
    text(cr, 30, 82, s, 14.0);
  }
  std::string timp = "Momentele in scara de timp a tabelelor (UTC)";
  if (d.fus) timp += "; ora locala: " + d.fus->nume;
  timp += ". Zenitul in sus.";
  text(cr, 30, 104, timp, 12.0);

  const std::vector<panou> lista =
      r.general == motiv::niciunul ? panourile(r, c, d) : std::vector<panou>{};
  const double ypanouri = 116.0, inaltimediscuri = 300.0;
  if (!lista.empty()) {
    const double latime =
        (latime_imagine - 40.0) / static_cast<double>(std::max<std::size_t>(lista.size(), 5));
    const double start = (latime_imagine - latime * static_cast<double>(lista.size())) / 2.0;
    for (std::size_t i = 0; i < lista.size(); ++i)
      deseneaza_panoul(cr, lista[i], r, d, start + latime * static_cast<double>(i), ypanouri,
                       latime, inaltimediscuri);
  }
  deseneaza_curba(cr, r, k, d, 80.0, 540.0, latime_imagine - 160.0, 300.0);
}

cairo_status_t scrie_in_fisier(void* f, const unsigned char* date, unsigned int n) {
  auto* fisier = static_cast<fisier_temporar*>(f);
  scrie_in_temporar(*fisier, reinterpret_cast<const char*>(date), n);
  return fisier->eroare == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

bool scrie_imaginea(const std::string& cale, format_imagine f, const rezultat_circumstante& r,
                    const circumstante& c, const curba& k, const despre_tabele& d,
                    std::string& mesaj) {
  fisier_temporar fisier;
  if (!deschide_temporar(fisier, cale, "imaginea", mesaj)) return false;
  cairo_surface_t* s = nullptr;
  switch (f) {
    case format_imagine::png:
      s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, latime_imagine, inaltime_imagine);
      break;
    case format_imagine::svg:
      s = cairo_svg_surface_create_for_stream(scrie_in_fisier, &fisier, latime_imagine,
                                              inaltime_imagine);
      cairo_svg_surface_set_document_unit(s, CAIRO_SVG_UNIT_PX);
      break;
    case format_imagine::pdf:
      s = cairo_pdf_surface_create_for_stream(scrie_in_fisier, &fisier, latime_imagine,
                                              inaltime_imagine);
      break;
  }
  cairo_t* cr = cairo_create(s);
  deseneaza(cr, r, c, k, d);
  cairo_status_t stare = cairo_status(cr);
  cairo_destroy(cr);
  if (f == format_imagine::png && stare == CAIRO_STATUS_SUCCESS)
    stare = cairo_surface_write_to_png_stream(s, scrie_in_fisier, &fisier);
  cairo_surface_finish(s);
  if (stare == CAIRO_STATUS_SUCCESS) stare = cairo_surface_status(s);
  cairo_surface_destroy(s);
  // Cairo's font caches hold fontconfig's patterns, and fontconfig its
  // configuration: both released, so that nothing of the picture outlives
  // it (a leak checker sees none).
  cairo_debug_reset_static_data();
  FcFini();
  if (stare != CAIRO_STATUS_SUCCESS && fisier.eroare == 0) {
    abandoneaza_temporar(fisier);
    mesaj = "nu pot desena imaginea " + cale + ": " + cairo_status_to_string(stare);
    return false;
  }
  return incheie_temporar(fisier, "imaginea", mesaj);
}
