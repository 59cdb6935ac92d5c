// The particle registry: owned and detached emitters of both kinds, stepped once a
// frame; a detached emitter leaves with its last particle. It also makes the random
// table and the quad index buffers all second-kind emitters share.
#include <cstdlib>
#include <new>

#include "Gx/GxApi/GxApi.h"
#include "SMem.h"
#include "Services/Effects/EffectList.h"
#include "Services/Effects/EffectManager.h"
#include "Services/Effects/EffectsModelCalls.h"
#include "Services/Effects/ParticleEmitter.h"
#include "Services/Effects/ParticleShapes.h"

using NQuorrel::C3Vector;

// One table for all emitters, filled when ParticleManagerGet makes the manager. The pool and
// buffers below are made then too, and are null again after ParticleManagerDestroy.
float s_randomTable[PARTICLE_RANDOM_TABLE_SIZE];
CGxPool* s_particleIndexPool = nullptr;
CGxBuf* s_quadIndexBuffer = nullptr;
CGxBuf* s_quadPairIndexBuffer = nullptr;

namespace {

CParticleManager* s_particleManager = nullptr;

template <class T>
T* Owned(TSGrowableArray<T*>& list, T* emitter) {
  // The list holds a reference besides the one from construction, so a new emitter has two. The
  // caller must release its own.
  emitter->AddRef();
  *list.New() = emitter;
  return emitter;
}

void MakeSharedResources() {
  NQuorrel::CRandom random;
  random.SetSeed(uint32_t(rand()) << 16 | (uint32_t(rand()) & 0xFFFFu));
  NQuorrel::CRandom::FillUniform(s_randomTable, PARTICLE_RANDOM_TABLE_SIZE, random);
  s_particleIndexPool = GxPoolCreate(GxPoolTarget_Index, GxPoolUsage_Static, 0x1BFF0);
  s_quadIndexBuffer = GxBufCreate(s_particleIndexPool, 2, PARTICLE_QUAD_INDICES, 0);
  // Takes the first buffer's base, so that buffer must be made before this one.
  s_quadPairIndexBuffer = GxBufCreate(s_particleIndexPool, 2, PARTICLE_QUAD_PAIR_INDICES, GxBufBase(s_quadIndexBuffer));
}

// Called by the scene with the emitter that Render passed as user data.
void DrawDetached(void* user, uint32_t) { static_cast<CParticleEmitter2*>(user)->Render(); }

}  // namespace

CParticleManager* ParticleManagerGet() {
  if (!s_particleManager) {
    // Placed in SMem memory, which is why ParticleManagerDestroy calls the destructor by hand and
    // then frees the block.
    s_particleManager = new (SMemAlloc(sizeof(CParticleManager), __FILE__, __LINE__, 0)) CParticleManager;
    MakeSharedResources();
  }
  return s_particleManager;
}

// Unlike ParticleManagerGet this never makes a manager, so the result may be null.
CParticleManager* ParticleManagerIfMade() { return s_particleManager; }

void ParticleManagerDestroy() {
  CParticleManager* m = s_particleManager;
  if (!m) return;
  // The buffers lie in the pool, so they go before it.
  GxBufDestroy(s_quadPairIndexBuffer);
  GxBufDestroy(s_quadIndexBuffer);
  GxPoolDestroy(s_particleIndexPool);
  s_quadPairIndexBuffer = s_quadIndexBuffer = nullptr;
  s_particleIndexPool = nullptr;
  // Repeats until all four lists are empty at once, so an emitter that enters a list while others
  // are released is caught too. The manager can still be reached through its getters until then.
  while (m->m_emitters.Count() || m->m_emitters2.Count() || m->m_detachedEmitters.Count() ||
         m->m_detachedEmitters2.Count()) {
    EffectListReleaseAll(m->m_emitters);
    EffectListReleaseAll(m->m_emitters2);
    EffectListReleaseAll(m->m_detachedEmitters);
    EffectListReleaseAll(m->m_detachedEmitters2);
  }
  s_particleManager = nullptr;
  m->~CParticleManager();
  SMemFree(m, __FILE__, __LINE__, 0);
}

CParticleEmitter* CParticleManager::CreateEmitter() { return Owned(m_emitters, new CParticleEmitter); }
CParticleEmitter2* CParticleManager::CreatePlaneEmitter() {
  // The type is named because the list and the new object would otherwise suggest different ones
  // for T.
  return Owned<CParticleEmitter2>(m_emitters2, new CPlaneParticleEmitter);
}
CParticleEmitter2* CParticleManager::CreateSphereEmitter() {
  return Owned<CParticleEmitter2>(m_emitters2, new CSphereParticleEmitter);
}
CParticleEmitter2* CParticleManager::CreateSplineEmitter() {
  return Owned<CParticleEmitter2>(m_emitters2, new CSplineParticleEmitter);
}

CParticleEmitter2* CParticleManager::CloneEmitter2(CParticleEmitter2* source, int32_t withParticles) {
  BRASK_ASSERT(source != nullptr);
  return Owned(m_emitters2, source->Clone(withParticles != 0));
}

void CParticleManager::DetachEmitter(CParticleEmitter* emitter) {
  EffectListDetach(m_emitters, m_detachedEmitters, emitter);
}
void CParticleManager::DetachEmitter2(CParticleEmitter2* emitter) {
  EffectListDetach(m_emitters2, m_detachedEmitters2, emitter);
}

void CParticleManager::Update(float seconds, const C3Vector& cameraPos, const C3Vector& lookAt) {
  // The lists are walked from the end, so that taking out entry i below leaves the entries still
  // to be visited in place.
  for (uint32_t i = m_emitters.Count(); i-- > 0;) m_emitters[i]->Update(seconds, cameraPos, lookAt);
  for (uint32_t i = m_detachedEmitters.Count(); i-- > 0;) {
    CParticleEmitter* e = m_detachedEmitters[i];
    e->Update(seconds, cameraPos, lookAt);
    // Tested after the step, so an emitter whose last particle has just died leaves in the same
    // frame.
    if (e->NumLive()) continue;
    // Taken off the list before Release, which may delete the emitter. If someone else still holds
    // a reference it lives on, but is no longer stepped here.
    EffectListRemoveAt(m_detachedEmitters, i);
    e->Release();
  }
  for (uint32_t i = m_emitters2.Count(); i-- > 0;) m_emitters2[i]->UpdateDeferred(seconds, cameraPos, false);
  for (uint32_t i = m_detachedEmitters2.Count(); i-- > 0;) {
    CParticleEmitter2* e = m_detachedEmitters2[i];
    e->UpdateDeferred(seconds, cameraPos, true);
    // HasLive counts the children's particles as well, since the parent is what steps them.
    if (e->HasLive()) continue;
    EffectListRemoveAt(m_detachedEmitters2, i);
    e->Release();
  }
}

void CParticleManager::Render() {
  auto add = EffectsModelCalls().modelSceneAddCallback;
  if (!add) return;
  for (uint32_t i = m_detachedEmitters2.Count(); i-- > 0;) {
    CParticleEmitter2* e = m_detachedEmitters2[i];
    const NQuorrel::C44Matrix& m = e->m_worldMatrix;
    // Nothing is drawn yet: the scene gets the emitter's world position and a callback that draws
    // it. The emitter must therefore stay alive until the scene has called back. Owned emitters
    // are not added here.
    add(C3Vector(m.d0, m.d1, m.d2), 0, DrawDetached, e, 0);
  }
}
