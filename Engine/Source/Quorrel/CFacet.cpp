#include "Quorrel/CFacet.h"

#include "Quorrel/CMath.h"

#include <cmath>

namespace NQuorrel {

void CFacet::SetHorizontal(float h) {
  plane = C4Plane(C3Vector(0.0f, 0.0f, 1.0f), -h);
  vertices[0] = vertices[1] = vertices[2] = C3Vector(h, h, h);
}

bool CFacet::Set(const C3Vector& p0, const C3Vector& p1, const C3Vector& p2) {
  vertices[0] = p0;
  vertices[1] = p1;
  vertices[2] = p2;
  C3Vector n = Cross(p1 - p0, p2 - p0);
  float len = std::sqrt(n.SquaredMag());
  // The length test is written so that a NaN length fails it too.
  if (!(len > CMath::s_minLength) || !(len < CMath::s_infinity)) {
    plane = C4Plane(C3Vector(0.0f, 0.0f, 0.0f), 0.0f);
    return false;
  }
  n *= 1.0f / len;
  plane = C4Plane(n, -Dot(n, p0));
  return true;
}

}  // namespace NQuorrel
