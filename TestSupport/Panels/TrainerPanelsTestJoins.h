// The trainer panels installed for a test, with their answers in the lower layers'
// tables as the program's whole tables name them (a test in the program's folder holds
// the two together): the class trainer, trade skills, crafts, skills and talents.
#pragma once

#include "ClassTrainerFrame.h"
#include "CraftInfo.h"
#include "PanelsTestInstall.h"
#include "SkillInfo.h"
#include "TalentInfo.h"
#include "TrainerPanelsInstall.h"

inline void TrainerPanelsTestJoin(PANELTESTTABLES& t) {
  t.player.classTrainerSetNpc = ClassTrainerSetNpc;
  t.player.classTrainerSetServices = ClassTrainerSetServiceList;
  t.player.classTrainerUpdateList = ClassTrainerUpdateList;
  t.player.tradeSkillUpdateList = TradeSkillRebuildForPlayer;
  t.player.craftUpdateList = CraftUpdateList;
  t.items.tradeSkillUpdateList = TradeSkillRebuildForItem;
  t.items.craftUpdateList = CraftUpdateList;
  t.player.skillInfoUpdateList = SkillInfoUpdateList;
  t.player.talentInfoRefresh = TalentInfoUpdatePoints;
}

inline void TrainerPanelsTestInstall() { PanelsTestInstall(TrainerPanelsInstall, TrainerPanelsTestJoin); }
