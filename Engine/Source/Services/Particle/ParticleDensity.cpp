#include "Services/Particle/ParticleDensity.h"

namespace {
float s_particleDensity = 1.0f;
}

void ParticleSetDensity(float density) {
  // Written so that a NaN fails the first test and stores 0.
  if (!(density >= 0.0f)) {
    s_particleDensity = 0.0f;
  } else if (density > 1.0f) {
    s_particleDensity = 1.0f;
  } else {
    s_particleDensity = density;
  }
}

float ParticleGetDensity() { return s_particleDensity; }
