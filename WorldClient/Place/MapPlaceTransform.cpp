// What the placement files share: file space to world space, the records' and the
// world objects' transforms, and a doodad placement's bounds from its model.
#include "MapDoodadDef.h"
#include "MapGeometry.h"
#include "MapGrid.h"
#include "MapPlaceShared.h"
#include "Model/Render/ModelBounds.h"
#include "Model/Render/ModelCollision.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;

namespace {

const float kDegreesToRadians = 0.017453294f;
const float kPi = 3.1415927f;
const C3Vector kAxisX(1.0f, 0.0f, 0.0f);
const C3Vector kAxisY(0.0f, 1.0f, 0.0f);
const C3Vector kAxisZ(0.0f, 0.0f, 1.0f);

}  // namespace

// File z runs against world x, file x against world y, and file y is height. With origin (100,
// 200, 0), the point (10, 5, 30) becomes (70, 190, 5).
C3Vector MapPlaceFromFileSpace(const C3Vector& p, const C3Vector* origin) {
  const C3Vector o = origin ? *origin : C3Vector(MAP_HALF_SIZE, MAP_HALF_SIZE, 0.0f);
  return C3Vector(o.x - p.z, o.y - p.x, o.z + p.y);
}

// Rotations do not commute, so the order Z, Y, X must stay. The Z angle comes from degrees.y plus
// a half turn: 90 degrees gives 1.5708 + 3.1416 = 4.7124 radians.
C44Matrix MapPlaceRecordTransform(const C3Vector& position, const C3Vector& degrees) {
  C44Matrix m;
  m.Translate(position);
  m.Rotate(degrees.y * kDegreesToRadians + kPi, kAxisZ, true);
  m.Rotate(degrees.x * kDegreesToRadians, kAxisY, true);
  m.Rotate(degrees.z * kDegreesToRadians, kAxisX, true);
  return m;
}

// Unlike a record's transform, this adds no half turn and converts no degrees.
C44Matrix MapPlaceFacingTransform(const C3Vector& position, float facing) {
  C44Matrix m;
  m.Translate(position);
  m.Rotate(facing, kAxisZ, true);
  return m;
}

// The matrix and m_scale must be set beforehand and agree, because the centre and boxes go through
// the matrix while the radius is multiplied by m_scale alone. Without a model the radius is 0.
void MapPlaceDoodadBoundsFromModel(CMapDoodadDef* def) {
  C3Vector centre;
  float radius = 0.0f;
  CAaBox box;
  CAaBox collision;
  if (def->m_model) {
    ModelGetCurrentBounds(def->m_model, &centre, &radius);
    ModelGetBoundingBox(def->m_model, &box);
    ModelGetCollisionBounds(def->m_model, &collision);
  }
  def->m_sphereCenter = centre * def->m_mat;
  def->m_sphereRadius = radius * def->m_scale;
  TransformBoundingBox(def->m_mat, box, &def->m_bounds);
  TransformBoundingBox(def->m_mat, collision, &def->m_collisionBox);
}
