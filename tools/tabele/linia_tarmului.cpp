#include "tabele/linia_tarmului.h"

#include <netcdf.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <tuple>

#include "comun/limba.h"
#include "platforma/erori_sistem.h"
#include "platforma/nume_in_mesaj.h"

namespace tabele {

namespace {

constexpr int latura = 65535;               // a bin's side, in the points' units
constexpr int perimetru = 4 * latura;       // its outline, walked counter-clockwise from SW
constexpr int pas_pe_latura = latura / 15;  // points put along a side (2/3 degree of 10)

constexpr const char* sfat = de_tradus(
    "Instalati pachetul gmt-gshhg-low (apt-get install gmt-gshhg-low), sau dati cu --gshhg "
    "folderul cu binned_GSHHS_l.nc si binned_border_l.nc.");

// An open netCDF file, closed on every way out.
struct fisier_nc {
  int id = -1;
  std::string cale;
  ~fisier_nc() {
    if (id >= 0) nc_close(id);
  }
};

stare defect(const fisier_nc& f, const std::string& ce) {
  return trf("nu pot citi liniile tarmului din %s: %s", {numele_in_mesaj(f.cale), ce}) + "\n" +
         tr(sfat);
}

std::string textul_erorii_nc(int cod) {
  if (cod > 0) return descrie_eroarea_de_sistem(cod);
  return trf("fisierul nu este un netCDF intreg (%s)", {nc_strerror(cod)});
}

stare deschide(fisier_nc& f, const std::string& cale) {
  f.cale = cale;
  if (const int cod = nc_open(cale.c_str(), NC_NOWRITE, &f.id); cod != NC_NOERR) {
    f.id = -1;
    return defect(f, textul_erorii_nc(cod));
  }
  return {};
}

// A variable's id and its length (1 for a scalar); an error if it is missing
// or has more than one dimension.
stare variabila(const fisier_nc& f, const char* nume, int& id, std::size_t& lungime) {
  if (nc_inq_varid(f.id, nume, &id) != NC_NOERR)
    return defect(f, trf("fisierul este stricat: lipseste variabila %s", {nume}));
  int dimensiuni = 0;
  if (nc_inq_varndims(f.id, id, &dimensiuni) != NC_NOERR || dimensiuni > 1)
    return defect(f, trf("fisierul este stricat: variabila %s nu este un sir", {nume}));
  lungime = 1;
  if (dimensiuni == 1) {
    int dim = 0;
    if (nc_inq_vardimid(f.id, id, &dim) != NC_NOERR ||
        nc_inq_dimlen(f.id, dim, &lungime) != NC_NOERR)
      return defect(f, trf("fisierul este stricat: variabila %s nu are lungime", {nume}));
  }
  return {};
}

int citeste_tot(int fid, int id, int* v) { return nc_get_var_int(fid, id, v); }
int citeste_tot(int fid, int id, short* v) { return nc_get_var_short(fid, id, v); }
int citeste_tot(int fid, int id, signed char* v) { return nc_get_var_schar(fid, id, v); }

// The whole variable `nume`, of `lungime` values when that is given.
template <class T>
stare citeste_sirul(const fisier_nc& f, const char* nume, std::vector<T>& v,
                    std::optional<std::size_t> lungime = std::nullopt) {
  int id = 0;
  std::size_t n = 0;
  if (stare e = variabila(f, nume, id, n); e.esuata()) return e;
  if (lungime && n != *lungime)
    return defect(f, trf("fisierul este stricat: variabila %s are %s valori in loc de %s",
                         {nume, std::to_string(n), std::to_string(*lungime)}));
  v.assign(n, T{});
  if (n > 0) {
    if (const int cod = citeste_tot(f.id, id, v.data()); cod != NC_NOERR)
      return defect(f, trf("variabila %s: %s", {nume, textul_erorii_nc(cod)}));
  }
  return {};
}

stare citeste_numarul(const fisier_nc& f, const char* nume, int& v, int minim, int maxim) {
  std::vector<int> x;
  if (stare e = citeste_sirul(f, nume, x, 1); e.esuata()) return e;
  if (x[0] < minim || x[0] > maxim)
    return defect(f,
                  trf("fisierul este stricat: %s = %s, in afara intervalului %s .. %s",
                      {nume, std::to_string(x[0]), std::to_string(minim), std::to_string(maxim)}));
  v = x[0];
  return {};
}

// The grid of bins both files share.
struct grila_binuri {
  int minute = 0, nx = 0, ny = 0, binuri = 0;
  double latura_grade() const { return minute / 60.0; }
};

stare citeste_grila(const fisier_nc& f, grila_binuri& g) {
  for (const auto& [nume, v, minim, maxim] :
       {std::tuple{"Bin_size_in_minutes", &g.minute, 1, 10800},
        std::tuple{"N_bins_in_360_longitude_range", &g.nx, 1, 21600},
        std::tuple{"N_bins_in_180_degree_latitude_range", &g.ny, 1, 10800},
        std::tuple{"N_bins_in_file", &g.binuri, 1, 21600 * 10800}}) {
    if (stare e = citeste_numarul(f, nume, *v, minim, maxim); e.esuata()) return e;
  }
  if (g.nx * g.minute != 21600 || g.ny * g.minute != 10800 ||
      static_cast<long long>(g.nx) * g.ny != g.binuri)
    return defect(f, trf("fisierul este stricat: grila binurilor nu acopera globul (%s x %s "
                         "binuri de %s', %s in total)",
                         {std::to_string(g.nx), std::to_string(g.ny), std::to_string(g.minute),
                          std::to_string(g.binuri)}));
  return {};
}

// The points of the file, relative to the bins' corners.
struct puncte_relative {
  std::vector<short> dx, dy;
};

stare citeste_punctele(const fisier_nc& f, puncte_relative& p, int& n) {
  if (stare e = citeste_numarul(f, "N_points_in_file", n, 0, 1 << 30); e.esuata()) return e;
  const auto nu = static_cast<std::size_t>(n);
  if (stare e = citeste_sirul(f, "Relative_longitude_from_SW_corner_of_bin", p.dx, nu); e.esuata())
    return e;
  return citeste_sirul(f, "Relative_latitude_from_SW_corner_of_bin", p.dy, nu);
}

// The bins' segments: the first of each bin and how many, checked against
// the segments' count.
stare citeste_binurile(const fisier_nc& f, const grila_binuri& g, int segmente,
                       std::vector<int>& primul, std::vector<short>& cate) {
  const auto nb = static_cast<std::size_t>(g.binuri);
  if (stare e = citeste_sirul(f, "Id_of_first_segment_in_a_bin", primul, nb); e.esuata()) return e;
  if (stare e = citeste_sirul(f, "N_segments_in_a_bin", cate, nb); e.esuata()) return e;
  for (std::size_t b = 0; b < nb; ++b) {
    if (primul[b] < 0 || cate[b] < 0 ||
        static_cast<long long>(primul[b]) + cate[b] > static_cast<long long>(segmente))
      return defect(f, trf("fisierul este stricat: binul %s are segmente in afara celor %s",
                           {std::to_string(b), std::to_string(segmente)}));
  }
  return {};
}

// What both binned files begin with: the grid, the points and each bin's
// segments, read and checked in that order.
struct fisier_binat {
  fisier_nc f;
  grila_binuri g;
  int segmente = 0, puncte = 0;
  puncte_relative p;
  std::vector<int> primul;  // each bin's first segment
  std::vector<short> cate;  // and how many it has
};

stare citeste_inceputul(const std::string& cale, fisier_binat& b) {
  if (stare e = deschide(b.f, cale); e.esuata()) return e;
  if (stare e = citeste_grila(b.f, b.g); e.esuata()) return e;
  if (stare e = citeste_numarul(b.f, "N_segments_in_file", b.segmente, 0, 1 << 30); e.esuata())
    return e;
  if (stare e = citeste_punctele(b.f, b.p, b.puncte); e.esuata()) return e;
  return citeste_binurile(b.f, b.g, b.segmente, b.primul, b.cate);
}

stare verifica_segmentul(const fisier_nc& f, std::size_t s, long long primul, long long n,
                         int puncte) {
  if (primul < 0 || n < 1 || primul + n > puncte)
    return defect(f, trf("fisierul este stricat: segmentul %s are puncte in afara celor %s",
                         {std::to_string(s), std::to_string(puncte)}));
  return {};
}

// A point of the bin whose south-west corner is (lon0, lat0).
struct colt_bin {
  double lon0 = 0.0, lat0 = 0.0, scara = 0.0;
  punct_geografic punct(int x, int y) const { return {lat0 + y * scara, lon0 + x * scara}; }
};

colt_bin coltul(const grila_binuri& g, int b) {
  const double d = g.latura_grade();
  return {(b % g.nx) * d, 90.0 - (b / g.nx + 1) * d, d / latura};
}

// The position on the bin's outline of a point on its side `latura_bin`
// (0 south, 1 east, 2 north, 3 west), counter-clockwise from the SW corner.
int pe_contur(int latura_bin, int x, int y) {
  switch (latura_bin) {
    case 0: return x;
    case 1: return latura + y;
    case 2: return 2 * latura + (latura - x);
    default: return 3 * latura + (latura - y);
  }
}

void punctul_conturului(int p, int& x, int& y) {
  p %= perimetru;
  const int pe = p % latura;
  switch (p / latura) {
    case 0: x = pe, y = 0; break;
    case 1: x = latura, y = pe; break;
    case 2: x = latura - pe, y = latura; break;
    default: x = 0, y = latura - pe; break;
  }
}

// The outline from position a over `lungime` counter-clockwise: the corners
// and points every pas_pe_latura strictly between its ends.
void pe_margine(const colt_bin& c, int a, int lungime, std::vector<punct_geografic>& iesire) {
  for (int p = (a / pas_pe_latura + 1) * pas_pe_latura; p < a + lungime; p += pas_pe_latura) {
    int x = 0, y = 0;
    punctul_conturului(p, x, y);
    iesire.push_back(c.punct(x, y));
  }
}

struct segment_tarm {
  int nivel = 1, intrare = 4, iesire = 4;
  long long primul = 0, n = 0;
};

// The shoreline's bin `b`: its land and water as polygons, its segments as lines.
void aduna_binul(const colt_bin& c, const std::vector<segment_tarm>& seg, int nivelcolt,
                 const puncte_relative& p, lumea& l) {
  auto punctele = [&](const segment_tarm& s, std::vector<punct_geografic>& v) {
    for (long long k = s.primul; k < s.primul + s.n; ++k)
      v.push_back(
          c.punct(static_cast<unsigned short>(p.dx[k]), static_cast<unsigned short>(p.dy[k])));
  };
  auto intrarea = [&](const segment_tarm& s) {
    return pe_contur(s.intrare, static_cast<unsigned short>(p.dx[s.primul]),
                     static_cast<unsigned short>(p.dy[s.primul]));
  };
  auto iesirea = [&](const segment_tarm& s) {
    const long long u = s.primul + s.n - 1;
    return pe_contur(s.iesire, static_cast<unsigned short>(p.dx[u]),
                     static_cast<unsigned short>(p.dy[u]));
  };
  std::vector<std::size_t> deschise;
  for (std::size_t i = 0; i < seg.size(); ++i) {
    std::vector<punct_geografic> linie;
    punctele(seg[i], linie);
    l.tarmuri.push_back(std::move(linie));
    if (seg[i].intrare < 4) deschise.push_back(i);
  }
  // A bin no segment crosses lies whole in the land or water of its corners.
  if (deschise.empty() && nivelcolt % 2 == 1) {
    poligon_lumii tot;
    tot.nivel = nivelcolt;
    pe_margine(c, perimetru - 1, perimetru, tot.puncte);
    l.poligoane.push_back(std::move(tot));
  }
  std::vector<bool> folosit(seg.size(), false);
  for (const std::size_t start : deschise) {
    if (folosit[start]) continue;
    poligon_lumii pol;
    int minim = seg[start].nivel;
    const int inceput = intrarea(seg[start]);
    std::size_t curent = start;
    for (std::size_t pasi = 0; pasi <= deschise.size(); ++pasi) {
      folosit[curent] = true;
      punctele(seg[curent], pol.puncte);
      minim = std::min(minim, seg[curent].nivel);
      // The next entry counter-clockwise from this exit; the first one
      // closes the polygon.
      const int e = iesirea(seg[curent]);
      std::size_t urmator = start;
      int cel_mai_aproape = (inceput - e + perimetru) % perimetru;
      for (const std::size_t j : deschise) {
        if (folosit[j]) continue;
        const int d = (intrarea(seg[j]) - e + perimetru) % perimetru;
        if (d < cel_mai_aproape) cel_mai_aproape = d, urmator = j;
      }
      pe_margine(c, e, cel_mai_aproape, pol.puncte);
      if (urmator == start) break;
      curent = urmator;
    }
    // Land and lakes' shores walked this way enclose land: of level 1, or 3
    // for an island's in a lake.
    pol.nivel = minim <= 2 ? 1 : 3;
    l.poligoane.push_back(std::move(pol));
  }
  for (const segment_tarm& s : seg) {
    if (s.intrare < 4) continue;
    poligon_lumii pol;
    pol.nivel = s.nivel;
    punctele(s, pol.puncte);
    l.poligoane.push_back(std::move(pol));
  }
}

stare citeste_tarmurile(const std::string& cale, lumea& l) {
  fisier_binat binat;
  if (stare e = citeste_inceputul(cale, binat); e.esuata()) return e;
  const auto& [f, g, segmente, puncte, p, primul, cate] = binat;
  std::vector<short> noduri;
  if (stare e = citeste_sirul(f, "Embedded_node_levels_in_a_bin", noduri,
                              static_cast<std::size_t>(g.binuri));
      e.esuata())
    return e;
  const auto ns = static_cast<std::size_t>(segmente);
  std::vector<int> info, inceput;
  std::vector<signed char> antarctica;
  if (stare e = citeste_sirul(f, "Embedded_npts_levels_exit_entry_for_a_segment", info, ns);
      e.esuata())
    return e;
  if (stare e = citeste_sirul(f, "Id_of_first_point_in_a_segment", inceput, ns); e.esuata())
    return e;
  // The file's second Antarctica (the ice shelves' grounding line): its own
  // flag marks the ice-front coast, drawn as land; the grounding line is left.
  int idant = 0;
  const bool areantarctica = nc_inq_varid(f.id, "Embedded_ANT_flag", &idant) == NC_NOERR;
  if (areantarctica) {
    if (stare e = citeste_sirul(f, "Embedded_ANT_flag", antarctica, ns); e.esuata()) return e;
  }
  std::vector<segment_tarm> seg;
  for (int b = 0; b < g.binuri; ++b) {
    seg.clear();
    for (int k = primul[b]; k < primul[b] + cate[b]; ++k) {
      const auto s = static_cast<std::size_t>(k);
      const auto x = static_cast<std::uint32_t>(info[s]);
      segment_tarm t;
      t.iesire = static_cast<int>(x & 7u);
      t.intrare = static_cast<int>((x >> 3) & 7u);
      t.nivel = static_cast<int>((x >> 6) & 7u);
      t.primul = inceput[s];
      t.n = static_cast<long long>(x >> 9);
      if (stare e = verifica_segmentul(f, s, t.primul, t.n, puncte); e.esuata()) return e;
      if (t.intrare > 4 || t.iesire > 4 || (t.intrare == 4) != (t.iesire == 4) || t.nivel < 1)
        return defect(f, trf("fisierul este stricat: segmentul %s are intrarea, iesirea sau "
                             "nivelul in afara valorilor lor",
                             {std::to_string(s)}));
      if (areantarctica && antarctica[s] != 0)
        t.nivel = 1;
      else if (t.nivel == 6)
        continue;
      else if (t.nivel > 4)
        t.nivel = 1;
      seg.push_back(t);
    }
    int nivelcolt = 0;
    for (const int deplasare : {9, 6, 3, 0})
      nivelcolt = std::max(nivelcolt, (static_cast<unsigned short>(noduri[b]) >> deplasare) & 7);
    aduna_binul(coltul(g, b), seg, std::min(nivelcolt, 4), p, l);
  }
  // Painted level by level: land, lakes, islands in them, ponds.
  std::stable_sort(
      l.poligoane.begin(), l.poligoane.end(),
      [](const poligon_lumii& a, const poligon_lumii& b) { return a.nivel < b.nivel; });
  return {};
}

stare citeste_granitele(const std::string& cale, lumea& l) {
  fisier_binat binat;
  if (stare e = citeste_inceputul(cale, binat); e.esuata()) return e;
  const auto& [f, g, segmente, puncte, p, primul, cate] = binat;
  std::vector<int> inceput;
  std::vector<short> n, nivel;
  const auto ns = static_cast<std::size_t>(segmente);
  if (stare e = citeste_sirul(f, "N_points_for_a_segment", n, ns); e.esuata()) return e;
  if (stare e = citeste_sirul(f, "Hierarchial_level_of_a_segment", nivel, ns); e.esuata()) return e;
  if (stare e = citeste_sirul(f, "Id_of_first_point_in_a_segment", inceput, ns); e.esuata())
    return e;
  for (int b = 0; b < g.binuri; ++b) {
    const colt_bin c = coltul(g, b);
    for (int k = primul[b]; k < primul[b] + cate[b]; ++k) {
      const auto s = static_cast<std::size_t>(k);
      if (stare e = verifica_segmentul(f, s, inceput[s], n[s], puncte); e.esuata()) return e;
      if (nivel[s] != 1) continue;  // national borders only
      std::vector<punct_geografic> linie;
      for (long long q = inceput[s]; q < inceput[s] + n[s]; ++q)
        linie.push_back(
            c.punct(static_cast<unsigned short>(p.dx[q]), static_cast<unsigned short>(p.dy[q])));
      l.granite.push_back(std::move(linie));
    }
  }
  return {};
}

}  // namespace

rezultat<lumea> citeste_lumea(const std::string& dosar) {
  lumea l;
  if (stare e = citeste_tarmurile(dosar + "/binned_GSHHS_l.nc", l); e.esuata()) return e;
  if (stare e = citeste_granitele(dosar + "/binned_border_l.nc", l); e.esuata()) return e;
  return l;
}

}  // namespace tabele
