/*
 * Builds and tears down the single world frame and gives static access to it. The constructor
 * publishes the frame in a static pointer, which the accessors assert on before touching its
 * camera, fade state or render flags. Eye position, forward vector and target GUID sit in the
 * shared g_worldFrameView instead, which the destructor resets.
 */
#include "WorldFrame.h"

#include <cstring>

#include "CGObject_C.h"
#include "CSimpleTop.h"
#include "Camera/Camera.h"
#include "Camera/CameraWorldFrameHooks.h"
#include "ConsoleOutput.h"
#include "ConsoleVar.h"
#include "Evt/EvtApi.h"
#include "ObjectMgrClient.h"
#include "Services/Camera/Camera.h"
#include "WorldFrameInternal.h"
#include "WorldFramePick.h"

CGWorldFrame* CGWorldFrame::s_currentWorldFrame = nullptr;
WORLDFRAMECVARS g_worldFrameCVars;

namespace {

// Only the first character counts: null, "" and "0.5" report disabled, "1" reports enabled.
bool FfxChanged(CVar*, const char*, const char* value, uintptr_t) {
  ConsoleWrite(value && value[0] && value[0] != '0' ? "FFX enabled" : "FFX disabled", DEFAULT_COLOR);
  return true;
}

void RegisterCVars() {
  WORLDFRAMECVARS& v = g_worldFrameCVars;
  v.playerFadeMouseOver = CVar_Register("PlayerFadeMouseOver", "Controls fading of the local player when mousing over",
                                        0, "0", nullptr, 5, false, 0);
  v.playerFadeInRate =
      CVar_Register("PlayerFadeInRate", "fade in rate for player mouseover", 0, "4096", nullptr, 5, false, 0);
  v.playerFadeOutRate =
      CVar_Register("PlayerFadeOutRate", "fade out rate for player mouseover", 0, "4096", nullptr, 5, false, 0);
  // Looked up, not registered, so this variable has to be registered elsewhere before the frame is
  // built.
  v.soundListenerAtCharacter = CVar_Lookup("SoundListenerAtCharacter");
  v.playerFadeOutAlpha =
      CVar_Register("PlayerFadeOutAlpha", "min fade out alpha for player mouseover", 0, "128", nullptr, 5, false, 0);
  v.ffx = CVar_Register("ffx", "full screen effects", 1, "1", FfxChanged, 1, false, 0);
}

}  // namespace

CGWorldFrame::CGWorldFrame(CSimpleFrame* parent) : CSimpleFrame(parent) {
  BRASK_ASSERTF(!s_currentWorldFrame, "Error, why is there more than one world frame being created?");
  s_currentWorldFrame = this;
  if (parent) SetAllPoints(parent, true);
  EnableEvent(SIMPLE_EVENT_KEY, -1);
  EnableEvent(SIMPLE_EVENT_MOUSE, -1);
  EnableEvent(SIMPLE_EVENT_MOUSEWHEEL, -1);
  // The array has no default in the class; without this the key names would start out
  // indeterminate.
  std::memset(m_heldKeys, 0, sizeof(m_heldKeys));
  m_camera = new CGCamera;
  BRASK_ASSERT(m_camera);
  RegisterCVars();
  LoadSpellShadowTextures();
  CreateFullScreenEffect();
  g_worldFrameView.camera = CameraCreate();
  // m_top is written to even when parent is null, so the root must exist first. It keeps a raw
  // pointer to this frame until the destructor withdraws it.
  m_top->m_hiddenFramesRender = HiddenFramesRender;
  m_top->m_hiddenFramesParam = this;
}

CGWorldFrame::~CGWorldFrame() {
  EventSetMouseMode(0, 0);
  s_currentWorldFrame = nullptr;
  // Withdrawn only while the parameter is still this frame, so a callback installed later for
  // another owner survives.
  if (m_top && m_top->m_hiddenFramesParam == this) {
    m_top->m_hiddenFramesRender = nullptr;
    m_top->m_hiddenFramesParam = nullptr;
  }
  ReleaseSpellShadowTextures();
  ClearFadeOutObjects();
  CWorldPick(this).FreeAll();
  delete m_camera;
  m_camera = nullptr;
  // Must precede the reset below, which overwrites the handle.
  if (g_worldFrameView.camera) HandleRelease(g_worldFrameView.camera);
  g_worldFrameView = WORLDFRAMEVIEW();
  DestroyFullScreenEffect();
}

CSimpleFrame* CGWorldFrame::CreateWorldFrame(CSimpleFrame* parent) { return new CGWorldFrame(parent); }

CGCamera* CGWorldFrame::GetActiveCamera() {
  BRASK_ASSERT(s_currentWorldFrame && s_currentWorldFrame->m_camera);
  return s_currentWorldFrame->m_camera;
}

void CGWorldFrame::GetCameraPosition(NQuorrel::C3Vector* position) {
  BRASK_ASSERT(s_currentWorldFrame && position);
  *position = g_worldFrameView.position;
}

void CGWorldFrame::GetCameraForward(NQuorrel::C3Vector* forward) {
  BRASK_ASSERT(s_currentWorldFrame && forward);
  *forward = g_worldFrameView.forward;
}

// Null clears the target: GUID 0 is stored and the camera receives null too.
void CGWorldFrame::SetCameraTarget(CGObject_C* object) {
  BRASK_ASSERT(s_currentWorldFrame);
  g_worldFrameView.target = object ? object->GetGUID() : 0;
  s_currentWorldFrame->m_camera->SetTarget(object);
}

void CGWorldFrame::OnFreeLookStart() {
  BRASK_ASSERT(s_currentWorldFrame);
  s_currentWorldFrame->m_state |= STATE_FREELOOK;
  // Full opacity and the fade-in mode are set before StartPlayerFade runs.
  s_currentWorldFrame->m_playerFadeAlpha = 255;
  s_currentWorldFrame->m_playerFadeMode = FADE_IN;
  s_currentWorldFrame->StartPlayerFade();
}

void CGWorldFrame::OnFreeLookEnd() {
  BRASK_ASSERT(s_currentWorldFrame);
  // ~0x2 is 0xFFFFFFFD, cut to 0xFD for the byte-wide field, so STATE_CREATED stays set.
  s_currentWorldFrame->m_state &= uint8_t(~STATE_FREELOOK);
}

void CGWorldFrame::MarkNamePlatesDirty() {
  BRASK_ASSERT(s_currentWorldFrame);
  // Sets one bit and does no work here, so repeated calls collapse into one request.
  s_currentWorldFrame->m_renderFlags |= RENDER_NAMEPLATES_DIRTY;
}
