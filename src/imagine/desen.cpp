// The drawing of the picture with cairo, built as the module eclipsa_desen
// and loaded only when a picture is asked for: the program's plain runs
// never load cairo and its libraries. It draws a `schita` (schita.h) and
// knows nothing else of the program.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "comun/limba.h"
#include "comun/unghiuri.h"
#include "comun/zecimale.h"
#include "imagine/schita.h"
#include "imagine/suprafata_cairo.h"
#include "imagine/text_cairo.h"

namespace {

// The palette the picture's tests read back: keep them apart.
constexpr culoare alb{1.0, 1.0, 1.0};
constexpr culoare negru{0.0, 0.0, 0.0};
constexpr culoare soare_vizibil{1.0, 214 / 255.0, 64 / 255.0};
constexpr culoare limb_vizibil{1.0, 128 / 255.0, 0.0};
constexpr culoare luna_vizibila{45 / 255.0, 45 / 255.0, 70 / 255.0};
constexpr culoare soare_sub_orizont{190 / 255.0, 190 / 255.0, 190 / 255.0};
constexpr culoare limb_sub_orizont{130 / 255.0, 130 / 255.0, 130 / 255.0};
constexpr culoare luna_sub_orizont{95 / 255.0, 95 / 255.0, 95 / 255.0};
// One tone for three places: the ground below a panel's horizon, the shaded spans behind the curve
// and the legend's swatch that names them, so the legend stays true if it changes.
constexpr culoare sub_orizont{225 / 255.0, 225 / 255.0, 225 / 255.0};
constexpr culoare contact_rosu{220 / 255.0, 0.0, 0.0};
constexpr culoare curba_acoperire{0.0, 80 / 255.0, 220 / 255.0};
constexpr culoare curba_magnitudine{0.0, 160 / 255.0, 60 / 255.0};
constexpr culoare curba_altitudine{170 / 255.0, 60 / 255.0, 170 / 255.0};
constexpr culoare grila{235 / 255.0, 235 / 255.0, 235 / 255.0};  // lighter than the shading

// A point at bearing `v` (degrees from the zenith, counter-clockwise as
// seen: 90 to the left) and distance `d` from (cx, cy), y downward.
void spre(double cx, double cy, double v, double d, double& x, double& y) {
  // With v = 0 the point is straight up at (cx, cy - d); with v = 90 the sine is 1 and it lands at
  // (cx - d, cy), on the left.
  x = cx - std::sin(in_radiani(v)) * d;
  y = cy - std::cos(in_radiani(v)) * d;
}

// A panel as the layout placed it (schita.h).
void deseneaza_panoul(cairo_t* cr, const panou_schita& p) {
  const double x0 = p.zona.x, y0 = p.zona.y, latime = p.zona.latime;
  const double inaltimediscuri = p.zona.inaltime;
  const double R = p.soare.raza, cx = p.soare.x, cy = p.soare.y;
  const double yorizont = p.yorizont;

  // The clip keeps disks and horizon inside the panel's area. It must be restored before the
  // labels, which lie below that area and would be cut away.
  cairo_save(cr);
  cairo_rectangle(cr, x0, y0, latime, inaltimediscuri);
  cairo_clip(cr);
  // A horizon above the panel shades all of it, through the max; one below the panel's bottom
  // shades nothing.
  if (yorizont < y0 + inaltimediscuri) {
    pune_culoarea(cr, sub_orizont);
    const double y = std::max(yorizont, y0);
    cairo_rectangle(cr, x0, y, latime, y0 + inaltimediscuri - y);
    cairo_fill(cr);
  }

  // The disks twice: in colour above the horizon, greyed below it.
  for (const bool deasupra : {true, false}) {
    // A cairo clip can only shrink, so each pass saves and restores its own; without that the
    // second half would be intersected with the first and come out empty. When the horizon is
    // outside the panel, one of the rectangles has a negative height and lies wholly beyond the
    // panel's clip, so that pass paints nothing.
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
    cairo_arc(cr, p.luna.x, p.luna.y, p.luna.raza, 0, 2 * pi);
    cairo_fill(cr);
    // The contact mark sits on the Sun's limb and keeps its red in both passes, so a contact below
    // the horizon still stands out on the grey.
    if (p.arecontact) {
      double px = 0.0, py = 0.0;
      spre(cx, cy, p.unghiv, R, px, py);
      pune_culoarea(cr, contact_rosu);
      cairo_arc(cr, px, py, 5.0, 0, 2 * pi);
      cairo_fill(cr);
    }
    // The limb is stroked after the Moon's disk, so the Sun's full outline shows even where the
    // Moon covers it.
    pune_culoarea(cr, deasupra ? limb_vizibil : limb_sub_orizont);
    cairo_set_line_width(cr, 2.5);
    cairo_arc(cr, cx, cy, R, 0, 2 * pi);
    cairo_stroke(cr);
    cairo_restore(cr);
  }

  if (p.arelinie) {
    pune_culoarea(cr, negru);
    cairo_set_line_width(cr, 1.5);
    if (p.punctata) {
      const double linii[] = {6.0, 4.0};
      cairo_set_dash(cr, linii, 2, 0.0);
    }
    cairo_move_to(cr, x0 + 4, p.ylinie);
    cairo_line_to(cr, x0 + latime - 4, p.ylinie);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0.0);
    text(cr, p.orizont.x, p.orizont.y, p.orizont.text, p.orizont.marime);
  }
  cairo_restore(cr);

