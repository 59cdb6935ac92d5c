/*
 * Holds the quest dialogue with one giver in g_questFrame and tells the scripts through events
 * when a page is ready. QuestFrameSetState comes first for a page: it checks the giver, stores the
 * page's text and selects the state. The calls that follow add the quest lists, rewards or
 * required items, and the last of them fires the event. QuestFrameClose ends the dialogue together
 * with the NPC interaction. The confirmation of a shared quest runs beside this and needs no
 * giver, but may have to wait for the sharer's name.
 */
#include "QuestFrame.h"

#include "DBCacheInstances.h"
#include "FrameScriptEvents.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PlayerQuest.h"
#include "QuestFrameInternal.h"
#include "QuestTextParser.h"
#include "SStr.h"
#include "ScriptEventIds.h"

QUESTFRAMEDATA g_questFrame;

namespace {

// What a giver may be: an item, a unit or a game object.
#define QUESTFRAME_GIVER_TYPES (0x2u | 0x8u | 0x20u)
#define QUESTFRAME_CONFIRM_TITLE_BYTES 1024u

// The title of a shared quest waiting for its sharer's name.
char s_confirmTitle[QUESTFRAME_CONFIRM_TITLE_BYTES];
// Together with g_questFrame.confirmQuest this names the latest offer; OnSharerName ignores
// answers that match neither or just one of them.
uint64_t s_confirmSharer;

// Empties all three columns. An empty required item has a count of 1, the same value
// QuestFrameSetRequiredItems resets it to.
void ClearRows() {
  for (QUESTFRAMEROW& row : g_questFrame.rows) row = QUESTFRAMEROW{{}, {}, {0, 0, 1}};
}

void ClearTexts() {
  g_questFrame.greeting[0] = 0;
  g_questFrame.title[0] = 0;
  g_questFrame.questText[0] = 0;
  g_questFrame.objectiveText[0] = 0;
  g_questFrame.progressText[0] = 0;
  g_questFrame.rewardText[0] = 0;
}

// The text with the active player's tokens; an empty result shows as one space.
void Substitute(const char* text, char* out, uint32_t size) {
  char parsed[QUESTFRAME_TEXT_BYTES];
  // Null is read as an empty text, so it too ends up as one space. The parse uses a full-size
  // local buffer, and the copy then cuts the result to the target's size.
  ParseQuestText(text ? text : "", parsed, sizeof(parsed), ClntObjMgrGetActivePlayer(), false);
  SStrCopy(out, parsed[0] ? parsed : " ", size);
}

void StoreTitle(const char* title) {
  SStrCopy(g_questFrame.title, title && *title ? title : " ", QUESTFRAME_TITLE_BYTES);
}

// Column 0 is reward, 1 is choice, anything else required. A null array stores nothing and items
// past the last row are left out. Rows beyond count keep their old contents, so callers reset the
// column first.
void StoreItems(uint32_t column, const QUESTITEM* items, uint32_t count) {
  for (uint32_t i = 0; i < count && items && i < QUESTFRAME_ITEM_ROWS; ++i) {
    QUESTFRAMEROW& row = g_questFrame.rows[i];
    QUESTFRAMEITEM& item = column == 0 ? row.reward : column == 1 ? row.choice : row.required;
    item = QUESTFRAMEITEM{items[i].itemId, items[i].displayId, items[i].count};
  }
}

void FireConfirm(const char* name) {
  FrameScript_SignalEventArgs(EVENT_QUEST_ACCEPT_CONFIRM, "%s%s", name ? name : "", s_confirmTitle);
}

int32_t OnSharerName(uint32_t, const uint64_t* guid, uintptr_t questId, int32_t found) {
  // Only the latest offer is asked about.
  if (!guid || *guid != s_confirmSharer || uint32_t(questId) != g_questFrame.confirmQuest) return 0;
  const NameCache* record = found ? g_nameCache.GetRecord(*guid, nullptr, nullptr, 0) : nullptr;
  // The event fires even when the name could not be found, with an empty name, so the offer is not
  // lost.
  FireConfirm(record ? record->m_name : "");
  return 0;
}

}  // namespace

// Maps a script's type word, in any letter case, to the column number used by StoreItems and
// QuestFrameItemAt; -1 for null or an unknown word.
int32_t QuestFrameColumn(const char* type) {
  if (!type) return -1;
  if (!SStrCmpI(type, "reward", SSTR_UNBOUNDED)) return 0;
  if (!SStrCmpI(type, "choice", SSTR_UNBOUNDED)) return 1;
  if (!SStrCmpI(type, "required", SSTR_UNBOUNDED)) return 2;
  return -1;
}

