// The active player's party, guild, loot, merchant, quest, taxi, petition, emote
// and ticket requests: one message each, opcode first, fields little-endian in the
// order the server reads them.
#include "PlayerRequests.h"

#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "GameErrors.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PlayerWords.h"
#include "SStr.h"
#include "Tutorials.h"

namespace {

constexpr uint32_t kErrNoGuildCharter = 114;
constexpr uint32_t kErrNoEmoteWhileRunning = 302;
constexpr uint32_t kErrTicketNoText = 327;

constexpr uint32_t kTutorialInvite = 17;
constexpr uint32_t kTicketChars = 512;    // the text kept, terminator included
constexpr uint32_t kPetitionReady = 0x1;  // of the petition's first value word
constexpr uint32_t kItemCharter = 0x2000;
// The stand states an emote may set: 0, 1, 3 and 8.
constexpr uint32_t kEmoteStandStates = 0x10B;
constexpr uint32_t kEmoteNotWhileMoving = 0x40;
constexpr uint32_t kEmoteMovingFlags = 0x1000 | 0x3 | 0x30;

// Inventory slots: the equipped bags and the backpack.
constexpr uint32_t kFirstBagSlot = 19, kLastBagSlot = 22;
constexpr uint32_t kFirstPackSlot = 23, kLastPackSlot = 38;
constexpr uint8_t kBagIndexBackpack = 255;

// Finalize must come after the last field and before sending, so callers add nothing to the
// message afterwards.
void Send(CDataStore& msg) {
  msg.Finalize();
  ClientServices_SendMessage(&msg);
}

void SendEmpty(NETMESSAGE opcode) {
  CDataStore msg;
  msg.Put32(uint32_t(opcode));
  Send(msg);
}

void SendGuid(NETMESSAGE opcode, uint64_t guid) {
  CDataStore msg;
  msg.Put32(uint32_t(opcode)).Put64(guid);
  Send(msg);
}

// A null name goes out as an empty string, so the message always has its string field.
void SendName(NETMESSAGE opcode, const char* name) {
  CDataStore msg;
  msg.Put32(uint32_t(opcode)).PutString(name ? name : "");
  Send(msg);
}

// A player object the client knows, or null.
const CGPlayer_C* KnownPlayer(uint64_t guid) {
  CGObject_C* object = guid ? ClntObjMgrFindObject(guid) : nullptr;
  return object && object->GetTypeID() == ID_PLAYER ? static_cast<const CGPlayer_C*>(object) : nullptr;
}

// A guid takes two field words, low word first, so slot 23 is read from words 46 and 47 after the
// head. An empty slot gives 0.
uint64_t SlotGuid(const CGPlayer_C& player, uint32_t slot) {
  const uint32_t* words = &player.m_playerData[PLAYER_FIELD_INV_SLOT_HEAD + 2 * slot];
  return uint64_t(words[0]) | uint64_t(words[1]) << 32;
}

const CGItem_C* FindItem(uint64_t guid) {
  CGObject_C* object = guid ? ClntObjMgrFindObject(guid) : nullptr;
  return object && object->GetTypeID() == ID_ITEM ? static_cast<const CGItem_C*>(object) : nullptr;
}

// Repeats the whole search instead of checking one item, because the bags may have changed while
// the record was on its way.
int32_t OnPetitionRecord(uint32_t, const uint64_t*, uintptr_t, int32_t) {
  PlayerTurnInGuildCharter();
  return 1;
}

// Outcome of looking at one item for the charter search.
enum CHARTERCHECK { CHARTER_NO, CHARTER_YES, CHARTER_WAIT };

// The item's flag picks out charters, and its enchantment word serves as the petition id. A record
// not yet held queues OnPetitionRecord and gives CHARTER_WAIT; a held one is a match only if the
// ready bit is set in its first value.
CHARTERCHECK CheckCharter(const CGItem_C* item) {
  if (!item || !(item->Word(ITEM_WORD_FLAGS) & kItemCharter)) return CHARTER_NO;
  int32_t petitionId = int32_t(item->Word(ITEM_WORD_ENCHANTMENT));
  uint64_t guid = item->GetGUID();
  const CGPetition* petition = g_petitionCache.GetRecord(petitionId, &guid, OnPetitionRecord, 0);
  if (!petition) return CHARTER_WAIT;
  return petition->m_values[0] & kPetitionReady ? CHARTER_YES : CHARTER_NO;
}

// CHARTER_WAIT stops the search (the record's arrival repeats it); the charter
// found goes out.
bool TryCharter(const CGItem_C* item, bool* stop) {
  switch (CheckCharter(item)) {
    // True ends the caller's search for a sent charter and for a waiting one alike; only an item
    // that does not qualify lets it go on.
    case CHARTER_YES: SendGuid(CMSG_TURN_IN_PETITION, item->GetGUID()); return true;
    case CHARTER_WAIT: *stop = true; return true;
    default: return false;
  }
}

// Null becomes empty text, and longer text is cut to 511 characters plus the terminator.
void CopyTicket(const char* text, char (&out)[kTicketChars]) { SStrCopy(out, text ? text : "", kTicketChars); }

}  // namespace

