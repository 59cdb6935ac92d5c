// The quest dialogue's script functions.
#include "Base/CDataStore.h"
#include "CGBag_C.h"
#include "CGGameObject_C.h"
#include "CGItem_C.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUIServices.h"
#include "GameUITooltipHooks.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PlayerInventory.h"
#include "PlayerQuest.h"
#include "PlayerRequests.h"
#include "QuestFrame.h"
#include "QuestFrameInternal.h"
#include "QuestTextInternal.h"
#include "SStr.h"
#include "ScriptEventIds.h"
#include "Tutorials.h"

namespace {

// QUEST_PUSH_DECLINED travels as the one-byte result in MSG_QUEST_PUSH_RESULT, and
// QUEST_NPCFLAG_GOSSIP is a single bit tested in UNIT_NPC_FLAGS.
enum : uint32_t {
  QUEST_ERR_MUST_CHOOSE = 140,
  QUEST_TUTORIAL_ACCEPTED = 20,
  QUEST_PUSH_DECLINED = 3,
  QUEST_NPCFLAG_GOSSIP = 0x1,
  // The bags and backpack the required items are counted in.
  QUEST_BAG_FLAGS = 8,
};

// Buffer sizes, terminating zero included. A link needs at most 255 characters of name and 32 of
// fixed text and id around it, so 512 leaves more than 200 for the colour code.
#define QUEST_TEXTURE_CHARS 260u
#define QUEST_ITEM_NAME_CHARS 256u
#define QUEST_LINK_CHARS 512u

// Looks the giver up again on each call and keeps no pointer, so the result is null once the
// object is gone even while the dialogue is still open. The object may be of any kind: callers
// test IsA before they read fields of one kind.
CGObject_C* Giver() {
  const uint64_t giver = g_questFrame.giver;
  return giver ? ClntObjMgrObjectPtr(giver, __FILE__, __LINE__) : nullptr;
}

// The 1-based index argument as a 0-based one; a missing number raises the usage.
int64_t IndexArg(lua_State* L, int arg, const char* usage) {
  // The callers rely on the error call not returning. The subtraction is done in 64 bits, so even
  // the lowest 32-bit index does not wrap; script index 0 becomes -1, which the range checks
  // further on refuse.
  if (!FrameScriptApi_IsNumber(L, arg)) FrameScriptApi_Error(L, "%s", usage);
  return int64_t(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, arg))) - 1;
}

// The one range check for both greeting lists. With 3 available quests the script indexes 1 to 3
// arrive as 0 to 2 and find their entry, while 4 arrives as 3 and gives null. The pointer leads
// into g_questFrame itself, so it is for immediate use only.
const QUESTFRAMEENTRY* EntryAt(int64_t index, bool active) {
  const uint32_t count = active ? g_questFrame.numInProgress : g_questFrame.numQuests;
  if (index < 0 || index >= int64_t(count)) return nullptr;
  return active ? &g_questFrame.active[index] : &g_questFrame.available[index];
}

// An index outside the list gives nil; only an argument that is no number raises the usage error.
int Title(lua_State* L, bool active, const char* usage) {
  const QUESTFRAMEENTRY* entry = EntryAt(IndexArg(L, 1, usage), active);
  return FrameScriptApi_PushStringOrNil(L, entry ? entry->title : nullptr);
}

// Gives 0 for an index outside the list, where Title gives nil.
int Level(lua_State* L, bool active, const char* usage) {
  const QUESTFRAMEENTRY* entry = EntryAt(IndexArg(L, 1, usage), active);
  FrameScriptApi_PushNumber(L, entry ? entry->level : 0);
  return 1;
}

int Script_CloseQuest(lua_State*) {
  QuestFrameClose();
  return 0;
}
// The six text getters check no state: each reads its own buffer, whichever step of the dialogue
// is showing.
int Script_GetTitleText(lua_State* L) { return FrameScriptApi_PushStringOrNil(L, g_questFrame.title); }
int Script_GetGreetingText(lua_State* L) { return FrameScriptApi_PushStringOrNil(L, g_questFrame.greeting); }
int Script_GetQuestText(lua_State* L) { return FrameScriptApi_PushStringOrNil(L, g_questFrame.questText); }
int Script_GetObjectiveText(lua_State* L) { return FrameScriptApi_PushStringOrNil(L, g_questFrame.objectiveText); }
int Script_GetProgressText(lua_State* L) { return FrameScriptApi_PushStringOrNil(L, g_questFrame.progressText); }
int Script_GetRewardText(lua_State* L) { return FrameScriptApi_PushStringOrNil(L, g_questFrame.rewardText); }

