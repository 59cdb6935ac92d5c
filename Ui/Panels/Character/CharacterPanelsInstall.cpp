/*
 * Connects the character window, reputation and bags to the rest of the program in two ways: slots
 * of the game UI, which take a record or null, and function pointers written into the tables that
 * PANELJOINS points to. For each of the two groups, installing writes the table entries first and
 * then fills the slots.
 */
#include "CharacterPanelsInstall.h"

#include "CharacterModelBase.h"
#include "ContainerFrame.h"
#include "FrameXML.h"
#include "GameUICharacterHooks.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "ItemClientHooks.h"
#include "PanelJoins.h"
#include "PaperDollInfoFrame.h"
#include "ReputationInfo.h"
#include "UnitClientHooks.h"

namespace {

// ---- The character window and reputation
void RegisterFrameTypes() { FrameXMLRegisterFactory("PlayerModel", CGCharacterModelBase::Create); }

// One function both fills and empties the slots, so the two lists cannot drift apart. The records
// are locals, so the pointers passed on are valid only during each call.
void SetCharacterSlots(bool installed) {
  const GAMEUISCRIPTMODULEFUNCS model = {CGCharacterModelBaseRegisterScriptMethods,
                                         CGCharacterModelBaseUnregisterScriptMethods};
  const GAMEUISCRIPTMODULEFUNCS paperDoll = {PaperDollInfoFrameRegisterScriptFunctions,
                                             PaperDollInfoFrameUnregisterScriptFunctions};
  const GAMEUISCRIPTMODULEFUNCS reputation = {ReputationInfoRegisterScriptFunctions,
                                              ReputationInfoUnregisterScriptFunctions};
  GameUIScriptSetModule(GAMEUISCRIPT_CHARACTER_MODEL_METHODS, installed ? &model : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_PAPER_DOLL, installed ? &paperDoll : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_REPUTATION, installed ? &reputation : nullptr);
  // The records are filled by position: initialise, shut down, enter world, leave world, then two
  // left null here. The paper doll needs only the world pair; reputation uses all four.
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

// The character, items and units pointers in joins are used without a test, so the caller must
// have set them.
void SetCharacterEntries(const PANELJOINS& joins) {
  joins.character->registerFrameTypes = RegisterFrameTypes;
  joins.items->paperDollUpdateItem = PaperDollUpdateItem;
  joins.units->reputationIsAtWar = ReputationIsAtWar;
  joins.units->reputationGetStanding = ReputationGetStanding;
}

// ---- The bags, bank, merchant and trade
// The bag windows' hooks, script functions and the items' entries to them.
void SetContainerFrame(bool installed) {
  const GAMEUISCRIPTMODULEFUNCS script = {ContainerFrameRegisterScriptFunctions,
                                          ContainerFrameUnregisterScriptFunctions};
  GameUIScriptSetModule(GAMEUISCRIPT_CONTAINERS, installed ? &script : nullptr);
  const GAMEUIMODULEHOOKS hooks = {nullptr, nullptr, ContainerFrameEnterWorld, ContainerFrameLeaveWorld,
                                   nullptr, nullptr};
  GameUISetModule(GAMEUIMODULE_CONTAINERS, installed ? &hooks : nullptr);
}

// Writes into the same item table as SetCharacterEntries but to other entries, so neither call
// undoes the other.
void SetContainerEntries(ITEMCLIENTHOOKS* items) {
  items->containerFrameUpdateItem = ContainerFrameItemChanged;
  items->containerFrameUpdateBag = ContainerFrameSignalBagUpdate;
  items->containerFrameUpdateCooldowns = ContainerFrameUpdateCooldowns;
}

}  // namespace

void CharacterPanelsInstall(const PANELJOINS& joins) {
  // ---- The character window and reputation
  SetCharacterEntries(joins);
  SetCharacterSlots(true);
  // ---- The bags, bank, merchant and trade
  SetContainerEntries(joins.items);
  SetContainerFrame(true);
}

// Takes no joins and so reaches only the slots: passing false sets each to null, while the entries
// in the tables stay as they were written.
void CharacterPanelsRemove() {
  // ---- The character window and reputation
  SetCharacterSlots(false);
  // ---- The bags, bank, merchant and trade
  SetContainerFrame(false);
}