  // The labels below the disks.
  double y = y0 + inaltimediscuri + 18.0;
  text(cr, cx, y, p.titlu, 13.5, aliniere::centru, true);
  for (const std::string& linie : p.linii) {
    y += 17.0;
    text(cr, cx, y, linie, 12.0, aliniere::centru);
  }
}

// Draws back to front: shading, grid, contact lines, curves, frame, legend. A later step covers an
// earlier one, so the order matters.
void deseneaza_curba(cairo_t* cr, const schita& s, double x0, double y0, double latime,
                     double inaltime) {
  const std::vector<punct_de_curba>& puncte = s.puncte;
  // With fewer than two points there is no time span to divide by in X; the axes, frame and legend
  // are left out too.
  if (puncte.size() < 2) return;
  const double t0 = puncte.front().t, t1 = puncte.back().t;
  const int n = s.diviziuni;
  const double amin = s.altitudineminima, amax = amin + n * s.pasaltitudine;
  // X needs t1 > t0, and Y a positive top value, which aseaza_axele provides. For YA, with amin =
  // -10, a step of 10 and n = 6, amax is 50, so an altitude of 20 falls halfway up the frame.
  auto X = [&](double t) { return x0 + (t - t0) / (t1 - t0) * latime; };
  auto Y = [&](double v) { return y0 + inaltime - v / s.maximstanga * inaltime; };
  auto YA = [&](double a) { return y0 + inaltime - (a - amin) / (amax - amin) * inaltime; };

  // The time with the Sun below the horizon of the run's rule, shaded.
  pune_culoarea(cr, sub_orizont);
  for (std::size_t i = 0; i + 1 < puncte.size(); ++i) {
    const punct_de_curba& a = puncte[i];
    const punct_de_curba& b = puncte[i + 1];
    // Heights above each point's own horizon. Where the sign changes, the crossing is
    // interpolated: ha = 2 and hb = -1 over 60 s gives 60 * 2 / 3, so shading starts 40 s after a.
    // The divisor cannot be zero, as one height is negative and the other is not.
    const double ha = a.altitudine - a.orizont, hb = b.altitudine - b.orizont;
    if (ha >= 0.0 && hb >= 0.0) continue;
    double ta = a.t, tb = b.t;
    if (ha >= 0.0) ta = a.t + (b.t - a.t) * ha / (ha - hb);
    if (hb >= 0.0) tb = a.t + (b.t - a.t) * ha / (ha - hb);
    // The rectangles gather in one path and are filled once, so neighbours join without seams; the
    // minimum width keeps a very short span visible.
    cairo_rectangle(cr, X(ta), y0, std::max(X(tb) - X(ta), 0.6), inaltime);
  }
  cairo_fill(cr);

  // One set of grid lines, both axes labelled on it.
  cairo_set_line_width(cr, 1.0);
  // Both scales span n steps over the same height, so line i serves i * passtanga on the left and
  // amin + i * pasaltitudine on the right.
  for (int i = 0; i <= n; ++i) {
    const double y = y0 + inaltime - inaltime * i / n;
    pune_culoarea(cr, grila);
    // Half a pixel off a whole number centres a line one unit wide on a pixel row, which keeps it
    // sharp in a raster picture.
    cairo_move_to(cr, x0, std::round(y) + 0.5);
    cairo_line_to(cr, x0 + latime, std::round(y) + 0.5);
    cairo_stroke(cr);
    pune_culoarea(cr, negru);
    text(cr, x0 - 6, y + 4, cu_zecimale(i * s.passtanga, s.zecimalestanga), 11.0,
         aliniere::dreapta);
    text(cr, x0 + latime + 6, y + 4, cu_zecimale(amin + i * s.pasaltitudine, 0), 11.0);
  }
  for (const marcaj_de_timp& m : s.marcaje) {
    pune_culoarea(cr, grila);
    cairo_move_to(cr, std::round(X(m.t)) + 0.5, y0);
    cairo_line_to(cr, std::round(X(m.t)) + 0.5, y0 + inaltime);
    cairo_stroke(cr);
    pune_culoarea(cr, negru);
    text(cr, X(m.t), y0 + inaltime + 15, m.utc, 11.0, aliniere::centru);
    if (!m.local.empty()) text(cr, X(m.t), y0 + inaltime + 29, m.local, 11.0, aliniere::centru);
  }
  pune_culoarea(cr, negru);
  text(cr, x0 - 48, y0 + inaltime + 15, "UTC", 11.0);
  if (s.culocal) text(cr, x0 - 48, y0 + inaltime + 29, tr("local"), 11.0);

  // Contacts and the maximum.
  const double linii[] = {5.0, 4.0};
  cairo_set_dash(cr, linii, 2, 0.0);
  for (const contact_schita& c : s.contacte) {
    pune_culoarea(cr, contact_rosu);
    cairo_move_to(cr, X(c.t), y0);
    cairo_line_to(cr, X(c.t), y0 + inaltime);
    cairo_stroke(cr);
    // Entries labelled left of their line, exits right.
    if (c.intrare)
      text(cr, X(c.t) - 3, y0 + 12, c.cod, 11.0, aliniere::dreapta);
    else
      text(cr, X(c.t) + 3, y0 + 12, c.cod, 11.0);
  }
  cairo_set_dash(cr, nullptr, 0, 0.0);

  // Strokes one curve through all the points: `valoare` picks the field and `y` the scale, Y for
  // the left axis or YA for the right. Dashes set beforehand apply to it.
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
    // Drawn solid, at one altitude for the whole width, while the shading follows the horizon of
    // each point.
    cairo_move_to(cr, x0, std::round(YA(s.altitudineorizont)) + 0.5);
    cairo_line_to(cr, x0 + latime, std::round(YA(s.altitudineorizont)) + 0.5);
    cairo_stroke(cr);
  }
  linie(
      curba_magnitudine, 2.0, [](const punct_de_curba& p) { return p.magnitudine; }, Y);
  linie(
      curba_acoperire, 2.0, [](const punct_de_curba& p) { return p.acoperire; }, Y);
  // The dot takes the colour of the obscuration curve and goes over it, at the refined maximum.
  if (s.aremaxim) {
    pune_culoarea(cr, curba_acoperire);
    cairo_arc(cr, X(s.tmaxim), Y(s.acoperiremaxima), 4.0, 0, 2 * pi);
    cairo_fill(cr);
  }

  // The frame: crisp black lines the tests find.
  pune_culoarea(cr, negru);
  cairo_set_line_width(cr, 1.0);
  cairo_rectangle(cr, std::round(x0) + 0.5, std::round(y0) + 0.5, std::round(latime),
                  std::round(inaltime));
  cairo_stroke(cr);

  // Axis titles and the legend.
  text(cr, x0, y0 - 8,
       tr("acoperirea si magnitudinea (stanga), inaltimea Soarelui in grade (dreapta)"), 12.0);
  // Right-aligned on the frame: a swatch (or a line) and a name each.
  const struct {
    culoare c;
    const char* nume;
    bool linie;
  } legenda[] = {{curba_acoperire, tr("acoperirea"), false},
                 {curba_magnitudine, tr("magnitudinea"), false},
                 {curba_altitudine, tr("inaltimea"), false},
                 {sub_orizont, tr("Soarele sub orizont"), false},
                 {curba_altitudine, s.numeorizont.c_str(), true}};
  const double ly = y0 - 8;
  double x = x0 + latime;
  // First pass, measuring only: x moves left by swatch, name and gap for each entry. Five names 60
  // wide would take 5 * 94 - 16 = 454, the 16 being the gap after the last name, given back below.
  for (const auto& l : legenda) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11.0);
    cairo_text_extents_t e;
    cairo_text_extents(cr, l.nume, &e);
    x -= 18 + e.x_advance + 16;
  }
  x += 16;
  for (const auto& l : legenda) {
    pune_culoarea(cr, l.c);
    if (l.linie) {
      cairo_set_line_width(cr, 1.0);
      cairo_move_to(cr, x, std::round(ly - 4) + 0.5);
      cairo_line_to(cr, x + 14, std::round(ly - 4) + 0.5);
      cairo_stroke(cr);
    } else {
      cairo_rectangle(cr, x, ly - 9, 14, 9);
      cairo_fill(cr);
    }
    pune_culoarea(cr, negru);
    text(cr, x + 18, ly, l.nume, 11.0);
    // The same step as in the measuring pass; the two must change together, and use the same font,
    // or the legend no longer ends on the frame.
    cairo_text_extents_t e;
    cairo_text_extents(cr, l.nume, &e);
    x += 18 + e.x_advance + 16;
  }
}

