// The gossip: its message fills the options and quests, the text is chosen by
// weight, the selections send their requests, and every close fires GOSSIP_CLOSED.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleOutput.h"
#include "DBCacheInstances.h"
#include "DBServerRecords.h"
#include "GameUIModules.h"
#include "GossipInfo.h"
#include "GossipInfoInternal.h"
#include "Net/Opcodes.h"
#include "NpcInteraction.h"
#include "ObjectFields.h"
#include "QuestFrame.h"
#include "QuestPanelsTestSupport.h"
#include "QuestTextParser.h"
#include "UpdateBuilder.h"

namespace {

// Drives the gossip from raw server messages through to its script functions, events and outgoing
// requests. The fixture installs a controlled random source and one cached text, Open delivers a
// message built by GossipMessage, and the tests then read the script results, the event log and
// the sent list. Reading either log empties it, so bare calls to QuestEvents or TakeSent discard
// what the setup produced. The text cache and random source outlive a test, so what a test adds
// there must be removed again.
const uint32_t kText = 7001;

struct Option {
  uint32_t id;
  uint32_t icon;
  std::string text;
};
struct Quest {
  uint32_t id;
  uint32_t status;
  uint32_t level;
  std::string title;
};

// Writes the body in wire order: GUID, text id, option count and options, quest count and quests.
// The cut-message test relies on this being a complete message.
std::vector<uint8_t> GossipMessage(uint64_t npc, uint32_t textId, const std::vector<Option>& options,
                                   const std::vector<Quest>& quests) {
  testupdate::Bytes b;
  b.u64(npc).u32(textId).u32(uint32_t(options.size()));
  // The added 1 includes the string's terminating zero, which marks where the text ends.
  for (const Option& o : options) b.u32(o.id).u32(o.icon).raw(o.text.c_str(), o.text.size() + 1);
  b.u32(uint32_t(quests.size()));
  for (const Quest& q : quests) b.u32(q.id).u32(q.status).u32(q.level).raw(q.title.c_str(), q.title.size() + 1);
  return b.b;
}

// What the random source returns. It is a file variable because a lambda with a capture could not
// become the plain function pointer the setter takes; 0 gives a draw of exactly 1.0.
uint32_t s_bits = 0;

class GossipInfoTest : public QuestPanelsTest {
protected:
  void SetUp() override {
    QuestPanelsTest::SetUp();
    QuestTextSetRandomSource([] { return s_bits; });
    s_bits = 0;
    // The two strings are the text's male and female forms; the weight of 1 makes it eligible.
    AddNpcText(kText, {{1.0f, "Well met, $Gsir:madam;.", "Well met."}});
  }
  // Undoes the setup in reverse while the base fixture is still up, so no later test sees the
  // fixed random numbers or the record.
  void TearDown() override {
    QuestTextSetRandomSource(nullptr);
    g_npcTextCache.RemoveRecord(int32_t(kText));
    QuestPanelsTest::TearDown();
  }
  // A failed ASSERT returns from this helper only, not from the calling test; it also requires a
  // void function.
  void Open(const std::vector<Option>& options, const std::vector<Quest>& quests, uint32_t textId = kText) {
    ASSERT_TRUE(Deliver(SMSG_GOSSIP_MESSAGE, GossipMessage(kSteward, textId, options, quests)));
  }
};

const std::vector<Option> kTwoOptions = {{0, 2, "Show me where I can fly."}, {1, 0, "Tell me of this land."}};
// Statuses 2 and 0 land in the available list, status 4 in the active one, so quests 500 and 502
// are available and 501 is active.
const std::vector<Quest> kQuests = {{500, 2, 3, "Boar Tusks"}, {501, 4, 5, "Lost Letter"}, {502, 0, 4, "Done Deal"}};

TEST_F(GossipInfoTest, AGossipMessageShowsItsTextOptionsAndQuests) {
  Open(kTwoOptions, kQuests);
  EXPECT_EQ(QuestEvents(), "GOSSIP_SHOW;");
  EXPECT_EQ(GossipGetNpc(), kSteward);
  EXPECT_EQ(NpcInteractionGetGuid(), kSteward);
  EXPECT_EQ(Value("GetGossipText()"), "Well met, sir.");
  // Two options give a text and a type each, hence 4 results; result 2 is the first option's type
  // and 3 the second option's text.
  EXPECT_EQ(Count("GetGossipOptions()"), "4");
  EXPECT_EQ(Value("GetGossipOptions()", 2), "taxi");
  EXPECT_EQ(Value("GetGossipOptions()", 3), "Tell me of this land.");
  EXPECT_EQ(Value("GetGossipOptions()", 4), "gossip");
  EXPECT_EQ(Count("GetGossipAvailableQuests()"), "4");
  // Results run title, level, title, level: the third and fourth belong to quest 502, the second
  // available one.
  EXPECT_EQ(Value("GetGossipAvailableQuests()", 3), "Done Deal");
  EXPECT_EQ(Value("GetGossipAvailableQuests()", 4), "4");
  EXPECT_EQ(Count("GetGossipActiveQuests()"), "2");
  EXPECT_EQ(Value("GetGossipActiveQuests()", 1), "Lost Letter");
}

TEST_F(GossipInfoTest, AnEmptyGossipStillShowsItsText) {
  Open({}, {});
  EXPECT_EQ(QuestEvents(), "GOSSIP_SHOW;");
  EXPECT_EQ(Count("GetGossipOptions()"), "0");
  EXPECT_EQ(Count("GetGossipActiveQuests()"), "0");
}

TEST_F(GossipInfoTest, TextsAreChosenByWeight) {
  NPCText record = {};
  record.m_weight[0] = 1.0f;
  record.m_weight[1] = 3.0f;
  record.m_text[0][0] = const_cast<char*>("first");
  // The cast only satisfies the record's pointer type; the literals are read, not written.
  record.m_text[1][0] = const_cast<char*>("second");
  // r = 2 - u: r x 4 up to 1 picks the first, above it the second.
  EXPECT_EQ(GossipChooseText(&record, 0, 1.75f), 0);
  EXPECT_EQ(GossipChooseText(&record, 0, 1.7f), 1);
  EXPECT_EQ(GossipChooseText(&record, 0, 1.0f), 1);
  // Three draws in four land on the second over the whole range.
  uint32_t second = 0;
  // The result is 0 or 1, so the sum counts the second text. Steps 768 to 1023 have u of 1.75 or
  // more and pick the first, leaving 768.
  for (uint32_t step = 0; step < 1024; ++step) second += GossipChooseText(&record, 0, 1.0f + float(step) / 1024.0f);
  EXPECT_EQ(second, 768u);
  // Texts of the other sex are not counted.
  EXPECT_EQ(GossipChooseText(&record, 1, 1.0f), -1);
  record.m_weight[0] = record.m_weight[1] = 0.0f;
  // With no weight at all there is nothing to choose, even though the texts exist.
  EXPECT_EQ(GossipChooseText(&record, 0, 1.0f), -1);
}

TEST_F(GossipInfoTest, AFemaleNpcSpeaksItsFemaleTextAndATextlessOneCloses) {
  // Bit 16 sets the sex byte to 1, which selects the second form of the text.
  AddUnit(0xF130000D05000102ull, 3, 2, {{UNIT_FIELD_BYTES_0, 1u << 16}});
  ASSERT_TRUE(Deliver(SMSG_GOSSIP_MESSAGE, GossipMessage(0xF130000D05000102ull, kText, {}, {})));
  EXPECT_EQ(Value("GetGossipText()"), "Well met.");
  QuestEvents();
  // A weight of 0 makes the only text ineligible, so the record is present but yields nothing to
  // show.
  AddNpcText(kText + 1, {{0.0f, "silent", nullptr}});
  Open({}, {}, kText + 1);
  EXPECT_EQ(QuestEvents(), "GOSSIP_CLOSED;GOSSIP_CLOSED;");  // the new interaction, then the missing text
  EXPECT_EQ(GossipGetNpc(), 0u);
  g_npcTextCache.RemoveRecord(int32_t(kText + 1));
}

TEST_F(GossipInfoTest, AMissingTextWaitsForItsRecordOrClosesWhenItFails) {
  Open(kTwoOptions, {}, kText + 2);
  // Nothing is announced while the text record is outstanding; its arrival fires the show event.
  EXPECT_EQ(QuestEvents(), "");
  AddNpcText(kText + 2, {{1.0f, "At last.", nullptr}});
  EXPECT_EQ(QuestEvents(), "GOSSIP_SHOW;");
  EXPECT_EQ(Value("GetGossipText()"), "At last.");
  Open(kTwoOptions, {}, kText + 3);
  QuestEvents();
  // The server's answer that the record does not exist ends the waiting conversation.
  g_npcTextCache.RecordNotFound(int32_t(kText + 3));
  EXPECT_EQ(QuestEvents(), "GOSSIP_CLOSED;");
  EXPECT_EQ(GossipGetNpc(), 0u);
  g_npcTextCache.RemoveRecord(int32_t(kText + 2));
}

TEST_F(GossipInfoTest, SelectionsSendTheirRequests) {
  Open(kTwoOptions, kQuests);
  TakeSent();
  EXPECT_TRUE(Raises("SelectGossipOption('x')", "Usage: SelectGossipOption(index)"));
  // Script indexes start at 1. With two options, two available quests and one active quest, each
  // of these falls outside its list and is ignored without an error.
  for (const char* nothing : {"SelectGossipOption(3)", "SelectGossipOption(0)", "SelectGossipAvailableQuest(3)",
                              "SelectGossipActiveQuest(2)", "SelectGossipActiveQuest(0)"})
    ASSERT_TRUE(Run(nothing)) << nothing;
  EXPECT_TRUE(SentOps().empty());
  ASSERT_TRUE(Run("SelectGossipOption(2)"));
  std::vector<std::vector<uint8_t>> sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  // The second option goes out as 1, after the steward's GUID.
  EXPECT_EQ(sent[0], (testupdate::Bytes().u32(CMSG_GOSSIP_SELECT_OPTION).u64(kSteward).u32(1).b));
  EXPECT_EQ(GossipGetNpc(), kSteward);  // an option leaves the conversation open
  QuestEvents();
  // Status 2 is asked about, status 0 turned in; both end the conversation.
  ASSERT_TRUE(Run("SelectGossipAvailableQuest(1)"));
  EXPECT_EQ(SentOps(), std::vector<uint32_t>{CMSG_QUESTGIVER_QUERY_QUEST});
  EXPECT_EQ(QuestEvents(), "GOSSIP_CLOSED;");
  // The selection ended the conversation, so each further one needs a new message.
  Open(kTwoOptions, kQuests);
  ASSERT_TRUE(Run("SelectGossipAvailableQuest(2)"));
  sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (testupdate::Bytes().u32(CMSG_QUESTGIVER_COMPLETE_QUEST).u64(kSteward).u32(502).b));
  Open(kTwoOptions, kQuests);
  ASSERT_TRUE(Run("SelectGossipActiveQuest(1)"));
  sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (testupdate::Bytes().u32(CMSG_QUESTGIVER_COMPLETE_QUEST).u64(kSteward).u32(501).b));
}

