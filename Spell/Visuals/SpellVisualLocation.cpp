#include "SpellVisualDispatch.h"

void SpellVisualQueueLocationImpact(const NQuorrel::C3Vector&, const NQuorrel::C3Vector&, const int32_t*, float) {}
void SpellVisualPlayLocationImpact(uint32_t, const NQuorrel::C3Vector&, uint32_t) {}
void SpellVisualUpdateLocationImpacts(uint32_t) {}
void SpellVisualFreeLocationImpacts() {}
uint32_t SpellVisualPendingLocationImpacts() { return 0; }
