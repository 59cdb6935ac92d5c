// The client tables of the missile and lightning tests, written once per process.
#pragma once

#include <cstdint>

namespace visualstest {

enum : uint32_t {
  SPELL_MISSILE = 900,
  SPELL_UNKNOWN = 999,
  VISUAL_MISSILE = 600,
  MISSILE_HIT_LOCATION = 0,
  KIT_IMPACT = 700,  // animation KIT_ANIMATION, sound KIT_SOUND
  KIT_WITHOUT_ANIMATION = 701,
  KIT_ANIMATION = 60,
  KIT_SOUND = 77,
  EFFECT_MISSILE = 500,  // model MISSILE_MODEL
  // Bolts of 300 ms, 100 ms apart; a kit's parameter names the row in a byte.
  CHAIN_EFFECT = 80,
  CHAIN_DURATION = 300,
  CHAIN_DELAY = 100,
};

#define MISSILE_MODEL "Spells\\Missile.mdx"

void LoadTables();

}  // namespace visualstest
