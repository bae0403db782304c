// Points on the ellipsoid, geodesic lengths, and the plane the fit works in.
#pragma once

#include <vector>

struct GeoPoint {
  double lat = 0;  // degrees north
  double lon = 0;  // degrees east
};

struct PlanePoint {
  double x = 0;  // metres east of the projection's centre
  double y = 0;  // metres north
};

// The geodesic length between two points on the WGS 84 ellipsoid, in metres.
double geodesic_length(const GeoPoint& a, const GeoPoint& b);

// An azimuthal equidistant projection about a centre: each point lies at its
// geodesic distance from the centre and in its azimuth. Over the tens of
// kilometres of a line its scale stays within a few parts in a million of
// the ground's, so the fit can measure lengths and turns in the plane.
class LocalProjection {
 public:
  explicit LocalProjection(const GeoPoint& centre) : centre_(centre) {}
  PlanePoint forward(const GeoPoint& point) const;
  const GeoPoint& centre() const { return centre_; }

 private:
  GeoPoint centre_;
};

// The centre of the points' bounding box.
GeoPoint middle_of(const std::vector<GeoPoint>& points);
