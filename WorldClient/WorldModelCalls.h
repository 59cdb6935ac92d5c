// What the world asks of the model renderer, the model scene and the particle
// emitters, in one place. The renderer answers whether a model read still waits and
// flushes its cache; the emitters take the ground query for projected particles and the
// particle density. The entities' blob shadows are the world's own (Shadow.h), which the
// scene draws under each entity's model.
#pragma once

#include <cstdint>

#include "Model/Render/ModelAnim.h"      // the sky models' animation
#include "Model/Render/ModelInstance.h"  // ModelSetEmitterFlags, for the sky models
#include "Model/Render/ModelRender.h"
#include "Model/Render/ModelRenderPass.h"
#include "Model/Render/ModelTransform.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Services/Effects/IParticleMisc.h"
#include "Services/Particle/ParticleDensity.h"  // ParticleSetDensity, for particleDensity
#include "Shadow.h"                             // ShadowRenderModel, for the entities' blobs

typedef int32_t (*WORLDGROUNDCALLBACK)(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* height);
inline void ParticleGroundCallback(WORLDGROUNDCALLBACK callback, float halfHeight) {
  ParticleSetGroundCallback(callback, halfHeight);
}
// The model scene's two flushes in the world frame's paint.
inline void ModelSceneRenderOpaque() { ModelSceneFlushOpaque(nullptr); }
inline void ModelSceneRenderTransparent() { ModelSceneFlushTransparent(nullptr); }
