// What the spell code reaches of the trade-skill and craft windows (library
// TrainerPanels, above it): casting a spell whose first effect is the trade-skill
// effect opens, switches or closes one of them. The panels install the table at
// start-up (TrainerPanelsInstall); a null entry does nothing. Main thread only.
#pragma once

#include <cstdint>

struct GAMEUICRAFTHOOKS {
  // The trade-skill window of a skill line (the open one again closes it).
  void (*tradeSkillSetSkillLine)(int32_t skillLine);
  // The craft window of a craft type 1..3 (the open one again closes it).
  void (*craftSetType)(int32_t craftType);
};

// Installs the table (copied); null restores the empty one.
void GameUICraftSetHooks(const GAMEUICRAFTHOOKS* hooks);
const GAMEUICRAFTHOOKS& GameUICraft();
