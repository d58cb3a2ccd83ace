#include "imagine/imagine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "circumstante/discuri.h"
#include "circumstante/geometrie_interpolata.h"
#include "comun/calendar.h"
#include "comun/limba.h"
#include "comun/unghiuri.h"
#include "comun/zecimale.h"
#include "platforma/modul.h"
#include "platforma/nume_in_mesaj.h"
#include "scriere/fisier_temporar.h"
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

void adauga_la_curba(curba& c, const instant& i, const geometrie& g) {
  if (c.refuz != motiv::niciunul) return;
  if (c.inregistrari == 0) c.puncte.reserve(puncte_de_curba);
  punct_de_curba p;
  p.t = i.cand.secunde;
  // The curve is drawn against time: the times must increase.
  motiv m = motivul_de_refuz(p.t, i.zsoare, i.asoare, i.zluna, i.aluna);
  if (m == motiv::niciunul && c.inregistrari > 0 && !(p.t > c.ultimul.t))
    m = motiv::moment_necrescator;
  if (m != motiv::niciunul) {
    c.refuz = m;
    c.inregistrarerefuzata = c.inregistrari + 1;
    return;
  }
  p.acoperire = acoperirea(g.semidiapsoare, g.semidiapluna, g.sep);
  p.magnitudine = magnitudinea(g.semidiapsoare, g.semidiapluna, g.sep);
  p.altitudine = 90.0 - i.zsoare;
  p.ssoare = g.semidiapsoare;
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

// The hour of an instant, "09:41:26.0", UTC or local.
std::string ora(const rezultat_circumstante& r, const despre_tabele& d, double t, bool local) {
  if (r.date != motiv::niciunul) return "?";
  std::string s = local && d.fus ? ora_in_fus(*d.fus, r.zireper, t).text
                                 : text_calendaristic(precizeaza(r.zireper, t));
  return s.substr(s.find(' ') + 1);
}

struct panou {
  std::string eticheta;
  double t = 0.0;
  geometrie_la_moment g;
  std::optional<double> unghiv;  // the contact point
  std::optional<double> unghip;
  std::vector<std::string> note;  // the lines after the angles: magnitude, phase
  bool vizibil = true;            // the Sun above the rule's horizon (a sunrise or sunset is)
};

// The contacts, the maximum, and two sunrises or sunsets inside the
// eclipse: the first two, or the first and the one at which the most of it
// is seen when that is a later one.
std::vector<panou> panourile(const rezultat_circumstante& r, const despre_tabele& d) {
  std::vector<panou> lista;
  for (std::size_t i = 0; i < 4; ++i) {
    const faza& f = r.contacte[i];
    if (!f.gasita || !f.discuri) continue;
    lista.push_back({codul_contactului(i),
                     f.t,
                     *f.discuri,
                     f.unghiv,
                     unghiul_p_al_contactului(f, d.antet),
                     {},
                     f.vizibila});
  }
  if (r.maxim.gasita && r.tip != tip_eclipsa::niciuna && r.maxim.discuri)
    lista.push_back({tr("Maxim"),
                     r.maxim.t,
                     *r.maxim.discuri,
                     std::nullopt,
                     std::nullopt,
                     {trf("magnitudinea %s", {cu_zecimale(r.magnitudine, 4)})},
                     r.maxim.vizibila});
  std::vector<std::size_t> orizont;
  for (std::size_t i = 0; i < r.orizont.size(); ++i) {
    const trecere_orizont& o = r.orizont[i];
    if (o.faza != faza_eclipsei::inainte && o.faza != faza_eclipsei::dupa && o.discuri)
      orizont.push_back(i);
  }
  if (orizont.size() > 2) {
    if (r.maximvazut && *r.maximvazut != orizont[0]) orizont[1] = *r.maximvazut;
    orizont.resize(2);
  }
  for (const std::size_t i : orizont) {
    const trecere_orizont& o = r.orizont[i];
    panou p{o.rasarit ? tr("Rasarit") : tr("Apus"),
            o.t,
            *o.discuri,
            std::nullopt,
            std::nullopt,
            {tr(numele_fazei(o.faza))},
            true};
    if (r.maximvazut == i)
      p.note.push_back(trf("vizibil: magnitudinea %s", {cu_zecimale(o.magnitudine, 4)}));
    lista.push_back(p);
  }
  std::stable_sort(lista.begin(), lista.end(),
                   [](const panou& a, const panou& b) { return a.t < b.t; });
  return lista;
}

std::string titlul(const rezultat_circumstante& r) {
  if (r.general != motiv::niciunul)
    return tr("Eclipsa de Soare: circumstantele nu pot fi precizate");
  std::string data;
  if (r.date == motiv::niciunul && r.maxim.aplicabila) {
    const std::string s = text_calendaristic(precizeaza(r.zireper, r.maxim.t));
    data = ", " + s.substr(0, s.find(' '));
  }
  if (r.tip == tip_eclipsa::niciuna) return trf("Fara eclipsa de Soare in tabele%s", {data});
  return trf("Eclipsa de Soare %s%s", {numele_tipului_vazut(r), data});
}

// The true altitude of a panel's horizon line: where the rule sees the
// Sun's centre (geometric), or its upper limb (apparent), at sunrise.
double inaltimea_liniei_orizontului(regula_orizont r) {
  return r == regula_orizont::geometric ? 0.0 : -refractia_la_orizont / 60.0;
}

// The panels' row: each panel's disks in an area this high, at least five
// panels' width across the picture, centred.
constexpr double ypanouri = 116.0, inaltimediscuri = 300.0;
constexpr double marime_eticheta_orizont = 10.5;

// A bound on the width of a text in DejaVu Sans at `marime` pixels: its
// widest advances are m, w, M and W (about 1 em); every other character of
// the labels is under 0.65 em.
double latimea_textului(const std::string& t, double marime) {
  double em = 0.0;
  for (const char c : t) em += (c == 'm' || c == 'w' || c == 'M' || c == 'W') ? 1.0 : 0.65;
  return em * marime;
}

bool se_ating(const caseta& c, const cerc& k) {
  const double x = std::clamp(k.x, c.x, c.x + c.latime);
  const double y = std::clamp(k.y, c.y, c.y + c.inaltime);
  return std::hypot(x - k.x, y - k.y) < k.raza;
}

bool cuprinde(const caseta& afara, const caseta& c) {
  return c.x >= afara.x && c.y >= afara.y && c.x + c.latime <= afara.x + afara.latime &&
         c.y + c.inaltime <= afara.y + afara.inaltime;
}

// A panel's disks and horizon in the picture, and the horizon's label
// beside its line, at either end, nearest the line where it clears both
// disks (the contact mark and the limb's stroke included).
void aseaza_panoul(panou_schita& p, double x0, double latime) {
  const double y0 = ypanouri, h = inaltimediscuri;
  p.zona = {x0, y0, latime, h};
  const double R = std::min(latime / 6.4, h / 6.6);
  const double cx = x0 + latime / 2.0, cy = y0 + h / 2.0;
  p.soare = {cx, cy, R};
  p.luna = {cx - std::sin(in_radiani(p.directie)) * p.sep * R,
            cy - std::cos(in_radiani(p.directie)) * p.sep * R, p.sluna * R};
  // The horizon: altitude upward in the picture, to the disks' scale.
  p.yorizont = cy + (p.altitudine - p.inaltimeorizont) * 60.0 * (R / p.ssoare);
  p.ylinie = std::clamp(p.yorizont, y0 + 14.0, y0 + h - 2.0);
  const bool inpanou = p.ylinie == p.yorizont;
  // Drawn when it crosses the panel; for a phase below it, dashed at the
  // panel's top with the Sun's altitude.
  p.arelinie = inpanou || p.yorizont < y0;
  p.punctata = !inpanou;
  if (!p.arelinie) return;
  eticheta_schita& e = p.orizont;
  const double afisata = std::fabs(p.altitudine) < 0.05 ? 0.0 : p.altitudine;  // never -0.0
  e.text = inpanou ? std::string(tr("orizont"))
                   : trf("orizont (Soarele la %s grade)", {cu_zecimale(afisata, 1)});
  e.marime = marime_eticheta_orizont;
  const double w = latimea_textului(e.text, e.marime);
  const double sus = 0.95 * e.marime, jos = 0.3 * e.marime;
  const cerc soare{cx, cy, R + 6.0}, luna{p.luna.x, p.luna.y, p.luna.raza + 2.0};
  const bool dedesubt = p.ylinie < cy;
  for (int k = 0; k < 24; ++k)
    for (const bool jos_de_linie : {dedesubt, !dedesubt})
      for (const double x : {x0 + 6.0, x0 + latime - 6.0 - w}) {
        const double y = jos_de_linie ? p.ylinie + 13.0 + 13.0 * k : p.ylinie - 4.0 - 13.0 * k;
        const caseta c{x, y - sus, w, sus + jos};
        if (cuprinde(p.zona, c) && !se_ating(c, soare) && !se_ating(c, luna)) {
          e.x = x, e.y = y, e.loc = c;
          return;
        }
      }
  // Nowhere clear (a Moon filling the panel): beside the line, as first tried.
  const double y = dedesubt ? p.ylinie + 13.0 : p.ylinie - 4.0;
  e.x = x0 + 6.0, e.y = y, e.loc = {e.x, y - sus, w, sus + jos};
}

// The left axis from 0 to a round value at least 1.1 times the curve's
// highest (a 1-2-5 step, two to ten divisions); the right one, the Sun's
// altitude, on the same grid lines, its step the least that spans the
// altitudes and the horizon.
void aseaza_axele(schita& s) {
  double maxim = 0.0, amin = std::min(0.0, s.altitudineorizont), amax = 0.0;
  for (const punct_de_curba& p : s.puncte) {
    maxim = std::max({maxim, p.magnitudine, p.acoperire});
    amin = std::min(amin, p.altitudine);
    amax = std::max(amax, p.altitudine);
  }
  double dorit = 1.1 * maxim;
  if (!(dorit > 0.0) || !std::isfinite(dorit)) dorit = 1.1;
  double pas = 0.0;
  int zecimale = 0;
  for (int k = -4; k <= 12 && pas == 0.0; ++k)
    for (const double m : {1.0, 2.0, 5.0}) {
      const double x = m * std::pow(10.0, k);
      if (std::ceil(dorit / x - 1e-9) <= 10.0) {
        pas = x;
        zecimale = std::max(0, -k);
        break;
      }
    }
  if (pas == 0.0) pas = dorit / 10.0;
  const int n = std::clamp(static_cast<int>(std::ceil(dorit / pas - 1e-9)), 2, 10);
  s.diviziuni = n;
  s.passtanga = pas;
  s.maximstanga = n * pas;
  s.zecimalestanga = zecimale;
  s.pasaltitudine = 90.0;
  s.altitudineminima = -90.0;
  for (const double x : {1.0, 2.0, 5.0, 10.0, 15.0, 20.0, 30.0, 45.0, 60.0, 90.0}) {
    const double jos = std::floor(amin / x) * x;
    if (jos + n * x >= amax - 1e-9) {
      s.pasaltitudine = x;
      s.altitudineminima = jos;
      break;
    }
  }
}

}  // namespace

