#include "CharacterPanelsInstall.h"

#include "CharacterModelBase.h"
#include "ContainerFrame.h"
#include "FrameXML.h"
#include "GameUICharacterHooks.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "ItemClientHooks.h"
#include "PaperDollInfoFrame.h"
#include "ReputationInfo.h"
#include "UnitClientHooks.h"

namespace {

// ---- The character window and reputation
void RegisterFrameTypes() { FrameXMLRegisterFactory("PlayerModel", CGCharacterModelBase::Create); }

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

void SetCharacterEntries(bool installed) {
  GAMEUICHARACTERHOOKS ui = GameUICharacter();
  ui.registerFrameTypes = installed ? RegisterFrameTypes : nullptr;
  GameUICharacterSetHooks(&ui);
  ITEMCLIENTHOOKS items = ItemClientHooks();
  items.paperDollUpdateItem = installed ? PaperDollUpdateItem : nullptr;
  ItemClientSetHooks(&items);
  UNITCLIENTHOOKS units = UnitClientHooks();
  units.reputationIsAtWar = installed ? ReputationIsAtWar : nullptr;
  units.reputationGetStanding = installed ? ReputationGetStanding : nullptr;
  UnitClientSetHooks(&units);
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
  ITEMCLIENTHOOKS items = ItemClientHooks();
  items.containerFrameUpdateItem = installed ? ContainerFrameItemChanged : nullptr;
  items.containerFrameUpdateBag = installed ? ContainerFrameSignalBagUpdate : nullptr;
  items.containerFrameUpdateCooldowns = installed ? ContainerFrameUpdateCooldowns : nullptr;
  ItemClientSetHooks(&items);
}

}  // namespace

void CharacterPanelsInstall() {
  // ---- The character window and reputation
  SetCharacterEntries(true);
  SetCharacterSlots(true);
  // ---- The bags, bank, merchant and trade
  SetContainerFrame(true);
}

void CharacterPanelsRemove() {
  // ---- The character window and reputation
  SetCharacterSlots(false);
  SetCharacterEntries(false);
  // ---- The bags, bank, merchant and trade
  SetContainerFrame(false);
}
