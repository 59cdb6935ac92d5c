// Spell casting: the target block on the wire, the cast request, auto-repeat, the
// casts refused while another is current, targets given in targeting mode, the
// placement preview; and targeting mode's script functions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Base/CDataStore.h"
#include "CGGameObject_C.h"
#include "ClientDBRead.h"
#include "Cursor/Cursor.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "GameObjectClientHooks.h"
#include "GameObjectDefs.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "GameUITarget.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "SpellCast.h"
#include "SpellCooldowns.h"
#include "SpellMessageTestSupport.h"
#include "SpellPlayerHooks.h"
#include "SpellTargeting.h"
#include "TestClientDB.h"
#include "UnitClientHooks.h"
#include "UnitTracking.h"
#include "WorldPlacementDouble.h"

using namespace spelltest;
using testupdate::Bytes;

namespace {

const uint64_t kPlayer = 0x0000000000000042ull;
const uint64_t kFriend = 0x0000000000000043ull;
const uint64_t kBoar = 0xF130000000000200ull;

// Column indexes into a Spell row, paired with values in LoadTables. They have to agree with the
// table's layout, since a cell is placed by its index alone.
enum : int {
  kColTargets = 9,
  kColAttributesEx2 = 7,
  kColRange = 32,
  kColImplicit0 = 74,
  kColStartRecoveryCategory = 148,
  kColStartRecoveryTime = 149,
};

// The ids double as row keys in LoadTables and as the four id bytes of the expected messages, so
// kBolt (1000) appears on the wire as E8 03 00 00.
enum : uint32_t {
  kBolt = 1000,       // any unit within 0-30 yards
  kShoot = 1001,      // auto-repeat, needs no target
  kStrike = 1002,     // next-swing
  kDeadOnly = 1003,   // a dead unit
  kEnchant = 1004,    // the main-hand weapon
  kBlink = 1005,      // a destination only, 0-30 yards
  kHeal = 1006,       // a friendly unit
  kResurrect = 1007,  // a friendly dead unit
  kTotem = 1008,      // places a turnable game object at a point
  kPlain = 1009,      // needs no target
  kQuick = 1010,      // starts a 1.5 s global recovery
  kPossess = 1011,    // its aura ends by giving up the controlled unit
  kPick = 1012,       // opens lock type 1 on a game object
  kImbue = 1013,      // an item (or the trade's untraded item)
  kMend = 1014,       // a friendly unit, then an item
};
// Links kTotem to its object: the spell's first misc value holds 77, and the recast test adds the
// game object record under the same id.
const int32_t kTotemObject = 77;
const int32_t kRangeRow = 1;
const int32_t kTotemDisplay = 5;

// Fills the Spell table on each call, but the range and display tables only once per process. A
// failed ASSERT_TRUE in here leaves only this function, and the calling SetUp goes on.
void LoadTables() {
  LoadSpells({
      {int32_t(kBolt), {{kColImplicit0, 25}, {kColRange, kRangeRow}}, "Sample Bolt"},
      {int32_t(kShoot), {{kColAttributesEx2, 0x20}}, "Shoot"},
      {int32_t(kStrike), {{kColAttributes, 0x400}}, "Strike"},
      {int32_t(kDeadOnly), {{kColTargets, 0x402}, {kColRange, kRangeRow}}, "Dead Only"},
      {int32_t(kEnchant), {{kColAttributes, 0x200}, {kColTargets, 0x10}}, "Enchant"},
      {int32_t(kBlink), {{kColTargets, 0x40}, {kColRange, kRangeRow}}, "Blink"},
      {int32_t(kHeal), {{kColTargets, 0x100}, {kColRange, kRangeRow}}, "Heal"},
      {int32_t(kResurrect), {{kColTargets, 0x500}, {kColRange, kRangeRow}}, "Resurrect"},
      {int32_t(kTotem), {{kColTargets, 0x40}, {kColEffect0, 81}, {kColEffectMisc0, kTotemObject}}, "Totem"},
      {int32_t(kPlain), {}, "Plain"},
      {int32_t(kQuick), {{kColStartRecoveryCategory, 133}, {kColStartRecoveryTime, 1500}}, "Quick"},
      {int32_t(kPossess), {{kColAttributesEx, 0x2000}}, "Possess"},
      {int32_t(kPick), {{kColTargets, 0x800}, {kColEffect0, 33}, {kColEffectMisc0, 1}}, "Pick"},
      {int32_t(kImbue), {{kColTargets, 0x10}}, "Imbue"},
      {int32_t(kMend), {{kColTargets, 0x110}, {kColRange, kRangeRow}}, "Mend"},
  });
  // The range table's loaded state stands for both tables below, so they must be filled together
  // in this one pass.
  if (g_spellRangeDB.IsLoaded()) return;
  dbtest::KdbcWriter ranges(SpellRangeRec::kColumnKinds);
  // Row 1 runs from 0 to 30 yards. Its first four columns are written by hand, so the filling loop
  // starts at column 4 and picks a string or an integer by the column's kind.
  ranges.Row().I32(kRangeRow).F32(0.0f).F32(30.0f).I32(0);
  for (size_t c = 4; c < ranges.Kinds().size(); ++c) ranges.Kinds()[c] == 's' ? ranges.Str("") : ranges.I32(0);
  dbtest::Bytes bytes = ranges.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(g_spellRangeDB.LoadFrom(&file));
  dbtest::KdbcWriter displays(GameObjectDisplayInfoRec::kColumnKinds);
  // The same display id goes into the game object record of the recast test, which is how that
  // test comes to expect "Totem.mdx" among the placements.
  displays.Row().I32(kTotemDisplay).Str("Totem.mdx");
  for (size_t c = 2; c < displays.Kinds().size(); ++c) displays.I32(0);
  dbtest::Bytes displayBytes = displays.Build();
  CClientDBFile displayFile(displayBytes.data(), displayBytes.size());
  ASSERT_TRUE(g_gameObjectDisplayInfoDB.LoadFrom(&displayFile));
}

// The doubles are lambdas without captures, turned into plain function pointers, so what they
// record has to live at file scope. SetUp empties the lists to keep the tests apart.
std::vector<std::vector<uint8_t>> s_sent;
// One entry for each placement added, holding its model name; releasing one overwrites the entry
// instead of erasing it, so the indexes behind earlier handles stay valid.
std::vector<std::string> s_placements;
std::vector<std::string> s_failures;                     // the failure texts the combat log is given
// SetUp does not zero this counter, so a test that checks it sets it to 0 first.
uint32_t s_controlledUnitUpdates;                        // the controlled unit given up for an aura
uint32_t s_tradeItem;                                    // the other player's item in the untraded slot
std::vector<std::pair<uint64_t, uint32_t>> s_castStops;  // the cast visuals stopped on units

// Copies the bytes from the start of the buffer, whatever the read position is, so a sent message
// keeps its opcode in front.
std::vector<uint8_t> BytesOf(const CDataStore& msg) {
  return std::vector<uint8_t>(msg.m_data, msg.m_data + msg.m_size);
}

// The low n bytes of v, lowest first: Le(6, 8) gives 06 and seven zero bytes. n must not exceed 8,
// because a shift by 64 bits or more is undefined.
std::vector<uint8_t> Le(uint64_t v, int n) {
  std::vector<uint8_t> out;
  for (int i = 0; i < n; ++i) out.push_back(uint8_t(v >> (8 * i)));
  return out;
}

// Joins the parts in order, so an expected message can be written field by field in the order of
// the wire.
std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Reads the first four bytes, lowest first: 2C 01 00 00 gives 0x12C, which is 300. A message too
// short to hold an opcode gives 0 instead of reading past its end.
uint32_t Opcode(const std::vector<uint8_t>& msg) {
  return msg.size() < 4 ? 0
                        : uint32_t(msg[0]) | uint32_t(msg[1]) << 8 | uint32_t(msg[2]) << 16 | uint32_t(msg[3]) << 24;
}

// ---- the target block, without a world

struct BlockCase {
  uint16_t flags;
  // The whole block in bytes, including the two bytes of the flags.
  uint32_t size;
};

class SpellTargetBlockTest : public ::testing::TestWithParam<BlockCase> {};

// Fills all the target fields whatever the flags say. A writer that ignored a clear bit would then
// show up as a wrong size or as a value that should have stayed behind.
SpellCastTargets FullTargets(uint16_t flags) {
  SpellCastTargets t{};
  t.targetFlags = flags;
  t.unitTarget = 0x1122334455667788ull;
  t.itemTarget = 0x0102030405060708ull;
  t.source = {1.5f, 2.5f, 3.5f};
  t.destination = {-4.0f, 5.0f, 6.25f};
  snprintf(t.text, sizeof(t.text), "%s", "Sample");
  return t;
}

// Writes a block, checks its length, reads it back and compares. A field whose flag is clear must
// come back as zero or empty even though the sender had a value in it.
TEST_P(SpellTargetBlockTest, WriterAndReaderMirrorEachOther) {
  const BlockCase& c = GetParam();
  CDataStore msg;
  SpellWriteTargets(FullTargets(c.flags), &msg);
  msg.Finalize();
  ASSERT_EQ(msg.m_size, c.size);
  EXPECT_LE(msg.m_size, SPELL_TARGET_BLOCK_MAX);
  msg.m_read = 0;
  SpellCastTargets back;
  ASSERT_TRUE(SpellReadTargets(&back, &msg));
  // The reader has to stop exactly at the end of the block. One that consumed less or more would
  // misplace whatever follows a block in a longer message.
  EXPECT_EQ(msg.m_read, msg.m_size);
  SpellCastTargets sent = FullTargets(c.flags);
  EXPECT_EQ(back.targetFlags, c.flags);
  // Several flag bits share the one unit guid, and likewise the item guid, so the test is against
  // a mask and not against a single bit.
  EXPECT_EQ(back.unitTarget, (c.flags & SPELL_TARGET_UNIT_GUID_MASK) ? sent.unitTarget : 0u);
  EXPECT_EQ(back.itemTarget, (c.flags & SPELL_TARGET_ITEM_GUID_MASK) ? sent.itemTarget : 0u);
  // One inner coordinate of each point is enough to show a shifted read. The sample values are
  // exact in binary, so comparing floats for equality is sound here.
  EXPECT_EQ(back.source.y, (c.flags & SPELL_TARGET_SOURCE_LOCATION) ? sent.source.y : 0.0f);
  EXPECT_EQ(back.destination.z, (c.flags & SPELL_TARGET_DEST_LOCATION) ? sent.destination.z : 0.0f);
  EXPECT_STREQ(back.text, (c.flags & SPELL_TARGET_STRING) ? "Sample" : "");
}

// Sizes add up from 2 bytes of flags, 8 for a guid, 12 for a point and 128 for the text. So 0x2002
// is 2 + 8 + 128 = 138, 0x60 is 2 + 12 + 12 = 26, and all bits give 2 + 16 + 24 + 128 = 170, each
// guid being written once however many of its bits are set.
INSTANTIATE_TEST_SUITE_P(Flags, SpellTargetBlockTest,
                         ::testing::Values(BlockCase{0, 2}, BlockCase{0x2002, 138}, BlockCase{0x60, 26},
                                           BlockCase{0x0800, 10}, BlockCase{0x1000, 10}, BlockCase{0xFFFF, 170}));

TEST(SpellTargetBlock, EmptyBlockIsTwoZeroBytesAndPointsComeSourceFirst) {
  CDataStore empty;
  SpellWriteTargets(SpellCastTargets{}, &empty);
  empty.Finalize();
  EXPECT_EQ(BytesOf(empty), (std::vector<uint8_t>{0, 0}));

  CDataStore points;
  SpellWriteTargets(FullTargets(0x60), &points);
  points.Finalize();
  float x = 0;
  // The first point starts right after the two flag bytes; the second follows its three floats, at
  // 2 + 12 = 14.
  memcpy(&x, points.m_data + 2, 4);
  EXPECT_EQ(x, 1.5f);  // the source point's x
  memcpy(&x, points.m_data + 14, 4);
  EXPECT_EQ(x, -4.0f);  // then the destination's
}

TEST(SpellTargetBlock, AnUnterminatedTextEndsInsideItsFieldAndACutBlockFails) {
  // All 128 bytes of the text field are 'A', with no terminator among them. The reader must give
  // up the last one for the zero, which leaves a length of 127.
  std::vector<uint8_t> bytes = Cat({Le(SPELL_TARGET_STRING, 2), std::vector<uint8_t>(128, 'A')});
  CDataStore msg;
  msg.PutData(bytes.data(), uint32_t(bytes.size()));
  msg.Finalize();
  msg.m_read = 0;
  SpellCastTargets t;
  ASSERT_TRUE(SpellReadTargets(&t, &msg));
  EXPECT_EQ(strlen(t.text), 127u);

  CDataStore cut;
  // 60 bytes are the flags and 58 bytes of text, so the flags promise a field that the message
  // cannot supply and the read must report failure.
  cut.PutData(bytes.data(), 60);
  cut.Finalize();
  cut.m_read = 0;
  EXPECT_FALSE(SpellReadTargets(&t, &cut));
}

// ---- casting in a world

class SpellCastTest : public ::testing::Test {
protected:
  // Installs the doubles before the world and its units are made, and empties the records last.
  // Whatever the set-up itself sends, places or signals is therefore gone when a test body starts.
  void SetUp() override {
    LoadTables();
    GAMEUINETDOUBLE net = {};
    // Keeps a copy of the bytes, since the message belongs to the sender and may be gone after the
    // call.
    net.send = [](CDataStore* msg) {
      s_sent.push_back(BytesOf(*msg));
      return int32_t(1);
    };
    GameUINetDoubleSet(&net);
    SPELLPLAYERHOOKS player = {};
    player.playerIsAttacking = [] { return true; };
    player.playerUpdateControlledUnit = [] { ++s_controlledUnitUpdates; };
    player.tradeTargetItem = [] { return s_tradeItem; };
    player.combatLogSpellFailed = [](CGUnit_C*, uint32_t, const char* text) { s_failures.push_back(text); };
    SpellSetPlayerHooks(&player);
    WORLDPLACEMENTDOUBLE world = {};
    // The handle is the number of entries after the push, turned into a pointer, so the first
    // placement is 1 and none is null. It points at nothing and must not be dereferenced.
    world.add = [](const char* model, const NQuorrel::C3Vector&, float) {
      s_placements.push_back(model);
      return reinterpret_cast<CMapBaseObj*>(s_placements.size());
    };
    // Turns the handle back into an index: handle 1 marks entry 0.
    world.release = [](CMapBaseObj* placement) { s_placements[uintptr_t(placement) - 1] = "released"; };
    WorldPlacementDoubleSet(&world);
    UNITCLIENTHOOKS unit = {};
    unit.spellVisualCastStop = [](uint64_t guid, uint32_t spell) { s_castStops.push_back({guid, spell}); };
    UnitClientSetHooks(&unit);
    GAMEUIWORLDHOOKS ui = {};
    // Routes the world code's question for the target to the real selection, which
    // GameUITargetReset empties below.
    ui.targetGuid = GameUIGetTarget;
    GameUIWorldSetHooks(&ui);
    m_world.SetUp();
    // Short markers take the place of the failure texts, so a test can tell from s_failures
    // exactly which reason was given.
    m_world.Run(
        "SPELL_FAILED_SPELL_IN_PROGRESS = 'E77' SPELL_FAILED_MAINHAND_EMPTY = 'E34' "
        "SPELL_FAILED_OUT_OF_RANGE = 'E71'");
    // The player stands at x 0, the boar at 10 and the friend at 5, so both start within the 30
    // yards of the sample range row.
    Add(kPlayer, 4, 0, true);
    Add(kBoar, 3, 10);
    Add(kFriend, 4, 5);
    GameUITargetReset();
    SpellCastReset();
    CursorInitialize();
    CursorSetOverrideMode(0);
    UnitTrackingReset();
    s_sent.clear();
    s_placements.clear();
    s_failures.clear();
    objtest::SetAutoInteract(false);
    s_tradeItem = 0;
    s_castStops.clear();
    m_world.m_events.Take();
  }
  // The cast state and the cursor are reset while the world and the doubles are still in place, so
  // that anything let go on the way, such as a placement preview, still has its hook to call.
  void TearDown() override {
    SpellCastReset();
    CursorShutdown();
    m_world.TearDown();
    GameUINetDoubleSet(nullptr);
    SpellSetPlayerHooks(nullptr);
    WorldPlacementDoubleSet(nullptr);
    UnitClientSetHooks(nullptr);
    GameUIWorldSetHooks(nullptr);
  }
  // Creates a unit through an update message, as the server would. Only x varies, so the distance
  // to the player is simply x. Tests add kFriend a second time to give it another place or health;
  // health 0 makes it dead, out of a maximum of 10.
  void Add(uint64_t guid, uint8_t type, float x, bool active = false, int32_t health = 10) {
    testupdate::Move move;
    move.x = x;
    move.z = 1;
    testupdate::Fields fields = {{UNIT_FIELD_HEALTH, uint32_t(health)}, {UNIT_FIELD_MAXHEALTH, 10}};
    objtest::DispatchUpdate(&m_world.m_client, {testupdate::Create(guid, type, move, fields, active ? 0x1 : 0)});
  }
  // The cast is unchecked, so guid must name a unit or a player. An unknown guid that is looked up
  // as null stays null.
  CGUnit_C* Unit(uint64_t guid) { return static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid)); }
  // Tests also call this and drop the result, so that the next check sees only events signalled
  // after that point.
  std::string Events() { return m_world.m_events.Take(); }
  // The value of a script expression as text; "error" when it raised one.
  std::string Global(const char* code) {
    // tostring makes nil and numbers comparable as text: a script function returning nothing
    // useful reads "nil", and a true answer reads "1". The script global result is overwritten by
    // each call.
    std::string run = std::string("result = tostring(") + code + ")";
    if (!m_world.Run(run)) return "error";
    const char* text = nullptr;
    return FrameScript_GetGlobalString("result", &text) && text ? text : "";
  }

  World m_world;
};

