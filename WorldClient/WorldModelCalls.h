// What the world asks of the model renderer and the particle emitters, in one place
// until those modules are part of the build: no model is ever pending, there is no
// model cache to flush, no blob shadows are drawn and no emitter projects onto the
// ground.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

typedef int32_t (*WORLDGROUNDCALLBACK)(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* height);
typedef void (*MODELSHADOWCALLBACK)(void* model, uint32_t word, void* target);

// 1 when no model read waits.
inline int32_t ModelAllLoaded() { return 1; }
inline void ModelCacheFlush() {}
inline void ModelSetShadowCallback(MODELSHADOWCALLBACK) {}
inline void ParticleGroundCallback(WORLDGROUNDCALLBACK, float) {}
