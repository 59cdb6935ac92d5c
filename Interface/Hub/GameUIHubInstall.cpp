/*
 * Connects the hub's modules to the rest of the game UI by filling two tables of function
 * pointers, one for the hub and one for portraits, and handing each to its setter. Other code then
 * reaches these modules through the tables. Removal passes null to the same setters.
 */
#include "GameUIHubInstall.h"

#include "Cinematic.h"
#include "CursorContents.h"
#include "GameUICorpse.h"
#include "GameUIHubFuncs.h"
#include "GameUIMessages.h"
#include "GameUITarget.h"
#include "GameUIZone.h"
#include "NpcInteraction.h"
#include "Portrait.h"
#include "SavedVariables.h"
#include "ScreenFade.h"
#include "ScriptEvents.h"
#include "UnitScript.h"

void GameUIHubInstall() {
  // Zeroed first, so an entry not assigned below is null, not garbage.
  GAMEUIHUBFUNCS hub = {};
  // ---- Targets, NPC interaction, camera and saved variables
  hub.setTarget = GameUISetTarget;
  hub.getTarget = GameUIGetTarget;
  hub.setCameraTarget = GameUISetCameraTarget;
  hub.loadSavedVariables = LoadSavedVariables;
  hub.writeSavedVariables = WriteSavedVariables;
  hub.clearSavedVariables = SavedVariablesClear;
  hub.npcInteractionEnd = NpcInteractionEnd;
  // The click contents, not CursorGetKind: the two use different sets of values.
  hub.cursorContents = CursorGetClickContents;
  hub.cursorRequestDeleteItem = CursorRequestDeleteItem;

  // ---- Messages, cursor, corpse and zone
  hub.messageHandler = GameUIHubMessageHandler;
  hub.resetZoneAndReleaseTimer = GameUIResetZoneAndReleaseTimer;
  // This entry does more than refresh: it clears the known position and range, and queries the
  // server when the player is a ghost.
  hub.corpseStateUpdate = CorpseReset;
  hub.freeZoneText = GameUIFreeZoneText;
  hub.onRootMouseDown = GameUIOnRootMouseDown;
  hub.cursorClear = CursorClear;

  // ---- Unit script functions, screen fade and cinematics
  hub.registerUnitFunctions = UnitScriptRegisterFunctions;
  hub.unregisterUnitFunctions = UnitScriptUnregisterFunctions;
  hub.startScreenFade = StartScreenFade;
  hub.cinematicPendingStart = CinematicPendingStart;

  // ---- Outgoing chat and channels
  hub.zoneName = GameUIGetZoneAreaName;
  hub.zoneAreaId = GameUIGetZoneId;
  hub.findObjectByName = GameUIFindObjectByName;
  GameUISetHubFuncs(&hub);

  // ---- Portraits: their renewal events reach the unit tokens
  PORTRAITHOOKS portraits = {};
  portraits.signalUnitEvent = ScriptEventsSignalUnitEvent;
  PortraitSetHooks(&portraits);
}

void GameUIHubRemove() {
  PortraitSetHooks(nullptr);
  GameUISetHubFuncs(nullptr);
}
