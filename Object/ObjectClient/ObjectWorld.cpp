// The objects' world through the world itself: entities made, placed and removed
// through CWorld, transports' placements moved and animated, the collision facets of
// the world's queries, and the selection circle drawn on the ground geometry with its
// own textures. Until the world's pools exist (tests of the object mirror alone) no
// object gets an entity and no query is answered.
#include "ObjectWorld.h"

#include "Base/Handle.h"
#include "Base/Status.h"
#include "Collision.h"
#include "GameObjectMapObj.h"
#include "Gx/GxApi/GxApi.h"
#include "MapEntity.h"
#include "Model/Render/ModelAnim.h"
#include "ObjectSelection.h"
#include "Services/Texture/Texture.h"
#include "Shadow.h"
#include "World.h"
#include "WorldQuery.h"

void* ObjectWorldCreateEntity(uint64_t guid, void* user, HMODEL model, uint32_t flags) {
  if (!CWorld::HasPools()) return nullptr;
  return CWorld::AddEntity(static_cast<uint32_t>(guid), static_cast<uint32_t>(guid >> 32), user, model, flags);
}

// An entity went with the pools that held it.
void ObjectWorldRemoveEntity(void* entity) {
  if (CWorld::HasPools()) CWorld::RemoveObject(static_cast<CMapEntity*>(entity));
}

void ObjectWorldSetEntityTransform(void* entity, const NQuorrel::C44Matrix& matrix, const NQuorrel::CAaBox& bounds) {
  if (CWorld::HasPools()) CWorld::SetObjectTransform(static_cast<CMapEntity*>(entity), &matrix, &bounds);
}

void ObjectWorldUpdateEntity(void* entity) {
  if (CWorld::HasPools()) CWorld::UpdateEntity(static_cast<CMapEntity*>(entity));
}

namespace {
// The facets of one collision query, kept until the next.
CWorldFacetResult s_facetResult;
}  // namespace

bool ObjectWorldQueryFacets(const NQuorrel::CAaBox& box, uint32_t flags, const NQuorrel::CFacet** facets,
                            const uint64_t** owners, uint32_t* count) {
  if (!CWorld::HasPools()) {
    *facets = nullptr;
    *owners = nullptr;
    *count = 0;
    return false;
  }
  bool ok = CWorld::QueryFacets(&box, &s_facetResult, flags, nullptr);
  *facets = s_facetResult.facets.Ptr();
  *owners = s_facetResult.owners.Ptr();
  *count = s_facetResult.facets.Count();
  return ok;
}

namespace {
// Game objects' and world-placed effects' world objects are map-object or doodad placements.
CMapBaseObj* Placement(void* object) { return static_cast<CMapBaseObj*>(object); }
}  // namespace

void* ObjectWorldAddObject(const char* modelName, const NQuorrel::C3Vector& position, float facing, const char* const*,
                           uint32_t, uint64_t owner) {
  if (!modelName || !CWorld::HasPools()) return nullptr;
  return CWorld::AddObject(modelName, &position, facing, 0, 0, 0, 0, uint32_t(owner), uint32_t(owner >> 32));
}

// The placement is put at the new place at once (0 would only place it again where it is).
void ObjectWorldMoveObject(void* object, const NQuorrel::C3Vector& position, float facing) {
  CWorld::MoveObject(Placement(object), &position, facing, 1);
}

bool ObjectWorldIsObjectLoaded(void* object) { return CWorld::IsObjectLoaded(Placement(object)); }

void ObjectWorldSetObjectSequence(void* object, uint32_t sequence) {
  CWorld::SetObjectSequence(Placement(object), int32_t(sequence), 0);
}

namespace {
// Each of the placement's models is its own user value.
int32_t ShipSequenceDone(uint32_t finished, void* model) {
  ModelSetSequence(static_cast<HMODEL>(model), TransportNextSequence(finished), 0);
  return 1;
}
}  // namespace

void ObjectWorldHookTransportSequences(void* object) {
  CWorld::SetObjectSequenceDoneCallback(Placement(object), ShipSequenceDone, nullptr);
}

bool ObjectWorldIsPointInObject(void* object, const NQuorrel::C3Vector& point) {
  return CWorld::IsPointInObject(Placement(object), &point);
}

void ObjectWorldReleaseObject(void* object) { CWorld::ReleaseObject(Placement(object)); }

// ---- The selection circle

namespace {
// Linear filtering, no wrapping, no mip maps, anisotropy 1: both textures.
CGxTexFlags SelectionFlags() { return CGxTexFlags(GxTex_Linear, 0, 0, 0, 0, 0, 1); }

void FillRamp(EGxTexCommand command, uint32_t width, uint32_t height, uint32_t, uint32_t level, void*, uint32_t& pitch,
              const void*& pixels) {
  ObjectSelectionRampFill(uint32_t(command), width, height, level, &pitch, &pixels);
}
}  // namespace

// The textures need the device the world was made with.
void* ObjectWorldRampCreate(uint32_t width, uint32_t height) {
  if (!CWorld::HasPools()) return nullptr;
  CGxTex* texture = nullptr;
  GxTexCreate(width, height, GxTex_Argb8888, SelectionFlags(), nullptr, FillRamp, &texture);
  return texture;
}

void ObjectWorldRampDestroy(void* texture) { GxTexDestroy(static_cast<CGxTex*>(texture)); }

HTEXTURE ObjectWorldCircleCreate(const char* fileName) {
  if (!CWorld::HasPools()) return nullptr;
  CStatus status;
  return TextureCreate(fileName, SelectionFlags(), &status, 0);
}

void ObjectWorldCircleRelease(HTEXTURE texture) { HandleRelease(texture); }

void ObjectWorldSetCircleStates(HTEXTURE circle, void* ramp) {
  GxRsSet(GxRs_BlendingMode, int32_t(3));
  GxRsSet(GxRs_Culling, int32_t(0));
  GxRsSet(GxRs_Lighting, int32_t(0));
  GxRsSet(GxRs_DepthWrite, int32_t(0));
  GxRsSet(GxRs_Texture0, static_cast<void*>(TextureGetGxTex(circle, 1, nullptr)));
  GxRsSet(EGxRenderState(GxRs_Texture0 + 1), ramp);
}

// The units' circles on the ground geometry of the world's query, drawn with the
// selection's textures and states, which end with the circle.
void ObjectWorldRenderBlob(const NQuorrel::CAaBox& box, uint32_t color, float heightOffset) {
  if (!CWorld::HasPools()) return;
  NQuorrel::CImVector c(uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16), uint8_t(color >> 24));
  GxRsPush();
  ObjectSelectionSetRenderStates();
  ShadowRenderBlob(box, &c, nullptr, heightOffset, 0x122);
  GxRsPop();
}

void ObjectWorldAddFootprint(int32_t texture, const float size[2], const NQuorrel::C3Vector& position, float facing,
                             bool mirrored, int32_t terrainType, bool activePlayer) {
  if (!(CWorld::s_enables & CWorld::Enable_Footprints) || texture < 0) return;
  CWorld::AddFootprint(uint32_t(texture), NQuorrel::C2Vector(size[0], size[1]), position, facing, mirrored, terrainType,
                       activePlayer);
}

void ObjectWorldAddRipple(const NQuorrel::C3Vector& position, float direction, float size, float alpha, float fade,
                          float growth, float lifetime, bool directional, bool activePlayer) {
  CWorld::AddRipple(position, direction, size, alpha, fade, growth, lifetime, directional, activePlayer);
}
