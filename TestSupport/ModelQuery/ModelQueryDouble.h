// A link-time double of the model library's collision test for the world's queries
// over doodads and entities: a test linking ModelQueryTestSupport has
// ModelIntersectCollision answered by the function it sets (the linker wraps it);
// with none set the model library answers.
#pragma once

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"

struct MODELQUERYDOUBLE {
  // The world segment p0..p1 against the model's collision mesh under world: the
  // fraction of the first hit.
  bool (*intersectCollision)(HMODEL model, const NQuorrel::C44Matrix& world, const NQuorrel::C3Vector& p0,
                             const NQuorrel::C3Vector& p1, float* t);
};
// Copies the functions; null sets none.
void ModelQueryDoubleSet(const MODELQUERYDOUBLE* queries);
