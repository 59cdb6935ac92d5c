// A model's collision mesh as the world asks for it and its debug display: the mesh
// and its normals as a model drawn with the instance.
#include <cfloat>

#include "Model/Render/ModelCollision.h"

#include "Model/Render/ModelAnimWalk.h"
#include "Model/Render/ModelInstance.h"
#include "Model/Render/ModelInternal.h"
#include "Services/Texture/Texture.h"

namespace {

// Null if there is no model, it has not loaded or it has no collision mesh. The pointer is
// borrowed: no reference is added, so it must not outlive the model's data.
const CCollisionData* LoadedCollision(HMODEL model) {
  CModelUnique* unique = nullptr;
  CModelShared* shared = nullptr;
  if (!model || !ModelGetData(model, &unique, &shared) || !shared->collision) return nullptr;
  return static_cast<const CCollisionData*>(HandleGetObject(shared->collision));
}

// The replay functions unpack the bytes in the order the queueing code stored them and call the
// public function again, this time with the data loaded.
void ReplayShowCollision(HMODEL model, const MODELOPARGS& a) { ModelShowCollision(model, a.ints.b[0]); }

void ReplayShowCollisionGeoset(HMODEL model, const MODELOPARGS& a) { ModelShowCollisionGeoset(model, a.ints.b[0]); }

void ReplayGeosetsVisible(HMODEL model, const MODELOPARGS& a) {
  ModelSetGeosetsVisible(model, a.ints.b[0], a.ints.b[1]);
}

// The model's data once it has loaded; until then the switch is queued to replay on load.
bool DataOrQueueSwitch(HMODEL model, int32_t show, uint32_t code, MODELOPREPLAY replay, CModelUnique** unique,
                       CModelShared** shared) {
  if (ModelGetData(model, unique, shared)) return true;
  MODELOPARGS a{};
  // Reduced to 0 or 1 before it goes into a byte; a value of 256 would otherwise be cut to 0 and
  // replay as hide.
  a.ints.b[0] = uint8_t(show != 0);
  ModelQueueOperation(model, code, replay, a);
  return false;
}

// The display of a mesh: each triangle with its own three vertices and normal, then a
// line from each triangle's centre along its normal, as long as the mesh's smallest
// extent (at least 1). A large mesh shows as many triangles as one draw takes.
HMODEL CollisionDisplay(const CCollisionData& mesh) {
  // The mesh has one normal per triangle, so the normals give the triangle count.
  uint32_t triangles = mesh.normals.Count();
  if (triangles > Gx_MaxVertices / 3) triangles = Gx_MaxVertices / 3;
  TSFixedArray<C3Vector> positions, normals;
  TSFixedArray<float> texCoords;
  TSFixedArray<uint16_t> indices;
  // Sized for the triangles and used again for the lines, which need only two vertices per
  // triangle.
  positions.SetCount(3 * triangles);
  normals.SetCount(3 * triangles);
  texCoords.SetCount(6 * triangles);
  indices.SetCount(3 * triangles);
  // Vertices are not shared between triangles, so each can carry the flat normal of its own
  // triangle, and the indices simply count up.
  for (uint32_t i = 0; i < 3 * triangles; ++i) {
    positions[i] = mesh.vertices[mesh.indices[i]];
    normals[i] = mesh.normals[i / 3];
    texCoords[2 * i] = texCoords[2 * i + 1] = 0.0f;
    indices[i] = uint16_t(i);
  }
  const uint32_t white = 0xFFFFFFFF;
  CModelComplex* unique = new CModelComplex;
  HMODEL display = ModelMakeLoaded(unique, new CModelShared);
  HTEXTURE solid = TextureCreateSolid(NQuorrel::CImVector(0xFF, 0xFF, 0xFF, 0x7F));
  ModelAddGeometry(display, 3 * triangles, positions.Ptr(), normals.Ptr(), texCoords.Ptr(), GxPrim_Triangles,
                   indices.Ptr(), 3 * triangles, solid, 2, 0, &white, 0);
  HandleRelease(solid);

  const NQuorrel::CAaBox& b = mesh.bounds;
  float h = b.max.x - b.min.x;
  if (b.max.y - b.min.y < h) h = b.max.y - b.min.y;
  if (b.max.z - b.min.z < h) h = b.max.z - b.min.z;
  // Written as a negation so that a NaN extent also ends up as 1. A box of 8 x 6 x 3 gives lines
  // of length 3, one of 4 x 2 x 0.5 gives 1.
  if (!(h >= 1.0f)) h = 1.0f;
  // Overwrites the triangle corners in place. This works because triangle t is read from 3t to 3t
  // + 2 before 2t and 2t + 1 are written, and those lie below the corners of the next triangle.
  for (uint32_t t = 0; t < triangles; ++t) {
    C3Vector sum = positions[3 * t] + positions[3 * t + 1] + positions[3 * t + 2];
    C3Vector centre = sum * 0.33333334f;
    positions[2 * t] = centre;
    positions[2 * t + 1] = centre + mesh.normals[t] * h;
  }
  for (uint32_t i = 0; i < 2 * triangles; ++i) {
    normals[i] = C3Vector(0, 0, 0);
    indices[i] = uint16_t(i);
  }
  solid = TextureCreateSolid(NQuorrel::CImVector(0x00, 0x00, 0xFF, 0xFF));
  ModelAddGeometry(display, 2 * triangles, positions.Ptr(), normals.Ptr(), texCoords.Ptr(), GxPrim_Lines, indices.Ptr(),
                   2 * triangles, solid, 0, 1, &white, 0);
  HandleRelease(solid);
  return display;
}

// The collision box as a custom geoset: translucent cyan faces, lit by their normals.
void DrawCollisionBox(HMODEL model, const C44Matrix* world, void*) {
  // Runs as the draw callback of the custom geoset. ModelShowCollisionGeoset adds that only to a
  // loaded model with a collision mesh, which is what the two checks rely on.
  CModelShared* shared = nullptr;
  ModelGetShared(model, &shared);
  BRASK_VALIDATE(shared, "shared");
  BRASK_VALIDATE(shared->collision, "collide");
  const NQuorrel::CAaBox& b = static_cast<const CCollisionData*>(HandleGetObject(shared->collision))->bounds;
  C3Vector positions[24], normals[24];
  uint16_t indices[36];
  // Faces come in pairs per axis, the high side first. Face 3 has axis 1 and is the low side:
  // normal (0, -1, 0), all four corners at min.y.
  for (uint32_t face = 0; face < 6; ++face) {
    uint32_t axis = face / 2;
    bool high = (face & 1) == 0;
    C3Vector n(0, 0, 0);
    (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = high ? 1.0f : -1.0f;
    for (uint32_t k = 0; k < 4; ++k) {
      // The face's corners in order around it: the other two axes' low/high pairs.
      bool u = k == 1 || k == 2, v = k >= 2;
      // The corners run (low, low), (high, low), (high, high), (low, high) in the other two axes.
      // Indexing from the address of x relies on x, y and z lying one after another.
      float c[3];
      c[axis] = high ? (&b.max.x)[axis] : (&b.min.x)[axis];
      c[(axis + 1) % 3] = u ? (&b.max.x)[(axis + 1) % 3] : (&b.min.x)[(axis + 1) % 3];
      c[(axis + 2) % 3] = v ? (&b.max.x)[(axis + 2) % 3] : (&b.min.x)[(axis + 2) % 3];
      positions[4 * face + k] = C3Vector(c[0], c[1], c[2]);
      normals[4 * face + k] = n;
    }
    static const uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    // Two triangles per face that share the diagonal from corner 0 to corner 2. Face 2 owns
    // vertices 8 to 11 and gets the indices 8, 9, 10, 8, 10, 11.
    for (uint32_t i = 0; i < 6; ++i) indices[6 * face + i] = uint16_t(4 * face + kQuad[i]);
  }
  // The render states and the world transform are pushed separately and both must be popped, or
  // later draws would inherit them.
  GxRsPush();
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Alpha));
  GxRsSet(GxRs_DepthWrite, int32_t(0));
  GxRsSet(GxRs_MatDiffuse, NQuorrel::CImVector(0xFF, 0xFF, 0x00, 0x80));
  GxRsSet(GxRs_Fog, int32_t(0));
  GxXformPushSet(GxXform_World, *world);
  GxPrimLockVertexPtrs(24, positions, sizeof(C3Vector), normals, sizeof(C3Vector), nullptr, 0, nullptr, 0, nullptr, 0,
                       nullptr, 0);
  GxPrimDrawElements(GxPrim_Triangles, 36, indices);
  GxPrimUnlockVertexPtrs();
  GxXformPop(GxXform_World);
  GxRsPop();
}

}  // namespace

