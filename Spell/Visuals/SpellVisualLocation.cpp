// Location impacts: the visual's effect name standing at a place with its kit's
// sound, at once or when a missile of the spell's speed would have arrived.
#include <cmath>
#include <new>

#include "BTPLList.h"
#include "Base/CDataAllocator.h"
#include "DBClient.h"
#include "Movement.h"
#include "Sound/SoundInterface.h"
#include "SpellVisualDispatch.h"
#include "SpellVisualHooks.h"
#include "UnitEffects.h"

namespace {

struct DEFERREDLOCIMPACT : public TSLinkedNode<DEFERREDLOCIMPACT> {
  NQuorrel::C3Vector point;
  uint32_t effectName;
  uint32_t kit;
  uint32_t due;  // tick ms
};

CDataAllocator s_allocator(sizeof(DEFERREDLOCIMPACT), 20);
TSList<DEFERREDLOCIMPACT> s_pending;
uint32_t s_pendingCount;

// The longest delay kept: a speed that is tiny, or points far apart in table or
// server data, would otherwise wait for most of the tick count's range.
const float kMaxDelayMs = 600000.0f;

void Free(DEFERREDLOCIMPACT* impact) {
  s_pending.UnlinkNode(impact);
  impact->~DEFERREDLOCIMPACT();
  s_allocator.PutData(impact);
  --s_pendingCount;
}

}  // namespace

void SpellVisualQueueLocationImpact(const NQuorrel::C3Vector& from, const NQuorrel::C3Vector& to,
                                    const int32_t visual[16], float speed) {
  uint32_t effectName = uint32_t(visual[12]), kit = uint32_t(visual[13]);
  if (!(speed > 0.0f)) return SpellVisualPlayLocationImpact(effectName, to, kit);
  NQuorrel::C3Vector d = to - from;
  float delay = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) / speed * 1000.0f;
  if (!(delay < kMaxDelayMs)) delay = kMaxDelayMs;
  void* block = s_allocator.GetData(0, "17DEFERREDLOCIMPACT", -2);
  DEFERREDLOCIMPACT* impact = new (block) DEFERREDLOCIMPACT;
  impact->point = to;
  impact->effectName = effectName;
  impact->kit = kit;
  impact->due = MovementNow() + uint32_t(delay);
  s_pending.LinkNode(impact, BTPL_LINK_BEFORE);
  ++s_pendingCount;
}

void SpellVisualPlayLocationImpact(uint32_t effectNameId, const NQuorrel::C3Vector& point, uint32_t kitId) {
  if (const SpellVisualEffectNameRec* effect = g_spellVisualEffectNameDB.GetRecord(int32_t(effectNameId)))
    UnitEffectPlayAt(effect, point, nullptr, 0, 0.0f, 1.0f);
  const SpellVisualKitRec* kit = g_spellVisualKitDB.GetRecord(int32_t(kitId));
  if (kit && kit->m_col13) SoundInterfacePlay3DSound(kit->m_col13, point, -1, 1.0f);
}

void SpellVisualUpdateLocationImpacts(uint32_t now) {
  DEFERREDLOCIMPACT* next;
  for (DEFERREDLOCIMPACT* impact = s_pending.Head(); impact; impact = next) {
    next = s_pending.Next(impact);
    if (int32_t(now - impact->due) < 0) continue;
    NQuorrel::C3Vector point = impact->point;
    uint32_t effectName = impact->effectName, kit = impact->kit;
    Free(impact);
    SpellVisualPlayLocationImpact(effectName, point, kit);
  }
}

void SpellVisualFreeLocationImpacts() {
  while (DEFERREDLOCIMPACT* impact = s_pending.Head()) Free(impact);
}

void SpellVisualDestroyLocationImpacts() { s_allocator.Destroy("17DEFERREDLOCIMPACT", -2); }

uint32_t SpellVisualPendingLocationImpacts() { return s_pendingCount; }
