#include "circumstante/geometrie_interpolata.h"

#include "circumstante/circumstante.h"

#include <algorithm>
#include <cmath>

#include "circumstante/interpolare.h"
#include "comun/unghiuri.h"

geometrie_la_moment interpoleaza_geometria(const punct* p, int n, double t) {
  double ts[5], y[5];
  n = std::clamp(n, 1, 5);
  for (int i = 0; i < n; ++i) ts[i] = p[i].t;
  auto valoare = [&](auto camp) {
    for (int i = 0; i < n; ++i) y[i] = camp(p[i]);
    return interpoleaza(ts, y, n, t);
  };
  auto in_marginile = [&](double v, auto camp) {
    double minim = camp(p[0]), maxim = minim;
    for (int i = 1; i < n; ++i) {
      minim = std::min(minim, camp(p[i]));
      maxim = std::max(maxim, camp(p[i]));
    }
    return std::clamp(v, minim, maxim);
  };
  geometrie_la_moment s;
  for (std::size_t k = 0; k < 3; ++k) {
    s.soare[k] = valoare([k](const punct& q) { return q.soare[k]; });
    s.dif[k] = valoare([k](const punct& q) { return q.dif[k]; });
  }
  const double norma =
      std::sqrt(s.soare[0] * s.soare[0] + s.soare[1] * s.soare[1] + s.soare[2] * s.soare[2]);
  for (double& x : s.soare) x /= norma;
  const auto ssoare = [](const punct& q) { return q.ssoare; };
  const auto sluna = [](const punct& q) { return q.sluna; };
  s.ssoare = in_marginile(valoare(ssoare), ssoare);
  s.sluna = in_marginile(valoare(sluna), sluna);
  const double coarda = std::sqrt(s.dif[0] * s.dif[0] + s.dif[1] * s.dif[1] + s.dif[2] * s.dif[2]);
  s.sep = in_minute_de_arc(2.0 * std::asin(std::min(coarda / 2.0, 1.0)));
  return s;
}

punct punctul_inregistrarii(double t, double zsoare, double asoare, double zluna, double aluna,
                            const geometrie& g) {
  punct p;
  p.t = t;
  p.soare = vector_orizontal(zsoare, asoare);
  const vector3 vluna = vector_orizontal(zluna, aluna);
  for (std::size_t k = 0; k < 3; ++k) p.dif[k] = vluna[k] - p.soare[k];
  p.ssoare = g.semidiapsoare;
  p.sluna = g.semidiapluna;
  p.sep = g.sep;
  return p;
}

double directia_lunii(const geometrie_la_moment& s) {
  return unghiul_fata_de_zenit(s.soare, s.dif);
}
