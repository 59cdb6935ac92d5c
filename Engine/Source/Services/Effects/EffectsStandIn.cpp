// The stand-in of the particle emitter: the values are stored for the
// program until the particle simulation is put behind these calls.
#include <cmath>

#include "Services/Effects/ParticleSystem2.h"

void CParticleEmitter2::SetVisible(bool visible) { m_visible = visible; }
void CParticleEmitter2::SetVariation(float v) { m_variation = v; }
void CParticleEmitter2::SetSpeed(float v) { m_speed = v; }
float CParticleEmitter2::GetEmissionRate() const { return m_rate; }
void CParticleEmitter2::Burst() { m_burst = true; }
void CParticleEmitter2::SetEmissionRate(float v) { m_rate = v; }
void CParticleEmitter2::SetGravity(float v) { m_gravity = v; }
void CParticleEmitter2::SetLatitude(float v) { m_latitude = v; }
void CParticleEmitter2::SetLongitude(float v) { m_longitude = v; }
void CParticleEmitter2::SetWidth(float v) { m_width = v; }
void CParticleEmitter2::SetLength(float v) { m_length = v; }
void CParticleEmitter2::SetZSource(float v) { m_zSource = std::fabs(v) < 0.001f ? 0.0f : v; }
void CParticleEmitter2::SetLifeSpan(float v) { m_lifeSpan = v; }
void CParticleEmitter2::Update(float seconds, const NQuorrel::C44Matrix& matrix, const NQuorrel::C3Vector& position) {
  m_elapsed = seconds, m_matrix = matrix, m_position = position;
}
