// How the two drawing modules (the picture's and the map's) put a drawing
// out: a PNG, an SVG or a PDF, through the caller's write callback. Only the
// modules include it: they alone link cairo.
#pragma once

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>

// The caller's way out for the bytes: false once a write has failed.
using scriitor_cairo = bool (*)(void* context, const unsigned char* date, unsigned int n);

struct iesire_cairo {
  scriitor_cairo scrie;
  void* context;
};

inline cairo_status_t scrie_iesirea_cairo(void* x, const unsigned char* date, unsigned int n) {
  const auto* i = static_cast<const iesire_cairo*>(x);
  return i->scrie(i->context, date, n) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// Draws `deseneaza(cr)`, a drawing of `latime` x `inaltime` pixels, as a PNG
// (format 0), an SVG in pixels (1) or a PDF (2) whose page of `latimepagina`
// x `inaltimepagina` points holds the drawing scaled and centred. The bytes
// go to `scrie(context, ...)`. 0, or 1 with cairo's reason in `mesaj`.
template <class desenul>
int deseneaza_in_format(int format, int latime, int inaltime, double latimepagina,
                        double inaltimepagina, scriitor_cairo scrie, void* context,
                        desenul deseneaza, std::string* mesaj) {
  iesire_cairo iesire{scrie, context};
  cairo_surface_t* s = nullptr;
  switch (format) {
    case 1:
      s = cairo_svg_surface_create_for_stream(scrie_iesirea_cairo, &iesire, latime, inaltime);
      cairo_svg_surface_set_document_unit(s, CAIRO_SVG_UNIT_PX);
      break;
    case 2:
      s = cairo_pdf_surface_create_for_stream(scrie_iesirea_cairo, &iesire, latimepagina,
                                              inaltimepagina);
      break;
    default: s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, latime, inaltime); break;
  }
  cairo_t* cr = cairo_create(s);
  if (format == 2) {
    const double k = std::min(latimepagina / latime, inaltimepagina / inaltime);
    cairo_translate(cr, (latimepagina - k * latime) / 2.0, (inaltimepagina - k * inaltime) / 2.0);
    cairo_scale(cr, k, k);
  }
  deseneaza(cr);
  cairo_status_t stare = cairo_status(cr);
  cairo_destroy(cr);
  if (format == 0 && stare == CAIRO_STATUS_SUCCESS)
    stare = cairo_surface_write_to_png_stream(s, scrie_iesirea_cairo, &iesire);
  cairo_surface_finish(s);
  if (stare == CAIRO_STATUS_SUCCESS) stare = cairo_surface_status(s);
  cairo_surface_destroy(s);
  // Cairo's font caches hold fontconfig's patterns, and fontconfig its
  // configuration: both released, so that nothing of the drawing outlives
  // it (a leak checker sees none).
  cairo_debug_reset_static_data();
  FcFini();
  if (stare == CAIRO_STATUS_SUCCESS) return 0;
  *mesaj = cairo_status_to_string(stare);
  return 1;
}