schita schita_imaginii(const rezultat_circumstante& r, const curba& k, const despre_tabele& d) {
  schita s;
  s.titlu = titlul(r);
  const antet_tabela& a = d.antet;
  s.loc = a.areloc ? trf("Locul: latitudine %s%s, longitudine %s%s, inaltime %s m",
                         {cu_zecimale(std::fabs(a.latitudine), 4), a.latitudine < 0 ? " S" : " N",
                          cu_zecimale(std::fabs(a.longitudine), 4), a.longitudine < 0 ? " W" : " E",
                          cu_zecimale(a.inaltime, 0)})
                   : std::string(tr("Locul nu este dat in antetul tabelelor"));
  if (a.aredeltat) s.loc += trf("; Delta T %s s", {cu_zecimale(a.deltat, 2)});
  const bool precizate = r.general == motiv::niciunul;
  if (precizate) {
    // With the greatest eclipse below the horizon, the most of it seen.
    const faza_aratata m = maximul_aratat(r);
    s.rezumat = trf(m.lamaxim ? de_tradus("Magnitudinea %s, acoperirea %s%%")
                              : de_tradus("Magnitudinea vizibila %s, acoperirea %s%%"),
                    {cu_zecimale(m.magnitudine, 4), cu_zecimale(100.0 * m.acoperire, 2)});
    if (!m.lamaxim)
      s.rezumat += trf(m.rasarit ? de_tradus(", la rasarit (maximul, %s, sub orizont)")
                                 : de_tradus(", la apus (maximul, %s, sub orizont)"),
                       {cu_zecimale(r.magnitudine, 4)});
    else if (r.tip != tip_eclipsa::niciuna && r.maxim.gasita && !r.maxim.vizibila)
      s.rezumat += tr(" (sub orizont in toata eclipsa din tabele)");
    if (r.durata) s.rezumat += trf(", durata %s", {text_durata(*r.durata)});
    if (r.duratacentrala) {
      // The report's own words, "Durata totalitatii: ", in the line.
      std::string nume = numele_fazei_centrale(r.tip);
      nume[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(nume[0])));
      s.rezumat += ", " + nume.substr(0, nume.size() - 2) + " " + text_durata(*r.duratacentrala);
    }
  }
  s.timp = tr("Momentele in scara de timp a tabelelor (UTC)");
  if (d.fus) s.timp += trf("; ora locala: %s", {d.fus->nume});
  s.timp += tr(". Zenitul in sus.");

  if (precizate) {
    for (const panou& p : panourile(r, d)) {
      panou_schita x;
      x.titlu = p.eticheta + "  " + ora(r, d, p.t, false) + " UTC";
      if (d.fus) x.linii.push_back(trf("local %s", {ora(r, d, p.t, true)}));
      x.altitudine = altitudinea(p.g.soare);
      const double h = std::fabs(x.altitudine) < 0.05 ? 0.0 : x.altitudine;  // never -0.0
      x.linii.push_back("h " + cu_zecimale(h, 1) + "  az " + cu_zecimale(azimutul(p.g.soare), 1));
      if (p.unghiv) {
        std::string v = "V " + cu_zecimale(*p.unghiv, 1);
        if (p.unghip) v += "  P " + cu_zecimale(*p.unghip, 1);
        x.linii.push_back(v);
        x.arecontact = true;
        x.unghiv = *p.unghiv;
      }
      x.linii.insert(x.linii.end(), p.note.begin(), p.note.end());
      if (!p.vizibil) x.linii.push_back(tr("sub orizont"));
      x.sep = p.g.sep / p.g.ssoare;
      x.sluna = p.g.sluna / p.g.ssoare;
      x.directie = directia_lunii(p.g);
      x.ssoare = p.g.ssoare;
      x.inaltimeorizont = inaltimea_liniei_orizontului(r.regula);
      s.panouri.push_back(x);
    }
    const double latime =
        (latime_imagine - 40.0) / static_cast<double>(std::max<std::size_t>(s.panouri.size(), 5));
    const double start = (latime_imagine - latime * static_cast<double>(s.panouri.size())) / 2.0;
    for (std::size_t i = 0; i < s.panouri.size(); ++i)
      aseaza_panoul(s.panouri[i], start + latime * static_cast<double>(i), latime);
  }

  // The curve, with the refined events in it, so that its peak and its
  // zeros are the circumstances' own.
  s.puncte = k.puncte;
  if (k.inregistrari > 0 && (s.puncte.empty() || s.puncte.back().t != k.ultimul.t))
    s.puncte.push_back(k.ultimul);
  auto adauga = [&](double t, double acoperire, double magnitudine,
                    std::optional<double> altitudine = std::nullopt) {
    const auto loc = std::lower_bound(s.puncte.begin(), s.puncte.end(), t,
                                      [](const punct_de_curba& p, double x) { return p.t < x; });
    if (loc == s.puncte.begin() || loc == s.puncte.end()) return;
    const punct_de_curba& a = *(loc - 1);
    const punct_de_curba& b = *loc;
    const double f = b.t > a.t ? (t - a.t) / (b.t - a.t) : 0.0;
    const double h = altitudine ? *altitudine : a.altitudine + f * (b.altitudine - a.altitudine);
    s.puncte.insert(loc, {t, acoperire, magnitudine, h, a.ssoare + f * (b.ssoare - a.ssoare)});
  };
  if (precizate) {
    if (r.maxim.gasita) adauga(r.maxim.t, r.acoperire, r.magnitudine);
    for (const std::size_t i : {std::size_t{0}, std::size_t{3}})
      if (r.contacte[i].gasita) adauga(r.contacte[i].t, 0.0, 0.0);
    // The sunrises and sunsets, so that the shading turns at their instants.
    for (const trecere_orizont& o : r.orizont) {
      const bool in = o.faza != faza_eclipsei::inainte && o.faza != faza_eclipsei::dupa;
      adauga(o.t, in ? o.acoperire : 0.0, in ? o.magnitudine : 0.0, o.altitudine);
    }
    for (std::size_t i = 0; i < 4; ++i)
      if (r.contacte[i].gasita)
        s.contacte.push_back({r.contacte[i].t, codul_contactului(i), i < 2});
    s.aremaxim = r.maxim.gasita;
    s.tmaxim = r.maxim.t;
    s.acoperiremaxima = r.acoperire;
  }
  if (s.puncte.size() >= 2 && r.date == motiv::niciunul) {
    // Hour marks: a round step giving some six to twelve of them.
    // Past twelve days, a day while the marks stay apart on the axis, then
    // whole days again giving at most twelve.
    const double t0 = s.puncte.front().t, t1 = s.puncte.back().t;
    const double pasi[] = {60, 120, 300, 600, 900, 1800, 3600, 7200, 10800, 21600, 43200, 86400};
    double pas = pasi[11];
    for (const double p : pasi)
      if ((t1 - t0) / p <= 12.0) {
        pas = p;
        break;
      }
    if ((t1 - t0) / pas >= marcaje_maxime - 1) pas = std::ceil((t1 - t0) / pas / 12.0) * pas;
    const double primul = std::ceil(t0 / pas) * pas;
    for (int i = 0; i < marcaje_maxime; ++i) {
      const double t = primul + i * pas;
      if (!(t <= t1 + 1e-9)) break;
      s.marcaje.push_back({t, ora(r, d, t, false).substr(0, 5),
                           d.fus ? ora(r, d, t, true).substr(0, 5) : std::string()});
    }
  }
  s.culocal = d.fus.has_value();
  // The rule's horizon for each point, and the curve's line at that of the
  // greatest eclipse's semidiameter (the semidiameter changes its place by
  // well under a pixel).
  for (punct_de_curba& p : s.puncte) p.orizont = inaltimea_rasaritului(r.regula, p.ssoare);
  double ssoare = r.ssoaremax;
  if (!(ssoare > 0.0) && !s.puncte.empty()) ssoare = s.puncte.front().ssoare;
  s.altitudineorizont = inaltimea_rasaritului(r.regula, ssoare);
  s.numeorizont = trf("orizontul %s", {tr(numele_orizontului(r.regula))});
  aseaza_axele(s);
  return s;
}

