/*
 * Keeps one quest dialogue in a static record that is filled by calls in a fixed order and then
 * announced by an event. QuestFrameBegin sets the giver and state first. For a greeting the quests
 * are added next and QuestFrameShowGreeting signals them; the calls for rewards and required items
 * store their data and signal at once. The getters read whatever the record holds at that moment.
 * Closing clears only the giver, while leaving the world resets everything.
 */
#include "QuestFrame.h"

#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "NpcInteraction.h"
#include "PlayerQuest.h"
#include "SStr.h"

namespace {

enum QUESTEVENT : uint32_t {
  QEVENT_QUEST_GREETING = 270,
  QEVENT_QUEST_DETAIL = 271,
  QEVENT_QUEST_PROGRESS = 272,
  QEVENT_QUEST_COMPLETE = 273,
  QEVENT_QUEST_FINISHED = 274,
  QEVENT_QUEST_ACCEPT_CONFIRM = 318,
};

#define QUESTFRAME_TEXT_CHARS 2048u
#define QUESTFRAME_TITLE_CHARS 512u
#define QUESTFRAME_LIST_TITLE_CHARS 64u
#define QUESTFRAME_ITEMS 6u
// What a giver may be: an item, a unit or a game object.
#define QUESTFRAME_GIVER_TYPES (0x2u | 0x8u | 0x20u)

struct QUESTENTRY {
  uint32_t questId;
  uint32_t level;
  bool isNew;
  bool active;
  char title[QUESTFRAME_LIST_TITLE_CHARS];
};

struct QUESTFRAMEITEMS {
  QUESTITEM items[QUESTFRAME_ITEMS];
  uint32_t count;
};

struct QUESTFRAME {
  uint64_t giver;
  uint32_t state;
  uint32_t questId;
  char text[QUESTFRAME_TEXT_CHARS];
  char objectives[QUESTFRAME_TEXT_CHARS];
  char title[QUESTFRAME_TITLE_CHARS];
  QUESTENTRY quests[QUEST_MAX_LIST_ENTRIES];
  uint32_t questCount;
  uint32_t activeCount;
  QUESTFRAMEITEMS choices;
  QUESTFRAMEITEMS rewards;
  QUESTFRAMEITEMS required;
  int32_t money;
  // Written by both the rewards and the required items call, so the later one counts.
  uint32_t requiredMoney;
  uint32_t rewardSpell;
  bool completable;
  bool closeOnDecline;
  uint32_t chosenReward;
  // Independent of the open dialogue: neither starting nor closing one clears it, only leaving the
  // world does.
  uint32_t confirmQuest;
};

QUESTFRAME s_frame;

// Without the hook the mask is 0, and QuestFrameBegin then refuses every giver.
uint32_t TypeMask(uint64_t guid) { return GameUIWorld().objectTypeMask ? GameUIWorld().objectTypeMask(guid) : 0; }

// The frame keeps at most six of a list; the excess is skipped.
void Store(QUESTFRAMEITEMS* list, const QUESTITEM* items, uint32_t count) {
  list->count = 0;
  // A null array leaves the list empty whatever count says. With eight items the first six are
  // kept.
  for (uint32_t i = 0; i < count && items && list->count < QUESTFRAME_ITEMS; ++i) list->items[list->count++] = items[i];
}

void AddQuest(uint32_t questId, const char* title, uint32_t level, bool isNew, bool active) {
  // The second limit holds for quests in progress only, so available quests can still be added
  // after it is reached while the list has room.
  if (s_frame.questCount >= QUEST_MAX_LIST_ENTRIES || (active && s_frame.activeCount >= QUEST_MAX_ACTIVE_ENTRIES))
    return;
  QUESTENTRY& entry = s_frame.quests[s_frame.questCount++];
  entry = QUESTENTRY{questId, level, isNew, active, {}};
  SStrCopy(entry.title, title ? title : "", sizeof(entry.title));
  if (active) ++s_frame.activeCount;
}

// Letter case does not matter. A null or unknown type gives null, which QuestFrameGetItem turns
// into item 0.
const QUESTFRAMEITEMS* ListOf(const char* type) {
  if (!type) return nullptr;
  if (!SStrCmpI(type, "reward", SSTR_UNBOUNDED)) return &s_frame.rewards;
  if (!SStrCmpI(type, "choice", SSTR_UNBOUNDED)) return &s_frame.choices;
  if (!SStrCmpI(type, "required", SSTR_UNBOUNDED)) return &s_frame.required;
  return nullptr;
}

}  // namespace

void QuestFrameBegin(uint64_t giver, uint32_t state, const char* text, uint32_t questId) {
  // A refused giver leaves the record as it was, the previous giver included.
  if (!giver || !(TypeMask(giver) & QUESTFRAME_GIVER_TYPES)) return;
  s_frame.giver = giver;
  s_frame.state = state;
  s_frame.questId = questId;
  SStrCopy(s_frame.text, text ? text : "", sizeof(s_frame.text));
  // Only a greeting starts with empty lists. In other states each item list stays until the call
  // that stores it replaces it.
  if (state == QUESTFRAME_GREETING) {
    s_frame.questCount = 0;
    s_frame.activeCount = 0;
    s_frame.choices.count = s_frame.rewards.count = s_frame.required.count = 0;
  }
}

