/*
 * Decodes the server's quest messages and turns them into panel-hook calls, error lines and talk
 * animations. An entry point filters the opcode and wraps the store in a QuestReader; the handler
 * behind it reads the fields and tests Ok() before it acts on them. Quest and item records come
 * from the client caches: when one is not held, Request queues a callback that shows the same line
 * once the record arrives. The failure path shares s_failReason with its callback for that
 * purpose. Quest-log changes come in separately, as a field offset and the old words, and are
 * compared with the player's current fields.
 */
#include "PlayerQuest.h"

#include <cstring>

#include "Base/CDataStore.h"
#include "Base/CDataStoreReader.h"
#include "CGBag_C.h"
#include "CGItem_C.h"
#include "ClientServices/ClientServices.h"
#include "ConsoleOutput.h"
#include "DBCacheInstances.h"
#include "DBQuestRecord.h"
#include "DBServerRecords.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PlayerLoot.h"
#include "PlayerPanelHooks.h"
#include "PlayerRequests.h"
#include "SErr.h"

namespace {

// Codes handed to DisplayGameError. The suffix tells which arguments the call must pass: _S one
// string, _I one integer, _SII a string and two integers. A code without such a suffix is called
// with no arguments.
enum QUESTERROR : uint32_t {
  QERR_INV_FULL = 0,
  QERR_QUEST_ACCEPTED_S = 127,
  QERR_QUEST_COMPLETE_S = 128,
  QERR_QUEST_FAILED_S = 129,
  QERR_QUEST_FAILED_BAG_FULL_S = 130,
  QERR_QUEST_FAILED_MAX_COUNT_S = 131,
  QERR_QUEST_FAILED_LOW_LEVEL = 132,
  QERR_QUEST_FAILED_MISSING_ITEMS = 133,
  QERR_QUEST_FAILED_WRONG_RACE = 134,
  QERR_QUEST_FAILED_NOT_ENOUGH_MONEY = 135,
  QERR_QUEST_ONLY_ONE_TIMED = 136,
  QERR_QUEST_REWARD_EXP_I = 137,
  QERR_QUEST_REWARD_ITEM_S = 138,
  QERR_QUEST_REWARD_MONEY_S = 139,
  QERR_QUEST_LOG_FULL = 141,
  QERR_QUEST_OBJECTIVE_COMPLETE_S = 238,
  QERR_QUEST_UNKNOWN_COMPLETE = 239,
  QERR_QUEST_ADD_KILL_SII = 240,
  QERR_QUEST_ADD_FOUND_SII = 241,
  QERR_QUEST_ADD_ITEM_SII = 242,
};

#define QUEST_TITLE_BYTES 64u
#define QUEST_LONG_TITLE_BYTES 512u
#define QUEST_TEXT_BYTES 2048u
#define QUEST_GREETING_BYTES 512u
#define QUEST_CONFIRM_TITLE_BYTES 1024u
#define QUEST_MONEY_TEXT_BYTES 128u
#define QUEST_NAME_BYTES 256u
// The emotes of one message that are kept for the giver (the unit keeps four).
#define QUEST_MAX_EMOTES 16u
// Statuses 3 and 4 put a greeting entry among the quests in progress; another value makes it an
// available quest, and 0 also marks that one as new.
#define QUEST_ENTRY_IN_PROGRESS_LOW 3u
#define QUEST_ENTRY_IN_PROGRESS_HIGH 4u
#define QUEST_ENTRY_NEW 0u
#define QUEST_PUSH_BUSY 5u
#define QUEST_NPCFLAG_QUESTGIVER 0x2u
// Tested in the second word of a quest-log entry, the one QUESTLOGENTRY calls countsAndFlags.
#define QUEST_FAILED_FLAG (1u << 25)
// Set in a kill message's entry when the target is a game object; clear for a creature.
#define QUEST_OBJECT_ENTRY_BIT 0x80000000u
#define QUEST_BAG_FLAGS (BAGWALK_BAGS | BAGWALK_BACKPACK)
// The field index times four gives a byte offset, the unit PlayerOnQuestLogChanged receives.
#define QUESTLOG_OFFSET (PLAYER_QUEST_LOG_1_1 * 4u)

// The reason of the latest failure, for a record that arrives later.
uint32_t s_failReason;

// Null for guid 0 without asking the object manager, so a message that names no giver needs no
// special case.
CGObject_C* Lookup(uint64_t guid) { return guid ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr; }

// Null as well when the object exists but is not a unit, such as a game object that gives quests;
// callers then skip the animation or marker.
CGUnit_C* UnitOf(uint64_t guid) {
  CGObject_C* object = Lookup(guid);
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

// A hook may be unset, so callers test it before the call and a missing panel just drops that
// step.
const PLAYERPANELHOOKS& Panels() { return PlayerPanelHooks(); }

void CloseQuestFrame() {
  if (Panels().questFrameClose) Panels().questFrameClose();
}

// The giver the open quest frame belongs to. An unset hook gives 0, which callers treat as no
// frame open.
uint64_t QuestFrameGiver() { return Panels().questFrameGetGiver ? Panels().questFrameGetGiver() : 0; }

// The name of a record's four plural forms that fits count.
const char* PluralName(char* const names[4], uint32_t count) {
  // The index picks one of four forms. One outside 0 to 3 falls back to form 0, as does a form
  // with no text, and a missing form 0 gives an empty string, so the result is never null.
  int32_t index = FrameScript_GetPluralIndex(int32_t(count));
  if (index < 0 || index > 3) index = 0;
  const char* name = names[index] ? names[index] : names[0];
  return name ? name : "";
}

// A message being read: every read checks the bytes left, and the first cut field
// ends the reading; the rest of a cut message is skipped and logged once, when the
// reading ends.
class QuestReader : public CDataStoreReader {
public:
  QuestReader(CDataStore* msg, NETMESSAGE msgId) : CDataStoreReader(msg), m_msg(msg), m_msgId(msgId) {}
  // Runs on each way out of a handler, so early returns need no cleanup of their own. Moving
  // m_read to m_size marks the rest of the message as consumed.
  ~QuestReader() {
    if (Ok()) return;
    ObjectClientLogProtocol("quest message %u: cut body dropped", uint32_t(m_msgId));
    m_msg->m_read = m_msg->m_size;
  }
  QuestReader(const QuestReader&) = delete;
  QuestReader& operator=(const QuestReader&) = delete;

  // A counted list of (item id, count, display id): the first max kept, the rest
  // read and dropped. A count the message cannot hold ends the reading.
  uint32_t Items(QUESTITEM* items, uint32_t max) {
    // The count comes from the message, so it is checked against the bytes left at 12 bytes per
    // item before the loop runs on it.
    uint32_t count = U32();
    if (!Records(count, 12)) return 0;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < count; ++i) {
      // Braces evaluate their initializers from left to right, so the three reads follow the wire
      // order. The same reads as function arguments would have no fixed order.
      QUESTITEM item{U32(), U32(), U32()};
      // Items past max are still read, because the fields after the list start only where the
      // whole list ends. With max 4 and a count of 6, four are stored and 72 bytes are consumed.
      if (kept < max) items[kept++] = item;
    }
    return kept;
  }
  // A counted list of emote pairs into (delay, emote) entries; emoteFirst: the
  // message gives the emote first.
  uint32_t Emotes(uint32_t (*entries)[2], bool emoteFirst) {
    // Entries must have room for QUEST_MAX_EMOTES pairs, since no capacity is passed in. Each pair
    // takes 8 bytes.
    uint32_t count = U32();
    if (!Records(count, 8)) return 0;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t first = U32(), second = U32();
      if (kept >= QUEST_MAX_EMOTES) continue;
      // The stored order is the same for both layouts: a pair sent as (emote 5, delay 200) with
      // emoteFirst set becomes (200, 5).
      entries[kept][0] = emoteFirst ? second : first;
      entries[kept][1] = emoteFirst ? first : second;
      ++kept;
    }
    return kept;
  }

private:
  CDataStore* m_msg;
  NETMESSAGE m_msgId;
};

