// Lightning chains: a kit's lightning jumps from the caster to its first target,
// from there to the next, one bolt per link with its own time window, drawn by the
// one lightning manager of the spell visuals at the objects' current positions.
// Objects are reference counted: the module's list holds one reference, a caller
// keeping a continuous chain another. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "BTPLList.h"
#include "Base/Base.h"
#include "Quorrel/C3Vector.h"

class CGUnit_C;
class CLightningManager;
struct DEFERREDPROCIMPACT;

class LightningObject : public TSLinkedNode<LightningObject> {
public:
  struct Bolt {
    uint16_t source;  // GUID index, 0xFFFF none
    uint16_t target;
    uint32_t startTime;
    uint32_t endTime;
    uint32_t lightningId;  // CLightningManager::BADBOLT while not created
  };
  static constexpr uint16_t NO_INDEX = 0xFFFF;

  // Whether the object still lives at now (tick ms).
  bool Update(uint32_t now);
  // Ends a continuous chain now (the objects' clock, MovementNow) and releases the
  // caller's reference.
  void Stop();
  void AddRef();
  // The release reaching 0 removes the bolts and frees the object.
  void Release();

  TSGrowableArray<uint64_t> m_guids;  // 0 the caster, 1.. the targets
  TSGrowableArray<Bolt> m_bolts;
  uint32_t m_endTime = 0;
  int32_t m_params[4] = {};
  float m_durationSeconds = 0.0f;
  HTEXTURE m_texture = nullptr;
  uint32_t m_spell = 0;
  bool m_continuous = false;
  uint32_t m_refCount = 1;
};

// The manager drawing every chain's bolts; created with the spell visuals.
extern CLightningManager* s_lightningManager;
void LightningInitialize();
// Every object is destroyed, then the manager.
void LightningShutdown();
// Per frame: every object updates, the ended ones leave the list, the manager
// advances by the elapsed seconds.
void LightningUpdateAll(uint32_t now, float elapsedSeconds);
void LightningRenderAll(const NQuorrel::C3Vector& cameraPosition);
uint32_t LightningObjectCount();

// Chains of a SpellChainEffects row from the caster to the targets: at most three
// objects, and no more than fit the out array (one without it). Continuous objects
// are also stored in the out array, each with the caller's reference. Nothing
// without a caster, targets or row.
void SpellVisualCreateLightning(CGUnit_C* caster, uint32_t chainEffect, uint32_t objectCount, bool continuous,
                                uint32_t spell, const uint64_t* targets, uint32_t targetCount, LightningObject** out,
                                uint32_t outCapacity);
void LightningObjectsCreate(const CGUnit_C* caster, uint32_t chainEffect, uint32_t objectCount, bool continuous,
                            uint32_t spell, const uint64_t* targets, uint32_t targetCount, LightningObject** out,
                            uint32_t outCapacity);
// Where a chain starts on its caster: the model's key object "$CSL" in the world,
// else the unit's position raised by 1.5; without a model its position.
NQuorrel::C3Vector UnitGetCastSourcePoint(const CGUnit_C* unit);

// The unit procedures' chain (UNITSPELLHOOKS): the continuous chain the unit keeps
// (null when none), and its end.
void* LightningChainCreate(uint64_t caster, uint32_t spell, const uint64_t* targets, uint32_t count,
                           uint32_t chainEffect, uint32_t objectCount, bool continuous);
void LightningChainStop(void* chain);
// A kit's one-shot chain (UNITSPELLHOOKS): one chain of the row from the caster over
// the victims of its deferred proc impacts, in their order, for their window only.
void LightningChainProcImpacts(uint64_t caster, uint32_t spell, uint8_t chainEffect, uint8_t objectCount,
                               const DEFERREDPROCIMPACT* impacts, uint32_t count);