void PlayerAcceptGroup() { SendEmpty(CMSG_GROUP_ACCEPT); }
void PlayerDeclineGroup() { SendEmpty(CMSG_GROUP_DECLINE); }
void PlayerLeaveGroup() { SendEmpty(CMSG_GROUP_DISBAND); }
void PlayerAcceptGuild() { SendEmpty(CMSG_GUILD_ACCEPT); }
void PlayerDeclineGuild() { SendEmpty(CMSG_GUILD_DECLINE); }
void PlayerGetGMTicket() { SendEmpty(CMSG_GMTICKET_GETTICKET); }
void PlayerDeleteGMTicket() { SendEmpty(CMSG_GMTICKET_DELETETICKET); }

void PlayerInviteByName(const char* name) { SendName(CMSG_GROUP_INVITE, name); }

// Works only for a player whose object and name the client has; otherwise it returns 0 and sends
// nothing. The tutorial is flagged only when an invitation really goes out.
int32_t PlayerInviteByGuid(uint64_t guid) {
  const CGPlayer_C* player = KnownPlayer(guid);
  const char* name = player ? player->GetUnitName() : nullptr;
  if (!name) return 0;
  TutorialFlagAndSend(kTutorialInvite);
  PlayerInviteByName(name);
  return 1;
}

void PlayerUninviteByName(const char* name) { SendName(CMSG_GROUP_UNINVITE, name); }

int32_t PlayerUninviteByGuid(uint64_t guid) {
  const CGPlayer_C* player = KnownPlayer(guid);
  const char* name = player ? player->GetUnitName() : nullptr;
  // A member out of sight has no object here, so the guid is sent in place of the name. Hence this
  // always sends something and returns 1, unlike the invitation.
  if (name)
    PlayerUninviteByName(name);
  else
    SendGuid(CMSG_GROUP_UNINVITE_GUID, guid);
  return 1;
}

int32_t PlayerPromoteToLeader(uint64_t guid) {
  const CGPlayer_C* player = KnownPlayer(guid);
  const char* name = player ? player->GetUnitName() : nullptr;
  if (!player) {
    // The name cache is asked only when there is no object for the player. No callback is given,
    // so a name not yet held makes this call return 0 and nothing is retried.
    const NameCache* record = guid ? g_nameCache.GetRecord(guid, &guid, nullptr, 0) : nullptr;
    name = record && record->m_name[0] ? record->m_name : nullptr;
  }
  if (!name) return 0;
  SendName(CMSG_GROUP_SET_LEADER, name);
  return 1;
}

void PlayerSetLootMethod(uint32_t method, uint64_t masterLooter) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_LOOT_METHOD)).Put32(method).Put64(masterLooter);
  Send(msg);
}

void PlayerAutoStoreLootItem(uint8_t lootSlot) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_AUTOSTORE_LOOT_ITEM)).Put8(lootSlot);
  Send(msg);
}

