#include "PanelsInstall.h"

#include "BankFrame.h"
#include "BuffFrame.h"
#include "ChatTextTokens.h"
#include "ClassTrainerFrame.h"
#include "FrameXML.h"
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
#include "QuestFrame.h"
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

void EnterWorld() {
  // ---- The trade window
  TradeFrameEnterWorld();
  // ---- The merchant window
  MerchantFrameEnterWorld();
}

void LeaveWorld() {
  // ---- The loot window
  LootFrameLeaveWorld();
  // ---- The merchant window
  CloseMerchantWindow();
  // ---- The quest dialogue and the quest log
  QuestFrameLeaveWorld();
  // ---- The item-text reader
  ItemTextFrameLeaveWorld();
  // ---- The taxi map
  TaxiMapClose();
  // ---- The class trainer, the guild registrar, petitions and the buff display
  ClassTrainerFrameLeaveWorld();
  GuildRegistrarLeaveWorld();
  PetitionInfoLeaveWorld();
  BuffFrameClear();
}

// The interaction with guid ended: the first window that belongs to it closes, in
// this order: trade, item text, gossip, quest, merchant, taxi map, class trainer,
// bank, guild registrar, tabard, mail, auction house, stable.
void CloseNpcWindow(uint64_t guid) {
  // ---- The trade window
  if (guid && TradeFrameGetTrader() == guid) {
    TradeFrameOpen(0);
    return;
  }
  // ---- The item-text reader
  if (guid && ItemTextFrameGetObject() == guid) {
    ItemTextFrameInteractionEnded();
    return;
  }
  // ---- The quest dialogue
  if (QuestFrameGetGiver() && QuestFrameGetGiver() == guid) {
    QuestFrameClose();
    return;
  }
  // ---- The merchant window
  if (guid && MerchantFrameGetVendor() == guid) {
    CloseMerchantWindow();
    return;
  }
  // ---- The taxi map
  if (guid && TaxiMapFrameGetFlightMaster() == guid) {
    TaxiMapClose();
    return;
  }
  // ---- The class trainer
  if (guid && ClassTrainerGetNpc() == guid) {
    ClassTrainerSetNpc(0, 0);
    return;
  }
  // ---- The bank window
  if (guid && BankFrameGetNpc() == guid) {
    BankFrameSetNpc(0);
    return;
  }
  // ---- The guild registrar
  if (guid && GuildRegistrarGetVendor() == guid) {
    GuildRegistrarLeaveWorld();
    return;
  }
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

  // ---- Every window of an NPC
  world.npcWindowClose = CloseNpcWindow;

  // ---- The quest dialogue and the quest log
  player.questFrameBegin = QuestFrameBegin;
  player.questFrameSetObjectiveText = QuestFrameSetObjectiveText;
  player.questFrameAddAvailableQuest = QuestFrameAddAvailableQuest;
  player.questFrameAddActiveQuest = QuestFrameAddActiveQuest;
  player.questFrameShowGreeting = QuestFrameShowGreeting;
  player.questFrameSetRewards = QuestFrameSetRewards;
  player.questFrameSetRequiredItems = QuestFrameSetRequiredItems;
  player.questFrameClose = QuestFrameClose;
  player.questFrameConfirmAccept = QuestFrameConfirmAccept;
  player.questFrameGetGiver = QuestFrameGetGiver;
  player.questFrameTakeChosenReward = QuestFrameTakeChosenReward;
  player.questLogIsQuestTimedOut = QuestLogIsQuestTimedOut;
  player.questLogClearQuestPOI = QuestLogClearQuestPOI;

  // ---- Outgoing chat's target tokens and drunk speech
  world.chatExpandTokens = ChatExpandTokens;
  world.slurDrunkText = SlurDrunkText;

  PlayerSetPanelHooks(&player);
  GameUIWorldSetHooks(&world);
  const GAMEUIPANELHOOKS ui = {RegisterFrameTypes, EnterWorld, LeaveWorld};
  GameUIPanelSetHooks(&ui);
  SetScriptModules(true);
}

void PanelsRemove() {
  SetScriptModules(false);
  GameUIPanelSetHooks(nullptr);
}