// numQuests is the same bound EntryAt applies to the available list, so a script may loop from 1
// to this number.
int Script_GetNumAvailableQuests(lua_State* L) {
  FrameScriptApi_PushNumber(L, g_questFrame.numQuests);
  return 1;
}
int Script_GetNumActiveQuests(lua_State* L) {
  FrameScriptApi_PushNumber(L, g_questFrame.numInProgress);
  return 1;
}
int Script_GetAvailableTitle(lua_State* L) { return Title(L, false, "Usage: GetAvailableTitle(index)"); }
int Script_GetActiveTitle(lua_State* L) { return Title(L, true, "Usage: GetActiveTitle(index)"); }
int Script_GetAvailableLevel(lua_State* L) { return Level(L, false, "Usage: GetGetAvailableLevel(index)"); }
int Script_GetActiveLevel(lua_State* L) { return Level(L, true, "Usage: GetGetActiveLevel(index)"); }

// Only sends a request; the dialogue's own state stays as it is. The index is read first, so a bad
// argument raises its error even without an active player.
int Script_SelectAvailableQuest(lua_State* L) {
  const QUESTFRAMEENTRY* entry = EntryAt(IndexArg(L, 1, "Usage: SelectAvailableQuest(index)"), false);
  if (!entry || !ClntObjMgrGetActivePlayerObject()) return 0;
  // An entry of the available list may still be a quest to hand in. That one asks for completion,
  // as SelectActiveQuest does, instead of querying the quest's details.
  if (entry->turnIn)
    PlayerQuestGiverRequest(CMSG_QUESTGIVER_COMPLETE_QUEST, g_questFrame.giver, entry->questId);
  else
    PlayerQuestGiverRequest(CMSG_QUESTGIVER_QUERY_QUEST, g_questFrame.giver, entry->questId);
  return 0;
}

int Script_SelectActiveQuest(lua_State* L) {
  const QUESTFRAMEENTRY* entry = EntryAt(IndexArg(L, 1, "Usage: SelectActiveQuest(index)"), true);
  if (entry && ClntObjMgrGetActivePlayerObject())
    PlayerQuestGiverRequest(CMSG_QUESTGIVER_COMPLETE_QUEST, g_questFrame.giver, entry->questId);
  return 0;
}

// Works in the detail state only. The request must go out before the dialogue closes, because
// closing clears the giver it names.
int Script_AcceptQuest(lua_State*) {
  if (g_questFrame.state != QUESTFRAME_DETAIL || !ClntObjMgrGetActivePlayerObject()) return 0;
  PlayerQuestGiverRequest(CMSG_QUESTGIVER_ACCEPT_QUEST, g_questFrame.giver, g_questFrame.questId);
  QuestFrameClose();
  TriggerTutorial(QUEST_TUTORIAL_ACCEPTED);
  return 0;
}

// Picks one of three ways back, in this order: a unit with gossip gets a gossip hello; an item, a
// player or a dialogue marked closeOnDecline is closed; any other giver is asked for its greeting
// again. A giver that can no longer be found counts as none of the kinds, so closeOnDecline alone
// decides for it.
int Script_DeclineQuest(lua_State*) {
  const uint64_t giver = g_questFrame.giver;
  CGObject_C* object = Giver();
  const bool unit = object && object->IsA(TYPEMASK_UNIT);
  if (unit && (object->m_obj[UNIT_NPC_FLAGS] & QUEST_NPCFLAG_GOSSIP) && ClntObjMgrGetActivePlayerObject()) {
    // The gossip that follows replaces the dialogue.
    PlayerGossipHello(giver);
    return 0;
  }
  const bool player = object && object->IsA(TYPEMASK_PLAYER);
  const bool item = object && object->IsA(TYPEMASK_ITEM);
  if (item || player || g_questFrame.closeOnDecline) {
    // A player who shared the quest is told of the refusal: a 4-byte opcode, the 8-byte GUID and a
    // 1-byte result. Items and other givers get no message.
    if (player) {
      CDataStore msg;
      msg.Put32(uint32_t(MSG_QUEST_PUSH_RESULT)).Put64(giver).Put8(uint8_t(QUEST_PUSH_DECLINED));
      msg.Finalize();
      GameUISend(&msg);
    }
    QuestFrameClose();
    return 0;
  }
  // The dialogue stays open here, since only a new greeting is requested.
  PlayerQuestGiverHello(giver);
  return 0;
}

