// The world frame's paint: the world sequence its layer-0 callback runs.
#include <cmath>
#include <cstring>

#include "Base/ScreenUnits.h"
#include "CGGameObject_C.h"
#include "CGObject_C.h"
#include "CSimpleTop.h"
#include "Camera/Camera.h"
#include "Camera/InputControl.h"
#include "ChatFrame.h"
#include "ClientServices/ClientServices.h"
#include "ConsoleVar.h"
#include "DayNight.h"
#include "DayNightSkyDraw.h"
#include "FrameScriptEvents.h"
#include "GameTime.h"
#include "Gx/GxApi/GxApi.h"
#include "Map.h"
#include "MapLight.h"
#include "Missiles.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectWorld.h"
#include "Os/OsTime.h"
#include "Os/W32/OsSound.h"
#include "PlayerName.h"
#include "Portrait.h"
#include "Quorrel/CRect.h"
#include "Ripple.h"
#include "Services/Camera/Camera.h"
#include "Services/DataMgr/DataMgr.h"
#include "Services/Effects/EffectManager.h"
#include "SmartScreenRects.h"
#include "SpellVisuals.h"
#include "Tutorials.h"
#include "UnitBowstrings.h"
#include "UnitDisplayFrame.h"
#include "UnitMovement.h"
#include "UnitNamePlates.h"
#include "World.h"
#include "WorldFrame.h"
#include "WorldFrameHooks.h"
#include "WorldFrameInternal.h"
#include "WorldFramePick.h"
#include "WorldFramePickRender.h"
#include "WorldModelCalls.h"
#include "WorldScene.h"
#include "WorldView.h"
#include "ZoneDebug.h"

WORLDFRAMEVIEW g_worldFrameView;

