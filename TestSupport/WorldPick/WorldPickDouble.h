// A link-time double of what the world pick asks the model renderer and the world
// (WorldFramePick.h): a test linking WorldPickDouble has those questions answered
// by the table it sets (the linker wraps them). While none is set the renderer and
// the world answer; a set table's null entry does nothing and answers "no".
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"

struct WORLDPICKDOUBLE {
  void (*refreshFrustum)();  // WorldPickRefreshFrustum
  bool (*modelIsVisible)(HMODEL model, const NQuorrel::C44Matrix& world, float scale);
  bool (*modelIntersectBounds)(HMODEL model, float scale, const NQuorrel::C3Vector& p0, const NQuorrel::C3Vector& p1,
                               float* distance);
  bool (*modelHasCollision)(HMODEL model);
  bool (*modelIntersectCollision)(HMODEL model, const NQuorrel::C44Matrix& world, const NQuorrel::C3Vector& p0,
                                  const NQuorrel::C3Vector& p1, float* distance);
  bool (*modelIntersectSegment)(HMODEL model, float scale, const NQuorrel::C3Vector& p0, const NQuorrel::C3Vector& p1,
                                float* distance);
  bool (*worldIntersectSegment)(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* t,
                                uint32_t flags);
};
// Copies the table; null puts the renderer's and the world's answers back.
void WorldPickDoubleSet(const WORLDPICKDOUBLE* answers);
