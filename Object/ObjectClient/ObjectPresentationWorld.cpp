// The objects' presentation through the world itself: entities made, placed and
// removed through CWorld, transports' placements moved and animated, the collision
// facets and liquid of the world's queries, and the selection circle drawn on the
// ground geometry with its own textures. Until the world's pools exist (tests of
// the object mirror alone) no object gets an entity and no query is answered.
#include "ObjectPresentation.h"

#include "Base/Handle.h"
#include "Base/Status.h"
#include "Collision.h"
#include "DayNight.h"
#include "GameObjectMapObj.h"
#include "Gx/GxApi/GxApi.h"
#include "MapEntity.h"
#include "Model/Render/ModelAnim.h"
#include "ObjectSelection.h"
#include "Services/Texture/Texture.h"
#include "Shadow.h"
#include "World.h"
#include "WorldQuery.h"

namespace {

void* WorldCreateEntity(uint64_t guid, void* user, HMODEL model, uint32_t flags) {
  if (!CWorld::HasPools()) return nullptr;
  return CWorld::AddEntity(static_cast<uint32_t>(guid), static_cast<uint32_t>(guid >> 32), user, model, flags);
}

// An entity went with the pools that held it.
void WorldRemoveObject(void* entity) {
  if (CWorld::HasPools()) CWorld::RemoveObject(static_cast<CMapEntity*>(entity));
}

void WorldSetObjectTransform(void* entity, const NQuorrel::C44Matrix& matrix, const NQuorrel::CAaBox& bounds) {
  if (CWorld::HasPools()) CWorld::SetObjectTransform(static_cast<CMapEntity*>(entity), &matrix, &bounds);
}

// The day/night state names no highlight colour of its own: a highlighted model
// takes the direct light of the moment, as though it stood full in the sun.
uint32_t HighlightColor() {
  const NQuorrel::CImVector& c = DayNightGetState()->directColor;
  return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

void WorldUpdateEntity(void* entity) {
  if (CWorld::HasPools()) CWorld::UpdateEntity(static_cast<CMapEntity*>(entity));
}

// The facets of one collision query, kept until the next.
CWorldFacetResult s_facetResult;

bool WorldQueryFacets(const NQuorrel::CAaBox& box, uint32_t flags, const NQuorrel::CFacet** facets,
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

// Game objects' and world-placed effects' world objects are map-object or doodad placements.
CMapBaseObj* Placement(void* object) { return static_cast<CMapBaseObj*>(object); }

void* WorldAddObject(const char* modelName, const NQuorrel::C3Vector& position, float facing, const char* const*,
                     uint32_t, uint64_t owner) {
  if (!modelName || !CWorld::HasPools()) return nullptr;
  return CWorld::AddObject(modelName, &position, facing, 0, 0, 0, 0, uint32_t(owner), uint32_t(owner >> 32));
}

// The placement is put at the new place at once (0 would only place it again where it is).
void WorldMoveObject(void* object, const NQuorrel::C3Vector& position, float facing) {
  CWorld::MoveObject(Placement(object), &position, facing, 1);
}

bool WorldIsObjectLoaded(void* object) { return CWorld::IsObjectLoaded(Placement(object)); }

void WorldSetObjectSequence(void* object, uint32_t sequence) {
  CWorld::SetObjectSequence(Placement(object), int32_t(sequence), 0);
}

// Each of the placement's models is its own user value.
int32_t ShipSequenceDone(uint32_t finished, void* model) {
  ModelSetSequence(static_cast<HMODEL>(model), TransportNextSequence(finished), 0);
  return 1;
}

void WorldHookTransportSequences(void* object) {
  CWorld::SetObjectSequenceDoneCallback(Placement(object), ShipSequenceDone, nullptr);
}

bool WorldIsPointInObject(void* object, const NQuorrel::C3Vector& point) {
  return CWorld::IsPointInObject(Placement(object), &point);
}

void WorldReleaseObject(void* object) { CWorld::ReleaseObject(Placement(object)); }

// ---- The selection circle

// Linear filtering, no wrapping, no mip maps, anisotropy 1: both textures.
CGxTexFlags SelectionFlags() { return CGxTexFlags(GxTex_Linear, 0, 0, 0, 0, 0, 1); }

void FillRamp(EGxTexCommand command, uint32_t width, uint32_t height, uint32_t, uint32_t level, void*, uint32_t& pitch,
              const void*& pixels) {
  ObjectSelectionRampFill(uint32_t(command), width, height, level, &pitch, &pixels);
}

// The textures need the device the world was made with.
void* RampCreate(uint32_t width, uint32_t height) {
  if (!CWorld::HasPools()) return nullptr;
  CGxTex* texture = nullptr;
  GxTexCreate(width, height, GxTex_Argb8888, SelectionFlags(), nullptr, FillRamp, &texture);
  return texture;
}

void RampDestroy(void* texture) { GxTexDestroy(static_cast<CGxTex*>(texture)); }

HTEXTURE CircleCreate(const char* fileName) {
  if (!CWorld::HasPools()) return nullptr;
  CStatus status;
  return TextureCreate(fileName, SelectionFlags(), &status, 0);
}

void CircleRelease(HTEXTURE texture) { HandleRelease(texture); }

void SetRenderStates(HTEXTURE circle, void* ramp) {
  GxRsSet(GxRs_BlendingMode, int32_t(3));
  GxRsSet(GxRs_Culling, int32_t(0));
  GxRsSet(GxRs_Lighting, int32_t(0));
  GxRsSet(GxRs_DepthWrite, int32_t(0));
  GxRsSet(GxRs_Texture0, static_cast<void*>(TextureGetGxTex(circle, 1, nullptr)));
  GxRsSet(EGxRenderState(GxRs_Texture0 + 1), ramp);
}

// The units' circles on the ground geometry of the world's query, drawn with the
// selection's textures and states, which end with the circle.
void SelectionBlob(const NQuorrel::CAaBox& box, uint32_t color, float heightOffset) {
  if (!CWorld::HasPools()) return;
  NQuorrel::CImVector c(uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16), uint8_t(color >> 24));
  GxRsPush();
  ObjectSelectionSetRenderStates();
  ShadowRenderBlob(box, &c, nullptr, heightOffset, 0x122);
  GxRsPop();
}

}  // namespace

const OBJECTPRESENTATIONHOOKS& ObjectPresentationWorld() {
  static const OBJECTPRESENTATIONHOOKS kWorld = [] {
    OBJECTPRESENTATIONHOOKS h = {};
    h.worldCreateEntity = WorldCreateEntity;
    h.worldRemoveObject = WorldRemoveObject;
    h.worldSetObjectTransform = WorldSetObjectTransform;
    h.worldUpdateEntity = WorldUpdateEntity;
    h.worldQueryFacets = WorldQueryFacets;
    h.shadowRenderBlob = SelectionBlob;
    h.highlightColor = HighlightColor;
    h.selectionRampCreate = RampCreate;
    h.selectionRampDestroy = RampDestroy;
    h.selectionCircleCreate = CircleCreate;
    h.selectionCircleRelease = CircleRelease;
    h.selectionSetRenderStates = SetRenderStates;
    h.worldAddObject = WorldAddObject;
    h.worldMoveObject = WorldMoveObject;
    h.worldIsObjectLoaded = WorldIsObjectLoaded;
    h.worldSetObjectSequence = WorldSetObjectSequence;
    h.worldHookTransportSequences = WorldHookTransportSequences;
    h.worldIsPointInObject = WorldIsPointInObject;
    h.worldReleaseObject = WorldReleaseObject;
    return h;
  }();
  return kWorld;
}

bool ObjectEntityLiquid(void* entity, int32_t* liquidType, float* level) {
  if (!entity) return false;
  int32_t flag;
  NQuorrel::C3Vector surface;
  return CWorld::GetEntityLiquid(static_cast<CMapEntity*>(entity), liquidType, level, &surface, &flag);
}

bool ObjectEntityGroundType(void* entity, int32_t* groundType) {
  return entity && CWorld::GetEntityGroundType(static_cast<CMapEntity*>(entity), groundType);
}

bool ObjectEntityOutsideFlaggedGroup(void* entity) {
  return !entity || CWorld::IsEntityOutsideFlaggedGroup(static_cast<CMapEntity*>(entity)) != 0;
}
