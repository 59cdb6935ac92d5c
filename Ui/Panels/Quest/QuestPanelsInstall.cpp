#include "QuestPanelsInstall.h"

#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "GameUIServices.h"
#include "GossipInfo.h"
#include "ItemClientHooks.h"
#include "PlayerPanelHooks.h"
#include "QuestFrame.h"
#include "QuestLog.h"
#include "QuestTextParser.h"

namespace {

// ---- Quest text, the gossip and the quest dialogue
void SetGossipAndQuestSlots(bool installed) {
  static const GAMEUIMODULEHOOKS gossip = {GossipInfoInitialize, GossipInfoShutdown, GossipInfoEnterWorld,
                                           GossipInfoLeaveWorld, GossipGetNpc,       [] { GossipSetNpc(0); }};
  static const GAMEUIMODULEHOOKS quests = {
      nullptr, nullptr, QuestFrameEnterWorld, QuestFrameLeaveWorld, QuestFrameGetGiver, QuestFrameClose};
  static const GAMEUISCRIPTMODULEFUNCS gossipScript = {GossipInfoRegisterScriptFunctions,
                                                       GossipInfoUnregisterScriptFunctions};
  static const GAMEUISCRIPTMODULEFUNCS questScript = {QuestFrameRegisterScriptFunctions,
                                                      QuestFrameUnregisterScriptFunctions};
  GameUISetModule(GAMEUIMODULE_GOSSIP, installed ? &gossip : nullptr);
  GameUISetModule(GAMEUIMODULE_QUESTS, installed ? &quests : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_GOSSIP, installed ? &gossipScript : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_QUESTS, installed ? &questScript : nullptr);
}

void SetQuestFrameEntries(PLAYERPANELHOOKS* player, bool installed) {
  player->questFrameBegin = installed ? QuestFrameSetState : nullptr;
  player->questFrameSetObjectiveText = installed ? QuestFrameSetObjectiveText : nullptr;
  player->questFrameAddAvailableQuest = installed ? QuestFrameAddAvailableQuest : nullptr;
  player->questFrameAddActiveQuest = installed ? QuestFrameAddActiveQuest : nullptr;
  player->questFrameShowGreeting = installed ? QuestFrameShowGreeting : nullptr;
  player->questFrameSetRewards = installed ? QuestFrameSetRewards : nullptr;
  player->questFrameSetRequiredItems = installed ? QuestFrameSetRequiredItems : nullptr;
  player->questFrameClose = installed ? QuestFrameClose : nullptr;
  player->questFrameConfirmAccept = installed ? QuestFrameConfirmAccept : nullptr;
  player->questFrameGetGiver = installed ? QuestFrameGetGiver : nullptr;
  player->questFrameTakeChosenReward = installed ? QuestFrameTakeChosenReward : nullptr;
}

void SetChatTextEntries(GAMEUIWORLDHOOKS* world, bool installed) {
  world->chatExpandTokens = installed ? ParseChatTargetTokens : nullptr;
  world->slurDrunkText = nullptr;
  if (installed)
    world->slurDrunkText = [](const char* text, char* out, uint32_t size, float strength) {
      SlurDrunkText(text, out, size, strength);
    };
}

void SetQuestTextAndDialogue(bool installed) {
  PLAYERPANELHOOKS player = PlayerPanelHooks();
  SetQuestFrameEntries(&player, installed);
  PlayerSetPanelHooks(&player);
  GAMEUIWORLDHOOKS world = GameUIWorld();
  SetChatTextEntries(&world, installed);
  GameUIWorldSetHooks(&world);
  SetGossipAndQuestSlots(installed);
}

// ---- The quest log
// Its hooks and script functions in their slots; the player's quest messages and the
// items' count changes reach it through their tables.
void SetQuestLog(bool installed) {
  const GAMEUIMODULEHOOKS hooks = {QuestLogInitialize, QuestLogShutdown, QuestLogEnterWorld,
                                   QuestLogLeaveWorld, nullptr,          nullptr};
  const GAMEUISCRIPTMODULEFUNCS script = {QuestLogRegisterScriptFunctions, QuestLogUnregisterScriptFunctions};
  GameUISetModule(GAMEUIMODULE_QUEST_LOG, installed ? &hooks : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_QUEST_LOG, installed ? &script : nullptr);
  PLAYERPANELHOOKS player = PlayerPanelHooks();
  player.questLogIsQuestTimedOut = installed ? QuestLogIsQuestFailed : nullptr;
  player.questLogClearQuestPOI = installed ? QuestLogClearQuestPOI : nullptr;
  PlayerSetPanelHooks(&player);
  ITEMCLIENTHOOKS items = ItemClientHooks();
  items.questLogUpdateItemCount = installed ? QuestLogOnItemCountChanged : nullptr;
  ItemClientSetHooks(&items);
}

}  // namespace

void QuestPanelsInstall() {
  // ---- Quest text, the gossip and the quest dialogue
  SetQuestTextAndDialogue(true);

  // ---- The quest log
  SetQuestLog(true);
}

void QuestPanelsRemove() {
  // ---- Quest text, the gossip and the quest dialogue
  SetQuestTextAndDialogue(false);

  // ---- The quest log
  SetQuestLog(false);
}