void deseneaza(cairo_t* cr, const schita& s) {
  pune_culoarea(cr, alb);
  cairo_paint(cr);
  pune_culoarea(cr, negru);
  text(cr, 30, 36, s.titlu, 22.0, aliniere::stanga, true);
  text(cr, 30, 60, s.loc, 14.0);
  // The summary is empty when the circumstances could not be settled; its line stays blank and the
  // others keep their places.
  if (!s.rezumat.empty()) text(cr, 30, 82, s.rezumat, 14.0);
  text(cr, 30, 104, s.timp, 12.0);
  for (const panou_schita& p : s.panouri) deseneaza_panoul(cr, p);
  // The panels end at 416 and their titles stand at 434. With at most four lines of 17 below, the
  // last is at 502, clear of the curve's heading at 532. The 80 on either side holds the axis
  // labels.
  deseneaza_curba(cr, s, 80.0, 540.0, latime_imagine - 160.0, 300.0);
}

}  // namespace

// C linkage keeps the name unmangled, so it can be looked up in the loaded module. The caller
// casts the address to functia_de_desen, so the compiler cannot catch a signature that differs.
// Format is 0 for png, 1 for svg, 2 for pdf; a result other than 0 is taken as failure, with the
// reason in `mesaj`.
extern "C" [[gnu::visibility("default")]] int eclipsa_deseneaza(const schita* sch, int format,
                                                                scriitor_de_octeti scrie,
                                                                void* context, std::string* mesaj) {
  return deseneaza_in_format(
      format, latime_imagine, inaltime_imagine, latimea_hartiei(sch->pagina),
      inaltimea_hartiei(sch->pagina), scrie, context, [&](cairo_t* cr) { deseneaza(cr, *sch); },
      mesaj);
}
