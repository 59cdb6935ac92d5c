// The trainer window over the panels' test world: its session, the grouping and
// order of the three trainer kinds, filters and collapsing, purchases, the
// re-judgement, the server's bad counts and states, and the spell statistics.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ClassTrainerFrame.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "GameUIScriptModules.h"
#include "Net/Opcodes.h"
#include "NpcInteraction.h"
#include "PanelsTestSupport.h"
#include "PlayerMerchant.h"
#include "PlayerPanelHooks.h"
#include "TableRows.h"
#include "TrainerPanelsInstall.h"
#include "TrainerPanelsTestJoins.h"
#include "UnitSpellHooks.h"

namespace {

// Open reports this NPC as the sender of its lists, and the purchase test reads the same value
// back from bytes 4 to 11 of the sent messages.
const uint64_t kTrainer = 0xF130000000000600ull;

// The spells the player is taken to know. It has file scope because the hook's lambda captures
// nothing, and SetUp clears it because it outlives a single test.
std::set<uint32_t> s_known;
// Storage behind the pointers AbilityOf returns, so a record is still there after the call. A row
// of kLines writes the slot with its own index, so kLines may not grow beyond eight rows without
// this array growing too.
SkillLineAbilityRec s_abilities[8];

// Fire 6501, Frost 6502, Arcane 6503; 6505 has no line.
const SkillLineAbilityRec* AbilityOf(uint32_t, uint32_t, uint32_t spell) {
  // The two unnamed arguments play no part; the spell alone picks the row. 6507 and 6509 are
  // spells that the lessons 6506 and 6508 teach, which is how those lessons get a skill line
  // although they have no row themselves.
  const struct {
    uint32_t spell;
    int32_t line;
  } kLines[] = {{6501, 6501}, {6504, 6501}, {6511, 6501}, {6502, 6502}, {6507, 6502}, {6503, 6503}, {6509, 6503}};
  for (uint32_t i = 0; i < sizeof(kLines) / sizeof(kLines[0]); ++i) {
    if (kLines[i].spell != spell) continue;
    // The slot is emptied before its two columns are set, so nothing is left from an earlier
    // lookup. Two lookups of one spell return the same address.
    s_abilities[i] = SkillLineAbilityRec{};
    s_abilities[i].m_col1 = kLines[i].line;
    s_abilities[i].m_col2 = int32_t(spell);
    return &s_abilities[i];
  }
  // A null answer means the spell has no skill line; the grouping test relies on it for 6505.
  return nullptr;
}

void LoadTables() {
  // The tables are global and stay loaded for the later tests, so they are written once per run.
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  dbtest::KdbcWriter lines(SkillLineRec::kColumnKinds);
  tablerows::Row(lines, {{0, 6501}}, {{3, "Fire"}});
  tablerows::Row(lines, {{0, 6502}}, {{3, "Frost"}});
  // The lower-case name tells the two orders apart: compared by bytes, "arcane" would come after
  // "Frost", while the tests expect it first.
  tablerows::Row(lines, {{0, 6503}}, {{3, "arcane"}});
  tablerows::Load(&g_skillLineDB, lines);
  dbtest::KdbcWriter casts(SpellCastTimesRec::kColumnKinds);
  // The two rows lie on either side of the minute limit: 60000 ms is shown as "1 min", and 59999
  // ms as "59 sec".
  tablerows::Row(casts, {{0, 1}, {1, 60000}});
  tablerows::Row(casts, {{0, 2}, {1, 59999}});
  tablerows::Load(&g_spellCastTimesDB, casts);
}

// One service of a test's list, holding just the values the tests vary; Open sends zero for the
// rest.
struct SERVICE {
  uint32_t spell;
  // 0 is available, 1 unavailable and 2 used. The tests also send 3 and 9 to see what becomes of
  // values beyond these.
  uint8_t state;
  uint8_t level;
  uint32_t skillValue;
  uint32_t pointCost;
};

// Puts the trainer window on top of the panels' test world. A test hands a list to Open, which
// goes through the player's hooks, then drives the window with script calls in Run and compares
// the visible rows, the recorded events and the sent messages.
class ClassTrainerFrameTest : public PanelsTest {
protected:
  void SetUp() override {
    PanelsTest::SetUp();
    LoadTables();
    s_known.clear();
    // The two replaced hooks go into a copy of the current set, so the others keep working.
    UNITSPELLHOOKS hooks = UnitSpellHooks();
    hooks.activePlayerKnowsSpell = [](uint32_t spell) { return s_known.count(spell) != 0; };
    hooks.skillLineAbilityByRace = AbilityOf;
    UnitSpellSetHooks(&hooks);
    TrainerPanelsTestInstall();
    GameUIScriptModule(GAMEUISCRIPT_CLASS_TRAINER).registerFunctions();
    ClassTrainerFrameEnterWorld();
    // Recording starts after the window has entered the world, so a test's first recorded event
    // comes from its own calls.
    m_events.Start({"TRAINER_SHOW", "TRAINER_UPDATE", "TRAINER_CLOSED"});
    // The window takes its texts from these script globals. Short words make the expected rows
    // easy to read: "Known", "Steps" and "Recipes" are the headers that don't come from the
    // SkillLine table.
    Run("TRAINER_CAST_TIME_MIN = '%d min' TRAINER_CAST_TIME_SEC = '%d sec' KNOWN_TALENTS_HEADER = 'Known'"
        " TRADESKILL_SERVICE_STEP = 'Steps' TRADESKILL_SERVICE_LEARN = 'Recipes'");
  }
  void TearDown() override {
    // The window leaves the world while its script functions and joins are still in place; the
    // spell hooks go last, just before the base world.
    ClassTrainerFrameLeaveWorld();
    GameUIScriptModule(GAMEUISCRIPT_CLASS_TRAINER).unregisterFunctions();
    TrainerPanelsRemove();
    ClassTrainerFrameShutdown();
    UnitSpellSetHooks(nullptr);
    PanelsTest::TearDown();
  }

