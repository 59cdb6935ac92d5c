/*
 * Runs the world's view as a screen layer: every paint follows the active player with a fixed
 * chase camera, updates the world and draws it. ClientWorldViewEnter creates the layer and camera
 * and installs the hooks; ClientWorldViewLeave takes them down. Paint refreshes the shared camera
 * position, forward vector and view-projection matrix, which the frame hooks and WorldToScreen
 * then read between paints. Positions are made camera-relative before projection, so matrix and
 * camera position must come from the same frame.
 */
#include "ClientWorldView.h"

#include <cmath>

#include "Base/ScreenUnits.h"
#include "ClientWorld.h"
#include "DayNight.h"
#include "DayNightSkyDraw.h"
#include "GameTime.h"
#include "Gx/GxApi/GxApi.h"
#include "Map.h"
#include "MapLight.h"
#include "Os/OsTime.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/C4Vector.h"
#include "Quorrel/CRect.h"
#include "Services/Camera/Camera.h"
#include "Services/DataMgr/DataMgr.h"
#include "Services/Screen/Screen.h"
#include "UnitBowstrings.h"
#include "UnitDisplayFrame.h"
#include "World.h"
#include "WorldFrameHooks.h"
#include "WorldMapObjCalls.h"
#include "WorldModelCalls.h"
#include "WorldScene.h"

namespace {

constexpr float BEHIND = 8.0f;
constexpr float ABOVE = 3.0f;

// Doubles as the sign that the view is entered: enter, leave and the shown test all check it.
HLAYER s_layer = nullptr;
HCAMERA s_camera = nullptr;
NQuorrel::C3Vector s_entry;
NQuorrel::C3Vector s_cameraPosition;
NQuorrel::C3Vector s_cameraForward(1.0f, 0.0f, 0.0f);
// Captured in Paint after the projection is set up; WorldToScreen uses the last painted frame's
// value.
NQuorrel::C44Matrix s_viewProjection;

// The active player's place, or the entry position while there is none.
void Followed(NQuorrel::C3Vector* place, float* facing) {
  const CLIENTWORLDHOOKS* world = ClientWorldGetHooks();
  // Either hook may be empty. A missing player or a failed place lookup falls through to the entry
  // position with facing 0.
  uint64_t player = world->activePlayer ? world->activePlayer() : 0;
  float at[3];
  if (player && world->objectPlace && world->objectPlace(player, at, facing)) {
    *place = NQuorrel::C3Vector(at[0], at[1], at[2]);
    return;
  }
  *place = s_entry;
  *facing = 0.0f;
}

const NQuorrel::C3Vector* CameraPosition() { return &s_cameraPosition; }
const NQuorrel::C3Vector* CameraForward() { return &s_cameraForward; }
HCAMERA ActiveCamera() { return s_camera; }

const WORLDFRAMEHOOKS kFrameHooks = {CameraPosition, CameraForward, ActiveCamera};

// The day/night update reads the clock's time of day, this frame's camera and times.
void WriteDayNight(const NQuorrel::C3Vector& followed, float elapsedSec) {
  DNState* state = DayNightGetState();
  state->minuteOfDay = g_gameTime.m_time.GetMinuteOfDay();
  state->dayFraction = g_gameTime.GetDayFraction();
  state->dayNumber = float(g_gameTime.m_time.GetDayNumber());
  state->playerPos = followed;
  state->cameraPos = s_cameraPosition;
  state->cameraDir = s_cameraForward;
  state->nearDistance = 3.0f * CWorld::s_nearClip;
  state->farClip = CWorld::s_farClip;
  state->timeSeconds = float(OsGetMilliseconds()) * 0.001f;
  state->elapsed = elapsedSec;
}

// The terrain is lit by the map's outdoor light (the day/night's direction and
// colours), camera-relative as everything the world draws.
void Light() {
  if (!CMap::s_globalLight) return;
  // This is a copy, so enabling it does not alter the map's own light.
  CGxLight light = CMap::s_globalLight->m_light;
  light.m_isEnabled = 1;
  GxLightSet(0, light, s_cameraPosition, 1);
  GxRsSet(GxRs_SceneAmbient, light.m_ambColor);
  GxRsSet(GxRs_Lighting, 1);
}

int32_t Paint(void*, const RECTF* rect, const RECTF*, float elapsedSec) {
  // Nothing to show before the map is loaded (the loading screen covers the wait).
  if (!CMap::s_bActive) return 1;
  NQuorrel::C3Vector followed;
  float facing = 0.0f;
  Followed(&followed, &facing);
  // The eye is computed first because the look direction, the camera fields, the day/night state
  // and the world update below all use it.
  s_cameraPosition = ClientWorldViewEye(followed, facing);
  // Aims 1.5 above the followed point, half the eye's height, so the view tilts slightly down. At
  // facing 0 the look vector is (8, 0, -1.5), about 8.14 long, and the forward vector is roughly
  // (0.98, 0, -0.18).
  NQuorrel::C3Vector target(followed.x, followed.y, followed.z + ABOVE * 0.5f);
  NQuorrel::C3Vector look(target.x - s_cameraPosition.x, target.y - s_cameraPosition.y, target.z - s_cameraPosition.z);
  float length = std::sqrt(look.x * look.x + look.y * look.y + look.z * look.z);
  // A zero length would divide by zero, so the previous forward vector is kept.
  if (length > 0.0f) s_cameraForward = NQuorrel::C3Vector(look.x / length, look.y / length, look.z / length);
  CDataMgr* camera = CameraGetDataMgr(s_camera);
  DataMgrSetVectorMasked(camera, CAMERA_FIELD_POSITION, &s_cameraPosition, 0);
  DataMgrSetVectorMasked(camera, CAMERA_FIELD_TARGET, &target, 0);
  DataMgrSetFloat(camera, CAMERA_FIELD_FARCLIP, CWorld::s_farClip);
  DataMgrSetFloat(camera, CAMERA_FIELD_NEARCLIP, CWorld::s_nearClip);
  NQuorrel::CRect area;
  area.minx = rect->minx;
  area.miny = rect->miny;
  area.maxx = rect->maxx;
  area.maxy = rect->maxy;
  CameraSetupWorldProjection(s_camera, area);
  // Must follow the projection setup, which puts this frame's matrices in place.
  GxXformViewProjection(&s_viewProjection);
  CWorld::SetFrameTime(elapsedSec, OsGetMilliseconds());
  // Reads the camera position and forward vector set above, so it cannot move ahead of them.
  WriteDayNight(followed, elapsedSec);
  CWorld::Update(&s_cameraPosition, &target, &followed);
  // Remembered so the assertion at the end can catch a drawing step that pushes render states
  // without popping them.
  uint32_t depth = GxRsStackOffset();
  GxRsPush();
  // Opens the model scene before the world renders, because ObjectVisible adds models to it and
  // the opaque and transparent passes below draw what was collected.
  ModelSceneBegin(s_cameraPosition, s_cameraForward);
  CWorld::ApplyFog();
  Light();
  CWorld::Render();
  UnitUpdateDisplayFrames();
  CGWorldFrame::RenderFadeOutObjects();
  CWorld::RenderFootprints();
  // The opaque models draw with a sharper texture LOD bias, then the near ground cover
  // and the water over them; the transparent models last, sorted.
  GxRsSet(GxRs_TexLodBias0, -1.0f);
  ModelSceneRenderOpaque();
  WorldSceneRenderDetailDoodads();
  WorldSceneRenderWater();
  ModelSceneRenderTransparent();
  UnitDrawBowstrings(s_cameraPosition);
  UnitDrawBowstringVibrations(s_cameraPosition);
  DayNightDrawGlare();
  GxRsPop();
  // Light 0 is switched off by its own call, in addition to the render state pop.
  GxLightEnable(0, 0);
  BRASK_ASSERT(GxRsStackOffset() == depth);
  return 1;
}

// The world's visibility report for one object (its GUID in the first two owner
// values): state 1 draws it.
void ObjectVisible(uint32_t state, const uint32_t ownerValues[3]) {
  if (state != 1) return;
  ObjectRenderCallback(state, uint64_t(ownerValues[0]) | uint64_t(ownerValues[1]) << 32);
}

}  // namespace

