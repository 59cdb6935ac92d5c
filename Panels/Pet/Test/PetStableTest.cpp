// The pet bar, the pet's status and the stable over the melee tests' world: the
// active player with its summoned wolf (creature records in the cache), written
// Spell, SpellIcon, CreatureFamily, ItemPetFood, PetLoyalty, PetPersonality and
// StableSlotPrices tables; the pet's bar arrives by the player's SMSG_PET_SPELLS.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "FrameScript.h"
#include "GameErrors.h"
#include "GameUI.h"
#include "GameUIServices.h"
#include "MeleeTestSupport.h"
#include "Net/Opcodes.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PetInfo.h"
#include "PetPanelsInstall.h"
#include "PetPanelsTestJoins.h"
#include "PlayerSpells.h"
#include "PlayerWords.h"
#include "StableInfo.h"
#include "TableRows.h"

namespace {

using tablerows::FloatBits;
using tablerows::Load;
using tablerows::Row;
using testupdate::Bytes;

enum : int32_t {
  kBite = 6760,
  kGrowl = 6761,
  kEndurance = 6762,
  kClaw = 6763,
  kIcon = 6751,
  kActiveIcon = 6752,
  kWolfFamily = 6770,
  kGreedyFamily = 6771,
  kWolfEntry = 6780,
  kBoarEntry = 6781,
  kUnknownEntry = 6782,
};
const uint64_t kMaster = 0xF130000D05000101ull;
const uint64_t kWolf = meleetest::kWolf;

// An action word holds its type in the top byte, 7 for orders and 6 for modes, and the id in the
// low bits. Wait is order 0, so its word is still not zero, unlike an empty slot.
const uint32_t kAttack = 7u << 24 | 2, kFollow = 7u << 24 | 1, kWait = 7u << 24, kDefensive = 6u << 24 | 1;
// Flag bits above the type: the first permits autocast, the second says it is on.
const uint32_t kAllowed = 0x80000000u, kOn = 0x40000000u;
// Type 1 is a spell. Bite may autocast but starts off, Growl starts on, so toggling and moving can
// be told apart.
const uint32_t kBiteWord = 1u << 24 | kBite | kAllowed, kGrowlWord = 1u << 24 | kGrowl | kAllowed | kOn;

// Fills eight neighbouring text columns with the same string, so a lookup finds it whichever of
// these locale columns it reads.
std::map<size_t, std::string> Loc(size_t first, const std::string& text) {
  std::map<size_t, std::string> texts;
  for (size_t c = first; c < first + 8; ++c) texts[c] = text;
  return texts;
}

void LoadTables() {
  dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
  // The name and rank columns do not overlap (111 to 118 and 120 to 127), so both maps merge into
  // one row.
  std::map<size_t, std::string> bite = Loc(111, "Bite"), rank = Loc(120, "Rank 1");
  bite.insert(rank.begin(), rank.end());
  Row(spells, {{0, kBite}, {108, kIcon}, {109, kActiveIcon}}, bite);
  Row(spells, {{0, kGrowl}, {108, kIcon}}, Loc(111, "Growl"));
  // The 0x40 in column 5 makes this the passive spell that the bar must refuse.
  Row(spells, {{0, kEndurance}, {5, 0x40}, {108, kIcon}}, Loc(111, "Endurance"));
  Row(spells, {{0, kClaw}, {108, kIcon}}, Loc(111, "Claw"));
  Load(&g_spellDB, spells);
  dbtest::KdbcWriter icons(SpellIconRec::kColumnKinds);
  Row(icons, {{0, kIcon}}, {{1, "Interface\\Icons\\Bite"}});
  Row(icons, {{0, kActiveIcon}}, {{1, "Interface\\Icons\\BiteOn"}});
  Load(&g_spellIconDB, icons);
  dbtest::KdbcWriter families(CreatureFamilyRec::kColumnKinds);
  std::map<size_t, std::string> wolf = Loc(8, "Wolf");
  wolf[17] = "Interface\\Icons\\Wolf";
  // The food mask 0x5 has bits 0 and 2 set, which stand for food ids 1 and 3: Meat and Bread.
  Row(families, {{0, kWolfFamily}, {7, 0x5}}, wolf);
  Row(families, {{0, kGreedyFamily}, {7, -1}}, Loc(8, "Greedy"));
  Load(&g_creatureFamilyDB, families);
  dbtest::KdbcWriter foods(ItemPetFoodRec::kColumnKinds);
  Row(foods, {{0, 1}}, Loc(1, "Meat"));
  Row(foods, {{0, 2}}, Loc(1, "Fish"));
  Row(foods, {{0, 3}}, Loc(1, "Bread"));
  // Id 40 lies outside a 32-bit mask, so even the family with every bit set must not list it.
  Row(foods, {{0, 40}}, Loc(1, "Beyond"));
  Load(&g_itemPetFoodDB, foods);
  dbtest::KdbcWriter loyalty(PetLoyaltyRec::kColumnKinds);
  Row(loyalty, {{0, 1}}, Loc(1, "Rebellious"));
  Row(loyalty, {{0, 2}}, Loc(1, "Unruly"));
  Load(&g_petLoyaltyDB, loyalty);
  dbtest::KdbcWriter personalities(PetPersonalityRec::kColumnKinds);
  // Three groups of three values. The status test expects 2,100,0.5, the second place of the last
  // two groups, with 1.0 given as 100.
  Row(personalities, {{0, 1},
                      {10, 100},
                      {11, 200},
                      {12, 300},
                      {13, FloatBits(0.75f)},
                      {14, FloatBits(1.0f)},
                      {15, FloatBits(1.25f)},
                      {16, FloatBits(-1.0f)},
                      {17, FloatBits(0.5f)},
                      {18, FloatBits(1.0f)}});
  Load(&g_petPersonalityDB, personalities);
  dbtest::KdbcWriter prices(StableSlotPricesRec::kColumnKinds);
  Row(prices, {{0, 1}, {1, 500}});
  Row(prices, {{0, 2}, {1, 1000}});
  // A third price exists although only two slots are sold, so the refused purchase in the tests
  // comes from the limit and not from a missing row.
  Row(prices, {{0, 3}, {1, 2000}});
  Load(&g_stableSlotPricesDB, prices);
}

// Zeroes the record first, so the family is its only filled field, then puts it in the cache under
// the given entry.
void AddCreature(int32_t entry, uint32_t family) {
  CreatureStats_C record;
  std::memset(static_cast<void*>(&record), 0, sizeof(record));
  record.m_family = family;
  g_creatureCache.AddRecord(&record, entry);
}

// The fixture builds a player with a summoned wolf, installs the panels and registers their script
// functions. Tests then deliver server messages, run script text and compare the resulting events
// and sent bytes.
class PetStableTest : public meleetest::MeleeWorld {
protected:
  void SetUp() override {
    // The tables are globals that stay loaded from test to test, so only the first test fills
    // them.
    if (!g_creatureFamilyDB.IsLoaded()) LoadTables();
    MeleeWorld::SetUp();
    AddCreature(kWolfEntry, kWolfFamily);
    AddCreature(kBoarEntry, kGreedyFamily);
    // The 64-bit GUID is split over two 32-bit fields, low half first.
    m_player = AddActivePlayer({{UNIT_FIELD_SUMMON, uint32_t(kWolf)}, {UNIT_FIELD_SUMMON + 1, uint32_t(kWolf >> 32)}});
    // The field values return in the status test: 40 of 100 experience, 2 in the second byte as
    // loyalty level Unruly, and 3 and 7 from one word as the training points.
    AddUnit(kWolf, 3, 2,
            {{OBJECT_FIELD_ENTRY, kWolfEntry},
             {UNIT_FIELD_SUMMONEDBY, uint32_t(meleetest::kPlayer)},
             {UNIT_FIELD_FLAGS, 0x30},
             {6 + 19, 250},
             {UNIT_FIELD_BYTES_1, 2u << 8},
             {6 + 135, 40},
             {6 + 136, 100},
             {6 + 143, 3u << 16 | 7}});
    PetPanelsTestInstall();
    PetInfoInitialize();
    // Resets g_stable, which is global and would otherwise carry an earlier test's list. The
    // message handlers need no registration because Deliver calls them directly.
    StableInfoEnterWorld();
    PetInfoRegisterScriptFunctions();
    StableInfoRegisterScriptFunctions();
    GameUISetPlayerHasControl(1);
    // The error texts are script globals; defining them here lets the tests recognise an error by
    // a short word.
    Run("ERR_NO_ATTACK_TARGET = 'No target' ERR_NULL_PETNAME = 'No name' ERR_NOT_ENOUGH_MONEY = 'Poor'");
  }
  // The stable is closed and the scripts are unregistered before the base world goes away, since
  // they work on its objects.
  void TearDown() override {
    CursorContentsReset();
    StableInfoLeaveWorld();
    PetInfoLeaveWorld();
    NpcInteractionEnd();
    StableInfoUnregisterScriptFunctions();
    PetInfoUnregisterScriptFunctions();
    PetPanelsRemove();
    MeleeWorld::TearDown();
  }
  // A zero GUID means the pet is gone, and the message then ends after it. The default mode word
  // has mode 1, the defensive one, in its low byte.
  void ReceivePetSpells(uint64_t pet, const std::vector<uint32_t>& actions, uint32_t modeWord = 1 | 1 << 8) {
    Bytes b;
    b.u64(pet);
    if (pet) {
      b.u32(0).u32(modeWord);
      for (uint32_t word : actions) b.u32(word);
      b.u8(0).u8(0);
    }
    Deliver(PlayerOnPetSpells, SMSG_PET_SPELLS, b);
  }
  // Ten slots: three orders, Bite and Growl, two empty ones and three modes. Scripts count from 1
  // and the words from 0, so Bite is button 4 but slot 3.
  void StandardBar() {
    ReceivePetSpells(kWolf, {kAttack, kFollow, kWait, kBiteWord, kGrowlWord, 0, 0, 6u << 24, kDefensive, 6u << 24 | 2});
  }
  void Deliver(int32_t (*handler)(void*, NETMESSAGE, uint32_t, CDataStore*), uint32_t opcode, const Bytes& b) {
    CDataStore msg;
    // An empty body stays a message without data, as the empty result test needs.
    if (!b.b.empty()) msg.PutData(b.b.data(), uint32_t(b.b.size()));
    msg.Finalize();
    handler(nullptr, NETMESSAGE(opcode), 0, &msg);
  }
  // A stable list: the master, count, slots, then (number, entry, level, name, loyalty, flags).
  struct PET {
    uint32_t number, entry, level;
    const char* name;
    uint32_t loyalty;
    uint8_t flags;
  };
  // Writes the fields in the order ReadList and ReadPet take them, with the name ended by a zero
  // byte.
  Bytes StableList(uint8_t slots, const std::vector<PET>& pets) {
    Bytes b;
    b.u64(kMaster).u8(uint8_t(pets.size())).u8(slots);
    for (const PET& p : pets) {
      b.u32(p.number).u32(p.entry).u32(p.level);
      for (const char* c = p.name; *c; ++c) b.u8(uint8_t(*c));
      b.u8(0).u32(p.loyalty).u8(p.flags);
    }
    return b;
  }
  // Fang's flags lack 0x2, so Fang becomes the current pet, and Tusk and Grey become places 1 and
  // 2.
  void StandardStable(uint8_t slots = 2) {
    Deliver(StableInfoOnList, MSG_LIST_STABLED_PETS,
            StableList(slots, {{11, kWolfEntry, 12, "Fang", 2, 0x1},
                               {12, kBoarEntry, 8, "Tusk", 1, 0x2},
                               {13, kWolfEntry, 9, "Grey", 2, 0x2}}));
  }
  // Collects the call's results in a script table and returns the chosen one as text. Nil becomes
  // "nil", and a script that fails gives "<error>".
  std::string Value(const std::string& call, int result = 1) {
    if (!Run("local r = {" + call + "} probe = tostring(r[" + std::to_string(result) + "])")) return "<error>";
    const char* text = nullptr;
    return FrameScript_GetGlobalString("probe", &text) && text ? text : "nil";
  }
  // Runs the call once per wanted result, so it suits functions that only read.
  std::string Values(const std::string& call, int count) {
    std::string out;
    for (int i = 1; i <= count; ++i) out += Value(call, i) + (i < count ? "," : "");
    return out;
  }
  // The pet and stable events since the last call.
  std::string PetEvents() {
    // Taking the events empties the recorder, so each check sees only what happened since the one
    // before.
    std::string all = m_events.Take(), kept;
    for (size_t at = 0; at < all.size();) {
      size_t end = all.find(';', at);
      std::string one = all.substr(at, end - at + 1);
      // Searching backwards from position 0 can only match at the start, which makes this a prefix
      // test.
      if (one.rfind("PET_", 0) == 0) kept += one;
      at = end == std::string::npos ? all.size() : end + 1;
    }
    return kept;
  }
  // The windows' sent messages: the opcode and body bytes.
  std::vector<Bytes> Sent() {
    std::vector<Bytes> out;
    for (const std::vector<uint8_t>& m : m_uiSent) {
      Bytes b;
      b.b = m;
      out.push_back(b);
    }
    // Cleared after copying, so a second call returns only newer messages.
    m_uiSent.clear();
    return out;
  }
  // Expected messages begin with the 32-bit opcode, just as StableSend writes it.
  static Bytes Message(uint32_t opcode) {
    Bytes b;
    b.u32(opcode);
    return b;
  }