// Needs both the flag that came with the required items and enough of each item in the bags right
// now. The loop ends at the first empty row or the first shortage: carrying 4 where 5 are required
// gives false. player is not null inside the loop, because completable starts out false without
// one. Required money is not compared here.
int Script_IsQuestCompletable(lua_State* L) {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  bool completable = g_questFrame.completable && player;
  for (uint32_t row = 0; completable && row < QUESTFRAME_ITEM_ROWS; ++row) {
    const QUESTFRAMEITEM& item = g_questFrame.rows[row].required;
    if (!item.itemId) break;
    completable = player->GetBag()->CountItems(int32_t(item.itemId), QUEST_BAG_FLAGS) >= item.count;
  }
  return FrameScriptApi_PushFlag(L, completable);
}

// Moves on from the progress state by asking for the reward; in any other state the call does
// nothing.
int Script_CompleteQuest(lua_State*) {
  if (g_questFrame.state == QUESTFRAME_PROGRESS && ClntObjMgrGetActivePlayerObject())
    PlayerQuestGiverRequest(CMSG_QUESTGIVER_REQUEST_REWARD, g_questFrame.giver, g_questFrame.questId);
  return 0;
}

// The choice is optional: a missing or non-numeric argument becomes -1, which is an error only
// when the quest offers choices.
int Script_GetQuestReward(lua_State* L) {
  // The usage text can stay empty because the number test has already passed, so IndexArg has
  // nothing to raise.
  const int64_t choice = FrameScriptApi_IsNumber(L, 1) ? IndexArg(L, 1, "") : -1;
  if (g_questFrame.state != QUESTFRAME_REWARD || !ClntObjMgrGetActivePlayerObject()) return 0;
  const uint32_t choices = QuestFrameCountItems(1);
  // The range check has to come before the row is indexed, and the raised error ends the function.
  // With 3 choices the script may pass 1 to 3, here 0 to 2. The item id is kept for
  // QuestFrameTakeChosenReward.
  if (choices) {
    if (choice < 0 || choice >= int64_t(choices))
      FrameScriptApi_Error(L, "Invalid reward choice in GetQuestReward([choice])");
    g_questFrame.chosenReward = g_questFrame.rows[choice].choice.itemId;
  }
  // The request carries the 0-based choice; a quest without choices, called without an argument,
  // sends 0.
  PlayerChooseQuestReward(g_questFrame.giver, g_questFrame.questId, choice < 0 ? 0 : uint32_t(choice));
  return 0;
}

int Script_GetRewardMoney(lua_State* L) {
  FrameScriptApi_PushNumber(L, g_questFrame.rewardMoney);
  return 1;
}

int Script_GetRewardSpell(lua_State* L) { return QuestPushRewardSpell(L, int32_t(g_questFrame.rewardSpell)); }

int Script_GetQuestMoneyToGet(lua_State* L) {
  FrameScriptApi_PushNumber(L, g_questFrame.requiredMoney);
  return 1;
}

// The columns are 0 for rewards, 1 for choices and 2 for required items. Counting ends at the
// first empty row, so a column has to be filled without gaps.
int Count(lua_State* L, uint32_t column) {
  FrameScriptApi_PushNumber(L, QuestFrameCountItems(column));
  return 1;
}
int Script_GetNumQuestRewards(lua_State* L) { return Count(L, 0); }
int Script_GetNumQuestChoices(lua_State* L) { return Count(L, 1); }
int Script_GetNumQuestItems(lua_State* L) { return Count(L, 2); }

// Answers the cache request made by GetQuestItemInfo: the event lets scripts ask again, now with
// the record at hand. A failed query fires nothing, so it does not prompt the same question again.
int32_t OnItemArrived(uint32_t, const uint64_t*, uintptr_t, int32_t found) {
  if (found) FrameScript_SignalEvent(EVENT_QUEST_ITEM_UPDATE);
  return 0;
}

