#include "UnitEffects.h"

#include <cstring>

static uint32_t s_standaloneCount;

void UnitEffectsInitialize() {}
void UnitEffectsReleaseLists() {}
int32_t UnitEffectGetAttachmentId(uint32_t attachIndex) { return int32_t(UnitEffectLinkPoint(attachIndex)); }
int32_t UnitEffectGetRecordId(int32_t) { return 0; }
void UnitEffectAttach(const SpellVisualEffectNameRec*, CGObject_C*, uint32_t, uint32_t, bool, bool) {}
void UnitEffectPlayAt(const SpellVisualEffectNameRec*, const C3Vector&, const uint64_t*, uint32_t, float, float) {}
void UnitEffectPlayRecord(uint32_t, uint64_t, const C3Vector*, float, float, bool) {}
void UnitEffectPlay(uint32_t, uint64_t, const C3Vector*, float, float, bool) {}
void UnitEffectPlayLootArt(uint64_t) {}
void UnitEffectStopLootArt(uint64_t) {}
void UnitEffectsRemoveUnit(uint64_t) {}
void UnitEffectsRemoveContinuous(uint64_t, uint32_t) {}
void UnitEffectGetModelFileName(const char* fileName, CGObject_C*, char* buffer, uint32_t bufferChars) {
  if (!buffer || !bufferChars) return;
  buffer[0] = 0;
  if (fileName) std::strncat(buffer, *fileName ? fileName : UNITEFFECT_PLACEHOLDER_MODEL, bufferChars - 1);
}
HMODEL UnitEffectCreateModel(const char*, ANIMEVENTCALLBACK, void*) { return nullptr; }
HMODEL SpellVisualEffectNameCreateModel(const SpellVisualEffectNameRec*) { return nullptr; }
void* SpellVisualEffectNameAddToWorld(const SpellVisualEffectNameRec*, const C3Vector&, float) { return nullptr; }
void UnitEffectPreloadName(uint32_t, CStatus*) {}
void UnitEffectPreloadKit(uint32_t, CStatus*) {}
void SpellVisualPreloadSpell(uint32_t) {}
uint32_t UnitEffectStandaloneCount() { return s_standaloneCount; }