// The target is given with the cast and lies 10 yards off, so targeting mode is skipped. The
// message is opcode 0x12C, the spell id, flags 0x0002 and the guid: 4 + 4 + 2 + 8 = 18 bytes.
TEST_F(SpellCastTest, AUnitTargetIsSentAsTheCastRequestsBlock) {
  EXPECT_TRUE(SpellCastSpell(kBolt, nullptr, kBoar));
  ASSERT_EQ(s_sent.size(), 1u);
  EXPECT_EQ(s_sent[0], Cat({{0x2C, 0x01, 0x00, 0x00}, Le(kBolt, 4), {0x02, 0x00}, Le(kBoar, 8)}));
  EXPECT_TRUE(SpellIsCasting());
  EXPECT_EQ(SpellGetCurrentCastId(), kBolt);
  EXPECT_FALSE(SpellIsTargetingActive());
}

// The untraded slot is the target only while the other player offers an item there;
// the block then names the slot (6), and the cast ends with the request.
TEST_F(SpellCastTest, TheTradesUntradedItemIsTheTargetOnlyWhileOffered) {
  EXPECT_FALSE(SpellTargetTradeItem());
  ASSERT_TRUE(SpellCastSpell(kImbue, nullptr, 0));
  ASSERT_TRUE(SpellIsTargetingActive());
  // The spell now waits for an item but the slot is empty, so the call must fail without ending
  // targeting mode or sending anything.
  EXPECT_FALSE(SpellTargetTradeItem());
  EXPECT_TRUE(SpellIsTargetingActive());
  EXPECT_TRUE(s_sent.empty());
  Events();
  s_tradeItem = 2589;
  EXPECT_TRUE(SpellTargetTradeItem());
  ASSERT_EQ(s_sent.size(), 1u);
  // The flag bytes 00 10 are 0x1000, and the slot number 6 fills the eight bytes where an item's
  // guid would otherwise stand.
  EXPECT_EQ(s_sent[0], Cat({{0x2C, 0x01, 0x00, 0x00}, Le(kImbue, 4), {0x00, 0x10}, Le(6, 8)}));
  EXPECT_FALSE(SpellIsTargetingActive());
  EXPECT_FALSE(SpellIsCasting());
  EXPECT_NE(Events().find("SPELLCAST_STOP"), std::string::npos);
  // The item is still on offer, but no spell waits for a target any more, so nothing is sent a
  // second time.
  EXPECT_FALSE(SpellTargetTradeItem());
  EXPECT_EQ(s_sent.size(), 1u);
}

