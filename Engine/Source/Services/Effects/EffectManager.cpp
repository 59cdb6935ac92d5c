// The registries' frame step: the world view's, or, in a device frame without one,
// the model system's at its first scene, so that emitters whose model is gone age,
// draw and die also where no world view runs (the screens before the game).
#include "Services/Effects/EffectManager.h"

#include "Gx/GxApi/GxApi.h"
#include "Os/OsTime.h"

using NQuorrel::C3Vector;

namespace {

bool s_stepped = false;
uint32_t s_lastFrame = 0;
uint32_t s_lastMs = 0;

}  // namespace

void EffectManagerSceneBegin(const C3Vector& eye, const C3Vector& forward) {
  CParticleManager* particles = ParticleManagerIfMade();
  CRibbonManager* ribbons = RibbonManagerIfMade();
  if (!particles && !ribbons) {
    // Registries made again later start their clock afresh.
    s_stepped = false;
    return;
  }
  uint32_t frame = GxPerfCounterGet(GxPerfCounter_FrameNumber), now = OsGetMilliseconds();
  if (s_stepped && frame == s_lastFrame) return;
  float seconds = s_stepped ? float(now - s_lastMs) * 0.001f : 0.0f;
  s_stepped = true, s_lastFrame = frame, s_lastMs = now;
  if (particles) particles->Update(seconds, eye, eye + forward);
  if (ribbons) ribbons->Update(seconds, eye);
  EffectManagerRender();
}

void EffectManagerUpdate(float seconds, const C3Vector& eye, const C3Vector& lookAt) {
  CParticleManager* particles = ParticleManagerIfMade();
  CRibbonManager* ribbons = RibbonManagerIfMade();
  if (!particles && !ribbons) return;
  s_stepped = true, s_lastFrame = GxPerfCounterGet(GxPerfCounter_FrameNumber), s_lastMs = OsGetMilliseconds();
  if (particles) particles->Update(seconds, eye, lookAt);
  if (ribbons) ribbons->Update(seconds, eye);
}

void EffectManagerRender() {
  if (CParticleManager* particles = ParticleManagerIfMade()) particles->Render();
  if (CRibbonManager* ribbons = RibbonManagerIfMade()) ribbons->Render();
}
