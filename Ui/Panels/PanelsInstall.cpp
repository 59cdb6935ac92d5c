#include "PanelsInstall.h"

#include "GameUIPanelHooks.h"
#include "GameUIServices.h"
#include "PlayerPanelHooks.h"
#include "QuestFrame.h"
#include "QuestLog.h"

namespace {

// Each window registers its script functions on every interface load.
void RegisterScriptFunctions() {
  // ---- The loot window
  // ---- The merchant window
}

void UnregisterScriptFunctions() {
  // ---- The loot window
  // ---- The merchant window
}

void LeaveWorld() {
  // ---- The loot window
  // ---- The merchant window
  // ---- The quest dialogue and the quest log
  QuestFrameLeaveWorld();
}

}  // namespace

void PanelsInstall() {
  PLAYERPANELHOOKS player = PlayerPanelHooks();
  GAMEUIWORLDHOOKS world = GameUIWorld();

  // ---- The loot window

  // ---- The merchant window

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
  const GAMEUIPANELHOOKS ui = {RegisterScriptFunctions, UnregisterScriptFunctions, LeaveWorld};
  GameUIPanelSetHooks(&ui);
}
