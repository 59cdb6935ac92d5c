// The models of objects that left the world, fading out, and the local player's
// fade.
#include "CGObject_C.h"
#include "ConsoleVar.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "PlayerObject.h"
#include "WorldFrame.h"
#include "WorldFrameInternal.h"

namespace {

// Keyed by object GUID, so an object has at most one fading model. ReleaseFade must run on an
// entry before it is deleted or the table is cleared.
TSHashTable<FADEOUTHASHOBJ, CHashKeyGUID> s_fadeOuts;

// Moves the matrix into a space with the eye at the origin: a model at x = 105 seen from x = 100
// is placed at 5. The matrix is taken by value, so the stored one stays in world space for the
// next frame's eye.
NQuorrel::C44Matrix CameraRelative(NQuorrel::C44Matrix matrix, const NQuorrel::C3Vector& eye) {
  matrix.d0 -= eye.x;
  matrix.d1 -= eye.y;
  matrix.d2 -= eye.z;
  return matrix;
}

void ReleaseFade(FADEOUTHASHOBJ* fade) {
  if (fade->model) ObjectModelRelease(fade->model);
  fade->model = nullptr;
}

int32_t CVarInt(CVar* var, int32_t fallback) { return var ? var->m_intValue : fallback; }

}  // namespace

void CGWorldFrame::AddFadeOutObject(CGObject_C* object, uint8_t alpha) {
  if (!object || !object->m_model) return;
  uint64_t guid = object->GetGUID();
  // An object already fading keeps its first entry; a second call restarts neither its time nor
  // its alpha.
  if (s_fadeOuts.Ptr(guid)) return;
  FADEOUTHASHOBJ* fade = s_fadeOuts.New(guid);
  fade->model = object->GetModel();
  object->GetWorldMatrix(&fade->matrix);
  fade->scale = object->GetRenderScale();
  fade->start = MovementNow();
  fade->alpha = alpha;
}

void CGWorldFrame::RenderFadeOutObjects(const NQuorrel::C3Vector& eye, const NQuorrel::C3Vector& ahead) {
  NQuorrel::C3Vector forward = ahead - eye;
  uint32_t now = MovementNow();
  for (FADEOUTHASHOBJ* fade = s_fadeOuts.Head(); fade;) {
    // Taken before the entry can be deleted, as its link goes with it.
    FADEOUTHASHOBJ* next = s_fadeOuts.Next(fade);
    // The signed difference survives a wrap of the clock; a start later than now comes out
    // negative and counts as 0 below.
    int32_t elapsed = int32_t(now - fade->start);
    if (elapsed > int32_t(kFadeOutMs) || !fade->model) {
      ReleaseFade(fade);
      s_fadeOuts.Delete(fade);
      fade = next;
      continue;
    }
    // The factor loses 0.0005 per millisecond and reaches 0 at 2,000. A model that began at 255
    // has 0.75 left after 500 ms and is drawn at alpha 191.
    float a = (1.0f - float(elapsed > 0 ? elapsed : 0) * 0.0005f) * float(fade->alpha) / 255.0f;
    a = a < 0.0f ? 0.0f : a > 1.0f ? 1.0f : a;
    ObjectModelSetAlpha(fade->model, uint8_t(a * 255.0f));
    ObjectModelSetWorldTransform(fade->model, CameraRelative(fade->matrix, eye), fade->scale, eye, forward, -1);
    ObjectModelAddToScene(fade->model, 0);
    fade = next;
  }
}

void CGWorldFrame::ClearFadeOutObjects() {
  // Only the models go here; the entries stay until Clear, so the walk can still follow them.
  for (FADEOUTHASHOBJ* fade = s_fadeOuts.Head(); fade; fade = s_fadeOuts.Next(fade)) ReleaseFade(fade);
  s_fadeOuts.Clear();
}

uint32_t CGWorldFrame::FadeOutCount() {
  uint32_t count = 0;
  for (FADEOUTHASHOBJ* fade = s_fadeOuts.Head(); fade; fade = s_fadeOuts.Next(fade)) ++count;
  return count;
}

void CGWorldFrame::ApplyPlayerAlpha() {
  CGObject_C* target = ClntObjMgrFindObject(g_worldFrameView.target);
  if (!target || !target->IsA(TYPEMASK_UNIT)) return;
  // The lower of the two fades wins: a camera alpha of 200 with a mouse-over alpha of 128 gives
  // 128.
  int32_t alpha = m_playerFadeAlpha < m_cameraAlpha ? m_playerFadeAlpha : m_cameraAlpha;
  target->SetTargetAlpha(uint8_t(alpha), 0);
}

void CGWorldFrame::SetCameraAlpha(uint8_t alpha) {
  BRASK_ASSERT(s_currentWorldFrame);
  CGWorldFrame* frame = s_currentWorldFrame;
  if (alpha == frame->m_cameraAlpha) return;
  // The active player's own model goes when the camera hides it and comes back with it.
  if (g_worldFrameView.target && g_worldFrameView.target == ClntObjMgrGetActivePlayer() &&
      (alpha == 0) != (frame->m_cameraAlpha == 0))
    PlayerSetVisible(alpha != 0);
  frame->m_cameraAlpha = alpha;
  // Lets an idle UpdatePlayerFade apply the new alpha once. While the camera alpha is 0 that
  // method returns early, so the flag waits until the camera shows the player again.
  frame->m_playerFadeDirty = true;
}

void CGWorldFrame::UpdatePlayerFade(float dt) {
  if (m_cameraAlpha == 0) return;
  switch (m_playerFadeMode) {
    case FADE_IDLE:
      if (!m_playerFadeDirty) return;
      m_playerFadeDirty = false;
      break;
    case FADE_OUT: {
      int32_t floor = CVarInt(g_worldFrameCVars.playerFadeOutAlpha, 128);
      floor = floor < 1 ? 1 : floor > 255 ? 255 : floor;
      // With the default rate and dt = 0.016 the step is -65: 255 falls to 190, then to 125, which
      // is raised to the floor of 128 and ends the fade.
      m_playerFadeAlpha += int32_t(-dt * float(CVarInt(g_worldFrameCVars.playerFadeOutRate, 4096)));
      if (m_playerFadeAlpha < floor) {
        m_playerFadeAlpha = floor;
        m_playerFadeMode = FADE_IDLE;
      }
      break;
    }
    default:
      // Fading in (and any mode this code never sets: back to full alpha).
      m_playerFadeAlpha += int32_t(dt * float(CVarInt(g_worldFrameCVars.playerFadeInRate, 4096)));
      if (m_playerFadeAlpha > 255 || m_playerFadeMode != FADE_IN) {
        m_playerFadeAlpha = 255;
        m_playerFadeMode = FADE_IDLE;
      }
      break;
  }
  ApplyPlayerAlpha();
}

void CGWorldFrame::StartPlayerFade() {
  if (!CVarInt(g_worldFrameCVars.playerFadeMouseOver, 0)) return;
  // Only chooses the direction; UpdatePlayerFade moves the alpha. m_playerMouseOver must already
  // hold its new value.
  m_playerFadeMode = m_playerMouseOver ? FADE_OUT : FADE_IN;
}