void OnQuestGiverStatus(QuestReader& in) {
  uint64_t giver = in.U64();
  uint32_t status = in.U32();
  // A cut read may leave giver or status without a real value, so nothing is looked up before this
  // test.
  if (!in.Ok()) return;
  CGUnit_C* unit = UnitOf(giver);
  // Statuses past the six markers are ignored.
  if (!unit || !(unit->m_obj[UNIT_NPC_FLAGS] & QUEST_NPCFLAG_QUESTGIVER) || status >= QUEST_GIVER_STATUS_COUNT) return;
  unit->SetQuestGiverStatus(status);
}

// A greeting's entry the quest frame can hold.
struct QUESTLISTENTRY {
  uint32_t quest;
  uint32_t status;
  uint32_t level;
  char title[QUEST_TITLE_BYTES];
};

bool InProgress(uint32_t status) {
  return status == QUEST_ENTRY_IN_PROGRESS_LOW || status == QUEST_ENTRY_IN_PROGRESS_HIGH;
}

// Reads the whole greeting into local arrays first, and opens the frame only if no field was cut.
// The frame thus never shows half a list.
void OnQuestList(QuestReader& in) {
  uint64_t giver = in.U64();
  char greeting[QUEST_GREETING_BYTES];
  in.Text(greeting, sizeof(greeting));
  uint32_t emote[1][2];
  emote[0][0] = in.U32();
  emote[0][1] = in.U32();
  uint8_t count = in.U8();
  // The frame's capacity (8 entries, 7 in progress): the excess is read and skipped.
  QUESTLISTENTRY entries[QUEST_MAX_LIST_ENTRIES];
  uint32_t kept = 0, active = 0;
  for (uint32_t i = 0; i < count && in.Ok(); ++i) {
    QUESTLISTENTRY entry;
    entry.quest = in.U32();
    entry.status = in.U32();
    entry.level = in.U32();
    in.Text(entry.title, sizeof(entry.title));
    // Both limits apply. With nine quests in progress, seven are kept and two dropped, and the
    // eighth place is left for an available quest that may still follow. The entry has been read
    // in full by now, so skipping it does not shift the next one.
    if (kept >= QUEST_MAX_LIST_ENTRIES || (InProgress(entry.status) && active >= QUEST_MAX_ACTIVE_ENTRIES)) continue;
    if (InProgress(entry.status)) ++active;
    entries[kept++] = entry;
  }
  if (!in.Ok()) return;
  // The frame is begun before entries are added and shown after the last one.
  if (Panels().questFrameBegin) Panels().questFrameBegin(giver, QUESTFRAME_GREETING, greeting, 0);
  for (uint32_t i = 0; i < kept; ++i) {
    const QUESTLISTENTRY& entry = entries[i];
    if (InProgress(entry.status)) {
      if (Panels().questFrameAddActiveQuest) Panels().questFrameAddActiveQuest(entry.quest, entry.title, entry.level);
    } else if (Panels().questFrameAddAvailableQuest) {
      // The last argument is true just for status 0.
      Panels().questFrameAddAvailableQuest(entry.quest, entry.title, entry.level, entry.status == QUEST_ENTRY_NEW);
    }
  }
  if (CGUnit_C* unit = UnitOf(giver)) unit->PlayTalkAnims(emote, 1);
  if (Panels().questFrameShowGreeting) Panels().questFrameShowGreeting();
}