void QuestFrameSetObjectiveText(const char* text) {
  SStrCopy(s_frame.objectives, text ? text : "", sizeof(s_frame.objectives));
}

void QuestFrameAddAvailableQuest(uint32_t questId, const char* title, uint32_t level, bool isNew) {
  AddQuest(questId, title, level, isNew, false);
}

void QuestFrameAddActiveQuest(uint32_t questId, const char* title, uint32_t level) {
  AddQuest(questId, title, level, false, true);
}

void QuestFrameShowGreeting() { FrameScript_SignalEvent(QEVENT_QUEST_GREETING); }

void QuestFrameSetRewards(const char* title, const QUESTITEM* choices, uint32_t choiceCount, const QUESTITEM* rewards,
                          uint32_t rewardCount, int32_t money, uint32_t rewardSpell, bool closeOnDecline) {
  SStrCopy(s_frame.title, title ? title : "", sizeof(s_frame.title));
  Store(&s_frame.choices, choices, choiceCount);
  Store(&s_frame.rewards, rewards, rewardCount);
  // Negative money is what the quest takes.
  s_frame.money = money > 0 ? money : 0;
  // Subtracting as unsigned also works for the lowest int32_t, whose negation would overflow. For
  // example, -500 gives money 0 and required money 500.
  s_frame.requiredMoney = money < 0 ? uint32_t(0) - uint32_t(money) : 0;
  s_frame.rewardSpell = rewardSpell;
  s_frame.closeOnDecline = closeOnDecline;
  // Every state other than detail signals completion, so the state must be set before the rewards
  // arrive.
  FrameScript_SignalEvent(s_frame.state == QUESTFRAME_DETAIL ? QEVENT_QUEST_DETAIL : QEVENT_QUEST_COMPLETE);
}

void QuestFrameSetRequiredItems(const char* title, const QUESTITEM* items, uint32_t count, uint32_t requiredMoney,
                                bool completable, bool closeOnDecline) {
  SStrCopy(s_frame.title, title ? title : "", sizeof(s_frame.title));
  Store(&s_frame.required, items, count);
  s_frame.requiredMoney = requiredMoney;
  s_frame.completable = completable;
  s_frame.closeOnDecline = closeOnDecline;
  FrameScript_SignalEvent(QEVENT_QUEST_PROGRESS);
}

void QuestFrameClose() {
  // The giver goes first: ending the interaction asks the windows to close again.
  uint64_t giver = s_frame.giver;
  s_frame.giver = 0;
  FrameScript_SignalEvent(QEVENT_QUEST_FINISHED);
  // The local copy is needed because the field is already 0. A nested close finds no giver and
  // does not end the interaction a second time.
  if (giver) NpcInteractionEndIfGuid(giver);
}

void QuestFrameConfirmAccept(uint32_t questId, const char* title, uint64_t sharer) {
  s_frame.confirmQuest = questId;
  // A sharer whose name is not known yet is asked for and shown without it.
  const char* name = GameUIWorld().nameOf ? GameUIWorld().nameOf(sharer) : nullptr;
  FrameScript_SignalEventArgs(QEVENT_QUEST_ACCEPT_CONFIRM, "%s%s", name ? name : "", title ? title : "");
}

void QuestFrameLeaveWorld() {
  // This must come before the reset, which would wipe the giver that closing needs. With no
  // dialogue open, no finished event is sent.
  if (s_frame.giver) QuestFrameClose();
  s_frame = QUESTFRAME{};
}

uint64_t QuestFrameGetGiver() { return s_frame.giver; }
uint32_t QuestFrameGetQuestId() { return s_frame.questId; }
uint32_t QuestFrameGetState() { return s_frame.state; }

uint32_t QuestFrameGetItem(const char* type, uint32_t index) {
  const QUESTFRAMEITEMS* list = ListOf(type);
  return list && index < list->count ? list->items[index].itemId : 0;
}

int32_t QuestFrameGetMoney() { return s_frame.money; }
uint32_t QuestFrameGetRequiredMoney() { return s_frame.requiredMoney; }
uint32_t QuestFrameGetRewardSpell() { return s_frame.rewardSpell; }
uint32_t QuestFrameGetNumQuests() { return s_frame.questCount; }

// Each out pointer may be null. The title points into the record itself, so its text changes when
// the list is rebuilt or the world is left.
bool QuestFrameGetQuest(uint32_t index, uint32_t* questId, const char** title, bool* active) {
  if (index >= s_frame.questCount) return false;
  const QUESTENTRY& entry = s_frame.quests[index];
  if (questId) *questId = entry.questId;
  if (title) *title = entry.title;
  if (active) *active = entry.active;
  return true;
}

void QuestFrameSetChosenReward(uint32_t itemId) { s_frame.chosenReward = itemId; }

// A second call returns 0 until another reward is chosen.
uint32_t QuestFrameTakeChosenReward() {
  uint32_t item = s_frame.chosenReward;
  s_frame.chosenReward = 0;
  return item;
}

uint32_t QuestFrameGetConfirmQuest() { return s_frame.confirmQuest; }
