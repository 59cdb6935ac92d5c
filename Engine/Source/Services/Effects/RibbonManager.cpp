// The ribbon registry: owned and detached ribbons, stepped once a frame; a detached
// ribbon leaves with its last edge.
#include <new>

#include "SMem.h"
#include "Services/Effects/EffectList.h"
#include "Services/Effects/EffectManager.h"
#include "Services/Effects/EffectsModelCalls.h"
#include "Services/Effects/RibbonEmitter.h"

using NQuorrel::C3Vector;

namespace {

// The single registry is made on first use and keeps two lists, each entry holding a reference. A
// ribbon starts in m_ribbons and moves to m_detachedRibbons when its model lets go. Update ages
// both lists without spawning, and Render queues only the detached ones.
CRibbonManager* s_ribbonManager = nullptr;

void DrawDetached(void* user, uint32_t) { static_cast<CRibbonEmitter*>(user)->Render(); }

}  // namespace

CRibbonManager* RibbonManagerGet() {
  if (!s_ribbonManager) s_ribbonManager = new (SMemAlloc(sizeof(CRibbonManager), __FILE__, __LINE__, 0)) CRibbonManager;
  return s_ribbonManager;
}

CRibbonManager* RibbonManagerIfMade() { return s_ribbonManager; }

void RibbonManagerDestroy() {
  CRibbonManager* m = s_ribbonManager;
  if (!m) return;
  // Repeats because a release may move other ribbons between the lists. The global pointer stays
  // set until both are empty, so such calls still find this registry.
  while (m->m_ribbons.Count() || m->m_detachedRibbons.Count()) {
    EffectListReleaseAll(m->m_ribbons);
    EffectListReleaseAll(m->m_detachedRibbons);
  }
  s_ribbonManager = nullptr;
  m->~CRibbonManager();
  SMemFree(m, __FILE__, __LINE__, 0);
}

// The caller gets the construction reference and the list takes a second, so both must be
// released.
CRibbonEmitter* CRibbonManager::CreateRibbon() {
  CRibbonEmitter* r = new (SMemAlloc(sizeof(CRibbonEmitter), __FILE__, __LINE__, 0)) CRibbonEmitter;
  *m_ribbons.New() = r->AddRef();
  return r;
}

CRibbonEmitter* CRibbonManager::CopyRibbon(CRibbonEmitter* source) {
  BRASK_ASSERT(source != nullptr);
  CRibbonEmitter* r = new (SMemAlloc(sizeof(CRibbonEmitter), __FILE__, __LINE__, 0)) CRibbonEmitter(*source);
  *m_ribbons.New() = r->AddRef();
  return r;
}

void CRibbonManager::DetachRibbon(CRibbonEmitter* ribbon) { EffectListDetach(m_ribbons, m_detachedRibbons, ribbon); }

void CRibbonManager::Update(float seconds, const C3Vector& cameraPos) {
  for (uint32_t i = m_ribbons.Count(); i-- > 0;) m_ribbons[i]->IdleUpdate(seconds, &cameraPos, 1);
  // Walking backwards keeps the unvisited indices valid when an entry is removed.
  for (uint32_t i = m_detachedRibbons.Count(); i-- > 0;) {
    CRibbonEmitter* r = m_detachedRibbons[i];
    r->IdleUpdate(seconds, &cameraPos, 1);
    if (!r->IsEmpty()) continue;
    // Leaves the list before the release, which may destroy the ribbon.
    EffectListRemoveAt(m_detachedRibbons, i);
    r->Release();
  }
}

void CRibbonManager::Render() {
  auto add = EffectsModelCalls().modelSceneAddCallback;
  if (!add) return;
  // The callback gets a bare pointer with no added reference, so the ribbon must live until the
  // scene has drawn it.
  for (uint32_t i = m_detachedRibbons.Count(); i-- > 0;)
    add(m_detachedRibbons[i]->CurrentPosition(), 0, DrawDetached, m_detachedRibbons[i], 0);
}
