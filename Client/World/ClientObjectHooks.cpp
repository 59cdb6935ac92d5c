#include "ClientObjectHooks.h"

#include "ClientServices/ClientServices.h"
#include "GameUI.h"
#include "LoadingScreen.h"
#include "MapEntity.h"
#include "ObjectMgrClient.h"
#include "ObjectPresentation.h"
#include "Shadow.h"
#include "World.h"

namespace {

void* WorldCreateEntity(uint64_t guid, void* user, HMODEL model, uint32_t flags) {
  return CWorld::AddEntity(static_cast<uint32_t>(guid), static_cast<uint32_t>(guid >> 32), user, model, flags);
}

void WorldRemoveObject(void* entity) { CWorld::RemoveObject(static_cast<CMapEntity*>(entity)); }

void WorldSetObjectTransform(void* entity, const NQuorrel::C44Matrix& matrix, const NQuorrel::CAaBox& bounds) {
  CWorld::SetObjectTransform(static_cast<CMapEntity*>(entity), &matrix, &bounds);
}

// The units' blobs (the selection circle) on the ground geometry of the world's query.
void ShadowBlob(const NQuorrel::CAaBox& box, uint32_t color, float heightOffset) {
  NQuorrel::CImVector c(uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16), uint8_t(color >> 24));
  ShadowRenderBlob(box, &c, nullptr, heightOffset, 0x122);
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
  hooks.shadowRenderBlob = ShadowBlob;
  ObjectPresentationSetHooks(&hooks);
}