void SendPushBusy(uint64_t sharer) {
  CDataStore request;
  // The body is the sharer's guid and a one-byte result, after the opcode.
  request.Put32(uint32_t(MSG_QUEST_PUSH_RESULT)).Put64(sharer).Put8(uint8_t(QUEST_PUSH_BUSY));
  request.Finalize();
  ClientServices_SendMessage(&request);
}

// The texts and lists of a details or offer-reward message.
struct QUESTOFFER {
  uint64_t giver;
  uint32_t quest;
  char title[QUEST_LONG_TITLE_BYTES];
  char text[QUEST_TEXT_BYTES];
  char objectives[QUEST_TEXT_BYTES];
  uint32_t closeOnDecline;
  QUESTITEM choices[QUEST_MAX_CHOICE_ITEMS];
  uint32_t choiceCount;
  QUESTITEM rewards[QUEST_MAX_REWARD_ITEMS];
  uint32_t rewardCount;
  int32_t money;
  uint32_t rewardSpell;
  uint32_t emotes[QUEST_MAX_EMOTES][2];
  uint32_t emoteCount;
};

void SetRewards(const QUESTOFFER& offer) {
  if (Panels().questFrameSetRewards)
    Panels().questFrameSetRewards(offer.title, offer.choices, offer.choiceCount, offer.rewards, offer.rewardCount,
                                  offer.money, offer.rewardSpell, offer.closeOnDecline != 0);
}

// A details message comes from a quest giver or from a player who shares a quest; the giver's
// object type decides between the two.
void OnQuestDetails(QuestReader& in) {
  QUESTOFFER offer{};
  offer.giver = in.U64();
  offer.quest = in.U32();
  in.Text(offer.title, sizeof(offer.title));
  in.Text(offer.text, sizeof(offer.text));
  in.Text(offer.objectives, sizeof(offer.objectives));
  offer.closeOnDecline = in.U32();
  offer.choiceCount = in.Items(offer.choices, QUEST_MAX_CHOICE_ITEMS);
  offer.rewardCount = in.Items(offer.rewards, QUEST_MAX_REWARD_ITEMS);
  offer.money = int32_t(in.U32());
  offer.rewardSpell = in.U32();
  // This message sends the emote before the delay, unlike the offer-reward message.
  offer.emoteCount = in.Emotes(offer.emotes, true);
  if (!in.Ok()) return;
  CGObject_C* giver = Lookup(offer.giver);
  if (giver && giver->IsA(TYPEMASK_UNIT)) static_cast<CGUnit_C*>(giver)->PlayTalkAnims(offer.emotes, offer.emoteCount);
  // A quest shared by a player must not replace a dialogue that is already open, so the sharer
  // gets a busy answer and the frame stays as it is. A giver that is not a player does take over
  // the frame.
  if (giver && giver->GetTypeID() == ID_PLAYER && QuestFrameGiver()) {
    SendPushBusy(offer.giver);
    return;
  }
  if (Panels().questFrameBegin) Panels().questFrameBegin(offer.giver, QUESTFRAME_DETAIL, offer.text, offer.quest);
  if (Panels().questFrameSetObjectiveText) Panels().questFrameSetObjectiveText(offer.objectives);
  SetRewards(offer);
}