// A row past the end answers with row 0, so the reference is valid for any row. A caller that
// wants nothing there must test the row itself, as QuestFrameGetItem does.
const QUESTFRAMEITEM& QuestFrameItemAt(uint32_t column, uint32_t row) {
  const QUESTFRAMEROW& r = g_questFrame.rows[row < QUESTFRAME_ITEM_ROWS ? row : 0];
  return column == 0 ? r.reward : column == 1 ? r.choice : r.required;
}

// Counts up to the first empty row: item ids 5, 0, 7 give 1. The row limit is tested before the
// item, since past the end row 0 would be returned and a filled row 0 would keep the loop going.
uint32_t QuestFrameCountItems(uint32_t column) {
  uint32_t count = 0;
  while (count < QUESTFRAME_ITEM_ROWS && QuestFrameItemAt(column, count).itemId) ++count;
  return count;
}

void QuestFrameEnterWorld() {
  g_questFrame = QUESTFRAMEDATA{};
  // Needed after the reset above, which leaves the required counts at 0 instead of 1.
  ClearRows();
  s_confirmSharer = 0;
}

void QuestFrameLeaveWorld() { QuestFrameClose(); }

// Fires no event. A state out of range, or a giver that is not present or of the wrong type,
// leaves the dialogue exactly as it was.
void QuestFrameSetState(uint64_t giver, uint32_t state, const char* text, uint32_t questId) {
  if (state >= QUESTFRAME_STATES) return;
  CGObject_C* object = giver ? ClntObjMgrObjectPtr(giver, __FILE__, __LINE__) : nullptr;
  if (!object || !(object->GetTypeMask() & QUESTFRAME_GIVER_TYPES)) return;
  // A greeting starts the quest lists anew, so quests are added after this call. The other states
  // keep the texts of earlier pages.
  if (state == QUESTFRAME_GREETING) {
    g_questFrame.numQuests = 0;
    g_questFrame.numInProgress = 0;
    ClearTexts();
  }
  // Both tables are indexed by state, so their order must follow the state values.
  char* targets[QUESTFRAME_STATES] = {g_questFrame.greeting, g_questFrame.questText, g_questFrame.progressText,
                                      g_questFrame.rewardText};
  const uint32_t sizes[QUESTFRAME_STATES] = {QUESTFRAME_GREETING_BYTES, QUESTFRAME_TEXT_BYTES, QUESTFRAME_TEXT_BYTES,
                                             QUESTFRAME_TEXT_BYTES};
  Substitute(text, targets[state], sizes[state]);
  g_questFrame.questId = questId;
  g_questFrame.state = state;
  // Ending the running interaction may close this very dialogue first.
  NpcInteractionSet(giver, NPC_INTERACTION_DISTANCE_SQ);
  // Stored after the interaction is set, because a close during that call sets the giver to 0 and
  // would wipe the new one. The texts and state stored above survive such a close, which resets
  // the giver alone.
  g_questFrame.giver = giver;
  g_questFrame.chosenReward = 0;
}

void QuestFrameSetObjectiveText(const char* text) {
  // Handled apart because Substitute would turn an empty text into one space; here it stays truly
  // empty.
  if (!text || !*text) {
    g_questFrame.objectiveText[0] = 0;
    return;
  }
  Substitute(text, g_questFrame.objectiveText, sizeof(g_questFrame.objectiveText));
}

void QuestFrameAddAvailableQuest(uint32_t questId, const char* title, uint32_t level, bool turnIn) {
  if (g_questFrame.state != QUESTFRAME_GREETING) return;
  // Available and active quests share one limit, so the sum of both counts is tested.
  if (g_questFrame.numQuests + g_questFrame.numInProgress >= QUESTFRAME_MAX_QUESTS) return;
  QUESTFRAMEENTRY& entry = g_questFrame.available[g_questFrame.numQuests++];
  entry = QUESTFRAMEENTRY{questId, level, {}, turnIn ? 1u : 0u};
  SStrCopy(entry.title, title ? title : "", sizeof(entry.title));
}

