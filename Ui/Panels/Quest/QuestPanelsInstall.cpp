/*
 * Connects the gossip, the quest dialogue and the quest log to the rest of the client in two ways.
 * Functions that lower layers call are written into the tables reached through joins, while
 * life-cycle hooks and script functions go straight into the game UI's slots. Each slot helper
 * takes a flag, so installing and removing go through the same slots.
 */
#include "QuestPanelsInstall.h"

#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "GameUIServices.h"
#include "GossipInfo.h"
#include "ItemClientHooks.h"
#include "PanelJoins.h"
#include "PlayerPanelHooks.h"
#include "QuestFrame.h"
#include "QuestLog.h"
#include "QuestTextParser.h"

namespace {

// ---- Quest text, the gossip and the quest dialogue
void SetGossipAndQuestSlots(bool installed) {
  // The last two entries give the current NPC and close the window. Gossip closes by setting its
  // NPC to 0, which needs a wrapper without arguments.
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

void SetQuestFrameEntries(PLAYERPANELHOOKS* player) {
  player->questFrameBegin = QuestFrameSetState;
  player->questFrameSetObjectiveText = QuestFrameSetObjectiveText;
  player->questFrameAddAvailableQuest = QuestFrameAddAvailableQuest;
  player->questFrameAddActiveQuest = QuestFrameAddActiveQuest;
  player->questFrameShowGreeting = QuestFrameShowGreeting;
  player->questFrameSetRewards = QuestFrameSetRewards;
  player->questFrameSetRequiredItems = QuestFrameSetRequiredItems;
  player->questFrameClose = QuestFrameClose;
  player->questFrameConfirmAccept = QuestFrameConfirmAccept;
  player->questFrameGetGiver = QuestFrameGetGiver;
  // Reading the choice also clears it, so the player code gets a chosen reward once.
  player->questFrameTakeChosenReward = QuestFrameTakeChosenReward;
}

void SetChatTextEntries(GAMEUIWORLDHOOKS* world) {
  world->chatExpandTokens = ParseChatTargetTokens;
  // The wrapper returns nothing: the caller gets its text through out.
  world->slurDrunkText = [](const char* text, char* out, uint32_t size, float strength) {
    SlurDrunkText(text, out, size, strength);
  };
}

// ---- The quest log
// Its hooks and script functions in their slots; the player's quest messages and the
// items' count changes reach it through their tables.
void SetQuestLog(bool installed) {
  // No NPC stands behind the log, so the entries for its GUID and for closing stay null.
  const GAMEUIMODULEHOOKS hooks = {QuestLogInitialize, QuestLogShutdown, QuestLogEnterWorld,
                                   QuestLogLeaveWorld, nullptr,          nullptr};
  const GAMEUISCRIPTMODULEFUNCS script = {QuestLogRegisterScriptFunctions, QuestLogUnregisterScriptFunctions};
  GameUISetModule(GAMEUIMODULE_QUEST_LOG, installed ? &hooks : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_QUEST_LOG, installed ? &script : nullptr);
}

void SetQuestLogEntries(const PANELJOINS& joins) {
  joins.player->questLogIsQuestTimedOut = QuestLogIsQuestFailed;
  joins.player->questLogClearQuestPOI = QuestLogClearQuestPOI;
  joins.items->questLogUpdateItemCount = QuestLogOnItemCountChanged;
}

}  // namespace

// The player, world and items tables in joins must exist, as they are written through without a
// null check.
void QuestPanelsInstall(const PANELJOINS& joins) {
  // ---- Quest text, the gossip and the quest dialogue
  SetQuestFrameEntries(joins.player);
  SetChatTextEntries(joins.world);
  SetGossipAndQuestSlots(true);

  // ---- The quest log
  SetQuestLogEntries(joins);
  SetQuestLog(true);
}

// Only the slots are emptied. The entries in the joined tables stay, since no joins are passed in
// here.
void QuestPanelsRemove() {
  // ---- Quest text, the gossip and the quest dialogue
  SetGossipAndQuestSlots(false);

  // ---- The quest log
  SetQuestLog(false);
}
