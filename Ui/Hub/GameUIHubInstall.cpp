#include "GameUIHubInstall.h"

#include "GameUIHubFuncs.h"

void GameUIHubInstall() {
  GAMEUIHUBFUNCS& hub = GameUIHubFuncs();
  hub = GAMEUIHUBFUNCS{};
  // ---- Targets, NPC interaction, camera and saved variables

  // ---- Messages, cursor, corpse and zone

  // ---- Unit script functions, screen fade and cinematics
}
