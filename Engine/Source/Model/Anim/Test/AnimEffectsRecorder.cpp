// The emitters of the tests: every call and its values, in order, into g_effectCalls.
#include <string>
#include <vector>

#include "Services/Effects/ParticleSystem2.h"
#include "Services/Effects/RibbonEmitter.h"

std::vector<std::string> g_effectCalls;

namespace {
void Log(const char* what, double v) { g_effectCalls.push_back(std::string(what) + " " + std::to_string(v)); }
}  // namespace

void CParticleEmitter2::SetVisible(bool visible) { Log("visible", visible); }
void CParticleEmitter2::SetVariation(float v) { Log("variation", v); }
void CParticleEmitter2::SetSpeed(float v) { Log("speed", v); }
float CParticleEmitter2::GetEmissionRate() const { return m_rate; }
void CParticleEmitter2::Burst() { Log("burst", 1); }
void CParticleEmitter2::SetEmissionRate(float v) {
  m_rate = v;
  Log("rate", v);
}
void CParticleEmitter2::SetGravity(float v) { Log("gravity", v); }
void CParticleEmitter2::SetLatitude(float v) { Log("latitude", v); }
void CParticleEmitter2::SetLongitude(float v) { Log("longitude", v); }
void CParticleEmitter2::SetWidth(float v) { Log("width", v); }
void CParticleEmitter2::SetLength(float v) { Log("length", v); }
void CParticleEmitter2::SetZSource(float v) { Log("zsource", v); }
void CParticleEmitter2::SetLifeSpan(float v) { Log("lifespan", v); }
void CParticleEmitter2::Update(float seconds, const NQuorrel::C44Matrix&, const NQuorrel::C3Vector&) {
  Log("update", seconds);
}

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
void CRibbonEmitter::SetTransform(const NQuorrel::C44Matrix&, const NQuorrel::C3Vector&) { Log("transform", 0); }
void CRibbonEmitter::Update(float seconds, int32_t) { Log("ribbon update", seconds); }
