// The quest log over the panels' test world: the active player's quest-log words
// and quest records become headers and sorted quests; collapsing, timers in server
// time, objectives, rewards, abandoning and the time query.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Base/CDataStore.h"
#include "DBCacheInstances.h"
#include "DBQuestRecord.h"
#include "DBServerRecords.h"
#include "GameErrors.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectTestUtil.h"
#include "PanelsTestSupport.h"
#include "QuestLog.h"
#include "QuestPanelsInstall.h"
#include "QuestPanelsTestJoins.h"
#include "TableRows.h"

namespace {

// A positive sort is an area row's id. A negative one is a quest sort row's id with its sign
// turned, so -304 finds row 304, "Cooking".
const int32_t kElwynn = 12, kCooking = -304;
// The module reads its time from here through Now, so time moves only when a test changes this
// number.
int64_t s_now = 1000000;
int64_t Now() { return s_now; }
// Stays null until QuestLogNetTest's net fake sees the module register its handler, and goes back
// to null when the module unregisters it.
MESSAGE_HANDLER s_timeHandler = nullptr;

// The tables are globals that outlive a test, so the static flag fills them once per run and later
// tests reuse the rows. In each row the first list holds numbers and the second texts, as column
// and value: column 0 is the id the log looks up.
void LoadTables() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  dbtest::KdbcWriter areas(AreaTableRec::kColumnKinds);
  tablerows::Row(areas, {{0, kElwynn}}, {{11, "Elwynn Forest"}});
  dbtest::Bytes a = areas.Build();
  CClientDBFile areaFile(a.data(), a.size());
  ASSERT_TRUE(g_areaTableDB.LoadFrom(&areaFile));
  dbtest::KdbcWriter sorts(QuestSortRec::kColumnKinds);
  // The key is stored positive, 304, although quests carry -304.
  tablerows::Row(sorts, {{0, -kCooking}}, {{1, "Cooking"}});
  dbtest::Bytes s = sorts.Build();
  CClientDBFile sortFile(s.data(), s.size());
  ASSERT_TRUE(g_questSortDB.LoadFrom(&sortFile));
  dbtest::KdbcWriter infos(QuestInfoRec::kColumnKinds);
  // Row 81 is what a quest with m_type 81 shows as its tag in the rewards test.
  tablerows::Row(infos, {{0, 81}}, {{1, "Dungeon"}});
  dbtest::Bytes i = infos.Build();
  CClientDBFile infoFile(i.data(), i.size());
  ASSERT_TRUE(g_questInfoDB.LoadFrom(&infoFile));
}