  // The server's list through the player's hooks, as its handler hands it on.
  void Open(uint32_t type, const std::vector<SERVICE>& services) {
    // One spare zero keeps the shared array non-empty even for an empty list. All these arrays end
    // with this call, while the tests look at the window afterwards.
    std::vector<uint32_t> spells, values, costs, zeros(services.size() + 1, 0);
    std::vector<uint8_t> states, levels;
    for (const SERVICE& s : services) {
      spells.push_back(s.spell);
      states.push_back(s.state);
      levels.push_back(s.level);
      values.push_back(s.skillValue);
      costs.push_back(s.pointCost);
    }
    // The kind of trainer is set first, because the list handed over next doesn't carry it and the
    // grouping depends on it.
    PlayerPanelHooks().classTrainerSetNpc(kTrainer, type);
    // The arrays run in parallel: index i of each belongs to service i. They are matched to the
    // members by position alone, so their order here must follow the struct's.
    TRAINERSERVICES list = {uint32_t(services.size()),
                            spells.data(),
                            zeros.data(),
                            costs.data(),
                            zeros.data(),
                            levels.data(),
                            zeros.data(),
                            values.data(),
                            zeros.data(),
                            {zeros.data(), zeros.data(), zeros.data()},
                            states.data(),
                            "Hail"};
    PlayerPanelHooks().classTrainerSetServices(list);
  }

  // The visible list: "name/type" per row.
  std::string Rows() {
    // The third result is the row's kind. The name goes through tostring, so a row without one
    // reads "nil" instead of raising an error in the concatenation.
    Run("local t = {} for i = 1, GetNumTrainerServices() do local n, _, k = GetTrainerServiceInfo(i)"
        " t[#t + 1] = tostring(n) .. '/' .. k end rows = table.concat(t, ' ')");
    const char* text = nullptr;
    return FrameScript_GetGlobalString("rows", &text) && text ? text : "";
  }
};

}  // namespace

