#include "ClientObjectHooks.h"

#include "ClientServices/ClientServices.h"
#include "GameUI.h"
#include "LoadingScreen.h"
#include "MapEntity.h"
#include "ObjectMgrClient.h"
#include "ObjectPresentation.h"
#include "World.h"
#include "WorldQuery.h"

namespace {

void* WorldCreateEntity(uint64_t guid, void* user, HMODEL model, uint32_t flags) {
  return CWorld::AddEntity(static_cast<uint32_t>(guid), static_cast<uint32_t>(guid >> 32), user, model, flags);
}

void WorldRemoveObject(void* entity) { CWorld::RemoveObject(static_cast<CMapEntity*>(entity)); }

void WorldSetObjectTransform(void* entity, const NQuorrel::C44Matrix& matrix, const NQuorrel::CAaBox& bounds) {
  CWorld::SetObjectTransform(static_cast<CMapEntity*>(entity), &matrix, &bounds);
}

// The facets of one collision query, kept until the next.
CWorldFacetResult s_facetResult;

bool WorldQueryFacets(const NQuorrel::CAaBox& box, uint32_t flags, const NQuorrel::CFacet** facets,
                      const uint64_t** owners, uint32_t* count) {
  bool ok = CWorld::QueryFacets(&box, &s_facetResult, flags, nullptr);
  *facets = s_facetResult.facets.Ptr();
  *owners = s_facetResult.owners.Ptr();
  *count = s_facetResult.facets.Count();
  return ok;
}

bool WorldGetEntityLiquid(void* entity, float* level) {
  int32_t type, flag;
  NQuorrel::C3Vector surface;
  return CWorld::GetEntityLiquid(static_cast<CMapEntity*>(entity), &type, level, &surface, &flag);
}

}  // namespace

void ClientActivePlayerCreated(uint64_t) {
  if (!ClntObjMgrGetCreateFlag()) GameUIEnterWorld();
  ClientServices_SetInWorld(1);
  LoadingScreenDisable();
}

void ClientObjectWorldHooksInstall() {
  OBJECTPRESENTATIONHOOKS hooks = {};
  hooks.worldCreateEntity = WorldCreateEntity;
  hooks.worldRemoveObject = WorldRemoveObject;
  hooks.worldSetObjectTransform = WorldSetObjectTransform;
  hooks.worldQueryFacets = WorldQueryFacets;
  hooks.worldGetEntityLiquid = WorldGetEntityLiquid;
  ObjectPresentationSetHooks(&hooks);
}