// Returns 0 and leaves facets untouched when there is no loaded collision mesh.
int32_t ModelGetCollisionFacets(HMODEL model, const C44Matrix& matrix, float scale, const NQuorrel::CAaBox& box,
                                TSGrowableArray<NQuorrel::CFacet>* facets) {
  const CCollisionData* mesh = LoadedCollision(model);
  if (!mesh) return 0;
  CCollisionData::GetFacets(mesh, matrix, scale, box, facets);
  return 1;
}

// When there is no mesh to test, the result is false and fraction is FLT_MAX.
bool ModelIntersectCollision(HMODEL model, const C44Matrix& matrix, const C3Vector& start, const C3Vector& end,
                             float* fraction) {
  *fraction = FLT_MAX;
  const CCollisionData* mesh = LoadedCollision(model);
  return mesh && CCollisionData::IntersectSegment(mesh, matrix, start, end, fraction);
}

// The box is written in either case; without a mesh it is a zero box at the origin and the result
// is 0.
int32_t ModelGetCollisionBounds(HMODEL model, NQuorrel::CAaBox* box) {
  const CCollisionData* mesh = LoadedCollision(model);
  *box = mesh ? mesh->bounds : NQuorrel::CAaBox(C3Vector(0, 0, 0), C3Vector(0, 0, 0));
  return mesh != nullptr;
}