TEST_F(ClassTrainerFrameTest, SessionAndGreeting) {
  Open(TRAINER_TYPE_TRADESKILL, {{6501, 0, 4, 0, 0}, {6502, 2, 10, 0, 0}});
  EXPECT_EQ(NpcInteractionGetGuid(), kTrainer);
  EXPECT_EQ(ClassTrainerGetEntryCount(), 3u);  // two services and the recipes' header
  EXPECT_STREQ(ClassTrainerGetGreeting(), "Hail");
  EXPECT_EQ(Value("GetTrainerGreetingText()"), "Hail");
  EXPECT_EQ(Value("IsTradeskillTrainer()"), "1");
  // Closing ends the interaction, whose window close finds the session already shut.
  ClassTrainerSetNpc(0, 0);
  EXPECT_EQ(NpcInteractionGetGuid(), 0u);
  EXPECT_EQ(ClassTrainerGetEntryCount(), 0u);
  EXPECT_EQ(ClassTrainerGetService(0), nullptr);
  EXPECT_EQ(Value("IsTalentTrainer()"), "1");  // no trainer open
  EXPECT_EQ(m_events.Take(), "TRAINER_SHOW;TRAINER_CLOSED;");
  // Setting the NPC without a list shows nothing. TRAINER_SHOW belongs to the arrival of the
  // services, so the events below hold the close alone.
  ClassTrainerSetNpc(kTrainer, 2);
  // The opposite direction to the first half: here the interaction ends first and takes the
  // trainer session with it.
  NpcInteractionEnd();
  EXPECT_EQ(ClassTrainerGetNpc(), 0u);
  EXPECT_EQ(m_events.Take(), "TRAINER_CLOSED;");
}

TEST_F(ClassTrainerFrameTest, ClassTrainerGroupsByLineThenLevelSkillAndName) {
  // Both Fire services have level 8 and skill 0, so the name decides and Spell6501 comes before
  // Spell6504, against the sent order. In Frost the level decides, 4 before 6; lesson 6506 is
  // there because it teaches 6507.
  Open(TRAINER_TYPE_CLASS, {{6504, 0, 8, 0, 0},
                            {6501, 1, 8, 0, 0},
                            {6502, 0, 4, 0, 0},
                            {6503, 2, 2, 0, 0},
                            {6505, 0, 1, 0, 0},
                            {6506, 0, 6, 0, 0}});
  // Headers by name without case; 6505 has no line and is dropped; the used one is
  // hidden, and with it the header that has no other service.
  EXPECT_EQ(Rows(),
            "Fire/header Spell6501/unavailable Spell6504/available Frost/header Spell6502/available "
            "Train Frost Armor/available");
  // The list of skill lines doesn't depend on the filters: arcane is in it although its only
  // service is hidden.
  EXPECT_EQ(Value("GetTrainerSkillLines()", 1), "arcane");
  EXPECT_EQ(Value("GetTrainerSkillLines()", 3), "Frost");
  EXPECT_EQ(Value("GetTrainerSelectionIndex()"), "1");
  // The list asked for no skill, and the function still gives three results: no name, rank 0 and a
  // requirement that counts as met.
  EXPECT_EQ(Value("GetTrainerServiceSkillReq(2)", 1), "nil");
  EXPECT_EQ(Value("GetTrainerServiceSkillReq(2)", 2), "0");
  EXPECT_EQ(Value("GetTrainerServiceSkillReq(2)", 3), "1");
  // "all" shows the used service too.
  Run("SetTrainerServiceTypeFilter('all')");
  // Six services were sent and one was dropped, which leaves five; with the three headers that
  // makes 8.
  EXPECT_EQ(ClassTrainerGetVisibleCount(), 8u);
  EXPECT_EQ(m_events.Take(), "TRAINER_SHOW;TRAINER_UPDATE;");
}

