#include "PanelsInstall.h"

#include "BankFrame.h"
#include "BuffFrame.h"
#include "ClassTrainerFrame.h"
#include "FrameXML.h"
#include "GameUIModules.h"
#include "GameUIPanelHooks.h"
#include "GameUIScriptModules.h"
#include "GameUIServices.h"
#include "GuildRegistrar.h"
#include "ItemClientHooks.h"
#include "ItemTextFrame.h"
#include "LootButton.h"
#include "LootFrame.h"
#include "MerchantFrame.h"
#include "PartyFrame.h"
#include "PetitionInfo.h"
#include "PlayerPanelHooks.h"
#include "QuestLog.h"
#include "TaxiMapFrame.h"
#include "TradeFrame.h"

namespace {

void RegisterFrameTypes() {
  // ---- The loot window
  FrameXMLRegisterFactory("LootButton", CLootButton::Create);
}

// Each window's script functions fill its slot of the interface's one order.
void SetScriptModules(bool installed) {
  const GAMEUISCRIPTMODULEFUNCS lootButton = {CLootButton::RegisterScriptMethods, CLootButton::UnregisterScriptMethods};
  const GAMEUISCRIPTMODULEFUNCS loot = {LootFrameRegisterScriptFunctions, LootFrameUnregisterScriptFunctions};
  const GAMEUISCRIPTMODULEFUNCS merchant = {MerchantFrameRegisterScriptFunctions,
                                            MerchantFrameUnregisterScriptFunctions};
  // ---- The loot window
  GameUIScriptSetModule(GAMEUISCRIPT_LOOT_BUTTON_METHODS, installed ? &lootButton : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_LOOT, installed ? &loot : nullptr);
  // ---- The merchant window
  GameUIScriptSetModule(GAMEUISCRIPT_MERCHANT, installed ? &merchant : nullptr);
}

// Each window's life-cycle hooks fill its module slot; those that belong to an NPC
// give the hub its GUID and close entry point.
void SetModules(bool installed) {
  auto set = [installed](GAMEUIMODULE module, const GAMEUIMODULEHOOKS& hooks) {
    GameUISetModule(module, installed ? &hooks : nullptr);
  };
  // ---- The trade window
  set(GAMEUIMODULE_TRADE,
      {nullptr, nullptr, TradeFrameEnterWorld, nullptr, TradeFrameGetTrader, [] { TradeFrameOpen(0); }});
  // ---- The merchant window
  set(GAMEUIMODULE_MERCHANT,
      {nullptr, nullptr, MerchantFrameEnterWorld, CloseMerchantWindow, MerchantFrameGetVendor, CloseMerchantWindow});
  // ---- The loot window
  set(GAMEUIMODULE_LOOT, {nullptr, nullptr, nullptr, LootFrameLeaveWorld, nullptr, nullptr});
  // ---- The item-text reader
  set(GAMEUIMODULE_ITEM_TEXT,
      {nullptr, nullptr, nullptr, ItemTextFrameLeaveWorld, ItemTextFrameGetObject, ItemTextFrameInteractionEnded});
  // ---- The taxi map
  set(GAMEUIMODULE_TAXI_MAP, {nullptr, nullptr, nullptr, TaxiMapClose, TaxiMapFrameGetFlightMaster, TaxiMapClose});
  // ---- The class trainer
  set(GAMEUIMODULE_CLASS_TRAINER,
      {nullptr, nullptr, nullptr, ClassTrainerFrameLeaveWorld, ClassTrainerGetNpc, [] { ClassTrainerSetNpc(0, 0); }});
  // ---- The guild registrar
  set(GAMEUIMODULE_GUILD_REGISTRAR,
      {nullptr, nullptr, nullptr, GuildRegistrarLeaveWorld, GuildRegistrarGetVendor, GuildRegistrarLeaveWorld});
  // ---- Petitions
  set(GAMEUIMODULE_PETITIONS, {nullptr, nullptr, nullptr, PetitionInfoLeaveWorld, nullptr, nullptr});
  // ---- The buff display
  set(GAMEUIMODULE_BUFFS, {nullptr, nullptr, nullptr, BuffFrameClear, nullptr, nullptr});
  // ---- The bank window
  set(GAMEUIMODULE_BANK, {nullptr, nullptr, nullptr, nullptr, BankFrameGetNpc, [] { BankFrameSetNpc(0); }});
}

}  // namespace

void PanelsInstall() {
  PLAYERPANELHOOKS player = PlayerPanelHooks();
  GAMEUIWORLDHOOKS world = GameUIWorld();

  // ---- The loot window
  player.lootFrameSetLoot = LootFrameSetLoot;
  player.lootFrameSlotCleared = LootFrameSlotCleared;
  player.lootFrameMoneyCleared = LootFrameMoneyCleared;
  world.lootGuid = LootFrameGetGuid;
  world.lootClose = [] { LootFrameSetLoot(0, 0, 0); };

  // ---- The merchant window
  player.merchantShow = MerchantShow;
  player.merchantUpdateItemCount = MerchantUpdateItemCount;
  player.merchantUpdateAvailable = MerchantUpdateItemCount;

  // ---- The item-text reader
  player.itemTextShowPage = ItemTextShowPage;
  player.itemTextGetObject = ItemTextFrameGetObject;

  // ---- The taxi map
  player.taxiMapOpen = TaxiMapOpen;
  player.taxiMapClose = TaxiMapClose;

  // ---- The party frame, the class trainer, the guild registrar, petitions and the
  // buff display
  player.partyCountMembers = PartyCountMembers;
  player.partyGetMemberData = PartyFrameGetMemberData;
  player.classTrainerSetNpc = ClassTrainerSetNpc;
  player.classTrainerSetServices = ClassTrainerSetServices;
  player.guildRegistrarShow = GuildRegistrarShow;
  player.petitionSetCurrent = PetitionSetCurrent;
  player.petitionSetSignatures = PetitionSetSignatures;
  player.petitionAddSignature = PetitionAddSignature;
  player.buffFrameSetEndTime = BuffFrameSetEndTime;
  // ---- The bank and trade windows
  player.bankFrameSetNpc = BankFrameSetNpc;
  // Bags reach the bank's slots only while its window is open.
  ITEMCLIENTHOOKS items = ItemClientHooks();
  items.bankerGUID = BankFrameGetNpc;
  ItemClientSetHooks(&items);
  player.tradeFrameOnTradeStatus = TradeFrameOnTradeStatus;
  player.tradeFrameUpdate = TradeFrameUpdate;

  // ---- The quest log
  player.questLogIsQuestTimedOut = QuestLogIsQuestTimedOut;
  player.questLogClearQuestPOI = QuestLogClearQuestPOI;

  PlayerSetPanelHooks(&player);
  GameUIWorldSetHooks(&world);
  const GAMEUIPANELHOOKS ui = {RegisterFrameTypes};
  GameUIPanelSetHooks(&ui);
  SetScriptModules(true);
  SetModules(true);
}

void PanelsRemove() {
  SetModules(false);
  SetScriptModules(false);
  GameUIPanelSetHooks(nullptr);
}