void OnRequestItems(QuestReader& in) {
  uint64_t giver = in.U64();
  uint32_t quest = in.U32();
  char title[QUEST_LONG_TITLE_BYTES], text[QUEST_TEXT_BYTES];
  in.Text(title, sizeof(title));
  in.Text(text, sizeof(text));
  uint32_t emote[1][2];
  emote[0][0] = in.U32();
  emote[0][1] = in.U32();
  uint32_t closeOnDecline = in.U32();
  uint32_t requiredMoney = in.U32();
  QUESTITEM items[QUEST_MAX_REQUIRED_ITEMS];
  uint32_t count = in.Items(items, QUEST_MAX_REQUIRED_ITEMS);
  bool completable = true;
  // The read stands left of && on purpose. With completable first, a zero word would short-circuit
  // the later reads and leave the message partly unread. Four nonzero words give true; one zero
  // among them gives false.
  for (uint32_t i = 0; i < 4; ++i) completable = in.U32() != 0 && completable;
  if (!in.Ok()) return;
  if (Panels().questFrameBegin) Panels().questFrameBegin(giver, QUESTFRAME_PROGRESS, text, quest);
  if (Panels().questFrameSetRequiredItems)
    Panels().questFrameSetRequiredItems(title, items, count, requiredMoney, completable, closeOnDecline != 0);
  if (CGUnit_C* unit = UnitOf(giver)) unit->PlayTalkAnims(emote, 1);
}

void OnOfferReward(QuestReader& in) {
  QUESTOFFER offer{};
  offer.giver = in.U64();
  offer.quest = in.U32();
  in.Text(offer.title, sizeof(offer.title));
  in.Text(offer.text, sizeof(offer.text));
  offer.closeOnDecline = in.U32();
  offer.emoteCount = in.Emotes(offer.emotes, false);
  // The emotes are complete at this point and play before the reward lists are read. If the lists
  // then prove cut, the giver has still talked, but the frame does not open.
  if (!in.Ok()) return;
  if (CGUnit_C* unit = UnitOf(offer.giver)) unit->PlayTalkAnims(offer.emotes, offer.emoteCount);
  offer.choiceCount = in.Items(offer.choices, QUEST_MAX_CHOICE_ITEMS);
  offer.rewardCount = in.Items(offer.rewards, QUEST_MAX_REWARD_ITEMS);
  offer.money = int32_t(in.U32());
  in.U32();
  if (!in.Ok()) return;
  if (Panels().questFrameBegin) Panels().questFrameBegin(offer.giver, QUESTFRAME_REWARD, offer.text, offer.quest);
  SetRewards(offer);
}

void OnQuestInvalid(QuestReader& in) {
  uint32_t reason = in.U32();
  if (!in.Ok()) return;
  // Reasons without a case here go to the console instead of the error line. The frame closes
  // whatever the reason.
  switch (reason) {
    case 1: DisplayGameError(QERR_QUEST_FAILED_LOW_LEVEL); break;
    case 6: DisplayGameError(QERR_QUEST_FAILED_WRONG_RACE); break;
    case 12: DisplayGameError(QERR_QUEST_ONLY_ONE_TIMED); break;
    case 19: DisplayGameError(QERR_QUEST_FAILED_MISSING_ITEMS); break;
    case 21: DisplayGameError(QERR_QUEST_FAILED_NOT_ENOUGH_MONEY); break;
    default: ConsoleWrite("Invalid quest!", 0); break;
  }
  CloseQuestFrame();
}

// A callback waits at most once per key and argument: a repeated message does not
// queue it again.
template <typename CACHE>
auto Request(CACHE& cache, int32_t key, uint64_t guid, DBCACHECALLBACKFUNC callback, uintptr_t arg)
    -> decltype(cache.GetRecord(key, nullptr, nullptr, 0)) {
  // Looks without a callback first: a held record is returned at once and nothing is queued.
  if (auto* record = cache.GetRecord(key, nullptr, nullptr, 0)) return record;
  // Removing an equal waiting callback before asking again keeps one per key and argument. Without
  // it, two messages for the same quest would print the line twice when the record arrives. A null
  // result tells the caller to leave the line to the callback.
  cache.CancelCallback(key, callback, arg);
  return cache.GetRecord(key, &guid, callback, arg);
}