// A new cast ends the visual the player's last interrupted cast left showing, once.
TEST_F(SpellCastTest, ANewCastEndsTheVisualOfTheLastInterruptedOne) {
  // Ending the channel alone stops no visual; it only leaves kBolt to be dealt with by the next
  // cast.
  Unit(kPlayer)->EndChannel(kBolt);
  EXPECT_TRUE(s_castStops.empty());
  EXPECT_TRUE(SpellCastSpell(kPlain, nullptr, 0));
  EXPECT_EQ(s_castStops, (std::vector<std::pair<uint64_t, uint32_t>>{{kPlayer, kBolt}}));
  Unit(kPlayer)->EndChannel(0);
  EXPECT_EQ(s_castStops.size(), 1u);
}

TEST_F(SpellCastTest, CastingTheRepeatingSpellAgainOnlyStopsIt) {
  EXPECT_TRUE(SpellCastSpell(kShoot, nullptr, 0));
  ASSERT_EQ(s_sent.size(), 1u);
  EXPECT_EQ(Opcode(s_sent[0]), CMSG_CAST_SPELL_ID);
  EXPECT_NE(Events().find("START_AUTOREPEAT_SPELL"), std::string::npos);
  EXPECT_EQ(SpellGetAutoRepeatSpell(), kShoot);
  // Clears the current cast while the repeating spell stays set, so the second call meets a spell
  // that repeats but no cast in progress.
  SpellSetCurrentCast(0, 0);  // the server's result ended the cast

  EXPECT_TRUE(SpellCastSpell(kShoot, nullptr, 0));
  ASSERT_EQ(s_sent.size(), 2u);
  // Opcode 0x26B and nothing else: the stop request names no spell, and no second cast request
  // goes out with it.
  EXPECT_EQ(s_sent[1], (std::vector<uint8_t>{0x6B, 0x02, 0x00, 0x00}));
  EXPECT_NE(Events().find("STOP_AUTOREPEAT_SPELL"), std::string::npos);
  EXPECT_EQ(SpellGetAutoRepeatSpell(), 0u);
}

