#include "ClientObjectJoins.h"

#include "CorpseClientHooks.h"
#include "CursorContents.h"
#include "DBClient.h"
#include "GameObjectClientHooks.h"
#include "GameUICorpse.h"
#include "GameUILoot.h"
#include "GameUIParty.h"
#include "GameUIPlayerState.h"
#include "GameUIServices.h"
#include "ItemClientHooks.h"
#include "LootFrame.h"
#include "MinimapPOI.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "PlayerClientHooks.h"
#include "PlayerRequests.h"
#include "SpellBookFrame.h"
#include "SpellCast.h"
#include "SpellTargeting.h"
#include "SpellValues.h"
#include "TalentInfo.h"
#include "Tooltip.h"

namespace {

CGObject_C* Object(uint64_t guid) { return guid ? ClntObjMgrFindObject(guid) : nullptr; }

// ---- Game objects' locks: the spell book in place order (books 0 and 1), the
// Spell rows' effects with their least points, ranges and the casts at an object.

bool SpellBookPlace(uint32_t index, uint32_t* spell) {
  if (index >= 2 * MAXIMUM_LEARNED_SPELLS) return false;
  *spell = SpellBookGetSpell(index % MAXIMUM_LEARNED_SPELLS, index / MAXIMUM_LEARNED_SPELLS);
  return true;
}

bool SpellEffect(uint32_t spell, uint32_t effect, uint32_t* type, int32_t* misc, int32_t* minPoints) {
  const SpellRec* row = g_spellDB.GetRecord(int32_t(spell));
  if (!row || effect >= 3) return false;
  *type = uint32_t(row->m_col56[effect]);
  *misc = row->m_effectMiscValue[effect];
  int32_t maxPoints = 0;
  SpellGetEffectPointsRange(row, effect, minPoints, &maxPoints, 0, false, false);
  return true;
}

float SpellMaxRange(uint32_t spell) {
  float minRange = 0.0f, maxRange = 0.0f;
  SpellGetRange(spell, &minRange, &maxRange);
  return maxRange;
}

}  // namespace

void ClientObjectJoinGameObjects(GAMEOBJECTCLIENTHOOKS* objects) {
  objects->spellBookGetSpell = SpellBookPlace;
  objects->spellGetEffect = SpellEffect;
  objects->spellGetRange = SpellMaxRange;
  objects->spellCastSpell = [](uint32_t spell, uint64_t item) { return SpellCastSpell(spell, Object(item), 0); };
  objects->spellCastAtObject = [](uint64_t guid) {
    if (CGObject_C* object = Object(guid)) SpellCastAtUnit(object);
  };
}

namespace {

// ---- Items: casting an item's spell and what a leaving item releases.

// The item whose spell waits for its target, else the one being cast.
uint64_t SpellCastItem() {
  const SpellCastTargets& pending = SpellGetPendingCast();
  if (SpellIsTargetingActive() && pending.sourceGuid != pending.casterGuid) return pending.sourceGuid;
  return SpellGetCurrentCastItem();
}

}  // namespace

void ClientObjectJoinItems(ITEMCLIENTHOOKS* items) {
  items->lootGetCurrent = LootFrameGetGuid;
  items->lootReleaseCurrent = [](uint32_t send, uint32_t keepItemLoot) {
    LootReleaseCurrent(send != 0, keepItemLoot != 0);
  };
  items->cursorGetItem = CursorGetItemGuid;
  items->cursorClear = [](uint32_t unlock) { CursorClear(unlock != 0); };
  items->spellGetCastItemGUID = SpellCastItem;
  items->spellCancelCurrent = [](uint32_t fireEvent, uint32_t sendCancel, uint32_t reason) {
    SpellCancelCurrent(fireEvent != 0, sendCancel != 0, reason);
  };
  items->spellCancelAura = SpellCancelAura;
  items->spellCastSpell = [](uint32_t spell, uint64_t item, uint64_t target) {
    return SpellCastSpell(spell, Object(item), target);
  };
  // The item is the quest's giver.
  items->questGiverQueryQuest = [](uint64_t, uint64_t item, uint32_t quest) { QuestGiverSendQueryQuest(item, quest); };
  items->playerShowPetitionSignatures = CGPlayer_C::ShowPetitionSignatures;
}

void ClientObjectJoinObjects(OBJECTCLIENTHOOKS* objects) {
  objects->updatePlayerAliveState = GameUIUpdatePlayerAliveState;
}

namespace {

// The tooltip's owner title of a pet, minion or charmed player; false for none.
bool OwnerText(uint64_t guid, char* out, uint32_t chars) {
  CGObject_C* object = Object(guid);
  if (!object || !object->IsA(TYPEMASK_UNIT) || !chars) return false;
  out[0] = '\0';
  TooltipFormatUnitTitle(static_cast<CGUnit_C*>(object), out, chars);
  return out[0] != '\0';
}

}  // namespace

void ClientObjectJoinPlayer(PLAYERCLIENTHOOKS* player) {
  player->ownerText = OwnerText;
  player->partyMemberPresence = PartyFrameUpdateMember;
  player->refreshTalents = TalentInfoUpdatePoints;
}

void ClientObjectJoinWorld(GAMEUIWORLDHOOKS* world) { world->minimapSetCorpse = MinimapSetCorpsePOI; }

void ClientObjectJoinsInstall() {
  const CORPSEINTERFACEHOOKS corpse = {CorpseSetGuid};
  CorpseClientSetInterfaceHooks(&corpse);
}

void ClientObjectJoinsRemove() { CorpseClientSetInterfaceHooks(nullptr); }