void ShowRewardItem(uint32_t itemId) {
  char name[QUEST_NAME_BYTES];
  ItemGetName(name, sizeof(name), int32_t(itemId), 0);
  DisplayGameError(QERR_QUEST_REWARD_ITEM_S, name);
}

// Reads the cache again without a callback, so a record that is not there ends the matter instead
// of starting another request.
int32_t PlayerOnRewardItemRecord(uint32_t key, const uint64_t*, uintptr_t, int32_t found) {
  if (found && g_itemCache.GetRecord(int32_t(key), nullptr, nullptr, 0)) ShowRewardItem(key);
  return 1;
}

void RequestRewardItem(uint32_t itemId) {
  if (Request(g_itemCache, int32_t(itemId), ClntObjMgrGetActivePlayer(), PlayerOnRewardItemRecord, 0))
    ShowRewardItem(itemId);
}

void ShowQuestComplete(const QuestCache* record) {
  // A nonzero m_value9 keeps the completion line from being shown.
  if (record->m_value9 == 0) DisplayGameError(QERR_QUEST_COMPLETE_S, record->m_title);
}

int32_t PlayerOnCompletedQuestRecord(uint32_t key, const uint64_t*, uintptr_t, int32_t found) {
  const QuestCache* record = found ? g_questCache.GetRecord(int32_t(key), nullptr, nullptr, 0) : nullptr;
  if (!record) return 1;
  ShowQuestComplete(record);
  // Does late what OnQuestComplete does at its end for a held record. The player may have left the
  // world since the request, so it is looked up again.
  if (record->m_value1 == 0 && ClntObjMgrGetActivePlayerObjectChecked()) PlayerQueryQuestGiverStatuses();
  return 1;
}

// Shows the completion, then experience, money and items, and closes the frame last. Each line
// whose record is missing arrives later through its own callback, so the order holds only for
// cached records.
void OnQuestComplete(QuestReader& in) {
  uint32_t quest = in.U32();
  in.U32();
  uint32_t experience = in.U32();
  uint32_t money = in.U32();
  uint32_t count = in.U32();
  if (!in.Ok()) return;
  uint32_t items[QUEST_MAX_COMPLETE_ITEMS];
  uint32_t kept = 0;
  // Eight bytes per item: the id and a second word that is read and dropped. Up to five ids are
  // kept, and the rest are read past.
  if (!in.Records(count, 8)) return;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t item = in.U32();
    in.U32();
    if (kept < QUEST_MAX_COMPLETE_ITEMS) items[kept++] = item;
  }
  const QuestCache* record = Request(g_questCache, int32_t(quest), 0, PlayerOnCompletedQuestRecord, 0);
  if (record) ShowQuestComplete(record);
  // Zero experience or money prints no line.
  if (experience) DisplayGameError(QERR_QUEST_REWARD_EXP_I, int32_t(experience));
  if (money) {
    char text[QUEST_MONEY_TEXT_BYTES];
    PlayerFormatMoneyText(int32_t(money), text, sizeof(text));
    DisplayGameError(QERR_QUEST_REWARD_MONEY_S, text);
  }
  for (uint32_t i = 0; i < kept; ++i) RequestRewardItem(items[i]);
  if (Panels().questFrameTakeChosenReward) {
    // The item the player chose is asked of the frame and shown in addition to the items the
    // message lists; 0 means none was chosen.
    if (uint32_t chosen = Panels().questFrameTakeChosenReward()) RequestRewardItem(chosen);
  }
  CloseQuestFrame();
  // Only for a record held at the time of the message; otherwise PlayerOnCompletedQuestRecord
  // sends the query.
  if (record && record->m_value1 == 0) PlayerQueryQuestGiverStatuses();
}

void ShowQuestFailed(const QuestCache* record) {
  // Reads the shared reason instead of a parameter, so that the direct call and the callback go
  // through the same switch. Reasons 4 and 48 give two lines, the quest's and the general
  // full-inventory one.
  switch (s_failReason) {
    case 4:
    case 48:
      DisplayGameError(QERR_QUEST_FAILED_BAG_FULL_S, record->m_title);
      DisplayGameError(QERR_INV_FULL);
      break;
    case 16: DisplayGameError(QERR_QUEST_FAILED_MAX_COUNT_S, record->m_title); break;
    default: DisplayGameError(QERR_QUEST_FAILED_S, record->m_title); break;
  }
}