// Tries both orders. With kPlain current, kStrike is refused on the client and nothing is sent;
// with kStrike current, kPlain is requested as usual.
TEST_F(SpellCastTest, OnlyANextSwingSpellLetsAnotherCastBeRequested) {
  EXPECT_TRUE(SpellCastSpell(kPlain, nullptr, 0));
  s_sent.clear();
  Events();
  EXPECT_FALSE(SpellCastSpell(kStrike, nullptr, 0));
  EXPECT_TRUE(s_sent.empty());
  EXPECT_EQ(s_failures, (std::vector<std::string>{"E77"}));

  SpellCastReset();
  EXPECT_TRUE(SpellCastSpell(kStrike, nullptr, 0));  // waits for the next swing
  s_sent.clear();
  EXPECT_TRUE(SpellCastSpell(kPlain, nullptr, 0));
  ASSERT_EQ(s_sent.size(), 1u);
  // A spell without a target still carries a block, whose two zero flag bytes bring the message to
  // 10 bytes.
  EXPECT_EQ(s_sent[0], Cat({Le(CMSG_CAST_SPELL_ID, 4), Le(kPlain, 4), {0, 0}}));
}

TEST_F(SpellCastTest, ADeadTargetSatisfiesBothItsKindAndTheDeadBit) {
  Add(kFriend, 4, 5, false, 0);                        // lies dead
  EXPECT_TRUE(SpellCastSpell(kDeadOnly, nullptr, 0));  // nothing selected: targeting mode
  // 0x402 is the dead bit 0x400 together with the unit bit 0x2. The one dead friend settles both,
  // so the needed flags drop to 0, while the block sent carries only 0x02.
  EXPECT_EQ(SpellGetNeededTargetFlags(), 0x402);
  EXPECT_EQ(CursorGetOverrideMode(), CURSOR_KIND_CAST);
  EXPECT_EQ(CursorGetMode(), SPELL_TARGETING_CURSOR);
  EXPECT_FALSE(SpellCastAtUnit(Unit(kBoar)));  // alive
  EXPECT_TRUE(s_sent.empty());
  EXPECT_TRUE(SpellCastAtUnit(Unit(kFriend)));
  EXPECT_EQ(SpellGetNeededTargetFlags(), 0);
  ASSERT_EQ(s_sent.size(), 1u);
  EXPECT_EQ(s_sent[0], Cat({Le(CMSG_CAST_SPELL_ID, 4), Le(kDeadOnly, 4), {0x02, 0x00}, Le(kFriend, 8)}));
  EXPECT_EQ(CursorGetOverrideMode(), CURSOR_KIND_POINT);
}

