#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "contacts/geometrie.h"

namespace {

const constante k = constantele_corpurilor;

TEST(Geometrie, SemidiametersOfTheSunAndTheMoon) {
  EXPECT_NEAR(semidiametru(k.razasoare, 1.0, k.UA), 16.0, 0.05);  // 16.0 to three figures
  EXPECT_NEAR(semidiametru(k.razaluna, 2.4e-3, k.UA), 16.6, 0.05);
  // The arctangent, not the arcsine, of radius over distance: they part
  // visibly only for a sphere seen from close by (45 degrees here).
  EXPECT_NEAR(semidiametru(1.0, 1.0 / k.UA, k.UA), 45.0 * 60.0, 1e-9);
}

TEST(Geometrie, SeparationOnTheSphereNotInAzimuth) {
  // Same zenith distance, azimuths half a degree apart: 26.0', not 30'.
  EXPECT_NEAR(separatie(60.0, 10.0, 60.0, 10.5), 26.0, 0.05);
  EXPECT_NEAR(separatie(60.0, 10.5, 60.0, 10.0), separatie(60.0, 10.0, 60.0, 10.5), 1e-12);
  EXPECT_NEAR(separatie(30.0, 0.0, 31.0, 0.0), 60.0, 1e-9);      // along a vertical
  EXPECT_NEAR(separatie(0.0, 0.0, 90.0, 123.0), 5400.0, 1e-9);   // zenith to horizon
  EXPECT_NEAR(separatie(10.0, 0.0, 10.0, 180.0), 1200.0, 1e-9);  // across the zenith
}

TEST(Geometrie, CoincidentCentresGiveZeroWithoutError) {
  // The clamp keeps the arccosine in its domain; what remains is the
  // rounding of the sines and cosines themselves (sin^2 + cos^2 can round
  // to 1 - 2^-53, whose arccosine is 5.1e-5 arcminute).
  double cel_mai_mare = 0.0;
  for (double z = 0.0; z <= 180.0; z += 0.37)
    for (double a = 0.0; a < 360.0; a += 17.3) {
      const double s = separatie(z, a, z, a);
      ASSERT_FALSE(std::isnan(s)) << z << " " << a;
      cel_mai_mare = std::max(cel_mai_mare, s);
    }
  EXPECT_LT(cel_mai_mare, 6e-5);
  for (const double z : {0.0, 30.0, 45.0, 60.0, 90.0})
    EXPECT_EQ(separatie(z, 12.5, z, 12.5), 0.0) << z;
}

TEST(Geometrie, InteriorDifferencesFollowTheirConditions) {
  geometrie g;
  g.difcontext = g.difcontintine = g.difcontinttot = 10000.0;
  // Moon larger (total): only the total-eclipse difference is computed.
  calculeaza_geometria(k, 45.0, 180.0, 1.0, 45.0, 180.0, 2.4e-3, g);
  EXPECT_EQ(g.sep, 0.0);
  EXPECT_EQ(g.difcontext, -g.semidiapsoare - g.semidiapluna);
  EXPECT_EQ(g.difcontinttot, g.semidiapluna - g.semidiapsoare);
  EXPECT_EQ(g.difcontintine, 10000.0);
  // Moon now smaller: the annular one is computed, the total one kept.
  const double tot = g.difcontinttot;
  calculeaza_geometria(k, 45.0, 180.0, 1.0, 45.1, 180.0, 2.8e-3, g);
  EXPECT_EQ(g.difcontinttot, tot);
  EXPECT_EQ(g.difcontintine, g.semidiapsoare - g.semidiapluna - g.sep);
  EXPECT_LT(g.difcontintine, 0.0);  // a kept value may be negative
  // Equal semidiameters recompute neither.
  const double ine = g.difcontintine;
  const double d = k.razaluna / k.razasoare;  // the Moon at the distance that matches the Sun
  calculeaza_geometria(k, 45.0, 180.0, 1.0, 45.0, 180.2, d, g);
  ASSERT_EQ(g.semidiapluna, g.semidiapsoare);
  EXPECT_EQ(g.difcontintine, ine);
  EXPECT_EQ(g.difcontinttot, tot);
}

}  // namespace
