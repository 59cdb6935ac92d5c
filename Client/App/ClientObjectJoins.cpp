#include "ClientObjectJoins.h"

#include "ActionBarFrame.h"
#include "BankFrame.h"
#include "Camera/Camera.h"
#include "CommercePanelsInstall.h"
#include "ContainerFrame.h"
#include "CorpseClientHooks.h"
#include "CraftInfo.h"
#include "Cursor/Cursor.h"
#include "CursorContents.h"
#include "DBClient.h"
#include "GameErrors.h"
#include "GameUICorpse.h"
#include "GameUILoot.h"
#include "GameUIPlayerState.h"
#include "GameUIWorldViewHooks.h"
#include "ItemTextFrame.h"
#include "LootFrame.h"
#include "MailInfo.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PaperDollInfoFrame.h"
#include "PartyFrame.h"
#include "PlayerInventory.h"
#include "PlayerRequests.h"
#include "QuestLog.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceDoodad.h"
#include "SpellBookFrame.h"
#include "SpellCast.h"
#include "SpellTargeting.h"
#include "SpellValues.h"
#include "TradeFrame.h"
#include "TrainerPanelsInstall.h"

namespace {

CGObject_C* Object(uint64_t guid) { return guid ? ClntObjMgrFindObject(guid) : nullptr; }

// ---- Game objects: the world view's fades, sounds, game errors with their optional
// text and number, and their locks: the spell book in place order (books 0 and 1),
// the Spell rows' effects with their least points, ranges and the casts at an object.

void FadeOutObject(uint64_t guid, uint8_t alpha) {
  if (GameUIWorldView().addFadeOutObject) GameUIWorldView().addFadeOutObject(guid, alpha);
}

void Play3DSound(uint32_t sound, const NQuorrel::C3Vector& position) {
  SoundInterfacePlay3DSound(int32_t(sound), position, -1, 1.0f);
}

// Looping sounds of game objects' models: doodad emitters.
uint32_t AddEmitter(uint32_t sound, const NQuorrel::C3Vector& position) {
  return SoundDoodadAddEmitter(int32_t(sound), position);
}

bool EmitterLooping(uint32_t sound, bool* looping) { return SoundInterfaceIsEmitterSound(int32_t(sound), looping); }

void GameObjectGameError(uint32_t error, const char* text, int32_t number) {
  if (text && number)
    DisplayGameError(error, text, number);
  else if (text)
    DisplayGameError(error, text);
  else
    DisplayGameError(error);
}

// The cursor kind a lock type names.
int32_t CursorIdByName(const char* name) { return int32_t(CursorKindFromName(name)); }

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

bool GameObjectCastSpell(uint32_t spell, uint64_t item) { return SpellCastSpell(spell, Object(item), 0); }

void CastAtObject(uint64_t guid) {
  if (CGObject_C* object = Object(guid)) SpellCastAtUnit(object);
}

// ---- Items: loot, the cursor, game errors, casting an item's spell and the active
// player's inventory calls.

void LootRelease(uint32_t send, uint32_t keepItemLoot) { LootReleaseCurrent(send != 0, keepItemLoot != 0); }

void ItemCursorClear(uint32_t unlock) { CursorClear(unlock != 0); }

void ItemGameError(uint32_t error, int32_t number) {
  if (number)
    DisplayGameError(error, number);
  else
    DisplayGameError(error);
}

// The item whose spell waits for its target, else the one being cast.
uint64_t SpellCastItem() {
  const SpellCastTargets& pending = SpellGetPendingCast();
  if (SpellIsTargetingActive() && pending.sourceGuid != pending.casterGuid) return pending.sourceGuid;
  return SpellGetCurrentCastItem();
}

void ItemCancelCast(uint32_t fireEvent, uint32_t sendCancel, uint32_t reason) {
  SpellCancelCurrent(fireEvent != 0, sendCancel != 0, reason);
}

bool ItemCastSpell(uint32_t spell, uint64_t item, uint64_t target) {
  return SpellCastSpell(spell, Object(item), target);
}

// The item is the quest's giver.
void ItemQueryQuest(uint64_t, uint64_t item, uint32_t quest) {
  PlayerQuestGiverRequest(CMSG_QUESTGIVER_QUERY_QUEST, item, quest);
}

// The active player's object when guid is it.
CGPlayer_C* InventoryPlayer(uint64_t guid) {
  CGObject_C* object = guid && guid == ClntObjMgrGetActivePlayer() ? ClntObjMgrFindObject(guid) : nullptr;
  return object && object->GetTypeID() == ID_PLAYER ? static_cast<CGPlayer_C*>(object) : nullptr;
}

void InventoryItemCall(uint64_t item, void (*call)(CGPlayer_C*, CGItem_C*)) {
  CGPlayer_C* player = InventoryPlayer(ClntObjMgrGetActivePlayer());
  CGObject_C* object = ClntObjMgrFindObject(item);
  if (player && object && object->IsA(TYPEMASK_ITEM)) call(player, static_cast<CGItem_C*>(object));
}

void ApplyItemExpiration(uint64_t, uint64_t item) { PlayerApplyItemExpiration(item); }

// 372: nothing forbids the use.
uint32_t CanUseItem(uint64_t player, uint64_t item) {
  uint32_t error = 372;
  CGPlayer_C* self = InventoryPlayer(player);
  CGObject_C* object = ClntObjMgrFindObject(item);
  if (self && object && object->IsA(TYPEMASK_ITEM))
    PlayerCanUseItem(self, static_cast<CGItem_C*>(object)->GetRecord(), &error);
  return error;
}

void OpenItem(uint64_t item) { InventoryItemCall(item, PlayerOpenItem); }

void UnwrapGift(uint64_t item) { InventoryItemCall(item, PlayerUnwrapGift); }

void StartGiftWrap(uint64_t item) { InventoryItemCall(item, PlayerBeginPendingItemUse); }

}  // namespace