void QuestFrameAddActiveQuest(uint32_t questId, const char* title, uint32_t level) {
  if (g_questFrame.state != QUESTFRAME_GREETING) return;
  // Stops one entry earlier than the available list: with one place left in the shared limit, an
  // available quest still fits and an active one does not.
  if (g_questFrame.numQuests + g_questFrame.numInProgress >= QUESTFRAME_MAX_QUESTS - 1) return;
  QUESTFRAMEENTRY& entry = g_questFrame.active[g_questFrame.numInProgress++];
  entry = QUESTFRAMEENTRY{questId, level, {}, 0};
  SStrCopy(entry.title, title ? title : "", sizeof(entry.title));
}

void QuestFrameShowGreeting() { FrameScript_SignalEvent(EVENT_QUEST_GREETING); }

// Serves both the detail and the completion page. It must follow QuestFrameSetState, since the
// stored state decides which event fires. All rows are cleared first, the required items included.
void QuestFrameSetRewards(const char* title, const QUESTITEM* choices, uint32_t choiceCount, const QUESTITEM* rewards,
                          uint32_t rewardCount, int32_t money, uint32_t rewardSpell, bool closeOnDecline) {
  ClearRows();
  StoreItems(1, choices, choiceCount);
  StoreItems(0, rewards, rewardCount);
  StoreTitle(title);
  // Negative money is what the quest takes.
  g_questFrame.rewardMoney = money > 0 ? uint32_t(money) : 0;
  // Negated as unsigned, so -250 gives 250 and even the lowest int32 value has a defined result,
  // 2147483648.
  g_questFrame.requiredMoney = money < 0 ? uint32_t(0) - uint32_t(money) : 0;
  g_questFrame.rewardSpell = rewardSpell;
  g_questFrame.closeOnDecline = closeOnDecline;
  FrameScript_SignalEvent(g_questFrame.state == QUESTFRAME_DETAIL ? EVENT_QUEST_DETAIL : EVENT_QUEST_COMPLETE);
}

void QuestFrameSetRequiredItems(const char* title, const QUESTITEM* items, uint32_t count, uint32_t requiredMoney,
                                bool completable, bool closeOnDecline) {
  // Resets the required column alone; rewards and choices from an earlier page stay.
  for (QUESTFRAMEROW& row : g_questFrame.rows) row.required = QUESTFRAMEITEM{0, 0, 1};
  StoreItems(2, items, count);
  StoreTitle(title);
  g_questFrame.requiredMoney = requiredMoney;
  g_questFrame.completable = completable;
  g_questFrame.closeOnDecline = closeOnDecline;
  FrameScript_SignalEvent(EVENT_QUEST_PROGRESS);
}

void QuestFrameConfirmAccept(uint32_t questId, const char* title, uint64_t sharer) {
  // Quest, sharer and title are stored before the name lookup, because OnSharerName checks the
  // first two and FireConfirm sends the title. A newer offer overwrites all three, which makes a
  // late answer for the older one void.
  g_questFrame.confirmQuest = questId;
  s_confirmSharer = sharer;
  SStrCopy(s_confirmTitle, title ? title : "", sizeof(s_confirmTitle));
  // A sharer whose name is not known yet is asked for; the offer waits for it.
  const NameCache* record = g_nameCache.GetRecord(sharer, &sharer, OnSharerName, questId);
  if (record) FireConfirm(record->m_name);
}

void QuestFrameClose() {
  // The giver goes first: ending the interaction asks the windows to close again.
  const uint64_t giver = g_questFrame.giver;
  // A nested close returns here, as the giver is already 0. So the finished event fires once for
  // each dialogue, and not at all when none was open.
  if (!giver) return;
  g_questFrame.giver = 0;
  FrameScript_SignalEvent(EVENT_QUEST_FINISHED);
  NpcInteractionEndIfGuid(giver);
}

uint64_t QuestFrameGetGiver() { return g_questFrame.giver; }

// Answers 0 for an unknown type, an index past the rows or an empty row.
uint32_t QuestFrameGetItem(const char* type, uint32_t index) {
  const int32_t column = QuestFrameColumn(type);
  return column >= 0 && index < QUESTFRAME_ITEM_ROWS ? QuestFrameItemAt(uint32_t(column), index).itemId : 0;
}

uint32_t QuestFrameGetRewardSpell() { return g_questFrame.rewardSpell; }

// Hands the choice out once: it is cleared on reading, so a second call returns 0.
uint32_t QuestFrameTakeChosenReward() {
  const uint32_t item = g_questFrame.chosenReward;
  g_questFrame.chosenReward = 0;
  return item;
}
