// The registries that let particle and ribbon emitters outlive their models. Every
// emitter of the program sits in one list of its registry: owned (a model instance
// still holds it) or detached (its model let go). A step updates all of them and drops
// each detached emitter once nothing of it is left alive; detached emitters are queued
// for drawing as scene callbacks, owned ones draw with their model. Every list entry
// holds one reference.
//
// The particle registry also makes what all second-kind emitters share: a table of 128
// random numbers in [0, 1) and a pool of two quad index buffers.
//
// Both registries are made on first use and destroyed at the model system's shutdown,
// the particle one first. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Quorrel/C3Vector.h"

class CGxBuf;
class CGxPool;
class CParticleEmitter;
class CParticleEmitter2;
class CRibbonEmitter;

constexpr uint32_t PARTICLE_RANDOM_TABLE_SIZE = 128;
// Index counts of the shared quad buffers: six and twelve indices a particle.
constexpr uint32_t PARTICLE_QUAD_INDICES = 0x6000;
constexpr uint32_t PARTICLE_QUAD_PAIR_INDICES = 0x7FF8;

class CParticleManager {
public:
  // Each returns the new emitter with two references: the caller's and the owned list's.
  CParticleEmitter* CreateEmitter();
  CParticleEmitter2* CreatePlaneEmitter();
  CParticleEmitter2* CreateSphereEmitter();
  CParticleEmitter2* CreateSplineEmitter();
  CParticleEmitter2* CloneEmitter2(CParticleEmitter2* source, int32_t withParticles);

  // Releases the caller's reference and moves the emitter to the detached list; one
  // this registry does not own only loses the reference.
  void DetachEmitter(CParticleEmitter* emitter);
  void DetachEmitter2(CParticleEmitter2* emitter);

  // The frame's step: eye position and a point in front of it.
  void Update(float seconds, const NQuorrel::C3Vector& cameraPos, const NQuorrel::C3Vector& lookAt);
  // Queues the detached second-kind emitters as scene callbacks.
  void Render();

  TSGrowableArray<CParticleEmitter*> m_emitters;
  TSGrowableArray<CParticleEmitter2*> m_emitters2;
  TSGrowableArray<CParticleEmitter*> m_detachedEmitters;
  TSGrowableArray<CParticleEmitter2*> m_detachedEmitters2;
};

class CRibbonManager {
public:
  // The new ribbon with two references: the caller's and the owned list's.
  CRibbonEmitter* CreateRibbon();
  CRibbonEmitter* CopyRibbon(CRibbonEmitter* source);
  void DetachRibbon(CRibbonEmitter* ribbon);

  void Update(float seconds, const NQuorrel::C3Vector& cameraPos);
  // Queues the detached ribbons as scene callbacks.
  void Render();

  TSGrowableArray<CRibbonEmitter*> m_ribbons;
  TSGrowableArray<CRibbonEmitter*> m_detachedRibbons;
};

// Made on first call with the random table and the index buffers.
CParticleManager* ParticleManagerGet();
// Null until the first ParticleManagerGet.
CParticleManager* ParticleManagerIfMade();
void ParticleManagerDestroy();
CRibbonManager* RibbonManagerGet();
CRibbonManager* RibbonManagerIfMade();
void RibbonManagerDestroy();

// What the particle registry makes for the second-kind emitters (valid after
// ParticleManagerGet; the buffers are created empty and filled by their first user).
extern float s_randomTable[PARTICLE_RANDOM_TABLE_SIZE];
extern CGxPool* s_particleIndexPool;
extern CGxBuf* s_quadIndexBuffer;
extern CGxBuf* s_quadPairIndexBuffer;

// The model system calls this at every scene start (eye position and forward
// direction). At the first scene of a device frame the world view has not stepped,
// both registries step by the time since the previous step (0 at the first) and
// queue their detached emitters, so emitters whose model is gone age, draw and die
// with or without a world view.
void EffectManagerSceneBegin(const NQuorrel::C3Vector& eye, const NQuorrel::C3Vector& forward);
// The world view's own step of both registries, once per world update (elapsed
// seconds, eye position, the point one unit ahead); the model system's step then
// leaves that device frame alone. Render queues the detached emitters of both.
void EffectManagerUpdate(float seconds, const NQuorrel::C3Vector& eye, const NQuorrel::C3Vector& lookAt);
void EffectManagerRender();
