#include "SpellScreenFade.h"

void SpellScreenFadeStart(uint32_t, float, uint32_t) {}
void SpellScreenFadeUpdate(uint32_t) {}
void SpellScreenFadeReset() {}
bool SpellScreenFadeActive() { return false; }