TEST_F(SpellCastTest, AMainHandSpellWithoutAWeaponFailsWithoutTargeting) {
  EXPECT_FALSE(SpellCastSpell(kEnchant, nullptr, 0));
  EXPECT_EQ(s_failures, (std::vector<std::string>{"E34"}));
  EXPECT_FALSE(SpellIsTargetingActive());
  // Other requests may go out; the test only insists that none of them is a cast.
  for (const auto& msg : s_sent) EXPECT_NE(Opcode(msg), CMSG_CAST_SPELL_ID);
}

TEST_F(SpellCastTest, ADestinationBeyondRangeMovesThePlayerFirstAndSendsOnArrival) {
  objtest::SetAutoInteract(true);
  EXPECT_TRUE(SpellCastSpell(kBlink, nullptr, 0));
  EXPECT_TRUE(SpellTargetingWantsLocation());
  // The point is 50 yards from the player and the spell reaches 30. With auto-interact on, the
  // call succeeds by starting a move, and the request is held back.
  EXPECT_TRUE(SpellCastAtLocation(NQuorrel::C3Vector(50.0f, 0.0f, 1.0f)));
  EXPECT_TRUE(s_sent.empty());
  EXPECT_EQ(UnitGetAutoMoveKind(), 9u);
  // Called directly in place of a real arrival. The held destination must still be there, giving
  // the opcode, the id, the flags and one point: 22 bytes.
  SpellResendPendingCast(kBlink);  // arrived in range
  ASSERT_EQ(s_sent.size(), 1u);
  EXPECT_EQ(s_sent[0].size(), 4u + 4u + 2u + 12u);
  // Offset 8 is the low flag byte, after four bytes of opcode and four of spell id.
  EXPECT_EQ(s_sent[0][8], 0x40);
}

