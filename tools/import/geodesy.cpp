/*
 * Geodesic lengths and the plane projection both rest on one helper, which solves Vincenty's
 * inverse problem with Boost. Points stay in degrees up to that helper, which converts them to
 * radians.
 */
#include "tools/import/geodesy.h"

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/formulas/vincenty_inverse.hpp>
#include <cmath>

namespace {

namespace bg = boost::geometry;

constexpr double degree = 3.14159265358979323846 / 180.0;

struct Inverse {
  double distance;
  double azimuth;  // radians from north, clockwise
};

Inverse inverse(const GeoPoint& a, const GeoPoint& b) {
  static const bg::srs::spheroid<double> wgs84;
  // Coincident points have no azimuth; returning zeros puts the projection's centre at (0, 0).
  if (a.lat == b.lat && a.lon == b.lon) return {0, 0};
  const auto r = bg::formula::vincenty_inverse<double, true, true>::apply(
      a.lon * degree, a.lat * degree, b.lon * degree, b.lat * degree, wgs84);
  return {r.distance, r.azimuth};
}

}  // namespace

double geodesic_length(const GeoPoint& a, const GeoPoint& b) { return inverse(a, b).distance; }

PlanePoint LocalProjection::forward(const GeoPoint& point) const {
  const Inverse r = inverse(centre_, point);
  // The azimuth runs clockwise from north, so its sine gives x: 1000 m due east becomes (1000, 0).
  return {r.distance * std::sin(r.azimuth), r.distance * std::cos(r.azimuth)};
}

GeoPoint middle_of(const std::vector<GeoPoint>& points) {
  // No points give a default GeoPoint, latitude and longitude 0.
  if (points.empty()) return {};
  double lat_min = points[0].lat, lat_max = lat_min, lon_min = points[0].lon, lon_max = lon_min;
  for (const GeoPoint& p : points) {
    lat_min = std::min(lat_min, p.lat);
    lat_max = std::max(lat_max, p.lat);
    lon_min = std::min(lon_min, p.lon);
    lon_max = std::max(lon_max, p.lon);
  }
  return {(lat_min + lat_max) / 2, (lon_min + lon_max) / 2};
}