class QuestLogTest : public PanelsTest {
protected:
  // The panels' world must stand first, since the script functions and the formats below go into
  // its script state. The clock is set before the module starts, so that no step of the start
  // reads real time.
  void SetUp() override {
    PanelsTest::SetUp();
    LoadTables();
    s_now = 1000000;
    QuestLogSetClock(Now);
    QuestPanelsTestInstall();
    QuestLogInitialize();
    QuestLogRegisterScriptFunctions();
    QuestLogEnterWorld();  // an empty log, whatever the last test left
    // The log builds its texts from these script globals. With them fixed here, a test can expect
    // whole lines: '%s slain: %d/%d' gives "Wolf slain: 5/5".
    Run("QUEST_MONSTERS_KILLED = '%s slain: %d/%d' QUEST_OBJECTS_FOUND = '%s: %d/%d' "
        "QUEST_ITEMS_NEEDED = '%s: %d/%d' QUEST_FACTION_NEEDED = '%s: %s / %s' "
        "ERR_QUEST_FAILED_S = '%s failed.'");
  }
  void TearDown() override {
    QuestLogLeaveWorld();
    QuestLogUnregisterScriptFunctions();
    QuestLogShutdown();
    // The selection is cleared by hand so that the next test starts with quest 0 selected.
    QuestLogSetSelectedQuest(0);
    QuestPanelsRemove();
    QuestLogSetClock(nullptr);
    // The quest cache is a global too. A record left in it would answer a later test that counts
    // on the quest being unknown.
    for (int32_t id : m_quests) g_questCache.RemoveRecord(id);
    PanelsTest::TearDown();
  }
  // A quest record in the cache.
  QuestCache& Quest(int32_t id, int32_t sort, int32_t level, const char* title) {
    QuestCache record;
    record.m_questId = id;
    record.m_sort = sort;
    record.m_value2 = level;
    std::strncpy(record.m_title, title, sizeof(record.m_title) - 1);
    g_questCache.AddRecord(&record, id);
    m_quests.push_back(id);
    // Returns the cache's own record, not the local one, so a test can go on filling in objectives
    // or rewards that the log will read.
    return *g_questCache.GetRecord(id, nullptr, nullptr, 0);
  }
  // A slot is three words: quest id, packed progress and the server time at which the timer ends.
  // Slot 7 thus starts 21 words after PLAYER_QUEST_LOG_1_1. The words are written straight into
  // the player's memory, which tells nobody, so the test must call QuestLogEnterWorld or
  // QuestLogRebuild afterwards.
  void Slot(uint32_t slot, uint32_t quest, uint32_t progress = 0, uint32_t timer = 0) {
    uint32_t* words = m_player->m_playerData + PLAYER_QUEST_LOG_1_1 + slot * 3;
    words[0] = quest;
    words[1] = progress;
    words[2] = timer;
  }
  // Every title of the visible list, "|" between, headers in brackets.
  std::string Titles() {
    std::string all;
    // Quests under a collapsed header are not in this count, so they are missing from the result
    // as well.
    int count = std::stoi(Value("GetNumQuestLogEntries()"));
    for (int i = 1; i <= count; ++i) {
      std::string call = "GetQuestLogTitle(" + std::to_string(i) + ")";
      std::string title = Value(call);
      // The fourth result is "1" for a header, which gives texts such as "[Cooking]|Stew|".
      all += (Value(call, 4) == "1" ? "[" + title + "]" : title) + "|";
    }
    return all;
  }
  // The body is the server time alone, as the opcode goes to the handler as an argument. The
  // handler is called without a check, so a test first asserts that it was caught.
  void TimeResponse(uint32_t serverTime) {
    CDataStore msg;
    msg.Put32(serverTime);
    msg.Finalize();
    s_timeHandler(nullptr, SMSG_QUERY_TIME_RESPONSE, 0, &msg);
  }
  std::vector<int32_t> m_quests;
};

// The net fake of the panels' world keeps no handlers: this one catches the time
// answer's handler as the module registers it.
class QuestLogNetTest : public QuestLogTest {
protected:
  // The base SetUp has already started the module on the other net fake. It is shut down and
  // started again after the swap, so that its registration passes through the functions below.
  // s_sent is emptied in between, which makes message 0 the first one sent from here on.
  void SetUp() override {
    QuestLogTest::SetUp();
    QuestLogShutdown();
    // Static, so that the address handed over stays good after SetUp returns.
    static const GAMEUINETDOUBLE net = {[](CDataStore* msg) {
                                          s_sent.emplace_back(msg->m_data, msg->m_data + msg->m_size);
                                          return int32_t(1);
                                        },
                                        [](NETMESSAGE id, MESSAGE_HANDLER handler, void*) {
                                          if (id == SMSG_QUERY_TIME_RESPONSE) s_timeHandler = handler;
                                        },
                                        [](NETMESSAGE id) {
                                          if (id == SMSG_QUERY_TIME_RESPONSE) s_timeHandler = nullptr;
                                        }};
    GameUINetDoubleSet(&net);
    s_sent.clear();
    QuestLogInitialize();
  }
  // The first four bytes of a message are its opcode. A missing or shorter message gives 0, so a
  // comparison fails instead of reading past the end.
  uint32_t SentOpcode(size_t n) {
    uint32_t opcode = 0;
    if (n < s_sent.size() && s_sent[n].size() >= 4) std::memcpy(&opcode, s_sent[n].data(), 4);
    return opcode;
  }
  // Static because the net fake's functions are plain pointers without a fixture to reach through.
  static std::vector<std::vector<uint8_t>> s_sent;
};
std::vector<std::vector<uint8_t>> QuestLogNetTest::s_sent;

}  // namespace