TEST_F(SpellCastTest, ATargetOutOfRangeKeepsTargetingMode) {
  // Five yards past the 30 of the range row. SetUp turned auto-interact off, so the player is not
  // moved closer and the cast fails with the range text.
  Add(kFriend, 4, 35);
  EXPECT_TRUE(SpellCastSpell(kHeal, nullptr, 0));
  EXPECT_FALSE(SpellCastAtUnit(Unit(kFriend)));
  EXPECT_EQ(s_failures, (std::vector<std::string>{"E71"}));
  // The needed flags are back to their full value and the refused unit is not kept, so the player
  // can pick another target for the same spell.
  EXPECT_EQ(SpellGetNeededTargetFlags(), 0x100);  // restored
  EXPECT_EQ(SpellGetTargetingUnit(), 0u);
}

// The unit given stays the targeting unit while the spell waits for its item.
TEST_F(SpellCastTest, TheUnitGivenIsTheTargetingUnitWhileTheSpellWaitsForMore) {
  Add(kFriend, 4, 5);
  EXPECT_TRUE(SpellCastSpell(kMend, nullptr, 0));
  EXPECT_EQ(SpellGetTargetingUnit(), 0u);
  EXPECT_TRUE(SpellCastAtUnit(Unit(kFriend)));
  EXPECT_TRUE(SpellIsTargetingActive());
  // kMend starts with 0x110. The friend settles 0x100, which leaves the item bit 0x10, and the
  // spell cannot be sent yet.
  EXPECT_EQ(SpellGetNeededTargetFlags(), 0x10);
  EXPECT_EQ(SpellGetTargetingUnit(), kFriend);
}

// An item of the backpack whose use spell is kPlain, at spell index 2.
const uint64_t kPotion = 0x4000000000000001ull;
const uint32_t kPotionEntry = 900;
const uint32_t kBackpackSlot = 23;

// The update field index, in 32-bit words, of the low half of a slot's guid. Each slot takes two
// words, so slot 23 lies 12 + 46 = 58 words past the player's base and its high half at 59.
uint32_t InvWord(uint32_t slot) { return ObjectLevelByteBase(LEVEL_PLAYER) / 4 + 12 + 2 * slot; }

TEST_F(SpellCastTest, AnItemsSpellIsSentAsTheItemsUseFromItsSlot) {
  testupdate::Fields player = {{InvWord(kBackpackSlot), uint32_t(kPotion)},
                               {InvWord(kBackpackSlot) + 1, uint32_t(kPotion >> 32)}};
  objtest::DispatchUpdate(&m_world.m_client, {testupdate::Values(kPlayer, player)});
  // Only the low words of owner and container are given, because the upper half of kPlayer is 0.
  testupdate::Fields item = {{OBJECT_FIELD_ENTRY, kPotionEntry},
                             {OBJECT_FIELD_WORDS + ITEM_WORD_OWNER, uint32_t(kPlayer)},
                             {OBJECT_FIELD_WORDS + ITEM_WORD_CONTAINED, uint32_t(kPlayer)}};
  objtest::DispatchUpdate(&m_world.m_client, {testupdate::Create(kPotion, 1, testupdate::Move(), item)});
  CGObject_C* potion = ClntObjMgrFindObject(kPotion);
  ASSERT_NE(potion, nullptr);

  // Without the item's record nothing goes out.
  EXPECT_TRUE(SpellCastSpell(kPlain, potion, 0));
  EXPECT_TRUE(s_sent.empty());
  EXPECT_FALSE(SpellIsCasting());  // a plain item use is no spell cast
  ItemStats_C record{};
  // The position in the record's spell list is what the request must name: kPlain sits at index 2,
  // which becomes the third byte after the opcode.
  record.m_spell[0][2] = kPlain;
  g_itemCache.AddRecord(&record, kPotionEntry);
  EXPECT_TRUE(SpellCastSpell(kPlain, potion, 0));
  ASSERT_EQ(s_sent.size(), 1u);
  // After the opcode come bag 255, slot 23 and spell index 2, then an empty target block. The
  // spell id itself is not sent.
  EXPECT_EQ(s_sent[0], Cat({Le(CMSG_USE_ITEM_ID, 4), {255, kBackpackSlot, 2}, {0, 0}}));
  // The cache is global, so the record is removed before it can answer another test's lookup.
  g_itemCache.Clear();
}

