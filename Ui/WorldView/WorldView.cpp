/*
 * Connects the game UI to the world frame by filling a table of functions, which WorldViewInstall
 * sets and WorldViewRemove takes away. The functions turn guids into objects and pass them to
 * CGWorldFrame, or keep view state in g_worldFrameView.
 */
#include "WorldView.h"

#include "FrameXML.h"
#include "GameUIWorldViewHooks.h"
#include "ObjectMgrClient.h"
#include "WorldFrame.h"
#include "WorldFrameInternal.h"

namespace {

void RegisterFrameTypes() { FrameXMLRegisterFactory("WorldFrame", CGWorldFrame::CreateWorldFrame); }

void SetCameraTarget(uint64_t guid) {
  // Without a world frame the request is dropped; guid 0 clears the target.
  if (CGWorldFrame::GetCurrent()) CGWorldFrame::SetCameraTarget(guid ? ClntObjMgrFindObject(guid) : nullptr);
}

void EnterWorld(const float position[3]) {
  g_worldFrameView.entry = NQuorrel::C3Vector(position[0], position[1], position[2]);
}

void LeaveWorld() {
  CGWorldFrame::ClearFadeOutObjects();
  g_worldFrameView.target = 0;
}

void AddFadeOutObject(uint64_t guid, uint8_t alpha) {
  CGWorldFrame::AddFadeOutObject(ClntObjMgrFindObject(guid), alpha);
}

}  // namespace

void WorldViewInstall() {
  GAMEUIWORLDVIEWHOOKS ui = {};
  ui.registerFrameTypes = RegisterFrameTypes;
  ui.setCameraTarget = SetCameraTarget;
  ui.enterWorld = EnterWorld;
  ui.leaveWorld = LeaveWorld;
  ui.addFadeOutObject = AddFadeOutObject;
  GameUIWorldViewSetHooks(&ui);
}

void WorldViewRemove() { GameUIWorldViewSetHooks(nullptr); }