int32_t PlayerOnFailedQuestRecord(uint32_t key, const uint64_t*, uintptr_t, int32_t found) {
  const QuestCache* record = found ? g_questCache.GetRecord(int32_t(key), nullptr, nullptr, 0) : nullptr;
  if (record) ShowQuestFailed(record);
  return 1;
}

void OnQuestFailed(QuestReader& in) {
  uint32_t quest = in.U32();
  uint32_t reason = in.U32();
  if (!in.Ok()) return;
  // Stored before the request, because ShowQuestFailed reads it both when the record is at hand
  // and when it comes later.
  s_failReason = reason;
  if (const QuestCache* record = Request(g_questCache, int32_t(quest), QuestFrameGiver(), PlayerOnFailedQuestRecord, 0))
    ShowQuestFailed(record);
  CloseQuestFrame();
}

// Handles creature kills and game-object use. An entry without the high bit is a creature, and its
// line needs no quest record; if the creature is not cached, no line is shown and none is queued.
void ShowKill(const QuestCache* record, int32_t entry, uint32_t current, uint32_t required) {
  if (!(uint32_t(entry) & QUEST_OBJECT_ENTRY_BIT)) {
    if (const CreatureStats_C* creature = g_creatureCache.GetRecord(entry, nullptr, nullptr, 0))
      DisplayGameError(QERR_QUEST_ADD_KILL_SII, PluralName(creature->m_name, required), int32_t(current),
                       int32_t(required));
    return;
  }
  if (record) {
    for (uint32_t i = 0; i < NUM_QUEST_OBJECTIVES; ++i) {
      // Compared with the high bit still in place, as the record's ids must carry it to match. The
      // quest's own objective text is preferred to the object's name.
      if (record->m_objectiveId[i] != entry) continue;
      DisplayGameError(QERR_QUEST_ADD_FOUND_SII, record->m_objectiveText[i], int32_t(current), int32_t(required));
      return;
    }
  }
  // The cache is keyed without the mark: entry 0x80000005 is looked up as object 5.
  int32_t object = int32_t(uint32_t(entry) & ~QUEST_OBJECT_ENTRY_BIT);
  if (const GameObjectStats_C* stats = g_gameObjectCache.GetRecord(object, nullptr, nullptr, 0))
    DisplayGameError(QERR_QUEST_ADD_FOUND_SII, PluralName(stats->m_name, required), int32_t(current),
                     int32_t(required));
}

// The context of an item-progress request: item id and count in one argument.
static_assert(sizeof(uintptr_t) >= 8, "the item id and count share the callback's argument");
// The id takes the upper 32 bits and the count the lower: item 5 with count 3 becomes
// 0x0000000500000003. Since the argument is part of what Request cancels by, two different items
// can wait on the same quest record.
uintptr_t PackItem(uint32_t itemId, uint32_t count) { return (uintptr_t(itemId) << 32) | count; }

int32_t PlayerOnQuestItemRecord(uint32_t key, const uint64_t*, uintptr_t arg, int32_t found) {
  const QuestCache* record = found ? g_questCache.GetRecord(int32_t(key), nullptr, nullptr, 0) : nullptr;
  if (record) PlayerShowQuestItemProgress(record, uint32_t(uint64_t(arg) >> 32), uint32_t(arg));
  return 1;
}

// The message names no quest, so the log is searched for the first one that requires the item. A
// quest whose record is not held is passed over for now; its callback repeats the test when the
// record comes.
void OnItemProgress(uint32_t itemId, uint32_t count) {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  if (!player || !player->IsActivePlayer()) return;
  const uint32_t* log = player->m_playerData + PLAYER_QUEST_LOG_1_1;
  for (uint32_t entry = 0; entry < QUESTLOG_ENTRIES; ++entry) {
    // Each entry is three words with the quest id first, so entry 2 starts at word 6. An id of 0
    // or below is an empty place.
    int32_t quest = int32_t(log[entry * 3]);
    if (quest <= 0) continue;
    const QuestCache* record =
        Request(g_questCache, quest, player->GetGUID(), PlayerOnQuestItemRecord, PackItem(itemId, count));
    // Stops at the first quest that wants the item, so further held records print no second line
    // for the same loot.
    if (record && PlayerShowQuestItemProgress(record, itemId, count)) return;
  }
}