TEST_F(GossipInfoTest, EveryCloseFiresGossipClosed) {
  // The event fires even when no gossip is open.
  ASSERT_TRUE(Run("CloseGossip()"));
  EXPECT_EQ(QuestEvents(), "GOSSIP_CLOSED;");
  Open(kTwoOptions, kQuests);
  QuestEvents();
  ASSERT_TRUE(Deliver(SMSG_GOSSIP_COMPLETE, {}));
  EXPECT_EQ(QuestEvents(), "GOSSIP_CLOSED;");
  EXPECT_EQ(NpcInteractionGetGuid(), 0u);
  // Leaving the world closes once and forgets the lists.
  Open(kTwoOptions, kQuests);
  QuestEvents();
  GameUIModulesLeaveWorld();
  EXPECT_EQ(QuestEvents(), "GOSSIP_CLOSED;");
  GameUIModulesEnterWorld();
  // Entering again must not bring back the old conversation's data.
  EXPECT_EQ(Count("GetGossipOptions()"), "0");
  EXPECT_EQ(Count("GetGossipAvailableQuests()"), "0");
  EXPECT_EQ(Value("GetGossipText()"), "");
}

TEST_F(GossipInfoTest, TheHubClosesOnlyTheWindowThatHoldsTheObject) {
  Open(kTwoOptions, {});
  // The quest dialogue's interaction with the boar ends the gossip's with the steward.
  QuestFrameSetState(meleetest::kBoar, 1, "Hunt", 500);
  // The first event is from Open. Setting the dialogue's state adds no quest event of its own
  // here.
  EXPECT_EQ(QuestEvents(), "GOSSIP_SHOW;GOSSIP_CLOSED;");
  // A gossip still holding an older GUID stays when the quest giver's ends.
  g_gossip.npc = kSteward;
  NpcInteractionEnd();
  EXPECT_EQ(QuestEvents(), "QUEST_FINISHED;");
  EXPECT_EQ(GossipGetNpc(), kSteward);
  // Both holding the same NPC: the gossip is tested first and only it closes.
  QuestFrameSetState(kSteward, 1, "Hunt", 500);
  // Set once more after the state call, so that both windows hold the steward when the interaction
  // ends.
  g_gossip.npc = kSteward;
  QuestEvents();
  NpcInteractionEnd();
  EXPECT_EQ(QuestEvents(), "GOSSIP_CLOSED;");
  EXPECT_EQ(QuestFrameGetGiver(), kSteward);
}

