// Drawing the second-kind emitter's particles and their bounds.
#include "Services/Effects/ParticleSystem2.h"

void CParticleEmitter2::Render() {}

void CParticleEmitter2::GetBounds(C3Vector& centre, float& radius) {
  centre = C3Vector(m_worldMatrix.d0, m_worldMatrix.d1, m_worldMatrix.d2);
  radius = 0.0f;
}
