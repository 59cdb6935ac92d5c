#include "Lightning.h"

CLightningManager* s_lightningManager = nullptr;

bool LightningObject::Update(uint32_t) { return false; }
void LightningObject::Stop() {}
void LightningObject::AddRef() { ++m_refCount; }
void LightningObject::Release() {}
void LightningInitialize() {}
void LightningShutdown() {}
void LightningUpdateAll(uint32_t, float) {}
void LightningRenderAll(const NQuorrel::C3Vector&) {}
uint32_t LightningObjectCount() { return 0; }
void SpellVisualCreateLightning(CGUnit_C*, uint32_t, uint32_t, bool, uint32_t, const uint64_t*, uint32_t,
                                LightningObject**, uint32_t) {}
void LightningObjectsCreate(const CGUnit_C*, uint32_t, uint32_t, bool, uint32_t, const uint64_t*, uint32_t,
                            LightningObject**, uint32_t) {}
NQuorrel::C3Vector UnitGetCastSourcePoint(const CGUnit_C*) { return NQuorrel::C3Vector(); }