// The item of ("type", index) arguments; null (and the error raised) when they name none.
const QUESTFRAMEITEM* ItemArg(lua_State* L, const char* usage) {
  // The raised errors leave the function, which is why callers use the result without a null test.
  // The row is checked against the 6 rows of storage and not against the filled ones: index 7
  // raises the error, while index 6 with two rewards returns an empty row with item id 0.
  if (!FrameScriptApi_IsString(L, 1) || !FrameScriptApi_IsNumber(L, 2)) FrameScriptApi_Error(L, "%s", usage);
  const int32_t column = QuestFrameColumn(FrameScriptApi_ToString(L, 1));
  const int64_t row = IndexArg(L, 2, usage);
  if (column < 0 || row < 0 || row >= int64_t(QUESTFRAME_ITEM_ROWS)) FrameScriptApi_Error(L, "%s", usage);
  return &QuestFrameItemAt(uint32_t(column), uint32_t(row));
}

// Returns name, texture, count, quality and usability at once, even before the item's record is
// cached. Until then the name is empty, the quality 0 and the item counts as usable; OnItemArrived
// later signals that better answers exist.
int Script_GetQuestItemInfo(lua_State* L) {
  const QUESTFRAMEITEM* item = ItemArg(L, "Invalid quest item in GetQuestItemInfo(\"type\", index)");
  const uint64_t giver = g_questFrame.giver;
  const ItemStats_C* record =
      item->itemId ? g_itemCache.GetRecord(int32_t(item->itemId), &giver, OnItemArrived, 0) : nullptr;
  char name[QUEST_ITEM_NAME_CHARS];
  SStrCopy(name, record && record->m_name[0] ? record->m_name[0] : "", sizeof(name));
  char texture[QUEST_TEXTURE_CHARS];
  // The icon depends on the row's own displayId and so does not wait for the item record. The
  // backslash is added only after a folder that is not empty, so the path never starts with a
  // stray separator.
  const char* folder = ClientDBGetStringLookup(3);
  if (!folder) folder = "";
  const char* icon = ItemGetInventoryIcon(item->displayId);
  SStrPrintf(texture, sizeof(texture), "%s%s%s", folder, *folder ? "\\" : "", icon ? icon : "");
  int32_t quality = 0;
  // Quality is 0 while there is no record, -1 for a record whose m_values[5] is 0, and m_values[1]
  // otherwise.
  if (record) quality = record->m_values[5] ? int32_t(record->m_values[1]) : -1;
  bool usable = true;
  if (record) {
    const CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
    uint32_t error = 0;
    // Without an active player there is nobody to test against, so the item counts as usable. The
    // reason written to error is not passed on to the script.
    usable = !player || PlayerCanUseItem(player, record, &error);
  }
  FrameScriptApi_PushString(L, name);
  FrameScriptApi_PushString(L, texture);
  FrameScriptApi_PushNumber(L, item->count);
  FrameScriptApi_PushNumber(L, quality);
  FrameScriptApi_PushFlag(L, usable);
  return 5;
}

// Gives nil while the record is not cached. No callback is passed, so this call brings no
// QUEST_ITEM_UPDATE later; GetQuestItemInfo is the call that does.
int Script_GetQuestItemLink(lua_State* L) {
  const QUESTFRAMEITEM* item = ItemArg(L, "Usage: GetQuestItemLink(\"type\", index)");
  const ItemStats_C* record =
      item->itemId ? g_itemCache.GetRecord(int32_t(item->itemId), nullptr, nullptr, 0) : nullptr;
  if (!record) {
    FrameScriptApi_PushNil(L);
    return 1;
  }
  char name[QUEST_ITEM_NAME_CHARS];
  ItemGetName(name, sizeof(name), int32_t(item->itemId), 0);
  const uint32_t quality = record->m_values[1];
  const GAMEUITOOLTIPHOOKS& tooltip = GameUITooltip();
  // The colour hook may be unset or return null; both end as an empty string. The closing |r is
  // written only when a colour was opened, so item 25 named Foo without a colour gives
  // |Hitem:25:0:0:0|h[Foo]|h.
  const char* color = tooltip.itemQualityColorCode ? tooltip.itemQualityColorCode(quality) : "";
  if (!color) color = "";
  char link[QUEST_LINK_CHARS];
  SStrPrintf(link, sizeof(link), "%s|Hitem:%d:0:0:0|h[%s]|h%s", color, int32_t(item->itemId), name, *color ? "|r" : "");
  FrameScriptApi_PushString(L, link);
  return 1;
}