// The display model is built on the first show and held in unique->collisionDisplay until it is
// hidden, so repeated calls neither build a second one nor release one twice.
void ModelShowCollision(HMODEL model, int32_t show) {
  BRASK_VALIDATE(model, "modelptr");
  CModelUnique* unique = nullptr;
  CModelShared* shared = nullptr;
  if (!DataOrQueueSwitch(model, show, MODELOP_SHOW_COLLISION, ReplayShowCollision, &unique, &shared)) return;
  if (!show) {
    if (unique->collisionDisplay) HandleRelease(unique->collisionDisplay);
    unique->collisionDisplay = nullptr;
    return;
  }
  if (unique->collisionDisplay || !shared->collision) return;
  unique->collisionDisplay = CollisionDisplay(*static_cast<const CCollisionData*>(HandleGetObject(shared->collision)));
}

void ModelShowCollisionGeoset(HMODEL model, int32_t show) {
  BRASK_VALIDATE(model, "modelptr");
  CModelUnique* unique = nullptr;
  CModelShared* shared = nullptr;
  if (!DataOrQueueSwitch(model, show, MODELOP_SHOW_COLLISION_GEOSET, ReplayShowCollisionGeoset, &unique, &shared))
    return;
  if (!show) {
    // collisionGeoset holds the id of the custom geoset, with -1 for none, so hiding twice removes
    // it once.
    if (unique->collisionGeoset >= 0) ModelRemoveCustomGeoset(model, uint32_t(unique->collisionGeoset));
    unique->collisionGeoset = -1;
    return;
  }
  if (unique->collisionGeoset >= 0 || !shared->collision) return;
  const C3Vector origin(0, 0, 0);
  // Preset to an invalid id, so if the call does not set one, collisionGeoset stays at -1 and a
  // later show tries again.
  uint32_t id = 0xFFFFFFFF;
  ModelAddCustomGeoset(model, &origin, DrawCollisionBox, nullptr, &id);
  if (id != 0xFFFFFFFF) unique->collisionGeoset = int32_t(id);
}

void ModelSetGeosetsVisible(HMODEL model, int32_t visible, int32_t children) {
  BRASK_VALIDATE(model, "modelptr");
  CModelUnique* unique = nullptr;
  if (!ModelGetUnique(model, &unique)) {
    // Both switches are queued, so a model that is still loading also passes the change on to its
    // children once it replays.
    MODELOPARGS a{};
    a.ints.b[0] = uint8_t(visible != 0);
    a.ints.b[1] = uint8_t(children != 0);
    ModelQueueOperation(model, MODELOP_SET_GEOSETS_VISIBLE, ReplayGeosetsVisible, a);
    return;
  }
  if (visible)
    unique->m_flags &= ~uint32_t(MODELUNIQUE_GEOSETS_HIDDEN);
  else
    unique->m_flags |= MODELUNIQUE_GEOSETS_HIDDEN;
  // Each child goes through this same function with children set, so the change reaches the whole
  // tree, and a child that has not loaded queues it for itself.
  if (children)
    ModelForEachChild(unique, false, [&](HMODEL child, float) { ModelSetGeosetsVisible(child, visible, 1); });
}