NQuorrel::C2Vector CGWorldFrame::WorldToScreen(const NQuorrel::C3Vector& point) {
  // Subtracts the eye to match the camera-relative matrix; a raw world position would land in the
  // wrong place.
  NQuorrel::C4Vector p(point.x - s_cameraPosition.x, point.y - s_cameraPosition.y, point.z - s_cameraPosition.z, 1.0f);
  NQuorrel::C4Vector clip = p * s_viewProjection;
  // Avoids dividing by zero for a point in the eye's plane.
  float w = clip.w != 0.0f ? clip.w : 1.0f;
  float x = 0.0f, y = 0.0f;
  // Maps -1..1 to 0..1 before the conversion, so a clip value of 0 becomes 0.5, the middle.
  ScreenNormToDiagonal((clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, &x, &y);
  // Points behind the eye or far outside it still land on the screen's edge.
  x = !(x > 0.0f) ? 0.0f : x > 0.8f ? 0.8f : x;
  // Written as a negated comparison so that NaN also becomes 0; the result stays within 0 to 0.8
  // across and 0 to 0.6 up.
  y = !(y > 0.0f) ? 0.0f : y > 0.6f ? 0.6f : y;
  return NQuorrel::C2Vector(x, y);
}

NQuorrel::C3Vector ClientWorldViewEye(const NQuorrel::C3Vector& followed, float facing) {
  // Steps back along the facing and up: following (100, 50, 10) at facing 0 puts the eye at (92,
  // 50, 13).
  return NQuorrel::C3Vector(followed.x - BEHIND * std::cos(facing), followed.y - BEHIND * std::sin(facing),
                            followed.z + ABOVE);
}

void ClientWorldViewEnter(const float position[3]) {
  s_entry = NQuorrel::C3Vector(position[0], position[1], position[2]);
  // Gives the camera hooks a usable position before the first paint.
  s_cameraPosition = ClientWorldViewEye(s_entry, 0.0f);
  // Entering again while shown only moves the entry and camera positions; the layer, camera and
  // hooks are kept.
  if (s_layer) return;
  s_camera = CameraCreate();
  ScrnLayerCreate(nullptr, 0.5f, 0, nullptr, Paint, &s_layer);
  WorldFrameSetHooks(&kFrameHooks);
  WORLDMAPOBJHOOKS hooks = {};
  hooks.objectVisible = ObjectVisible;
  WorldMapObjSetHooks(&hooks);
}

void ClientWorldViewLeave() {
  if (!s_layer) return;
  // Hooks come off before the handles are released, so neither a visibility report nor a camera
  // query can reach this view during teardown.
  WorldMapObjSetHooks(nullptr);
  CGWorldFrame::ClearFadeOutObjects();
  WorldFrameSetHooks(nullptr);
  HandleRelease(s_layer);
  HandleRelease(s_camera);
  s_layer = nullptr;
  s_camera = nullptr;
}

bool ClientWorldViewIsShown() { return s_layer != nullptr; }