// The header for sort 0 stands first, although "Missing" would come after "Elwynn" by letter.
// Under Elwynn Forest the level 3 quest leads, then the two of level 5 by title without regard to
// case: a plain byte order would put "Wolves" before "apples".
TEST_F(QuestLogTest, HeadersByNameThenQuestsByLevelAndTitle) {
  Quest(10, kElwynn, 5, "Wolves");
  Quest(11, kElwynn, 3, "Boars");
  Quest(12, kElwynn, 5, "apples");
  Quest(13, kCooking, 1, "Stew");
  Quest(14, 0, 9, "Lost");
  for (uint32_t i = 0; i < 5; ++i) Slot(i, 10 + i);
  QuestLogEnterWorld();
  EXPECT_EQ(Titles(), "[Missing header! (quest designers)]|Lost|[Cooking]|Stew|[Elwynn Forest]|Boars|apples|Wolves|");
  // Entries count from 1 and headers count too: Elwynn Forest is entry 5 and Boars entry 6. A
  // header's level is 0, and entry 9 lies past the eight there are.
  EXPECT_EQ(Value("GetQuestLogTitle(6)", 2), "3");
  EXPECT_EQ(Value("GetQuestLogTitle(5)", 2), "0");
  EXPECT_EQ(Value("GetQuestLogTitle(9)"), "nil");
  EXPECT_NE(Events().find("QUEST_LOG_UPDATE"), std::string::npos);
}

TEST_F(QuestLogTest, CollapsedHeadersHideTheirQuestsAndSurviveARebuild) {
  Quest(10, kElwynn, 5, "Wolves");
  Quest(11, kElwynn, 3, "Boars");
  Quest(13, kCooking, 1, "Stew");
  Slot(0, 10);
  Slot(1, 11);
  Slot(2, 13);
  QuestLogEnterWorld();
  ASSERT_EQ(Titles(), "[Cooking]|Stew|[Elwynn Forest]|Boars|Wolves|");
  // Entry 3 is the Elwynn Forest header. Its two quests leave the list, so five entries become
  // three, and the fifth result marks it as collapsed.
  Run("CollapseQuestHeader(3)");
  EXPECT_EQ(Value("GetNumQuestLogEntries()"), "3");
  EXPECT_EQ(Value("GetQuestLogTitle(3)", 5), "1");
  EXPECT_EQ(Value("GetQuestLogTitle(1)", 5), "nil");
  QuestLogRebuild(1);
  EXPECT_EQ(Titles(), "[Cooking]|Stew|[Elwynn Forest]|");
  // Index 0 names no entry, which collapses every header.
  Run("CollapseQuestHeader(0)");
  EXPECT_EQ(Titles(), "[Cooking]|[Elwynn Forest]|");
  Run("ExpandQuestHeader(2)");  // a header: that one alone
  EXPECT_EQ(Titles(), "[Cooking]|[Elwynn Forest]|Boars|Wolves|");
  Run("CollapseQuestHeader(4)");  // a quest: every header
  EXPECT_EQ(Value("GetNumQuestLogEntries()"), "2");
  // An index past the end acts on every header as well, so both headers and all three quests are
  // back.
  Run("ExpandQuestHeader(99)");
  EXPECT_EQ(Value("GetNumQuestLogEntries()"), "5");
}

// A missing argument or one of the wrong type raises a script error, while a number outside the
// list is no error and gives nil or a default. With no quest selected, the reward's third result
// is 1.
TEST_F(QuestLogTest, UsageErrorsAndIndicesOutside) {
  for (const char* call : {"GetQuestLogTitle()", "SelectQuestLogEntry('x')", "GetQuestLogLeaderBoard()",
                           "GetQuestLogRewardInfo()", "GetQuestLogChoiceInfo(nil)", "GetQuestLogItemLink(1)",
                           "GetQuestIndexForTimer()", "CollapseQuestHeader()", "ExpandQuestHeader({})"})
    EXPECT_EQ(Value(call), "<error>") << call;
  EXPECT_EQ(Value("GetNumQuestLogEntries()"), "0");
  EXPECT_EQ(Value("GetQuestLogTitle(0)"), "nil");
  EXPECT_EQ(Value("GetQuestLogSelection()"), "0");
  EXPECT_EQ(Value("GetQuestLogLeaderBoard(1)"), "nil");
  EXPECT_EQ(Value("GetQuestLogRewardInfo(1)", 3), "1");
}