int Script_QuestChooseRewardError(lua_State*) {
  DisplayGameError(QUEST_ERR_MUST_CHOOSE);
  return 0;
}

// Sends confirmQuest and not questId: the offer of a sharing player is kept apart from the quest
// shown in the dialogue.
int Script_ConfirmAcceptQuest(lua_State*) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_QUEST_CONFIRM_ACCEPT)).Put32(g_questFrame.confirmQuest);
  msg.Finalize();
  GameUISend(&msg);
  return 0;
}

// The material comes from the cached item record or from the game object. Units, and givers that
// can no longer be found, keep material 0 and the script gets nil.
int Script_GetQuestBackgroundMaterial(lua_State* L) {
  CGObject_C* object = Giver();
  int32_t material = 0;
  if (object && object->IsA(TYPEMASK_ITEM)) {
    const ItemStats_C* record = g_itemCache.GetRecord(int32_t(object->m_obj[OBJECT_FIELD_ENTRY]), nullptr, nullptr, 0);
    if (record) material = int32_t(record->m_values4[5]);
  } else if (object && object->IsA(TYPEMASK_GAMEOBJECT)) {
    material = int32_t(static_cast<CGGameObject_C*>(object)->GetPageMaterial());
  }
  const PageTextMaterialRec* row = material > 0 ? g_pageTextMaterialDB.GetRecord(material) : nullptr;
  return FrameScriptApi_PushStringOrNil(L, row ? row->m_col1 : nullptr);
}

// Registering and unregistering both walk this table, so the two stay matched. A new script
// function needs a row here and a higher count in the assertion below.
const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"CloseQuest", Script_CloseQuest},
    {"GetTitleText", Script_GetTitleText},
    {"GetGreetingText", Script_GetGreetingText},
    {"GetQuestText", Script_GetQuestText},
    {"GetObjectiveText", Script_GetObjectiveText},
    {"GetProgressText", Script_GetProgressText},
    {"GetRewardText", Script_GetRewardText},
    {"GetNumAvailableQuests", Script_GetNumAvailableQuests},
    {"GetNumActiveQuests", Script_GetNumActiveQuests},
    {"GetAvailableTitle", Script_GetAvailableTitle},
    {"GetActiveTitle", Script_GetActiveTitle},
    {"GetAvailableLevel", Script_GetAvailableLevel},
    {"GetActiveLevel", Script_GetActiveLevel},
    {"SelectAvailableQuest", Script_SelectAvailableQuest},
    {"SelectActiveQuest", Script_SelectActiveQuest},
    {"AcceptQuest", Script_AcceptQuest},
    {"DeclineQuest", Script_DeclineQuest},
    {"IsQuestCompletable", Script_IsQuestCompletable},
    {"CompleteQuest", Script_CompleteQuest},
    {"GetQuestReward", Script_GetQuestReward},
    {"GetRewardMoney", Script_GetRewardMoney},
    {"GetRewardSpell", Script_GetRewardSpell},
    {"GetQuestMoneyToGet", Script_GetQuestMoneyToGet},
    {"GetNumQuestRewards", Script_GetNumQuestRewards},
    {"GetNumQuestChoices", Script_GetNumQuestChoices},
    {"GetNumQuestItems", Script_GetNumQuestItems},
    {"GetQuestItemInfo", Script_GetQuestItemInfo},
    {"GetQuestItemLink", Script_GetQuestItemLink},
    {"QuestChooseRewardError", Script_QuestChooseRewardError},
    {"ConfirmAcceptQuest", Script_ConfirmAcceptQuest},
    {"GetQuestBackgroundMaterial", Script_GetQuestBackgroundMaterial},
};
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 31, "the quest dialogue has 31 script functions");

}  // namespace

void QuestFrameRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void QuestFrameUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
