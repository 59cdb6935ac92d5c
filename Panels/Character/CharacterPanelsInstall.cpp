/*
 * Fills or empties the game UI's module slots through two helpers that share one pattern: a true
 * flag passes the address of a table of functions, a false flag passes null for the same slot.
 * Install and remove call the same helpers with opposite flags, so a module added to a helper is
 * taken out again without further code. The frame type goes a separate way, through the frame XML
 * factory, and the remove path leaves it registered.
 */
#include "CharacterPanelsInstall.h"

#include "CharacterModelBase.h"
#include "ContainerFrame.h"
#include "FrameXML.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "PaperDollInfoFrame.h"
#include "ReputationInfo.h"

namespace {

// ---- The character window and reputation
void SetCharacterSlots(bool installed) {
  // These tables are locals, so their addresses hold only until this function returns; the setters
  // must have finished with them, or have copied them, by then.
  const GAMEUISCRIPTMODULEFUNCS model = {CGCharacterModelBaseRegisterScriptMethods,
                                         CGCharacterModelBaseUnregisterScriptMethods};
  const GAMEUISCRIPTMODULEFUNCS paperDoll = {PaperDollInfoFrameRegisterScriptFunctions,
                                             PaperDollInfoFrameUnregisterScriptFunctions};
  const GAMEUISCRIPTMODULEFUNCS reputation = {ReputationInfoRegisterScriptFunctions,
                                              ReputationInfoUnregisterScriptFunctions};
  GameUIScriptSetModule(GAMEUISCRIPT_CHARACTER_MODEL_METHODS, installed ? &model : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_PAPER_DOLL, installed ? &paperDoll : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_REPUTATION, installed ? &reputation : nullptr);
  // The entries go by position: initialize, shutdown, enter world, leave world, then two unused
  // here. The paper doll has work only on entering and leaving the world.
  const GAMEUIMODULEHOOKS paperDollHooks = {
      nullptr, nullptr, PaperDollInfoFrameEnterWorld, PaperDollInfoFrameLeaveWorld, nullptr, nullptr};
  const GAMEUIMODULEHOOKS reputationHooks = {ReputationInfoInitialize,
                                             ReputationInfoShutdown,
                                             ReputationInfoEnterWorld,
                                             ReputationInfoLeaveWorld,
                                             nullptr,
                                             nullptr};
  GameUISetModule(GAMEUIMODULE_PAPER_DOLL, installed ? &paperDollHooks : nullptr);
  GameUISetModule(GAMEUIMODULE_REPUTATION, installed ? &reputationHooks : nullptr);
}

// ---- The bags, bank, merchant and trade
// The bag windows' hooks and script functions.
void SetContainerFrame(bool installed) {
  const GAMEUISCRIPTMODULEFUNCS script = {ContainerFrameRegisterScriptFunctions,
                                          ContainerFrameUnregisterScriptFunctions};
  GameUIScriptSetModule(GAMEUISCRIPT_CONTAINERS, installed ? &script : nullptr);
  const GAMEUIMODULEHOOKS hooks = {nullptr, nullptr, ContainerFrameEnterWorld, ContainerFrameLeaveWorld,
                                   nullptr, nullptr};
  GameUISetModule(GAMEUIMODULE_CONTAINERS, installed ? &hooks : nullptr);
}

}  // namespace

// Kept apart from CharacterPanelsInstall because the frame loader needs the type at its own time.
void CharacterPanelsRegisterFrameTypes() { FrameXMLRegisterFactory("PlayerModel", CGCharacterModelBase::Create); }

void CharacterPanelsInstall() {
  // ---- The character window and reputation
  SetCharacterSlots(true);
  // ---- The bags, bank, merchant and trade
  SetContainerFrame(true);
}

void CharacterPanelsRemove() {
  // ---- The character window and reputation
  SetCharacterSlots(false);
  // ---- The bags, bank, merchant and trade
  SetContainerFrame(false);
}