TEST_F(QuestLogTest, ObjectivesEventCreaturesAndItems) {
  QuestCache& quest = Quest(20, kElwynn, 4, "Hunt");
  std::strcpy(quest.m_eventText, "Find the cave");
  quest.m_objectiveId[0] = 300;
  quest.m_objectiveCount[0] = 5;
  // The top bit marks a game object instead of a creature, and the rest, 77, is its id. That is
  // why the line's kind is "object" and its name comes from the objective text.
  quest.m_objectiveId[1] = int32_t(0x80000000u | 77);
  quest.m_objectiveCount[1] = 2;
  std::strcpy(quest.m_objectiveText[1], "Crate");
  quest.m_objectiveItem[0] = 900;
  quest.m_objectiveItemCount[0] = 3;
  quest.m_objectiveItem[1] = 901;  // the item the quest gives: no objective
  quest.m_objectiveItemCount[1] = 1;
  quest.m_sourceItem = 901;
  CreatureStats_C wolf;
  std::memset(static_cast<void*>(&wolf), 0, sizeof(wolf));
  char wolfName[] = "Wolf";
  wolf.m_name[0] = wolfName;
  g_creatureCache.AddRecord(&wolf, 300);
  AddItem(900, "Pelt");
  // The progress word packs counts of six bits each from bit 0: 5 for the first objective and 1
  // for the second. Bit 24 marks the event as done.
  Slot(0, 20, (1u << 24) | (5u << 0) | (1u << 6));
  QuestLogEnterWorld();
  Run("SelectQuestLogEntry(2)");
  EXPECT_EQ(Value("GetQuestLogSelection()"), "2");
  // The event, the wolves, the crates and the pelts make four. Item 901 is left out because it
  // equals m_sourceItem.
  EXPECT_EQ(Value("GetNumQuestLeaderBoards()"), "4");
  EXPECT_EQ(Value("GetQuestLogLeaderBoard(1)"), "Find the cave");
  EXPECT_EQ(Value("GetQuestLogLeaderBoard(1)", 2), "event");
  EXPECT_EQ(Value("GetQuestLogLeaderBoard(1)", 3), "1");
  EXPECT_EQ(Value("GetQuestLogLeaderBoard(2)"), "Wolf slain: 5/5");
  EXPECT_EQ(Value("GetQuestLogLeaderBoard(2)", 3), "1");
  EXPECT_EQ(Value("GetQuestLogLeaderBoard(3)"), "Crate: 1/2");
  EXPECT_EQ(Value("GetQuestLogLeaderBoard(3)", 2), "object");
  EXPECT_EQ(Value("GetQuestLogLeaderBoard(3)", 3), "nil");
  EXPECT_EQ(Value("GetQuestLogLeaderBoard(4)"), "Pelt: 0/3");
  EXPECT_EQ(Value("GetQuestLogLeaderBoard(4)", 2), "item");
  EXPECT_EQ(Value("GetQuestLogLeaderBoard(5)"), "nil");
  // An add-on's format that asks for other arguments is shown as it stands.
  Run("QUEST_MONSTERS_KILLED = '%s %s %s %s'");
  // No rebuild came between, so the format is read afresh at each call.
  EXPECT_EQ(Value("GetQuestLogLeaderBoard(2)"), "%s %s %s %s");
  g_creatureCache.RemoveRecord(300);
}