TEST_F(GossipInfoTest, CountsBeyondTheTablesAreCutAndUnknownIconsTalk) {
  std::vector<Option> options;
  for (uint32_t i = 0; i < 17; ++i) options.push_back({i, i == 3 ? 11u : 1u, "Option " + std::to_string(i)});
  std::vector<Quest> quests;
  for (uint32_t i = 0; i < 9; ++i) quests.push_back({600 + i, 2, 1, "Quest " + std::to_string(i)});
  Open(options, quests);
  // Of 17 options 16 are kept, at two results each; result 31 is therefore the text of the
  // sixteenth, "Option 15".
  EXPECT_EQ(Count("GetGossipOptions()"), "32");
  EXPECT_EQ(Value("GetGossipOptions()", 8), "gossip");  // icon 11
  EXPECT_EQ(Value("GetGossipOptions()", 31), "Option 15");
  // Of 9 quests 7 are kept, again at two results each.
  EXPECT_EQ(Count("GetGossipAvailableQuests()"), "14");
  // The longest texts fit: cut to their buffers, never refused.
  Open({{0, 0, std::string(3000, 'a')}}, {{700, 2, 1, std::string(100, 'b')}});
  // One character of each buffer is the terminator, so 2048 and 64 leave 2047 and 63.
  EXPECT_EQ(Value("string.len(GetGossipOptions())"), "2047");
  EXPECT_EQ(Value("string.len(GetGossipAvailableQuests())"), "63");
}