stare scrie_imaginea(fisier_temporar& fisier, functia_de_desen deseneaza, format_imagine f,
                     const rezultat_circumstante& r, const curba& k, const despre_tabele& d,
                     hartie h) {
  if (k.refuz != motiv::niciunul) {
    abandoneaza_temporar(fisier);
    return trf("imaginea nu poate fi desenata: %s",
               {descrie_motivul_inregistrarii(k.refuz, k.inregistrarerefuzata)}) +
           "\n" + sfatul_motivului(k.refuz);
  }
  schita s = schita_imaginii(r, k, d);
  s.pagina = h;
  const int format = f == format_imagine::svg ? 1 : f == format_imagine::pdf ? 2 : 0;
  std::string motiv;
  if (deseneaza(&s, format, scrie_in_temporar_pentru_modul, &fisier, &motiv) != 0 &&
      fisier.eroare == 0) {
    abandoneaza_temporar(fisier);
    return trf("nu pot desena imaginea %s: %s", {numele_in_mesaj(fisier.tinta), motiv});
  }
  return incheie_temporar(fisier, de_tradus("imaginea"));
}

// The drawing module, kept loaded (platforma/modul.h).
rezultat<functia_de_desen> incarca_desenul() {
  const locul_modulului loc{"eclipsa_desen.so", ECLIPSA_MODUL_DE_DESEN_DIN_BIN,
                            ECLIPSA_MODUL_DE_DESEN};
  const rezultat<void*> f = functia_din_modul(loc, numele_functiei_de_desen);
  if (f.reusit()) return reinterpret_cast<functia_de_desen>(*f.valoare);
  return stare(trf("nu pot incarca modulul de desen eclipsa_desen.so: %s", {f.eroare.mesaj}) +
               "\n" + tr(sfat_modul));
}