TEST_F(ClassTrainerFrameTest, TalentTrainerKnownHeaderFirstAndHiddenRanks) {
  // The used service goes under the "Known" header instead of its own line, so Frost gets no
  // header at all.
  Open(TRAINER_TYPE_TALENT, {{6501, 0, 1, 0, 5}, {6502, 2, 1, 0, 5}, {6503, 1, 1, 0, 5}, {6504, 3, 1, 0, 5}});
  // Available plus used at first; state 3 is never shown.
  EXPECT_EQ(Rows(), "Known/header Spell6502/used Fire/header Spell6501/available");
  // Without a third argument the call switches this one type and leaves the others as they were.
  Run("SetTrainerServiceTypeFilter('unavailable', 1)");
  // "Known" stays on top although "arcane" and "Fire" both sort before it by name.
  EXPECT_EQ(Rows(), "Known/header Spell6502/used arcane/header Spell6503/unavailable Fire/header Spell6501/available");
  Run("SetTrainerServiceTypeFilter('all')");
  // Three headers, Known, arcane and Fire, with one service each.
  EXPECT_EQ(ClassTrainerGetVisibleCount(), 6u);  // 6504 in state 3 stays hidden
  EXPECT_EQ(Value("IsTalentTrainer()"), "1");
}

TEST_F(ClassTrainerFrameTest, TradeSkillTrainerStepsBeforeRecipesBySkill) {
  // The step 6512 is sent in the middle and still comes first under its own header; the recipes
  // follow by skill value, 10 before 50.
  Open(TRAINER_TYPE_TRADESKILL, {{6502, 0, 1, 50, 0}, {6512, 0, 1, 0, 0}, {6501, 0, 1, 10, 0}});
  EXPECT_EQ(Rows(), "Steps/header Journeyman/available Recipes/header Spell6501/available Spell6502/available");
  EXPECT_EQ(Value("IsTrainerServiceSkillStep(2)"), "1");
}

TEST_F(ClassTrainerFrameTest, FiltersCollapseAndTheirErrors) {
  Open(TRAINER_TYPE_CLASS, {{6501, 0, 1, 0, 0}, {6502, 1, 1, 0, 0}, {6503, 0, 1, 0, 0}});
  // The number is a visible row, headers included. All open, the rows are arcane 1, 6503 2, Fire
  // 3, 6501 4, Frost 5 and 6502 6.
  Run("CollapseTrainerSkillLine(1)");  // arcane: its header stays
  EXPECT_EQ(Rows(), "arcane/header Fire/header Spell6501/available Frost/header Spell6502/unavailable");
  EXPECT_EQ(Value("GetTrainerServiceInfo(1)", 4), "nil");
  // Row 0 stands for all headers at once, here and in the expand call below.
  Run("CollapseTrainerSkillLine(0)");
  EXPECT_EQ(Rows(), "arcane/header Fire/header Frost/header");
  // The third argument makes the choice exclusive and turns the other types off. Frost then has no
  // service that passes the filter and loses its header, unlike a collapsed line, which keeps it.
  Run("ExpandTrainerSkillLine(0) SetTrainerServiceTypeFilter('available', 1, 1)");
  EXPECT_EQ(Rows(), "arcane/header Spell6503/available Fire/header Spell6501/available");
  EXPECT_EQ(Value("GetTrainerServiceTypeFilter('UNAVAILABLE')"), "nil");
  // Here 3 is a place in the list of skill lines (arcane, Fire, Frost), not a visible row.
  Run("SetTrainerServiceTypeFilter('all') SetTrainerSkillLineFilter(3, 1, 1)");
  EXPECT_EQ(Rows(), "Frost/header Spell6502/unavailable");
  // Place 0 asks about all lines together, and two of the three are switched off.
  EXPECT_EQ(Value("GetTrainerSkillLineFilter(0)"), "nil");
  // The cases in turn: an unknown type, a type without the flag that "all" can leave out, a place
  // beyond the three lines for setting and for reading, a row that is a service and not a header,
  // and a missing index.
  for (const char* bad : {"SetTrainerServiceTypeFilter('rare', 1)", "SetTrainerServiceTypeFilter('used')",
                          "SetTrainerSkillLineFilter(4, 1)", "GetTrainerSkillLineFilter(4)",
                          "CollapseTrainerSkillLine(2)", "GetTrainerServiceInfo()"})
    EXPECT_FALSE(Run(bad)) << bad;
  EXPECT_EQ(Rows(), "Frost/header Spell6502/unavailable");  // errors change nothing
}

