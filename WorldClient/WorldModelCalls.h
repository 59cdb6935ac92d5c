// What the world asks of the model renderer and the particle emitters, in one place.
// The renderer answers whether a model read still waits and flushes its cache; the
// emitters take the ground query for projected particles and the particle density.
// Until the blob shadows are part of the build, no blob shadow is drawn.
#pragma once

#include <cstdint>

#include "Model/Render/ModelRender.h"
#include "Quorrel/C3Vector.h"
#include "Services/Effects/IParticleMisc.h"
#include "Services/Particle/ParticleDensity.h"

typedef int32_t (*WORLDGROUNDCALLBACK)(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* height);
typedef void (*MODELSHADOWCALLBACK)(void* model, uint32_t word, void* target);

inline void ModelSetShadowCallback(MODELSHADOWCALLBACK) {}
inline void ParticleGroundCallback(WORLDGROUNDCALLBACK callback, float halfHeight) {
  ParticleSetGroundCallback(callback, halfHeight);
}
