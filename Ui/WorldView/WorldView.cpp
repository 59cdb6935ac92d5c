#include "WorldView.h"

#include "FrameXML.h"
#include "GameUIWorldViewHooks.h"
#include "ObjectMgrClient.h"
#include "WorldFrame.h"

namespace {

void RegisterFrameTypes() { FrameXMLRegisterFactory("WorldFrame", CGWorldFrame::CreateWorldFrame); }

void SetCameraTarget(uint64_t guid) {
  if (CGWorldFrame::GetCurrent()) CGWorldFrame::SetCameraTarget(guid ? ClntObjMgrFindObject(guid) : nullptr);
}

}  // namespace

void WorldViewInstall() {
  GAMEUIWORLDVIEWHOOKS ui = {};
  ui.registerFrameTypes = RegisterFrameTypes;
  ui.setCameraTarget = SetCameraTarget;
  GameUIWorldViewSetHooks(&ui);
}

void WorldViewRemove() { GameUIWorldViewSetHooks(nullptr); }
