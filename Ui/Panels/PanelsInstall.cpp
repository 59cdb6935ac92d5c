#include "PanelsInstall.h"

#include "FrameXML.h"
#include "GameUIPanelHooks.h"
#include "GameUIServices.h"
#include "LootButton.h"
#include "LootFrame.h"
#include "MerchantFrame.h"
#include "PlayerPanelHooks.h"
#include "QuestFrame.h"
#include "QuestLog.h"

namespace {

void RegisterFrameTypes() {
  // ---- The loot window
  FrameXMLRegisterFactory("LootButton", CLootButton::Create);
}

// Each window registers its script functions on every interface load.
void RegisterScriptFunctions() {
  // ---- The loot window
  CLootButton::RegisterScriptMethods();
  LootFrameRegisterScriptFunctions();
  // ---- The merchant window
  MerchantFrameRegisterScriptFunctions();
}

void UnregisterScriptFunctions() {
  // ---- The loot window
  CLootButton::UnregisterScriptMethods();
  LootFrameUnregisterScriptFunctions();
  // ---- The merchant window
  MerchantFrameUnregisterScriptFunctions();
}

void EnterWorld() {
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
}

// The interaction with guid ended: the first window that belongs to it closes, in
// this order: trade, item text, gossip, quest, merchant, taxi map, class trainer,
// bank, guild registrar, tabard, mail, auction house, stable.
void CloseNpcWindow(uint64_t guid) {
  // ---- The merchant window
  if (MerchantFrameGetVendor() == guid) {
    CloseMerchantWindow();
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

  PlayerSetPanelHooks(&player);
  GameUIWorldSetHooks(&world);
  const GAMEUIPANELHOOKS ui = {RegisterFrameTypes, RegisterScriptFunctions, UnregisterScriptFunctions, EnterWorld,
                               LeaveWorld};
  GameUIPanelSetHooks(&ui);
}

void PanelsRemove() { GameUIPanelSetHooks(nullptr); }
