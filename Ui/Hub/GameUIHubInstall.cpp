#include "GameUIHubInstall.h"

#include "GameUIHubFuncs.h"
#include "Portrait.h"
#include "ScriptEvents.h"

void GameUIHubInstall() {
  GAMEUIHUBFUNCS& hub = GameUIHubFuncs();
  hub = GAMEUIHUBFUNCS{};
  // ---- Targets, NPC interaction, camera and saved variables

  // ---- Messages, cursor, corpse and zone

  // ---- Unit script functions, screen fade and cinematics

  // ---- Portraits: their renewal events reach the unit tokens
  PORTRAITHOOKS portraits = {};
  portraits.signalUnitEvent = ScriptEventsSignalUnitEvent;
  PortraitSetHooks(portraits);
}
