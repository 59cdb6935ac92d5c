/*
 * Fills the units' two hook tables with the interface's own functions. Entries whose signature
 * already matches are stored directly; the others go through small adapters, which capture nothing
 * because a plain function pointer cannot carry captured state.
 */
#include "GameUIUnitHooks.h"

#include "ChatFrame.h"
#include "FrameScript/FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUI.h"
#include "ScriptEvents.h"
#include "Tutorials.h"
#include "UnitClientHooks.h"
#include "UnitSpellHooks.h"

namespace {

// The chat's system lines.
const uint32_t kChatSystem = 9;

// The script layer's field watches of a unit.
void WatchUnit(uint64_t guid, bool watch) {
  if (watch)
    ScriptEventsWatchUnit(guid);
  else
    ScriptEventsUnwatchUnit(guid);
}

// The table passes the event first and the script layer takes the guid first, so the arguments
// swap here.
void SignalUnitEvent(uint32_t eventId, uint64_t guid) { ScriptEventsSignalUnitEvent(guid, eventId); }

}  // namespace

void GameUIFillUnitHooks(UNITCLIENTHOOKS* hooks) {
  hooks->scriptEventsWatchUnit = WatchUnit;
  hooks->signalUnitEvent = SignalUnitEvent;
  hooks->triggerTutorial = TriggerTutorial;
  hooks->gameUISetPlayerHasControl = [](bool control) { GameUISetPlayerHasControl(control ? 1 : 0); };
  hooks->gameUIRefreshUnitFrame = GameUIRefreshUnitFrame;
  hooks->displayGameError = [](uint32_t error) { DisplayGameError(error); };
  hooks->chatAddGlobalString = [](const char* name) {
    // The name is a key; the text is looked up at each call.
    AddChatMessage(FrameScript_GetText(name, -1, 0), kChatSystem, nullptr, 0, nullptr, nullptr, nullptr);
  };
}

void GameUIFillUnitSpellHooks(UNITSPELLHOOKS* hooks) {
  hooks->displayGameError = [](uint32_t error, const char* text) { DisplayGameError(error, text); };
}
