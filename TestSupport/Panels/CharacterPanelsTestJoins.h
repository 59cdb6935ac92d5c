// The character panels installed for a test, with their answers in the lower layers'
// tables as the program's whole tables name them (a test in the program's folder holds
// the two together): the character model's frame type, the equipped slots, reputation
// and the bags.
#pragma once

#include "CharacterPanelsInstall.h"
#include "ContainerFrame.h"
#include "PanelsTestInstall.h"
#include "PaperDollInfoFrame.h"
#include "ReputationInfo.h"

inline void CharacterPanelsTestJoin(PANELTESTTABLES& t) {
  t.character.registerFrameTypes = CharacterPanelsRegisterFrameTypes;
  t.items.paperDollUpdateItem = PaperDollUpdateItem;
  t.units.reputationIsAtWar = ReputationIsAtWar;
  t.units.reputationGetStanding = ReputationGetStanding;
  t.items.containerFrameUpdateItem = ContainerFrameItemChanged;
  t.items.containerFrameUpdateBag = ContainerFrameSignalBagUpdate;
  t.items.containerFrameUpdateCooldowns = ContainerFrameUpdateCooldowns;
}

inline void CharacterPanelsTestInstall() { PanelsTestInstall(CharacterPanelsInstall, CharacterPanelsTestJoin); }