void PlayerStoreLootInSlot(uint8_t bagIndex, uint8_t slot, uint8_t lootSlot) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_STORE_LOOT_IN_SLOT)).Put8(bagIndex).Put8(slot).Put8(lootSlot);
  Send(msg);
}

void PlayerLootMoney() {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  // Money can be taken only from an open loot, which a nonzero m_lootGUID shows.
  if (player && player->m_lootGUID) SendEmpty(CMSG_LOOT_MONEY);
}

void PlayerSellItem(uint64_t vendor, uint64_t item, uint8_t count) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_SELL_ITEM)).Put64(vendor).Put64(item).Put8(count);
  Send(msg);
}

void PlayerBuyItem(uint64_t vendor, uint32_t itemId, uint8_t count) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_BUY_ITEM)).Put64(vendor).Put32(itemId).Put8(count).Put8(uint8_t(1));
  Send(msg);
}

void PlayerBuyItemInSlot(uint64_t vendor, uint32_t itemId, uint64_t bag, uint8_t slot, uint8_t count) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_BUY_ITEM_IN_SLOT)).Put64(vendor).Put32(itemId).Put64(bag).Put8(slot).Put8(count);
  Send(msg);
}

void PlayerBuyPetition(uint64_t vendor, const CGPetition* petition) {
  if (!petition) return;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_PETITION_BUY)).Put64(vendor);
  // The petition writes its own fields straight after the vendor's guid, so the message's layout
  // depends on CGPetition::Write.
  CGPetition::Write(petition, &msg);
  Send(msg);
}

void PlayerShowPetitionSignatures(uint64_t petitionItem) {
  if (petitionItem) SendGuid(CMSG_PETITION_SHOW_SIGNATURES, petitionItem);
}

// Looks through the backpack first and then the four equipped bags, and turns in the first ready
// charter only. An item whose record is still on its way ends this pass, and OnPetitionRecord
// starts a new one. The error appears when every place was searched without a match.
void PlayerTurnInGuildCharter() {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  if (!player) return;
  bool stop = false;
  for (uint32_t slot = kFirstPackSlot; slot <= kLastPackSlot; ++slot)
    if (TryCharter(FindItem(SlotGuid(*player, slot)), &stop)) return;
  for (uint32_t slot = kFirstBagSlot; slot <= kLastBagSlot; ++slot) {
    CGObject_C* object = ClntObjMgrFindObject(SlotGuid(*player, slot));
    // A bag slot can be empty or hold an object the client does not know; only a container has
    // slots to go through.
    if (!object || object->GetTypeID() != ID_CONTAINER) continue;
    const CGBag_C& bag = static_cast<const CGContainer_C*>(object)->m_bag;
    for (uint32_t i = 0; i < bag.NumSlots(); ++i)
      if (TryCharter(FindItem(bag.SlotGUID(i)), &stop)) return;
  }
  if (!stop) DisplayGameError(kErrNoGuildCharter);
}

// Serves the quest-giver opcodes whose body is just the giver and the quest; the caller must not
// pass one with another layout, such as the reward choice below.
void PlayerQuestGiverRequest(NETMESSAGE opcode, uint64_t questGiver, uint32_t quest) {
  CDataStore msg;
  msg.Put32(uint32_t(opcode)).Put64(questGiver).Put32(quest);
  Send(msg);
}

void PlayerChooseQuestReward(uint64_t questGiver, uint32_t quest, uint32_t reward) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_QUESTGIVER_CHOOSE_REWARD)).Put64(questGiver).Put32(quest).Put32(reward);
  Send(msg);
}

void PlayerPushQuestToParty(uint32_t quest) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_PUSHQUESTTOPARTY)).Put32(quest);
  Send(msg);
}

// Names the quest by its place in the log, not by its id, so the slot must be current when this is
// called.
void PlayerRemoveQuest(uint8_t questLogSlot) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_QUESTLOG_REMOVE_QUEST)).Put8(questLogSlot);
  Send(msg);
}

void PlayerQueryQuestGiverStatus(uint64_t guid) { SendGuid(CMSG_QUESTGIVER_STATUS_QUERY, guid); }