TEST_F(GossipInfoTest, CutMessagesAreDroppedAtEveryLength) {
  Open(kTwoOptions, kQuests);
  QuestEvents();
  // Names another NPC than the open gossip, so a partly accepted message would show as a changed
  // GUID.
  const std::vector<uint8_t> whole = GossipMessage(0xF130000D05000102ull, kText, kTwoOptions, kQuests);
  for (size_t length = 0; length < whole.size(); ++length) {
    ASSERT_TRUE(Deliver(SMSG_GOSSIP_MESSAGE, std::vector<uint8_t>(whole.begin(), whole.begin() + long(length))));
    ASSERT_EQ(GossipGetNpc(), kSteward) << length;
  }
  EXPECT_EQ(QuestEvents(), "");
  EXPECT_EQ(Value("GetGossipOptions()", 1), "Show me where I can fly.");
  // A count that the message cannot hold ends it too.
  testupdate::Bytes huge;
  // Claims 4294967295 options but carries just two more words; the reader must stop at the end of
  // the data.
  huge.u64(kSteward).u32(kText).u32(0xFFFFFFFFu).u32(1).u32(0);
  ASSERT_TRUE(Deliver(SMSG_GOSSIP_MESSAGE, huge.b));
  EXPECT_EQ(QuestEvents(), "");
  // The bodies hold no zero byte, so a string in them would have no end. Only the handling of the
  // message is checked.
  for (size_t length = 0; length < 24; ++length) ASSERT_TRUE(Deliver(SMSG_GOSSIP_POI, std::vector<uint8_t>(length, 1)));
}

}  // namespace
