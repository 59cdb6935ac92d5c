// The emitters of the animation tests: the particle emitter is the real one with its
// virtual setters logged; the ribbon's members are replaced by loggers.
#include "Model/Anim/Test/AnimEffectsRecorder.h"

#include "Services/Effects/RibbonEmitter.h"

// Grows over the whole run; a test that compares it clears it first.
std::vector<std::string> g_effectCalls;

namespace {
// std::to_string writes six decimals, so 2.5 is logged as "rate 2.500000".
void Log(const char* what, double v) { g_effectCalls.push_back(std::string(what) + " " + std::to_string(v)); }
}  // namespace

// Logs first, then passes the value on, so the real emitter still simulates with it. The qualified
// call keeps the override from calling itself.
void CRecordingEmitter::SetEmissionRate(float v) {
  Log("rate", v);
  CPlaneParticleEmitter::SetEmissionRate(v);
}
void CRecordingEmitter::SetWidth(float v) {
  Log("width", v);
  CPlaneParticleEmitter::SetWidth(v);
}
void CRecordingEmitter::SetLength(float v) {
  Log("length", v);
  CPlaneParticleEmitter::SetLength(v);
}
void CRecordingEmitter::SetLatitude(float v) {
  Log("latitude", v);
  CPlaneParticleEmitter::SetLatitude(v);
}
void CRecordingEmitter::SetLongitude(float v) {
  Log("longitude", v);
  CPlaneParticleEmitter::SetLongitude(v);
}

// These define the class's own members, so the real ribbon source can't be linked into the same
// program. No value is stored.
void CRibbonEmitter::SetEmitting(bool on) { Log("emitting", on); }
void CRibbonEmitter::SetAbove(float v) { Log("above", v); }
void CRibbonEmitter::SetBelow(float v) { Log("below", v); }
void CRibbonEmitter::SetTextureSlot(uint32_t slot) { Log("slot", slot); }
void CRibbonEmitter::SetColor(float r, float g, float b) {
  Log("color", r);
  Log("color", g);
  Log("color", b);
}
void CRibbonEmitter::SetAlpha(float v) { Log("alpha", v); }
// The 0 is a fixed filler; only the call and its place in the order are recorded.
void CRibbonEmitter::SetTransform(const NQuorrel::C44Matrix&, const NQuorrel::C3Vector&) { Log("transform", 0); }
void CRibbonEmitter::Update(float seconds, int32_t) { Log("ribbon update", seconds); }