void PlayerQueryAvailableTaxiNodes(uint64_t flightMaster) { SendGuid(CMSG_TAXIQUERYAVAILABLENODES, flightMaster); }

void PlayerActivateTaxi(uint64_t flightMaster, uint32_t sourceNode, uint32_t destinationNode) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_ACTIVATETAXI)).Put64(flightMaster).Put32(sourceNode).Put32(destinationNode);
  Send(msg);
}

void PlayerReadItem(uint64_t container, uint8_t slot) {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  // The zero test matters for the search below: an empty bag slot reads as guid 0 and would match
  // a zero container.
  if (!player || !container) return;
  uint8_t bagIndex = 0;
  if (container == player->m_guid) {
    // The backpack has no container object; the player's own guid stands for it and is sent as
    // 255.
    bagIndex = kBagIndexBackpack;
  } else {
    uint32_t bag = kFirstBagSlot;
    while (bag <= kLastBagSlot && SlotGuid(*player, bag) != container) ++bag;
    // A bank bag or a container the player does not wear cannot be read from.
    if (bag > kLastBagSlot) return;
    // The server gets the slot the bag is worn in: a container found in slot 20 is sent as 20.
    bagIndex = uint8_t(bag);
  }
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_READ_ITEM)).Put8(bagIndex).Put8(slot);
  Send(msg);
}

void PlayerNewGMTicket(uint8_t category, const char* text) {
  char ticket[kTicketChars];
  CopyTicket(text, ticket);
  // Tested on the copy, so null and empty text are both refused before anything is sent.
  if (!ticket[0]) {
    DisplayGameError(kErrTicketNoText);
    return;
  }
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  // A new ticket carries the player's position, so it cannot be made without a player object. The
  // update below sends only category and text and needs none.
  if (!player) return;
  NQuorrel::C3Vector position = player->GetPosition();
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_GMTICKET_CREATE)).Put8(category).PutFloat(position.x).PutFloat(position.y);
  msg.PutFloat(position.z).PutString(ticket).PutString("Reserved for future use");
  Send(msg);
}

void PlayerUpdateGMTicket(uint8_t category, const char* text) {
  char ticket[kTicketChars];
  CopyTicket(text, ticket);
  if (!ticket[0]) {
    DisplayGameError(kErrTicketNoText);
    return;
  }
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_GMTICKET_UPDATETEXT)).Put8(category).PutString(ticket);
  Send(msg);
}

// The unit must not be null. A text emote with no animation record skips the movement and stance
// checks and is still sent.
void UnitSendTextEmote(CGUnit_C* unit, const EmotesTextRec* textEmote, uint64_t target) {
  if (!textEmote) return;
  if (const EmotesRec* emote = g_emotesDB.GetRecord(int32_t(textEmote->m_col2))) {
    // The return drops the emote altogether: the stance is unchanged and the server is not told.
    if ((emote->m_col2 & kEmoteNotWhileMoving) && (unit->m_move.m_flags & kEmoteMovingFlags)) {
      DisplayGameError(kErrNoEmoteWhileRunning);
      return;
    }
    uint32_t state = emote->m_col4;
    // Shifts the mask 0x10B by the state and tests the lowest bit. State 3 gives 0x21, whose low
    // bit is set, so it is allowed; state 2 gives 0x42 and is not. The test against 32 comes first
    // because a shift by 32 or more is undefined.
    if (emote->m_col3 == 1 && state < 32 && (kEmoteStandStates >> state & 1)) unit->SetStandState(state);
  }
  CDataStore msg;
  // An emote aimed at the unit itself goes out with target 0, the same as one with no target.
  msg.Put32(uint32_t(CMSG_TEXT_EMOTE)).Put32(uint32_t(textEmote->m_ID)).Put64(target == unit->m_guid ? 0 : target);
  Send(msg);
}

// ---- The character window and reputation
void PlayerSetAmmo(uint32_t entry) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_SET_AMMO)).Put32(entry);
  msg.Finalize();
  ClientServices_SendMessage(&msg);
}