void OnQuestUpdate(QuestReader& in, NETMESSAGE msgId) {
  // The item message starts with the item id and has no quest field, so reading one would shift
  // everything after it.
  uint32_t quest = msgId == SMSG_QUESTUPDATE_ADD_ITEM ? 0 : in.U32();
  int32_t entry = 0;
  uint32_t current = 0, required = 0, itemId = 0, itemCount = 0;
  if (msgId == SMSG_QUESTUPDATE_ADD_KILL) {
    entry = int32_t(in.U32());
    current = in.U32();
    required = in.U32();
    // Read to consume the message's last field; its value is not used.
    in.U64();
  } else if (msgId == SMSG_QUESTUPDATE_ADD_ITEM) {
    itemId = in.U32();
    itemCount = in.U32();
  }
  if (!in.Ok()) return;
  // The log can suppress news of a quest whose timer has already run out, before any line is
  // printed.
  if (Panels().questLogIsQuestTimedOut && Panels().questLogIsQuestTimedOut(quest)) return;
  const QuestCache* record = g_questCache.GetRecord(int32_t(quest), nullptr, nullptr, 0);
  // An unknown quest is reported but does not end the handling: a creature kill can still be shown
  // without the record, while the failed and complete cases test for it themselves.
  if (!record && msgId != SMSG_QUESTUPDATE_ADD_ITEM)
    ConsoleWriteFormatColor("Unkown questID (%d) in QuestUpdate", 0, int32_t(quest));
  switch (msgId) {
    case SMSG_QUESTUPDATE_FAILED:
    case SMSG_QUESTUPDATE_FAILEDTIMER:
      if (record) DisplayGameError(QERR_QUEST_FAILED_S, record->m_title);
      break;
    case SMSG_QUESTUPDATE_COMPLETE:
      if (!record) break;
      // A record without event text gets the general line, which takes no argument.
      if (record->m_eventText[0])
        DisplayGameError(QERR_QUEST_OBJECTIVE_COMPLETE_S, record->m_eventText);
      else
        DisplayGameError(QERR_QUEST_UNKNOWN_COMPLETE);
      break;
    case SMSG_QUESTUPDATE_ADD_KILL: ShowKill(record, entry, current, required); break;
    case SMSG_QUESTUPDATE_ADD_ITEM: OnItemProgress(itemId, itemCount); break;
    default: break;
  }
}

int32_t PlayerOnAcceptedQuestRecord(uint32_t key, const uint64_t*, uintptr_t, int32_t found) {
  if (const QuestCache* record = found ? g_questCache.GetRecord(int32_t(key), nullptr, nullptr, 0) : nullptr)
    DisplayGameError(QERR_QUEST_ACCEPTED_S, record->m_title);
  return 1;
}

}  // namespace

int32_t PlayerOnQuestGiverMessage(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  // Other opcodes are turned away with 0 before a reader exists, so the message is left unread for
  // them.
  switch (msgId) {
    case SMSG_QUESTGIVER_STATUS:
    case SMSG_QUESTGIVER_QUEST_LIST:
    case SMSG_QUESTGIVER_QUEST_DETAILS:
    case SMSG_QUESTGIVER_REQUEST_ITEMS:
    case SMSG_QUESTGIVER_OFFER_REWARD:
    case SMSG_QUESTGIVER_QUEST_INVALID:
    case SMSG_QUESTGIVER_QUEST_COMPLETE:
    case SMSG_QUESTGIVER_QUEST_FAILED:
    case SMSG_QUESTLOG_FULL: break;
    default: return 0;
  }
  // Without an active player the message is refused unread.
  if (!ClntObjMgrGetActivePlayerObjectChecked()) return 0;
  QuestReader in(msg, msgId);
  switch (msgId) {
    case SMSG_QUESTGIVER_STATUS: OnQuestGiverStatus(in); break;
    case SMSG_QUESTGIVER_QUEST_LIST: OnQuestList(in); break;
    case SMSG_QUESTGIVER_QUEST_DETAILS: OnQuestDetails(in); break;
    case SMSG_QUESTGIVER_REQUEST_ITEMS: OnRequestItems(in); break;
    case SMSG_QUESTGIVER_OFFER_REWARD: OnOfferReward(in); break;
    case SMSG_QUESTGIVER_QUEST_INVALID: OnQuestInvalid(in); break;
    case SMSG_QUESTGIVER_QUEST_COMPLETE: OnQuestComplete(in); break;
    case SMSG_QUESTGIVER_QUEST_FAILED: OnQuestFailed(in); break;
    case SMSG_QUESTLOG_FULL: DisplayGameError(QERR_QUEST_LOG_FULL); break;
    default: break;
  }
  return 1;
}

int32_t PlayerOnQuestUpdate(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  switch (msgId) {
    case SMSG_QUESTUPDATE_FAILED:
    case SMSG_QUESTUPDATE_FAILEDTIMER:
    case SMSG_QUESTUPDATE_COMPLETE:
    case SMSG_QUESTUPDATE_ADD_KILL:
    case SMSG_QUESTUPDATE_ADD_ITEM: break;
    default: return 0;
  }
  QuestReader in(msg, msgId);
  OnQuestUpdate(in, msgId);
  return 1;
}

