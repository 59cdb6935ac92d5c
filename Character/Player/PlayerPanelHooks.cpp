/*
 * Keeps one copied hook table that the player module's handlers read.
 */
#include "PlayerPanelHooks.h"

static PLAYERPANELHOOKS s_panels;

void PlayerSetPanelHooks(const PLAYERPANELHOOKS* hooks) { s_panels = hooks ? *hooks : PLAYERPANELHOOKS{}; }

const PLAYERPANELHOOKS& PlayerPanelHooks() { return s_panels; }
