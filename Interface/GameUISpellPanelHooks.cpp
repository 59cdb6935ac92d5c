/*
 * Holds one static table, so every entry is null until an install.
 */
#include "GameUISpellPanelHooks.h"

static GAMEUISPELLPANELHOOKS s_hooks;

void GameUISpellPanelSetHooks(const GAMEUISPELLPANELHOOKS* hooks) {
  s_hooks = hooks ? *hooks : GAMEUISPELLPANELHOOKS{};
}

const GAMEUISPELLPANELHOOKS& GameUISpellPanels() { return s_hooks; }