int32_t PlayerOnQuestConfirmAccept(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  // Another opcode is reported as handled here, unlike in the two handlers above.
  if (msgId != SMSG_QUEST_CONFIRM_ACCEPT) return 1;
  QuestReader in(msg, msgId);
  uint32_t quest = in.U32();
  char title[QUEST_CONFIRM_TITLE_BYTES];
  in.Text(title, sizeof(title));
  uint64_t sharer = in.U64();
  if (in.Ok() && Panels().questFrameConfirmAccept) Panels().questFrameConfirmAccept(quest, title, sharer);
  return 1;
}

// Runs for a change in an object's fields, but goes on only for the active player's own object.
// Since object is not null, passing the comparison also proves that player is not null.
int32_t PlayerOnQuestLogChanged(uint64_t guid, uint32_t offset, uint32_t, const void* old, void*) {
  CGObject_C* object = Lookup(guid);
  if (!object) return 1;
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  if (object != player) return 1;
  // Asked for on each change, before the entry is worked out, since markers of nearby givers can
  // depend on the log.
  PlayerQueryQuestGiverStatuses();
  // The range test must come before the subtraction below, which is unsigned and would wrap to a
  // huge entry number.
  if (offset < QUESTLOG_OFFSET || !old || !player->IsActivePlayer()) return 1;
  // Any word inside an entry leads to the same number: with 12-byte entries, an offset 28 bytes
  // past the log's start gives 28 / 12 = 2.
  uint32_t entry = (offset - QUESTLOG_OFFSET) / sizeof(QUESTLOGENTRY);
  if (entry >= QUESTLOG_ENTRIES) return 1;
  QUESTLOGENTRY before;
  memcpy(&before, old, sizeof(before));
  // The player's fields already hold the new words, so old is the only source for what was there
  // before.
  const uint32_t* now = player->m_playerData + PLAYER_QUEST_LOG_1_1 + entry * 3;
  uint32_t quest = now[0];
  // The id is unchanged and the failed flag was set before but is clear now. A mere change of
  // counts leaves the flag alone and is not announced.
  bool retaken =
      quest == before.questId && (before.countsAndFlags & QUEST_FAILED_FLAG) && !(now[1] & QUEST_FAILED_FLAG);
  // A quest that enters the entry (empty before or holding another quest), or one
  // taken again after it failed, is announced.
  if (quest && (quest != before.questId || retaken)) {
    if (const QuestCache* record = Request(g_questCache, int32_t(quest), guid, PlayerOnAcceptedQuestRecord, 0))
      DisplayGameError(QERR_QUEST_ACCEPTED_S, record->m_title);
  }
  // Covers both a quest that was dropped (the new id is 0) and one replaced by another. An entry
  // that keeps its id keeps its map markers.
  if (before.questId && before.questId != quest && Panels().questLogClearQuestPOI)
    Panels().questLogClearQuestPOI(before.questId);
  return 1;
}

int32_t PlayerShowQuestItemProgress(const QuestCache* record, uint32_t itemId, uint32_t count) {
  BRASK_VALIDATE(record, "record");
  uint32_t required = 0;
  bool wanted = false;
  for (uint32_t i = 0; i < NUM_QUEST_OBJECTIVES && !wanted; ++i) {
    // Item 0 never matches; otherwise an objective with no item would count as wanted.
    if (uint32_t(record->m_objectiveItem[i]) != itemId || !itemId) continue;
    wanted = true;
    required = uint32_t(record->m_objectiveItemCount[i]);
  }
  if (!wanted) return 0;
  const ItemStats_C* item = g_itemCache.GetRecord(int32_t(itemId), nullptr, nullptr, 0);
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  // The quest does require the item, so the result is 1 although no line can be shown;
  // OnItemProgress ends its search on that.
  if (!item || !player) return 1;
  uint32_t held = player->m_bag.CountItems(int32_t(itemId), QUEST_BAG_FLAGS);
  // The bags are taken as not yet holding the new items, hence the sum. With 10 required, 8 held
  // and 5 received, 13 is capped and the line reads 10 of 10. Once 10 are held, more loot prints
  // nothing. The 64-bit sum cannot overflow.
  if (held < required) {
    uint64_t reached = uint64_t(held) + count;
    uint32_t shown = reached < required ? uint32_t(reached) : required;
    DisplayGameError(QERR_QUEST_ADD_ITEM_SII, PluralName(item->m_name, required), int32_t(shown), int32_t(required));
  }
  return 1;
}