OBJECTCLIENTHOOKS ClientObjectClientHooks() {
  OBJECTCLIENTHOOKS hooks = {};
  hooks.partyActivePlayerChanged = PartyRemoveMember;
  hooks.updatePlayerAliveState = GameUIUpdatePlayerAliveState;
  return hooks;
}

GAMEOBJECTCLIENTHOOKS ClientGameObjectClientHooks() {
  GAMEOBJECTCLIENTHOOKS hooks = {};
  hooks.worldFrameAddFadeOutObject = FadeOutObject;
  hooks.play3DSound = Play3DSound;
  hooks.soundAddEmitter = AddEmitter;
  hooks.soundMoveEmitter = SoundDoodadMoveEmitter;
  hooks.soundRemoveEmitter = SoundDoodadRemoveEmitter;
  hooks.soundEntryGetLooping = EmitterLooping;
  // The camera's shakes of a spell effect's row.
  hooks.cameraShake = CameraActivePlayEffectShakes;
  hooks.displayGameError = GameObjectGameError;
  hooks.itemTextSetObject = ItemTextSetObject;
  hooks.itemTextGetObject = ItemTextFrameGetObject;
  hooks.mailOpenMailbox = MailShowMailbox;
  hooks.cursorGetIdByName = CursorIdByName;
  hooks.spellBookGetSpell = SpellBookPlace;
  hooks.spellGetEffect = SpellEffect;
  hooks.spellGetRange = SpellMaxRange;
  hooks.spellCastSpell = GameObjectCastSpell;
  hooks.spellCastAtObject = CastAtObject;
  return hooks;
}

ITEMCLIENTHOOKS ClientItemClientHooks() {
  ITEMCLIENTHOOKS hooks = {};
  // The panels' lists and windows an item's change reaches; bags reach the bank's
  // slots only while its window is open.
  hooks.tradeSkillUpdateList = TradeSkillRebuildForItem;
  hooks.craftUpdateList = CraftUpdateList;
  hooks.actionBarUpdateItemCount = ActionBarUpdateItemCount;
  hooks.questLogUpdateItemCount = QuestLogOnItemCountChanged;
  hooks.containerFrameUpdateItem = ContainerFrameItemChanged;
  hooks.containerFrameUpdateBag = ContainerFrameSignalBagUpdate;
  hooks.containerFrameUpdateCooldowns = ContainerFrameUpdateCooldowns;
  hooks.tradeFrameClearItem = TradeFrameItemRemoved;
  hooks.tradeFrameRefreshItem = TradeFrameItemChanged;
  hooks.paperDollUpdateItem = PaperDollUpdateItem;
  hooks.bankerGUID = BankFrameGetNpc;
  hooks.lootGetCurrent = LootFrameGetGuid;
  hooks.lootReleaseCurrent = LootRelease;
  hooks.cursorGetItem = CursorGetItemGuid;
  hooks.cursorClear = ItemCursorClear;
  hooks.itemTextGetObject = ItemTextFrameGetObject;
  hooks.itemTextSetObject = ItemTextShowItem;
  hooks.displayGameError = ItemGameError;
  hooks.spellGetCastItemGUID = SpellCastItem;
  hooks.spellCancelCurrent = ItemCancelCast;
  hooks.spellCancelAura = SpellCancelAura;
  hooks.spellCastSpell = ItemCastSpell;
  hooks.questGiverQueryQuest = ItemQueryQuest;
  // The active player's inventory: held item times, the use checks, opening,
  // unwrapping, the gift wrap waiting for its target and charter signatures.
  hooks.playerApplyItemExpiration = ApplyItemExpiration;
  hooks.playerCanUseItem = CanUseItem;
  hooks.playerOpenItem = OpenItem;
  hooks.playerUnwrapGift = UnwrapGift;
  hooks.playerStartGiftWrap = StartGiftWrap;
  hooks.playerShowPetitionSignatures = PlayerShowPetitionSignatures;
  return hooks;
}

void ClientObjectJoinsInstall() {
  const CORPSEINTERFACEHOOKS corpse = {CorpseSetGuid};
  CorpseClientSetInterfaceHooks(&corpse);
}

void ClientObjectJoinsRemove() { CorpseClientSetInterfaceHooks(nullptr); }
