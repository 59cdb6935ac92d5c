/*
 * Fills two callback tables through which object code reaches the world, shadow, model, sound and
 * error modules. ClientObjectWorldHooksInstall builds the presentation table from thin adapters
 * that turn opaque entity pointers back into map entities, then installs the game objects' table
 * too. The facet result is the one piece of state kept here, and each collision query overwrites
 * it. A separate entry point finishes world entry once the active player exists.
 */
#include "ClientObjectHooks.h"

#include "ClientServices/ClientServices.h"
#include "GameErrors.h"
#include "GameObjectClientHooks.h"
#include "GameUI.h"
#include "LoadingScreen.h"
#include "MapEntity.h"
#include "Model/Render/ModelAnim.h"
#include "ObjectMgrClient.h"
#include "ObjectPresentation.h"
#include "Shadow.h"
#include "Sound/SoundInterface.h"
#include "World.h"
#include "WorldQuery.h"

namespace {

void* WorldCreateEntity(uint64_t guid, void* user, HMODEL model, uint32_t flags) {
  // The GUID travels as two 32-bit halves, low half first: 0x0000000500000007 is passed as 7, then
  // 5.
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
  // The pointers handed out below lead into s_facetResult's own arrays, so a caller that needs the
  // facets past the next query has to copy them. They are written whether or not the query
  // succeeds; the returned flag tells the two apart.
  bool ok = CWorld::QueryFacets(&box, &s_facetResult, flags, nullptr);
  *facets = s_facetResult.facets.Ptr();
  *owners = s_facetResult.owners.Ptr();
  *count = s_facetResult.facets.Count();
  return ok;
}

bool WorldGetEntityLiquid(void* entity, float* level) {
  // The world call fills four outputs, but only the level reaches the caller; these are scratch.
  int32_t type, flag;
  NQuorrel::C3Vector surface;
  return CWorld::GetEntityLiquid(static_cast<CMapEntity*>(entity), &type, level, &surface, &flag);
}

// Game objects: model animations, sounds, game errors and the world's placements.
void GameObjectDisplayGameError(uint32_t error, const char* text, int32_t number) {
  // A zero number counts as absent, and a number without text is dropped: text with 0 shows the
  // text alone, null with 5 shows the bare error.
  if (text && number)
    DisplayGameError(error, text, number);
  else if (text)
    DisplayGameError(error, text);
  else
    DisplayGameError(error);
}

void* GameObjectWorldAddObject(const char* modelName, const NQuorrel::C3Vector& position, float facing,
                               const char* const*, uint32_t, uint64_t owner) {
  if (!modelName) return nullptr;
  return CWorld::AddObject(modelName, &position, facing, 0, 0, 0, 0, uint32_t(owner), uint32_t(owner >> 32));
}

void GameObjectHooksInstall() {
  GAMEOBJECTCLIENTHOOKS hooks = {};
  hooks.modelHasAnimation = [](HMODEL model, uint32_t animation) { return ModelHasAnimation(model, animation) != 0; };
  hooks.modelSetAnimationSpeed = [](HMODEL model, float speed, int32_t children) {
    ModelSetAnimationSpeed(model, speed, children != 0);
  };
  hooks.modelSetSequenceState = [](HMODEL model, uint32_t animation, uint32_t time, uint32_t) {
    ModelSetSequenceState(model, animation, int32_t(time), false);
  };
  hooks.play3DSound = [](uint32_t sound, const NQuorrel::C3Vector& position) {
    SoundInterfacePlay3DSound(int32_t(sound), position, -1, 1.0f);
  };
  hooks.displayGameError = GameObjectDisplayGameError;
  hooks.worldAddObject = GameObjectWorldAddObject;
  GameObjectClientSetHooks(&hooks);
}

// The units' blobs (the selection circle) on the ground geometry of the world's query.
void ShadowBlob(const NQuorrel::CAaBox& box, uint32_t color, float heightOffset) {
  // Unpacks from the lowest byte up: 0x80402010 gives 0x10, 0x20, 0x40, 0x80 in the constructor's
  // order.
  NQuorrel::CImVector c(uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16), uint8_t(color >> 24));
  ShadowRenderBlob(box, &c, nullptr, heightOffset, 0x122);
}

}  // namespace

void ClientActivePlayerCreated(uint64_t) {
  // With the create flag set only the interface's entry is skipped. The loading screen goes last,
  // so the steps before it run while it is still up.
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
  hooks.shadowRenderBlob = ShadowBlob;
  ObjectPresentationSetHooks(&hooks);
  GameObjectHooksInstall();
}