TEST_F(ClassTrainerFrameTest, BuyingSendsOnePerVisibleAvailableService) {
  Open(TRAINER_TYPE_CLASS, {{6501, 0, 1, 0, 0}, {6502, 1, 1, 0, 0}, {6503, 0, 1, 0, 0}, {6504, 2, 1, 0, 0}});
  // Drops whatever opening the window has sent, so the count below covers the purchase alone.
  TakeSent();
  Run("BuyTrainerService(0)");
  std::vector<std::vector<uint8_t>> sent = TakeSent();
  // Row 0 buys whatever can be bought: of the four services 6502 is unavailable and 6504 is used
  // and hidden.
  ASSERT_EQ(sent.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    // Two bytes of size would not fit here: the layout is 4 bytes of opcode, 8 of guid and 4 of
    // spell id, low byte first.
    ASSERT_EQ(sent[i].size(), 16u);
    EXPECT_EQ(sent[i][0] | sent[i][1] << 8, int(CMSG_TRAINER_BUY_SPELL));
    uint64_t guid = 0;
    for (int b = 0; b < 8; ++b) guid |= uint64_t(sent[i][4 + b]) << (8 * b);
    EXPECT_EQ(guid, kTrainer);
  }
  // The purchases follow the visible rows and not the server's order: arcane's 6503 stands above
  // Fire's 6501.
  EXPECT_EQ(sent[0][12] | sent[0][13] << 8, 6503);
  EXPECT_EQ(sent[1][12] | sent[1][13] << 8, 6501);
  Run("BuyTrainerService(1) BuyTrainerService(6) BuyTrainerService(99)");  // a header, unavailable, outside
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(ClassTrainerFrameTest, LearningReJudgesTheList) {
  Open(TRAINER_TYPE_CLASS, {{6506, 0, 1, 0, 0}, {6508, 1, 1, 0, 0}});
  EXPECT_EQ(Rows(), "arcane/header Train Arcane Shot/unavailable Frost/header Train Frost Armor/available");
  // Knowing 6507 settles both lessons: 6506 teaches it and 6508 requires it. The set changes
  // silently, so the list stays as it is until the update hook runs.
  s_known.insert(6507);
  m_events.Take();
  PlayerPanelHooks().classTrainerUpdateList();
  // Learned: used and hidden with its header; the other has no requirement left.
  EXPECT_EQ(Rows(), "arcane/header Train Arcane Shot/available");
  EXPECT_EQ(m_events.Take(), "TRAINER_UPDATE;");
}

TEST_F(ClassTrainerFrameTest, ServerStatesAndCountsAreBounded) {
  // A state byte of 9 counts as unavailable.
  Open(TRAINER_TYPE_CLASS, {{6501, 9, 1, 0, 0}});
  // The service is still listed, since unavailable ones are shown at a class trainer by default.
  EXPECT_EQ(Rows(), "Fire/header Spell6501/unavailable");
  // A list longer than the window's capacity is cut.
  std::vector<SERVICE> many(5000, SERVICE{6501, 0, 1, 0, 0});
  Open(TRAINER_TYPE_CLASS, many);
  // 1024 services are kept, plus the one Fire header. The copies of one spell count separately and
  // are not merged.
  EXPECT_EQ(ClassTrainerGetEntryCount(), 1025u);
  // The records are reused by a shorter list.
  Open(TRAINER_TYPE_CLASS, {{6502, 0, 1, 0, 0}});
  EXPECT_EQ(Rows(), "Frost/header Spell6502/available");
}

TEST_F(ClassTrainerFrameTest, CastTimesInMinutesFromSixtySecondsAndPassiveStats) {
  Open(TRAINER_TYPE_CLASS, {{6506, 0, 1, 0, 0}, {6508, 0, 1, 0, 0}, {6510, 0, 1, 0, 0}});
  EXPECT_EQ(Rows(),
            "arcane/header Train Arcane Shot/available Fire/header Train Toughness/available Frost/header "
            "Train Frost Armor/available");
  // Row 6 is Train Frost Armor and row 2 Train Arcane Shot, because the headers take rows 1, 3 and
  // 5.
  EXPECT_EQ(Value("GetTrainerServiceSpellStats(6)", 4), "1 min");
  EXPECT_EQ(Value("GetTrainerServiceSpellStats(2)", 4), "59 sec");
  // Toughness is passive: the first result says so, and the remaining four stay nil.
  EXPECT_EQ(Value("GetTrainerServiceSpellStats(4)", 1), "1");
  for (int r = 2; r <= 5; ++r) EXPECT_EQ(Value("GetTrainerServiceSpellStats(4)", r), "nil");
  EXPECT_EQ(Value("GetTrainerServiceSpellStats(1)", 1), "nil");  // a header
  // An index that isn't a number is an error, while a header's row just gives nil.
  EXPECT_FALSE(Run("GetTrainerServiceSpellStats('x')"));
}

TEST_F(ClassTrainerFrameTest, ServerListThroughThePlayersHandler) {
  // The steward's list of the interaction's NPC: a count of 100,000 over two
  // services, the second with a state byte of 9.
  NpcInteractionSet(meleetest::kBoar, NPC_INTERACTION_DISTANCE_SQ);
  testupdate::Bytes body;
  // The count is far larger than the body. Two records take 76 bytes, and the greeting with its
  // closing zero takes 5, too few for a third record of 38.
  body.u64(meleetest::kBoar).u32(TRAINER_TYPE_CLASS).u32(100000);
  for (uint32_t spell : {6501u, 6502u}) {
    // The field order is the message's own: spell, state, cost, two words, level, then five more
    // words. The cost of 100 is read back from row 2 below.
    body.u32(spell).u8(spell == 6502 ? 9 : 0).u32(100).u32(0).u32(0).u8(1).u32(0).u32(0).u32(0).u32(0).u32(0);
  }
  for (char c : std::string("Hail")) body.u8(uint8_t(c));
  body.u8(0);
  CDataStore msg;
  msg.PutData(body.b.data(), uint32_t(body.b.size()));
  msg.Finalize();
  PlayerOnTrainerMessage(nullptr, SMSG_TRAINER_LIST, 0, &msg);
  EXPECT_EQ(ClassTrainerGetNpc(), meleetest::kBoar);
  EXPECT_EQ(Rows(), "Fire/header Spell6501/available Frost/header Spell6502/unavailable");
  EXPECT_EQ(Value("GetTrainerServiceCost(2)"), "100");
  EXPECT_EQ(Value("GetTrainerGreetingText()"), "Hail");
}

TEST_F(ClassTrainerFrameTest, RecipeItemStatsWaitForTheItemRecord) {
  Run("ITEM_BIND_ON_EQUIP = 'Binds when equipped' INVTYPE_WEAPON = 'One-Hand' ITEM_QUALITY1_DESC = 'Common'");
  Open(TRAINER_TYPE_TRADESKILL, {{6513, 0, 1, 0, 0}});
  EXPECT_EQ(Rows(), "Recipes/header Train Sample Stew/available");
  // Drops the event of the opening, so that the updates counted below come from the item's
  // arrival.
  m_events.Take();
  // Not cached: no lines now, an update when the record arrives.
  EXPECT_EQ(Value("GetTrainerServiceItemStats(2)"), "nil");
  EXPECT_EQ(Value("GetTrainerServiceIcon(2)"), "nil");
  AddItem(6590, "Sample Stew", 2);  // a one-handed weapon of quality 1, bound when equipped
  // Both asking functions' callbacks refresh the list.
  EXPECT_EQ(m_events.Take(), "TRAINER_UPDATE;TRAINER_UPDATE;");
  // A line that applies takes the next result, in the order quality, binding, slot; a missing one
  // leaves no gap.
  EXPECT_EQ(Value("GetTrainerServiceItemStats(2)", 1), "Common");
  EXPECT_EQ(Value("GetTrainerServiceItemStats(2)", 2), "Binds when equipped");
  EXPECT_EQ(Value("GetTrainerServiceItemStats(2)", 3), "One-Hand");
  EXPECT_EQ(Value("GetTrainerServiceItemStats(2)", 4), "nil");  // no level, skill or statistics
  EXPECT_EQ(Value("GetTrainerServiceItemStats(1)"), "nil");     // a header makes nothing
}
