/*
 * Fills the current spell's entries in the caller's table and separately hands the zone text
 * setters to the world.
 */
#include "ClientHubHooks.h"

#include "AreaListHooks.h"
#include "GameUIServices.h"
#include "GameUIZone.h"
#include "SpellCast.h"

void ClientHubMessagesUiHooks(GAMEUIWORLDHOOKS* ui) {
  ui->spellCurrentCastId = SpellGetCurrentCastId;
  ui->spellCancelCurrent = SpellCancelCurrent;
  const WORLDGAMEUIHOOKS zone = {GameUISetZoneText, GameUISetMinimapZoneText};
  WorldSetGameUIHooks(&zone);
}
