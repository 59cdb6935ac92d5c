// The module-wide screen fade of a kit: the overlay colour ramps up over a share of
// the spell's cast time, holds to its end and ramps down over 100 ms. A new fade
// replaces the running one. Main thread only.
#pragma once

#include <cstdint>

// colour 0xAARRGGBB; ratio: the share of the cast time spent ramping up (clamped
// to 0..1: it comes from the kit table).
void SpellScreenFadeStart(uint32_t color, float ratio, uint32_t spell);
// The overlay for now (tick ms); nothing while no fade runs.
void SpellScreenFadeUpdate(uint32_t now);
void SpellScreenFadeReset();
bool SpellScreenFadeActive();