namespace {

struct SAVEDXFORMS {
  NQuorrel::C44Matrix projection, view;
  SAVEDXFORMS() {
    GxXformProjection(&projection);
    GxXformView(&view);
  }
  ~SAVEDXFORMS() {
    GxXformSetProjection(projection);
    GxXformSetView(view);
  }
};

const NQuorrel::C3Vector* CameraPosition() { return &g_worldFrameView.position; }
const NQuorrel::C3Vector* CameraForward() { return &g_worldFrameView.forward; }
HCAMERA ActiveCamera() { return g_worldFrameView.camera; }
const NQuorrel::C44Matrix* ViewProjection() {
  static const NQuorrel::C44Matrix s_identity;
  CGWorldFrame* frame = CGWorldFrame::GetCurrent();
  return frame ? &frame->m_viewProjection : &s_identity;
}
// Without a world frame every place is in the player's zone, as for the empty table.
bool InPlayerZone(int32_t x, int32_t y) { return !CGWorldFrame::GetCurrent() || ZoneDebugIsInPlayerZone(x, y); }

CGUnit_C* AsUnit(CGObject_C* object) {
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

}  // namespace

void WorldFrameIdleCheck(uint32_t now) {
  CSimpleTop* top = CSimpleTop::s_instance;
  if (!top) return;
  uint32_t idle = now - top->m_lastInputTick;
  if (idle >= CGWorldFrame::kIdleLogoutMs) {
    if (ClientServices_IsLogoutPending()) return;
    const char* text = FrameScript_GetText("IDLE_MESSAGE", -1, 0);
    AddChatMessage(text, CHAT_SYSTEM, nullptr, 0, nullptr, nullptr, nullptr);
    ClientServices_RequestLogout(false);
  } else if (idle >= CGWorldFrame::kIdleSitMs) {
    CGUnit_C* player = AsUnit(ClntObjMgrFindObject(ClntObjMgrGetActivePlayer()));
    if (player && player->GetStandState() == 0 && !player->IsAutoMoving()) player->SetStandState(1);
  }
}

// The movement hint for a player who has not moved for a minute and a half since
// entering the world.
void WorldFrameMovementTutorial(uint32_t now) {
  const uint32_t kMovementTutorial = 1;
  const uint32_t kMovementTutorialMs = 90000;
  if (TutorialIsFlagged(kMovementTutorial) || !InputControlExists()) return;
  if (now - CGInputControl::GetActive()->GetLastMovementTime() >= kMovementTutorialMs)
    TriggerTutorial(kMovementTutorial);
}

void WorldFrameSetFocusEntity(const CGObject_C* target) {
  // An object without a model has no place in the world's scene: no focus then,
  // rather than the entity of an earlier target that may be gone.
  CMapEntity* entity = static_cast<CMapEntity*>(target->m_worldEntity);
  if (entity)
    CWorld::SetPlayerEntity(entity);
  else
    CWorld::s_playerEntity = nullptr;
}

void WorldFramePlaceListener() {
  CVar* atCharacter = g_worldFrameCVars.soundListenerAtCharacter;
  const NQuorrel::C3Vector up(0.0f, 0.0f, 1.0f);
  if (atCharacter && atCharacter->m_intValue) {
    uint64_t guid = UnitGetActiveMover();
    CGObject_C* object = ClntObjMgrFindObject(guid ? guid : ClntObjMgrGetActivePlayer());
    CGUnit_C* unit = AsUnit(object);
    if (!unit) return;
    NQuorrel::C3Vector at = unit->GetPosition();
    at.z += unit->m_modelHeight * unit->GetRenderScale();
    float facing = unit->GetFacing();
    const NQuorrel::C3Vector still(0.0f, 0.0f, 0.0f);
    OsSoundSetListener(at, &still, NQuorrel::C3Vector(std::cos(facing), std::sin(facing), 0.0f), up);
    return;
  }
  OsSoundSetListener(g_worldFrameView.position, nullptr, g_worldFrameView.forward, up);
}

namespace {

// The terrain is lit by the map's outdoor light, camera-relative as everything the
// world draws.
void Light() {
  if (!CMap::s_globalLight) return;
  CGxLight light = CMap::s_globalLight->m_light;
  light.m_isEnabled = 1;
  GxLightSet(0, light, g_worldFrameView.position, 1);
  GxRsSet(GxRs_SceneAmbient, light.m_ambColor);
  GxRsSet(GxRs_Lighting, 1);
}

}  // namespace

void WorldFrameViewUpdate(const CGCamera* camera) {
  WORLDFRAMEVIEW& v = g_worldFrameView;
  v.position = camera->GetPosition();
  NQuorrel::C3Vector forward = camera->GetForward();
  float length = forward.Mag();
  if (length > 0.0f) v.forward = forward * (1.0f / length);
  v.lookAt = v.position + v.forward;
}

void WorldFrameSetupProjection(CGWorldFrame* frame) {
  // The engine camera mirrors the game camera for the world's own questions.
  CDataMgr* camera = CameraGetDataMgr(g_worldFrameView.camera);
  DataMgrSetVectorMasked(camera, CAMERA_FIELD_POSITION, &g_worldFrameView.position, 0);
  DataMgrSetVectorMasked(camera, CAMERA_FIELD_TARGET, &g_worldFrameView.lookAt, 0);
  DataMgrSetFloat(camera, CAMERA_FIELD_FARCLIP, frame->m_camera->GetFarClip());
  DataMgrSetFloat(camera, CAMERA_FIELD_NEARCLIP, frame->m_camera->GetNearClip());
  frame->m_camera->SetupProjectionAndView(frame->m_rect);
}

const WORLDFRAMEHOOKS* WorldViewFrameHooks() {
  static const WORLDFRAMEHOOKS kHooks = {CameraPosition, CameraForward,  ActiveCamera,
                                         InPlayerZone,   ViewProjection, CGWorldFrame::ProjectPoint};
  return &kHooks;
}

void CGWorldFrame::RenderCallback(void* param) {
  CGWorldFrame* frame = static_cast<CGWorldFrame*>(param);
  // Nothing to show before the map is loaded (the loading screen covers the wait).
  if (!CMap::s_bActive) return;
  SAVEDXFORMS saved;
  if (!frame->OnWorldUpdate()) return;
  frame->OnWorldRender();
}

void CGWorldFrame::HiddenFramesRender(void* param) {
  if (static_cast<CGWorldFrame*>(param)->m_visible) RenderCallback(param);
}

bool CGWorldFrame::OnWorldUpdate() {
  uint32_t now = MovementNow();
  WorldFrameIdleCheck(now);
  WorldFrameMovementTutorial(now);
  // The camera's target: when it is gone the active player takes its place; with
  // neither (the world before the player's create block) there is nothing to show.
  CGObject_C* target = ClntObjMgrFindObject(g_worldFrameView.target);
  if (!target) {
    target = ClntObjMgrFindObject(ClntObjMgrGetActivePlayer());
    if (!target) return false;
    SetCameraTarget(target);
  }
  WorldFrameSetFocusEntity(target);
  m_camera->Update();
  WorldFrameViewUpdate(m_camera);
  WorldFrameSetupProjection(this);
  WorldFramePlaceListener();
  UpdateWorldParams();
  UpdatePlayerFade(m_lastElapsed);
  m_frameTime = now;
  PortraitUpdateDirty();
  AnimateObjects();
  CWorld::SetFrameTime(m_lastElapsed, now);
  NQuorrel::C3Vector followed = target->GetPosition();
  CWorld::Update(&g_worldFrameView.position, &g_worldFrameView.lookAt, &followed);
  EffectManagerUpdate(m_lastElapsed, g_worldFrameView.position, g_worldFrameView.lookAt);
  SpellVisualsUpdate();
  NQuorrel::C44Matrix viewProjection;
  GxXformViewProjection(&viewProjection);
  if (std::memcmp(&viewProjection, &m_viewProjection, sizeof(viewProjection)) != 0) {
    m_renderFlags |= RENDER_VIEW_CHANGED;
    m_viewProjection = viewProjection;
  }
  return true;
}

void CGWorldFrame::UpdateWorldParams() {
  DNState* state = DayNightGetState();
  state->minuteOfDay = g_gameTime.m_time.GetMinuteOfDay();
  state->dayFraction = g_gameTime.GetDayFraction();
  state->dayNumber = float(g_gameTime.m_time.GetDayNumber());
  CGObject_C* player = ClntObjMgrFindObject(ClntObjMgrGetActivePlayer());
  state->playerPos = player ? player->GetPosition() : g_worldFrameView.entry;
  state->cameraPos = g_worldFrameView.position;
  state->cameraDir = g_worldFrameView.forward;
  state->nearDistance = 3.0f * CWorld::s_nearClip;
  state->farClip = CWorld::s_farClip;
  state->timeSeconds = float(OsGetMilliseconds()) * 0.001f;
  state->elapsed = m_lastElapsed;
}

namespace {

// Game objects run their behaviour's frame and, like units, fade their map entity's
// lighting; the models themselves are animated and placed as the world scene draws them.
int32_t AdvanceObject(CGObject_C* object, void* param) {
  if (object->IsA(TYPEMASK_GAMEOBJECT))
    static_cast<CGGameObject_C*>(object)->UpdateWorldEntity(*static_cast<const uint32_t*>(param));
  else if (object->IsA(TYPEMASK_UNIT) && object->m_worldEntity)
    ObjectWorldUpdateEntity(object->m_worldEntity);
  return 1;
}

}  // namespace

void CGWorldFrame::AnimateObjects() {
  // The candidates describe the last frame only.
  CWorldPick pick(this);
  pick.ReleaseCandidates();
  pick.ReleaseRejected();
  ClntObjMgrEnumObjectPtrs(AdvanceObject, &m_frameTime);
}

void CGWorldFrame::OnWorldRender() {
  NQuorrel::CRect rect;
  if (!GetRect(&rect) || rect.maxx <= rect.minx || rect.maxy <= rect.miny) return;
  const NQuorrel::C3Vector& eye = g_worldFrameView.position;
  NQuorrel::C3Vector ahead = eye + g_worldFrameView.forward;
  uint32_t depth = GxRsStackOffset();
  GxFillCountWorld(1);
  GxRsPush();
  bool effect = FullScreenEffectActive();
  if (effect) BeginFullScreenEffect();
  ModelSceneBegin(eye, g_worldFrameView.forward);
  CWorld::ApplyFog();
  Light();
  PlayerNameBeginFrame();
  m_renderFlags &= ~RENDER_VIEW_CHANGED;
  // This frame's world texts and name plates place themselves anew.
  if (SmartScreenRectsHooks().clearGrid) {
    SmartScreenRectsHooks().clearGrid(SMARTRECT_GRID_WORLDTEXT);
    SmartScreenRectsHooks().clearGrid(SMARTRECT_GRID_FRAMES);
  }
  CWorld::Render();
  if (m_renderFlags & RENDER_NAMEPLATES_DIRTY) {
    UnitLayoutNamePlates();
    m_renderFlags &= ~RENDER_NAMEPLATES_DIRTY;
  }
  RenderSpellTargetDecal(eye, ahead);
  UnitUpdateDisplayFrames();
  EffectManagerRender();
  MissilesRender(eye, g_worldFrameView.forward);
  RenderFadeOutObjects(eye, ahead);
  CWorld::RenderFootprints();
  // The opaque models draw with a sharper texture LOD bias, then the near ground
  // cover and the water over them; the transparent models last, sorted.
  GxRsSet(GxRs_TexLodBias0, -1.0f);
  ModelSceneRenderOpaque();
  WorldSceneRenderDetailDoodads();
  WorldSceneRenderWater();
  RenderWaterRipples();
  ModelSceneRenderTransparent();
  SpellVisualsRender(eye);
  UnitDrawBowstrings(eye);
  UnitDrawBowstringVibrations(eye);
  DayNightDrawGlare();
  // The names were drawn with their models: texts of units not drawn this frame hide.
  PlayerNameEndFrame();
  PlayerNameRenderWorldTexts();
  GxRsPop();
  GxLightEnable(0, 0);
  BRASK_ASSERTF(GxRsStackOffset() == depth, "rsStackOffset == GxRsStackOffset()");
  if (effect) EndFullScreenEffect();
  GxFillCountWorld(0);
}
