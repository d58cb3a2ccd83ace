// The two disks seen from the observer: how much of the Sun is covered, and
// where on the Sun's limb a point lies.
#pragma once

#include <array>

// Directions in the observer's horizontal frame: x north, y east, z up.
using vector3 = std::array<double, 3>;

// The unit vector of zenith distance `z` and azimuth `a` (degrees, the
// azimuth from north through east).
vector3 vector_orizontal(double z, double a);
// Altitude (90 - zenith distance) and azimuth (0 to 360) of a direction, in
// degrees; `v` need not be of unit length.
double altitudinea(const vector3& v);
double azimutul(const vector3& v);

// Magnitude: the fraction of the Sun's diameter covered,
// (ssoare + sluna - sep) / (2 ssoare), 0 when the disks do not overlap.
// Semidiameters and separation in any one angular unit.
double magnitudinea(double ssoare, double sluna, double sep);

// Obscuration: the fraction of the Sun's area covered. The overlap of two
// circles (the lens) when the limbs cross; 1 when the Moon covers the Sun
// whole, (sluna / ssoare)^2 when it lies wholly inside, 0 apart.
double acoperirea(double ssoare, double sluna, double sep);

// The bearing (degrees, 0 to 360) at the Sun's centre `soare` of the
// direction toward `spre`, from the direction toward the zenith,
// counter-clockwise as the observer sees the sky: 90 is the left of the
// disk for an observer facing the Sun, upright (the side of the smaller
// azimuths), 270 its right. The V angle of a limb point when `spre` is the
// direction of the point, or of the Moon's centre for a contact on the line
// of centres toward the Moon.
double unghiul_fata_de_zenit(const vector3& soare, const vector3& spre);

// The P angle of a limb point: its position angle at the Sun's centre from
// the north point of the disk (the direction toward the north celestial
// pole), counter-clockwise as the observer sees the sky, i.e. through the
// east (90). From the V angle `unghiv` of the same point, the Sun's
// direction `soare` and the observer's geodetic latitude (degrees): P = V -
// the V angle of the north point (the parallactic angle, positive when the
// Sun is west of the meridian, gives that north point at V = 360 - q). The
// pole lies in the meridian plane at the altitude of the latitude.
double unghiul_p(const vector3& soare, double unghiv, double latitudine);
