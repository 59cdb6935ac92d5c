#include "GameUIHubInstall.h"

#include "GameUIHubFuncs.h"
#include "GameUIHubMessagesInstall.h"

void GameUIHubInstall() {
  GAMEUIHUBFUNCS& hub = GameUIHubFuncs();
  hub = GAMEUIHUBFUNCS{};
  // ---- Targets, NPC interaction, camera and saved variables

  // ---- Messages, cursor, corpse and zone
  GameUIHubMessagesInstall(hub);

  // ---- Unit script functions, screen fade and cinematics
}
