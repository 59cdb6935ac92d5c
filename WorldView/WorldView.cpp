/*
 * Connects the game UI, the script modules and the camera to the world frame by filling tables of
 * function pointers. The small functions here are the table entries: those that need a live world
 * frame test for one first, so a call before it exists or after it is gone does nothing or returns
 * an empty value. The camera target and entry position live in g_worldFrameView, which outlasts
 * any frame.
 */
#include "WorldView.h"

#include "Camera/CameraControls.h"
#include "Camera/CameraWorldFrameHooks.h"
#include "Camera/InputControl.h"
#include "DayNight.h"
#include "DayNightLights.h"
#include "DayNightSkyDraw.h"
#include "FrameXML.h"
#include "GameUIScriptModules.h"
#include "GameUIWorldViewHooks.h"
#include "ObjectMgrClient.h"
#include "WorldFrame.h"
#include "WorldFrameInternal.h"
#include "WorldFramePickRender.h"
#include "WorldSceneCalls.h"

namespace {

// A program without the input control (tests of the world alone) has nothing to reset.
void InputControlReset() {
  if (InputControlExists()) CGInputControl::GetActive()->Reset();
}

CGCamera* ActiveCamera() { return CGWorldFrame::GetCurrent() ? CGWorldFrame::GetActiveCamera() : nullptr; }

void SetCameraAlpha(uint8_t alpha) {
  if (CGWorldFrame::GetCurrent()) CGWorldFrame::SetCameraAlpha(alpha);
}

void FreeLookStart() {
  if (CGWorldFrame::GetCurrent()) CGWorldFrame::OnFreeLookStart();
}

void FreeLookEnd() {
  if (CGWorldFrame::GetCurrent()) CGWorldFrame::OnFreeLookEnd();
}

void HandleClick(uint32_t button, uint32_t time) {
  if (CGWorldFrame::GetCurrent()) CGWorldFrame::HandleClick(button, time);
}

void RegisterFrameTypes() { FrameXMLRegisterFactory("WorldFrame", CGWorldFrame::CreateWorldFrame); }

// Guid 0 passes a null target on purpose, skipping the lookup; a guid whose object is not found
// ends up the same way.
void SetCameraTarget(uint64_t guid) {
  if (CGWorldFrame::GetCurrent()) CGWorldFrame::SetCameraTarget(guid ? ClntObjMgrFindObject(guid) : nullptr);
}

// Until the active player's object exists, UpdateWorldParams uses this position as the player's
// for the day and night state.
void EnterWorld(const float position[3]) {
  g_worldFrameView.entry = NQuorrel::C3Vector(position[0], position[1], position[2]);
}

// With the target at 0, the next world update finds no object for it and falls back to the active
// player.
void LeaveWorld() {
  CGWorldFrame::ClearFadeOutObjects();
  g_worldFrameView.target = 0;
}

void AddFadeOutObject(uint64_t guid, uint8_t alpha) {
  CGWorldFrame::AddFadeOutObject(ClntObjMgrFindObject(guid), alpha);
}

void SetGhostEffect(bool ghost) { CGWorldFrame::SetFullScreenEffect(ghost ? CGWorldFrame::GhostEffect : nullptr); }

// Both overrides are set or cleared together, so light and sky always match. Only leaving the
// ghost world goes on to the fog fade from white; entering it returns first.
void SetGhostWorld(bool ghost) {
  DayNightSetOverrideLight(ghost ? DayNightGetDeathLight() : nullptr);
  DayNightSetOverrideSky(ghost ? "Environments\\Stars\\DeathClouds.mdx" : nullptr);
  if (ghost) return;
  const NQuorrel::CImVector white(255, 255, 255, 255);
  DayNightStartFogFade(7.0f, &white);
}

}  // namespace

void WorldViewInstall() {
  GAMEUIWORLDVIEWHOOKS ui = {};
  ui.registerFrameTypes = RegisterFrameTypes;
  ui.setCameraTarget = SetCameraTarget;
  // The stored target can outlive the frame, so without a frame 0 is reported instead.
  ui.cameraTarget = [] { return CGWorldFrame::GetCurrent() ? g_worldFrameView.target : uint64_t(0); };
  ui.enterWorld = EnterWorld;
  ui.leaveWorld = LeaveWorld;
  ui.addFadeOutObject = AddFadeOutObject;
  ui.setGhostEffect = SetGhostEffect;
  ui.setGhostWorld = SetGhostWorld;
  ui.inputControlReset = InputControlReset;
  ui.inputControlSetActiveMover = CGInputControl::SetActiveMover;
  ui.inputControlClearActiveMover = CGInputControl::ClearActiveMover;
  GameUIWorldViewSetHooks(&ui);
  const GAMEUISCRIPTMODULEFUNCS movement = {InputControlRegisterScriptFunctions, InputControlUnregisterScriptFunctions};
  const GAMEUISCRIPTMODULEFUNCS cameraScript = {CameraRegisterScriptFunctions, CameraUnregisterScriptFunctions};
  GameUIScriptSetModule(GAMEUISCRIPT_MOVEMENT, &movement);
  GameUIScriptSetModule(GAMEUISCRIPT_CAMERA, &cameraScript);
  CAMERAWORLDFRAMEHOOKS camera = {};
  camera.setCameraAlpha = SetCameraAlpha;
  camera.activeCamera = ActiveCamera;
  camera.handleClick = HandleClick;
  camera.onFreeLookStart = FreeLookStart;
  camera.onFreeLookEnd = FreeLookEnd;
  CameraSetWorldFrameHooks(&camera);
}

const WORLDMAPOBJHOOKS* WorldViewMapObjHooks() {
  // Built once on the first call and kept in static storage, so the returned pointer stays valid
  // after this function returns.
  static const WORLDMAPOBJHOOKS kHooks = [] {
    WORLDMAPOBJHOOKS hooks = {};
    hooks.objectVisible = WorldFrameObjectVisible;
    return hooks;
  }();
  return &kHooks;
}

// Undoes WorldViewInstall in reverse order, passing null for each table and script module it set.
void WorldViewRemove() {
  CameraSetWorldFrameHooks(nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_CAMERA, nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_MOVEMENT, nullptr);
  GameUIWorldViewSetHooks(nullptr);
}