TEST_F(QuestLogTest, RewardsChoicesMoneyAndAbandon) {
  QuestCache& quest = Quest(30, kElwynn, 2, "Gifts");
  for (uint32_t i = 0; i < NUM_QUEST_REWARDS; ++i) quest.m_rewardItem[i] = int32_t(800 + i);
  for (uint32_t i = 0; i < NUM_QUEST_CHOICES; ++i) quest.m_choiceItem[i] = int32_t(810 + i);
  quest.m_choiceCount[0] = 4;
  // Negative money is a price: the reward reads 0 and the required money 250.
  quest.m_money = -250;
  quest.m_type = 81;
  AddItem(810, "Ring");
  // Slot 7 differs from both the list entry, 2, and the quest id, 30, so the abandon message below
  // shows which of them is sent.
  Slot(7, 30);
  QuestLogEnterWorld();
  EXPECT_EQ(Value("GetQuestLogTitle(2)", 3), "Dungeon");
  Run("SelectQuestLogEntry(2)");
  EXPECT_EQ(Value("GetNumQuestLogRewards()"), "4");
  EXPECT_EQ(Value("GetNumQuestLogChoices()"), "6");
  EXPECT_EQ(Value("GetQuestLogChoiceInfo(1)"), "Ring");
  EXPECT_EQ(Value("GetQuestLogChoiceInfo(1)", 3), "4");
  EXPECT_EQ(Value("GetQuestLogChoiceInfo(7)"), "nil");
  // The kind is matched without regard to case. Script indices start at 1 and QuestLogGetItem's at
  // 0, so both calls here reach item 810.
  EXPECT_NE(Value("GetQuestLogItemLink('CHOICE', 1)").find("|Hitem:810:"), std::string::npos);
  EXPECT_EQ(Value("GetQuestLogItemLink('reward', 5)"), "nil");
  EXPECT_EQ(Value("GetQuestLogRewardMoney()"), "0");
  EXPECT_EQ(Value("GetQuestLogRequiredMoney()"), "250");
  EXPECT_EQ(QuestLogGetItem("choice", 0), 810);
  // Drops what was sent so far, leaving the abandon message alone in the next take.
  TakeSent();
  Run("SetAbandonQuest()");
  EXPECT_EQ(Value("GetAbandonQuestName()"), "Gifts");
  Run("AbandonQuest()");
  std::vector<std::vector<uint8_t>> sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  // Four opcode bytes, lowest first, then the slot in one byte.
  EXPECT_EQ(sent[0], (std::vector<uint8_t>{uint8_t(CMSG_QUESTLOG_REMOVE_QUEST),
                                           uint8_t(CMSG_QUESTLOG_REMOVE_QUEST >> 8), 0, 0, 7}));
  // The first call used up the quest that SetAbandonQuest had marked, so a second sends nothing.
  Run("AbandonQuest()");
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(QuestLogNetTest, TimersRunInServerTimeAndExpireOnce) {
  Quest(40, kElwynn, 2, "Race");
  Quest(41, kElwynn, 2, "Relay");
  QuestLogEnterWorld();
  EXPECT_EQ(SentOpcode(0), uint32_t(CMSG_QUERY_TIME));
  // The server's clock runs 100 s behind ours; the race ends at server time 1,000 s on.
  Slot(0, 40, 0, uint32_t(s_now - 100 + 1000));
  // Server time is 999,900 now, so Relay ends at 999,950 and Race at 1,000,900.
  Slot(1, 41, 0, uint32_t(s_now - 100 + 50));
  QuestLogRebuild(1);
  Run("SelectQuestLogEntry(2)");
  EXPECT_EQ(Value("GetQuestLogTitle(2)"), "Race");
  EXPECT_EQ(Value("GetQuestLogTimeLeft()"), "nil");  // no offset yet
  ASSERT_NE(s_timeHandler, nullptr);
  TimeResponse(uint32_t(s_now - 100));
  // The answer sets the offset to -100 s. Race has 1,000 s to go and shows 999, Relay has 50 and
  // shows 49: the log reports one second less than the plain difference.
  EXPECT_EQ(Value("GetQuestLogTimeLeft()"), "999");
  EXPECT_EQ(Value("GetQuestTimers()"), "999");
  EXPECT_EQ(Value("GetQuestTimers()", 2), "49");
  // Timer 2 is Relay, which is list entry 3 after the header and Race.
  EXPECT_EQ(Value("GetQuestIndexForTimer(2)"), "3");
  s_now += 60;
  // Empties the event log, so the update found below can only come from the timer call.
  m_events.Take();
  // Asking for the timers is what notices that Relay has run out: this call shows the error,
  // raises the event and drops the timer.
  EXPECT_EQ(Value("GetQuestTimers()"), "939");
  EXPECT_STREQ(GameUIGetLastErrorText(), "Relay failed.");
  EXPECT_NE(m_events.Take().find("QUEST_LOG_UPDATE"), std::string::npos);
  EXPECT_EQ(Value("GetQuestTimers()", 2), "nil");
  EXPECT_TRUE(QuestLogIsQuestFailed(41));
  EXPECT_FALSE(QuestLogIsQuestFailed(40));
  // Shown once: a changed text is not shown again.
  Run("ERR_QUEST_FAILED_S = '%s failed again.'");
  Value("GetQuestTimers()");
  EXPECT_STREQ(GameUIGetLastErrorText(), "Relay failed.");
  // The next query waits an hour, then goes with the first rebuild after.
  s_sent.clear();
  QuestLogRebuild(1);
  EXPECT_TRUE(s_sent.empty());
  // The query went out at 1,000,000. The rebuild at 1,000,060 sent none, and the one at 1,003,660
  // does.
  s_now += 3600;
  QuestLogRebuild(1);
  EXPECT_EQ(SentOpcode(0), uint32_t(CMSG_QUERY_TIME));
}

TEST_F(QuestLogNetTest, AFailedRecordQueryCountsAsArrived) {
  Quest(50, kElwynn, 1, "Known");
  Slot(0, 50);
  Slot(1, 51);  // no record: the cache asks the server
  QuestLogEnterWorld();
  // Entering the world lists the known quest at once, even though quest 51 is still awaited.
  EXPECT_EQ(Titles(), "[Elwynn Forest]|Known|");
  Quest(52, kCooking, 1, "Later");
  Slot(2, 52);
  QuestLogRebuild(1);  // waits for quest 51
  EXPECT_EQ(Titles(), "[Elwynn Forest]|Known|");
  g_questCache.RecordNotFound(51);  // arrived, as no record: the log rebuilds without it
  EXPECT_EQ(Titles(), "[Cooking]|Later|[Elwynn Forest]|Known|");
  // Slot 1 still holds quest 51 here, yet this rebuild goes through at once.
  Slot(2, 0);
  QuestLogRebuild(1);  // and later rebuilds wait for nothing
  EXPECT_EQ(Titles(), "[Elwynn Forest]|Known|");
}

TEST_F(QuestLogNetTest, ACutTimeAnswerIsDropped) {
  // One byte where the answer needs four. The handler still returns 1, but takes no offset from
  // it, so the time left stays nil.
  CDataStore msg;
  msg.Put8(uint8_t(1));
  msg.Finalize();
  ASSERT_NE(s_timeHandler, nullptr);
  EXPECT_EQ(s_timeHandler(nullptr, SMSG_QUERY_TIME_RESPONSE, 0, &msg), 1);
  Quest(60, kElwynn, 1, "Timed");
  Slot(0, 60, 0, uint32_t(s_now + 10));
  QuestLogEnterWorld();
  Run("SelectQuestLogEntry(2)");
  EXPECT_EQ(Value("GetQuestLogTimeLeft()"), "nil");
}

TEST_F(QuestLogTest, TheServersQuestLogWordsRebuildTheLog) {
  Quest(70, kElwynn, 2, "Sent");
  Quest(71, kCooking, 1, "Later");
  QuestLogEnterWorld();
  // The player words follow the object's 6 and the unit's 158.
  const uint32_t slot5 = 164 + PLAYER_QUEST_LOG_1_1 + 5 * 3;
  // No rebuild is called here: the arriving update of a quest-log word does it.
  objtest::DispatchUpdate(&m_client, {testupdate::Values(meleetest::kPlayer, {{slot5, 70}})});
  EXPECT_EQ(Titles(), "[Elwynn Forest]|Sent|");
  // Six words on from slot 5 is slot 7. One update empties the one slot and fills the other, and
  // the list shows both changes.
  objtest::DispatchUpdate(&m_client, {testupdate::Values(meleetest::kPlayer, {{slot5 + 6, 71}, {slot5, 0}})});
  EXPECT_EQ(Titles(), "[Cooking]|Later|");
  QuestLogLeaveWorld();
  objtest::DispatchUpdate(&m_client, {testupdate::Values(meleetest::kPlayer, {{slot5, 70}})});
  EXPECT_EQ(Titles(), "[Cooking]|Later|");  // outside the world the list stays
}