TEST_F(SpellCastTest, CancelRequestsNameTheirSpell) {
  s_controlledUnitUpdates = 0;
  SpellCancelAura(kPlain);
  SpellCancelAura(kPossess);  // given up with the controlled unit: nothing sent
  EXPECT_EQ(s_controlledUnitUpdates, 1u);
  SpellCancelChannel(kPlain);
  SpellCancelChannel(77777);  // no such spell
  SpellStopAutoRepeat();      // none repeats
  // Five calls leave two messages: the possessing aura, the unknown spell and the stop without a
  // repeating spell must send nothing.
  EXPECT_EQ(s_sent, (std::vector<std::vector<uint8_t>>{Cat({Le(CMSG_CANCEL_AURA_ID, 4), Le(kPlain, 4)}),
                                                       Cat({Le(CMSG_CANCEL_CHANNELLING_ID, 4), Le(kPlain, 4)})}));
  s_sent.clear();
  EXPECT_TRUE(SpellCastSpell(kStrike, nullptr, 0));
  s_sent.clear();
  Events();
  SpellOnMeleeStopped();  // the next-swing spell goes with the attack
  EXPECT_EQ(s_sent, (std::vector<std::vector<uint8_t>>{Cat({Le(CMSG_CANCEL_CAST_ID, 4), Le(kStrike, 4)})}));
  EXPECT_NE(Events().find("SPELLCAST_STOP"), std::string::npos);
  EXPECT_FALSE(SpellIsCasting());
}

TEST_F(SpellCastTest, ASpellWithAStartRecoveryStartsItWhenSent) {
  EXPECT_TRUE(SpellCastSpell(kQuick, nullptr, 0));
  uint32_t duration = 0, start = 0;
  int32_t enabled = 0;
  // Asks the player's history, not the pet's, for the 1500 ms that LoadTables gave kQuick as its
  // start recovery time.
  EXPECT_TRUE(SpellHistoryGetCooldown(SPELLHISTORY_PLAYER, kQuick, 0, &duration, &start, &enabled));
  EXPECT_EQ(duration, 1500u);
  std::string events = Events();
  // The two names are matched as one string, so the events must come directly after each other in
  // this order.
  EXPECT_NE(events.find("ACTIONBAR_UPDATE_COOLDOWN;SPELL_UPDATE_COOLDOWN"), std::string::npos);
  EXPECT_EQ(events.find("SPELL_UPDATE_USABLE"), std::string::npos);  // not held
  // SetUp does not clear the cooldown history, so the recovery started here would otherwise carry
  // over into later tests.
  SpellClearAllHistory();
}

TEST_F(SpellCastTest, StopCastingSendsTheCancelAndStopsTheBar) {
  EXPECT_TRUE(SpellCastSpell(kBolt, nullptr, kBoar));
  s_sent.clear();
  Events();
  SpellRegisterScriptFunctions();
  EXPECT_EQ(Global("SpellStopCasting()"), "1");
  // The first call used up the cast, so the second has nothing to stop; the single message checked
  // below shows that it sent nothing either.
  EXPECT_EQ(Global("SpellStopCasting()"), "nil");
  SpellUnregisterScriptFunctions();
  ASSERT_EQ(s_sent.size(), 1u);
  EXPECT_EQ(s_sent[0], Cat({Le(CMSG_CANCEL_CAST_ID, 4), Le(kBolt, 4)}));
  EXPECT_NE(Events().find("SPELLCAST_STOP"), std::string::npos);
}

// Two casts leave two requests waiting for the same object record, and one answer reaches both.
// Only the live cast may place a model; a leftover request must not add a second one.
TEST_F(SpellCastTest, ARecastReleasesThePreviewOfTheCancelledCast) {
  EXPECT_TRUE(SpellCastSpell(kTotem, nullptr, 0));  // the object's record is asked for
  SpellStopTargetingMode();
  EXPECT_TRUE(SpellCastSpell(kTotem, nullptr, 0));  // asked again
  GameObjectStats_C record{};
  record.m_displayId = kTotemDisplay;
  g_gameObjectCache.AddRecord(&record, kTotemObject);  // both requests are answered
  size_t shown = 0;
  // Adds 1 for each entry still bearing the model name. Released placements have been renamed, so
  // this counts the ones currently shown.
  for (const std::string& p : s_placements) shown += p == "Totem.mdx";
  EXPECT_EQ(shown, 1u);
  EXPECT_NE(SpellGetPlacementModel(), nullptr);
  SpellStopTargetingMode();
  EXPECT_EQ(SpellGetPlacementModel(), nullptr);
  EXPECT_EQ(s_placements.back(), "released");
}

// ---- game objects: the lock decides

// Lock 1 opens with lock type 1 (action 3: while closed), lock 2 with lock type 2.
void LoadLocks() {
  if (g_lockDB.IsLoaded()) return;
  dbtest::KdbcWriter locks(LockRec::kColumnKinds);
  for (int32_t id : {1, 2}) {
    locks.Row();
    for (size_t c = 0; c < locks.Kinds().size(); ++c) {
      // Column 0 is the id, column 1 holds 2, column 5 the lock type (equal to the id) and column
      // 13 the action 3. Lock 2 thus has 2 in columns 0, 1 and 5.
      int32_t value = c == 0 ? id : c == 1 ? 2 : c == 5 ? id : c == 13 ? 3 : 0;
      locks.Kinds()[c] == 's' ? locks.Str("") : locks.I32(value);
    }
  }
  dbtest::Bytes bytes = locks.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(g_lockDB.LoadFrom(&file));
}

