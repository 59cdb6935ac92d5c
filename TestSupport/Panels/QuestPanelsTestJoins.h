// The quest panels installed for a test, with their answers in the lower layers' tables
// as the program's whole tables name them (a test in the program's folder holds the two
// together): the quest dialogue, the quest log, chat text.
#pragma once

#include "PanelsTestInstall.h"
#include "QuestFrame.h"
#include "QuestLog.h"
#include "QuestPanelsInstall.h"
#include "QuestTextParser.h"

inline void QuestPanelsTestJoin(PANELTESTTABLES& t) {
  t.player.questFrameBegin = QuestFrameSetState;
  t.player.questFrameSetObjectiveText = QuestFrameSetObjectiveText;
  t.player.questFrameAddAvailableQuest = QuestFrameAddAvailableQuest;
  t.player.questFrameAddActiveQuest = QuestFrameAddActiveQuest;
  t.player.questFrameShowGreeting = QuestFrameShowGreeting;
  t.player.questFrameSetRewards = QuestFrameSetRewards;
  t.player.questFrameSetRequiredItems = QuestFrameSetRequiredItems;
  t.player.questFrameClose = QuestFrameClose;
  t.player.questFrameConfirmAccept = QuestFrameConfirmAccept;
  t.player.questFrameGetGiver = QuestFrameGetGiver;
  t.player.questFrameTakeChosenReward = QuestFrameTakeChosenReward;
  t.world.chatExpandTokens = ParseChatTargetTokens;
  t.world.slurDrunkText = QuestTextSlurDrunk;
  t.player.questLogIsQuestTimedOut = QuestLogIsQuestFailed;
  t.player.questLogClearQuestPOI = QuestLogClearQuestPOI;
  t.items.questLogUpdateItemCount = QuestLogOnItemCountChanged;
}

inline void QuestPanelsTestInstall() { PanelsTestInstall(QuestPanelsInstall, QuestPanelsTestJoin); }
