/*
 * Overwrites six function pointers in the caller's table and leaves its other entries as they
 * were; none of the functions is called here.
 */
#include "GameUIHubMessagesInstall.h"

#include "CursorContents.h"
#include "GameUICorpse.h"
#include "GameUIHubFuncs.h"
#include "GameUIMessages.h"
#include "GameUIZone.h"

void GameUIHubMessagesInstall(GAMEUIHUBFUNCS& hub) {
  hub.messageHandler = GameUIHubMessageHandler;
  hub.resetZoneAndReleaseTimer = GameUIResetZoneAndReleaseTimer;
  hub.corpseStateUpdate = CorpseReset;
  hub.freeZoneText = GameUIFreeZoneText;
  hub.onRootMouseDown = GameUIOnRootMouseDown;
  hub.cursorClear = CursorClear;
}