  CGPlayer_C* m_player = nullptr;
};

TEST_F(PetStableTest, APetFromTheServerFillsTheBarAndOpensItsWindow) {
  StandardBar();
  EXPECT_EQ(PetEvents(), "PET_BAR_UPDATE;PET_UI_UPDATE;");
  EXPECT_EQ(Value("PetHasActionBar()"), "1");
  EXPECT_EQ(Value("HasPetUI()"), "1");
  EXPECT_TRUE(Sent().empty()) << "the server's slots are not sent back";
  // Button 9 is the defensive mode and the mode word selects it, hence the 1 in the fifth result.
  EXPECT_EQ(Values("GetPetActionInfo(9)", 7), "PET_MODE_DEFENSIVE,nil,PET_DEFENSIVE_TEXTURE,1,1,nil,nil");
  EXPECT_EQ(Values("GetPetActionInfo(2)", 5), "PET_ACTION_FOLLOW,nil,PET_FOLLOW_TEXTURE,1,1");
  EXPECT_EQ(Values("GetPetActionInfo(4)", 7), "Bite,Rank 1,Interface\\Icons\\Bite,nil,nil,1,nil");
  EXPECT_EQ(Values("GetPetActionInfo(6)", 7), "nil,nil,nil,nil,nil,nil,nil");
  // A missing index is a script error, not an empty slot.
  EXPECT_EQ(Value("GetPetActionInfo()"), "<error>");
  ReceivePetSpells(0, {});
  EXPECT_EQ(PetEvents(), "PET_BAR_UPDATE;PET_UI_CLOSE;");
  EXPECT_EQ(Value("PetHasActionBar()"), "nil");
  EXPECT_EQ(Values("GetPetActionInfo(9)", 1), "nil");
}

// A server's mode or order id beyond its tokens is an empty slot, not a fault.
TEST_F(PetStableTest, AnUnknownModeOrOrderIsAnEmptySlot) {
  // Mode 5 and order 9 have no token and are stored as 0, while Bite in the third slot is an
  // ordinary entry.
  ReceivePetSpells(kWolf, {6u << 24 | 5, 7u << 24 | 9, kBiteWord, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(PetInfoGetAction(0), 0u);
  EXPECT_EQ(PetInfoGetAction(1), 0u);
  EXPECT_EQ(Value("GetPetActionInfo(1)"), "nil");
  EXPECT_EQ(PetGetModeToken(3), nullptr);
  EXPECT_EQ(PetGetOrderToken(4), nullptr);
}

TEST_F(PetStableTest, ASpellAlreadyOnTheBarSwapsInOneMessage) {
  StandardBar();
  CursorPickupSpell(kBite, true);
  Run("PickupPetAction(6)");
  std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  Bytes expected = Message(CMSG_PET_SET_ACTION);
  // One message holds both writes: slot 3 is emptied and slot 5 gets Bite. The word keeps its
  // autocast flag although the cursor carried only the spell.
  expected.u64(kWolf).u32(3).u32(0).u32(5).u32(kBiteWord);
  EXPECT_EQ(sent[0].b, expected.b);
  EXPECT_EQ(PetInfoGetAction(3), 0u);
  EXPECT_EQ(PetInfoGetAction(5), kBiteWord);
  EXPECT_EQ(CursorGetKind(), uint32_t(CURSOR_EMPTY));
  EXPECT_NE(PetEvents().find("PET_BAR_UPDATE"), std::string::npos);
}

TEST_F(PetStableTest, WaitKeepsItsSlotUnlessTheActionIsOnTheBar) {
  StandardBar();
  CursorPickupSpell(kClaw, true);
  Run("PickupPetAction(3)");
  // Claw is not on the bar, so there is no slot for the wait order to move to and the drop changes
  // nothing.
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(PetInfoGetAction(2), kWait);
  CursorPickupSpell(kGrowl, true);
  Run("PickupPetAction(3)");
  std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  Bytes expected = Message(CMSG_PET_SET_ACTION);
  // Growl came from slot 4, so the wait order moves there and Growl takes slot 2.
  expected.u64(kWolf).u32(4).u32(kWait).u32(2).u32(kGrowlWord);
  EXPECT_EQ(sent[0].b, expected.b);
  // A new spell on an empty slot is sent with autocast on; a passive one is refused.
  PetSetAction(5, 1u << 24 | kClaw, true);
  PetSetAction(6, 1u << 24 | kEndurance, true);
  sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  Bytes claw = Message(CMSG_PET_SET_ACTION);
  // The caller passed no flags; the autocast bit is added for a new spell.
  claw.u64(kWolf).u32(5).u32(1u << 24 | kClaw | kOn);
  EXPECT_EQ(sent[0].b, claw.b);
  EXPECT_EQ(PetInfoGetAction(6), 0u);
}

TEST_F(PetStableTest, CommandsModesAndTheAttackWithoutATarget) {
  StandardBar();
  Run("PetAttack()");
  EXPECT_EQ(std::string(GameUIGetLastErrorText()), "No target");
  EXPECT_TRUE(Sent().empty());
  Run("PetAggressiveMode()");
  std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  Bytes expected = Message(CMSG_PET_ACTION);
  // A mode has no target, so the last GUID is 0.
  expected.u64(kWolf).u32(6u << 24 | 2).u64(0);
  EXPECT_EQ(sent[0].b, expected.b);
  // The active mode moves from button 9 to button 10 at once, without a server message in between.
  EXPECT_EQ(Value("GetPetActionInfo(10)", 5), "1");
  EXPECT_EQ(Value("GetPetActionInfo(9)", 5), "nil");
  Run("PetDismiss()");
  EXPECT_NE(PetEvents().find("PET_DISMISS_START:10000"), std::string::npos);
  // 11 and 0 lie just outside the ten buttons at either end.
  EXPECT_EQ(Value("CastPetAction(11)"), "<error>");
  EXPECT_EQ(Value("TogglePetAutocast(0)"), "<error>");
}

TEST_F(PetStableTest, AutocastTogglesOnlyWhereAllowed) {
  StandardBar();
  Sent();
  // Button 1 is the attack order and has no autocast permission, so two calls produce one message,
  // for Bite in slot 3.
  Run("TogglePetAutocast(1) TogglePetAutocast(4)");
  std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  Bytes expected = Message(CMSG_PET_SET_ACTION);
  expected.u64(kWolf).u32(3).u32(kBiteWord | kOn);
  EXPECT_EQ(sent[0].b, expected.b);
  EXPECT_EQ(Value("GetPetActionInfo(4)", 7), "1");
}

TEST_F(PetStableTest, StatusFromThePetsFieldsAndTables) {
  StandardBar();
  EXPECT_EQ(Value("GetPetLoyalty()"), "Unruly");
  EXPECT_EQ(Values("GetPetTrainingPoints()", 2), "3,7");
  EXPECT_EQ(Values("GetPetExperience()", 2), "40,100");
  EXPECT_EQ(Values("GetPetHappiness()", 3), "2,100,0.5");
  // Two foods fit the wolf's mask, so the third result is nil.
  EXPECT_EQ(Values("GetPetFoodTypes()", 3), "Meat,Bread,nil");
  EXPECT_EQ(Value("GetPetIcon()"), "Interface\\Icons\\Wolf");
  EXPECT_EQ(Value("PetCanBeRenamed()"), "1");
  EXPECT_EQ(Value("PetCanBeAbandoned()"), "1");
  EXPECT_EQ(Value("GetPetTimeRemaining()"), "nil");
  Run("PetRename('')");
  EXPECT_EQ(std::string(GameUIGetLastErrorText()), "No name");
  // An empty name stops at the error text and must not reach the server.
  EXPECT_TRUE(Sent().empty());
  Run("PetRename('Rex')");
  std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  Bytes expected = Message(CMSG_PET_RENAME);
  expected.u64(kWolf).u8('R').u8('e').u8('x').u8(0);
  EXPECT_EQ(sent[0].b, expected.b);
}

TEST_F(PetStableTest, TheStableListsTheCurrentPetApart) {
  StandardStable();
  EXPECT_EQ(PetEvents(), "PET_STABLE_SHOW;");
  EXPECT_EQ(StableGetNpc(), kMaster);
  EXPECT_EQ(NpcInteractionGetGuid(), kMaster);
  EXPECT_EQ(Value("GetNumStablePets()"), "2");
  EXPECT_EQ(Value("GetNumStableSlots()"), "2");
  EXPECT_EQ(Values("GetStablePetInfo(0)", 5), "Interface\\Icons\\Wolf,Fang,12,Wolf,Unruly");
  // The greedy family's row has no icon text, so the first result is an empty string, not nil.
  EXPECT_EQ(Values("GetStablePetInfo(1)", 5), ",Tusk,8,Greedy,Rebellious");
  EXPECT_EQ(Values("GetStablePetInfo(3)", 5), "nil,nil,0,nil,nil");
  // The greedy family's mask has every bit: a food id past 32 still matches nothing.
  EXPECT_EQ(Values("GetStablePetFoodTypes(1)", 4), "Meat,Fish,Bread,nil");
  // Two slots: no purchase; the next price is the third row's.
  m_player->m_playerData[PLAYER_FIELD_COINAGE] = 100000;
  // Money is plentiful here; the two slots already owned are what stops the purchase.
  Run("BuyStableSlot()");
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(Value("GetNextStableSlotCost()"), "2000");
  // The second call finds no master, so only one closed event follows.
  Run("ClosePetStables() ClosePetStables()");
  EXPECT_EQ(PetEvents(), "PET_STABLE_CLOSED;");
  EXPECT_EQ(NpcInteractionGetGuid(), 0u);
}

TEST_F(PetStableTest, ABoughtSlotCountsBeforeTheListIsAskedAgain) {
  StandardStable(1);
  // With one slot owned, row 2 asks 1000: 999 is one short and sends nothing, while the exact
  // price is enough.
  m_player->m_playerData[PLAYER_FIELD_COINAGE] = 999;
  Run("BuyStableSlot()");
  m_player->m_playerData[PLAYER_FIELD_COINAGE] = 1000;
  Run("BuyStableSlot()");
  Bytes buy = Message(CMSG_BUY_STABLE_SLOT);
  buy.u64(kMaster);
  std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].b, buy.b);
  Bytes result;
  result.u8(10);
  Deliver(StableInfoOnResult, SMSG_STABLE_RESULT, result);
  // The count is already 2 although no new list was delivered.
  EXPECT_EQ(Value("GetNumStableSlots()"), "2");
  Bytes list = Message(MSG_LIST_STABLED_PETS);
  list.u64(kMaster);
  sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].b, list.b);
  // Result 1 shows the money error, whose text the fixture set to "Poor".
  result.b = {1};
  Deliver(StableInfoOnResult, SMSG_STABLE_RESULT, result);
  EXPECT_EQ(std::string(GameUIGetLastErrorText()), "Poor");
  result.b = {11};
  Deliver(StableInfoOnResult, SMSG_STABLE_RESULT, result);
  EXPECT_NE(PetEvents().find("PET_STABLE_UPDATE;"), std::string::npos);
}

