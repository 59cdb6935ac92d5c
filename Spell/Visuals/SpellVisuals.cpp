/*
 * Drives the effect systems' start, per-frame update, drawing and end. Each update reads the tick
 * count once and passes it on, so lightning, fade and delayed impacts agree on the time.
 */
#include "SpellVisuals.h"

#include "FishingLineObject.h"
#include "Lightning.h"
#include "Movement.h"
#include "QuillmarObject.h"
#include "SpellAuraNames.h"
#include "SpellScreenFade.h"
#include "SpellVisualDispatch.h"
#include "UnitEffects.h"

namespace {

// The previous update's tick count; none after the start and the end.
bool s_updated;
uint32_t s_lastUpdate;

}  // namespace

void SpellVisualsInitialize() {
  SpellAuraNamesInitialize();
  FishingLineBuildSagTable();
  FishingLineBuildIndices();
  LightningInitialize();
}

void SpellVisualsShutdown() {
  LightningShutdown();
  SpellAuraNamesShutdown();
  s_updated = false;
  // Destroying puts live objects on the free lists, so those are emptied afterwards. Pending
  // impacts likewise go back to their allocator before it is destroyed.
  QuillmarObjectsDestroyAll();
  QuillmarObjectsFreeUnused();
  SpellVisualFreeLocationImpacts();
  SpellVisualDestroyLocationImpacts();
  FishingLinesDestroy();
  SpellScreenFadeReset();
}

void SpellVisualsUpdate() {
  uint32_t now = MovementNow();
  // Unsigned subtraction survives a wrap of the tick count: from 0xFFFFFFF8 to 8 is 16 ms, or
  // 0.016 s.
  float elapsed = s_updated ? float(now - s_lastUpdate) * 0.001f : 0.0f;
  s_updated = true;
  s_lastUpdate = now;
  LightningUpdateAll(now, elapsed);
  SpellScreenFadeUpdate(now);
  QuillmarObjectsUpdate();
  SpellVisualUpdateLocationImpacts(now);
}

void SpellVisualsRender(const NQuorrel::C3Vector& camera) {
  LightningRenderAll(camera);
  FishingLinesRender(camera);
  // The scene's models are drawn by now.
  UnitEffectsEndFrame();
}