TEST_F(SpellCastTest, AGameObjectIsATargetOnlyWhenTheSpellOpensItsLock) {
  LoadLocks();
  GAMEOBJECTCLIENTHOOKS hooks = {};
  // Answers from the loaded Spell table, so the lock check sees the effect 33 and lock type 1 that
  // LoadTables gave kPick. A spell without a row yields false and leaves the outputs untouched.
  hooks.spellGetEffect = [](uint32_t spell, uint32_t effect, uint32_t* type, int32_t* misc, int32_t* points) {
    const SpellRec* row = g_spellDB.GetRecord(int32_t(spell));
    if (!row) return false;
    *type = uint32_t(row->m_col56[effect]);
    *misc = row->m_effectMiscValue[effect];
    *points = 0;
    return true;
  };
  GameObjectClientSetHooks(&hooks);
  GameObjectInitialize();
  // Entries 901-903: chests opened by lock 1, by lock 2 and by none.
  const struct {
    uint64_t guid;
    uint32_t entry, lock;
    bool target;
  } cases[] = {{0xF110000000000901ull, 901, 1, true},
               {0xF110000000000902ull, 902, 2, false},
               {0xF110000000000903ull, 903, 0, false}};
  for (const auto& c : cases) {
    GameObjectStats_C record{};
    record.m_type = 3;
    // Where the lock id sits in the record's data depends on the object type, so the index is
    // looked up for type 3 and not written as a number.
    record.m_data[GameObjectDefsGetPropertyIndex(3, PROP_OPEN)] = c.lock;
    g_gameObjectCache.AddRecord(&record, int32_t(c.entry));
    testupdate::Move move;
    move.x = 3;
    // The object's own words come after the 6 words shared by all objects, hence the offset.
    testupdate::Fields fields = {
        {OBJECT_FIELD_ENTRY, c.entry}, {6 + GAMEOBJECT_WORD_TYPE_ID, 3}, {6 + GAMEOBJECT_WORD_STATE, 1}};
    objtest::DispatchUpdate(&m_world.m_client, {testupdate::Create(c.guid, 5, move, fields)});
  }
  EXPECT_TRUE(SpellCastSpell(kPick, nullptr, 0));
  EXPECT_TRUE(SpellTargetingWantsGameObject());
  // kPick opens lock type 1, which fits entry 901 alone; 902 wants type 2 and 903 has no lock to
  // open.
  for (const auto& c : cases) EXPECT_EQ(SpellCanTargetGameObject(ClntObjMgrFindObject(c.guid)), c.target) << c.entry;
  SpellStopTargetingMode();
  // Undoes this test's own set-up, which the fixture's TearDown knows nothing of: the game object
  // code, its hooks and the cached records.
  GameObjectShutdown();
  GameObjectClientSetHooks(nullptr);
  g_gameObjectCache.Clear();
}

// ---- targeting mode's script functions and questions

class SpellTargetingTest : public SpellCastTest {
protected:
  // The script functions are registered after the base set-up has made the world that runs
  // scripts, and TearDown removes them before that world goes.
  void SetUp() override {
    SpellCastTest::SetUp();
    SpellRegisterScriptFunctions();
  }
  void TearDown() override {
    SpellUnregisterScriptFunctions();
    SpellCastTest::TearDown();
  }
};

TEST_F(SpellTargetingTest, StopTargetingEndsTargetingMode) {
  EXPECT_TRUE(SpellCastSpell(kHeal, nullptr, 0));
  EXPECT_EQ(Global("SpellIsTargeting()"), "1");
  EXPECT_EQ(Global("SpellStopTargeting()"), "1");
  EXPECT_NE(Events().find("SPELLCAST_FAILED"), std::string::npos);
  EXPECT_EQ(Global("SpellIsTargeting()"), "nil");
  EXPECT_EQ(Global("SpellStopTargeting()"), "nil");
}

TEST_F(SpellTargetingTest, CanTargetUnitWantsAStringToken) {
  EXPECT_TRUE(SpellCastSpell(kHeal, nullptr, 0));
  // Naming a valid token with nobody behind it is an ordinary no, whereas the number in the next
  // line raises a script error.
  EXPECT_EQ(Global("SpellCanTargetUnit('target')"), "nil");  // nothing selected, no error
  EXPECT_EQ(Global("SpellCanTargetUnit(5)"), "error");       // a number is no token
  EXPECT_EQ(Global("SpellCanTargetUnit('player')"), "1");
}

TEST_F(SpellTargetingTest, AHealRefusesADeadFriendUnlessItWantsTheDead) {
  Add(kFriend, 4, 5, false, 0);
  EXPECT_TRUE(SpellCastSpell(kHeal, nullptr, 0));
  EXPECT_FALSE(SpellCanTargetObject(kFriend, true));
  SpellStopTargetingMode();
  EXPECT_TRUE(SpellCastSpell(kResurrect, nullptr, 0));
  // kResurrect asks for 0x500, the friendly bit 0x100 plus the dead bit 0x400, so the same corpse
  // that kHeal refuses is accepted.
  EXPECT_TRUE(SpellCanTargetObject(kFriend, true));
  EXPECT_TRUE(SpellTargetingWantsFriendlyOrDead());
}

TEST_F(SpellTargetingTest, FourQuarterTurnsComeBackBelowAFullTurn) {
  EXPECT_TRUE(SpellCastSpell(kTotem, nullptr, 0));
  float start = SpellGetTargetingFacing();
  // The bound is a full turn in radians, checked after each step. Turning four times must wrap
  // round to the starting angle, and the small tolerance below absorbs the float rounding of the
  // additions.
  for (int i = 0; i < 4; ++i) {
    SpellRotateTargetingFacing();
    EXPECT_LT(SpellGetTargetingFacing(), 6.2831855f);
  }
  EXPECT_NEAR(SpellGetTargetingFacing(), start, 1e-5f);
}

}  // namespace