TEST_F(PetStableTest, APetOutIsSwappedNotUnstabled) {
  StandardBar();
  StandardStable();
  Sent();
  // The player's summon field names the wolf, so taking another pet out is refused before a
  // message is built.
  Run("UnstablePet(1)");
  EXPECT_TRUE(Sent().empty());
  Run("PickupStablePet(1)");
  EXPECT_EQ(CursorGetKind(), uint32_t(CURSOR_STABLEPET));
  Run("ClickStablePet(0)");
  Bytes swap = Message(CMSG_STABLE_SWAP_PET);
  // The message carries Tusk's pet number 12, not its place 1.
  swap.u64(kMaster).u32(12);
  std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].b, swap.b);
  EXPECT_EQ(CursorGetKind(), uint32_t(CURSOR_EMPTY));
  // The current pet dropped on a stabled pet swaps with it.
  Run("PickupStablePet(0) ClickStablePet(2)");
  Bytes swap2 = Message(CMSG_STABLE_SWAP_PET);
  // Grey, at place 2, has pet number 13.
  swap2.u64(kMaster).u32(13);
  sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].b, swap2.b);
}

TEST_F(PetStableTest, ASelectionTheNextListLacksIsMinusOne) {
  StandardStable();
  Run("ClickStablePet(2)");
  EXPECT_EQ(Value("GetSelectedStablePet()"), "2");
  Run("ClickStablePet(0)");
  EXPECT_EQ(Value("GetSelectedStablePet()"), "0");
  Run("ClickStablePet(2)");
  // The new list holds only pet 12. Its arrival also resets the selection, so nothing is left to
  // find.
  Deliver(StableInfoOnList, MSG_LIST_STABLED_PETS, StableList(2, {{12, kBoarEntry, 8, "Tusk", 1, 0x2}}));
  EXPECT_EQ(Value("GetSelectedStablePet()"), "-1");
  EXPECT_EQ(PetEvents(), "PET_STABLE_SHOW;PET_STABLE_SHOW;") << "a new list keeps the window open";
}

// Server data never grows the list past its capacity; a cut list changes nothing.
TEST_F(PetStableTest, ALongListIsCutAndACutListIsDropped) {
  std::vector<PET> many;
  // 200 pets fit the one-byte count but exceed the 32 places kept.
  for (uint32_t i = 0; i < 200; ++i) many.push_back({100 + i, kBoarEntry, 1, "Pet", 1, 0x2});
  Deliver(StableInfoOnList, MSG_LIST_STABLED_PETS, StableList(2, many));
  EXPECT_EQ(Value("GetNumStablePets()"), std::to_string(STABLE_MAX_PETS));
  Bytes cut = StableList(2, {{12, kBoarEntry, 8, "Tusk", 1, 0x2}});
  // Leaves 2 of the 5 bytes needed for loyalty and flags, so the last pet cannot be read and the
  // earlier 32 must stay.
  cut.b.resize(cut.b.size() - 3);
  Deliver(StableInfoOnList, MSG_LIST_STABLED_PETS, cut);
  EXPECT_EQ(Value("GetNumStablePets()"), std::to_string(STABLE_MAX_PETS));
  // A result without its one byte is dropped, so the slot count stays at the 2 the long list gave.
  Deliver(StableInfoOnResult, SMSG_STABLE_RESULT, Bytes());
  EXPECT_EQ(Value("GetNumStableSlots()"), "2");
}

}  // namespace
