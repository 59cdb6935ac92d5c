// World picking over mirrored units with chosen model and world answers: the
// candidates' life (removed objects, reused records, references), the stages of
// the pick (bounds, collision, geometry, priority, distance), the world in the
// way, the hit filters and the cursor kind over a unit.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "ModelDouble.h"
#include "Net/NetClient.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "TestClientDB.h"
#include "UnitClientHooks.h"
#include "UnitTestTables.h"
#include "WorldFramePick.h"
#include "WorldPickDouble.h"
#include "WorldQuery.h"

using namespace testupdate;
using NQuorrel::C3Vector;

namespace {

const uint64_t kPlayer = 7, kOtherPlayer = 9;
const uint64_t kWolf = 0xF130000000000100ull, kBear = 0xF130000000000101ull, kTrader = 0xF130000000000102ull;
const uint64_t kPet = 0xF130000000000103ull, kGone = 0xF130000000000999ull;
// Index 33 in the object's fields, the place where Make stores each unit's faction template.
const uint32_t kFactionTemplateWord = 6 + 27;
// The segment runs 100 yards along x from the origin, so a hit fraction of 0.5 means a distance of
// 50, and a hit at distance 8 lies at x = 8.
const C3Vector kStart(0.0f, 0.0f, 0.0f), kEnd(100.0f, 0.0f, 0.0f), kCamera(0.0f, 0.0f, 0.0f);

// A model's answers: a negative distance is a miss.
struct FakeModel {
  // The defaults describe a visible model that misses its bounds, so a plain FakeModel() is a
  // candidate the first distance test drops.
  bool visible = true;
  float bounds = -1.0f;
  bool hasCollision = false;
  float collision = -1.0f;
  float geometry = -1.0f;
};

struct FakeWorld {
  float hoverT = -1.0f;  // the hover segment's hit fraction
  bool sightBlocked = false;
  // The flags of each world query in the order asked, the hover segment's as well as the line of
  // sight's.
  std::vector<uint32_t> flags;
  // What the object collision answered for the picked object during the sight test.
  int32_t pickedCollision = -1;
  // The sight hook passes this guid to the object collision callback, so a test must set it before
  // the pick for pickedCollision to mean anything.
  uint64_t picked = 0;
};

// The hooks below are lambdas without captures, so what they answer and record has to live in
// statics. These outlive a single test, which is why SetUp resets each of them.
std::map<HMODEL, FakeModel> s_models;
// References taken minus references released for each model; 0 means that the pick holds none any
// more.
std::map<HMODEL, int32_t> s_refs;
FakeWorld s_world;
std::vector<std::string> s_stages;

// Builds a made-up handle from the guid's low 16 bits: 0x0100 gives 0x1010 and player 7 gives 128.
// Adding 16 keeps it from being null, and guids that differ in those bits get different handles.
HMODEL ModelOf(uint64_t guid) { return reinterpret_cast<HMODEL>(uintptr_t(guid & 0xFFFF) * 16u + 16u); }

// Zero counts as a hit. On a miss the caller's distance is left as it was.
bool Answer(float value, float* distance) {
  if (value < 0.0f) return false;
  *distance = value;
  return true;
}

// Each distance test logs its name before it answers, so s_stages shows misses too. The visibility
// and has-collision questions log nothing and do not appear in the expected stage lists.
const WORLDPICKDOUBLE kFakeHooks = {
    [] { s_stages.push_back("frustum"); },
    [](HMODEL model, const NQuorrel::C44Matrix&, float) { return s_models[model].visible; },
    [](HMODEL model, float, const C3Vector&, const C3Vector&, float* d) {
      s_stages.push_back("bounds");
      return Answer(s_models[model].bounds, d);
    },
    [](HMODEL model) { return s_models[model].hasCollision; },
    [](HMODEL model, const NQuorrel::C44Matrix&, const C3Vector&, const C3Vector&, float* d) {
      s_stages.push_back("collision");
      return Answer(s_models[model].collision, d);
    },
    [](HMODEL model, float, const C3Vector&, const C3Vector&, float* d) {
      s_stages.push_back("geometry");
      return Answer(s_models[model].geometry, d);
    },
    [](const C3Vector&, const C3Vector&, float* t, uint32_t flags) {
      s_world.flags.push_back(flags);
      // One hook serves both world queries, and the flags alone tell them apart. The sight branch
      // answers blocked or not and leaves t unwritten.
      if (flags == PICK_SIGHT_QUERY) {
        CEntityQueryRecord record;
        // Asked from inside the pick, because the test wants the collision answer given for the
        // picked object while the line of sight is being checked.
        s_world.pickedCollision = ObjectCollisionCallback(s_world.picked, 0, &record);
        return s_world.sightBlocked;
      }
      if (s_world.hoverT < 0.0f) return false;
      *t = s_world.hoverT;
      return true;
    },
};

class WorldFramePickTest : public ::testing::Test {
protected:
  // The doubles are installed and the statics emptied before any unit is created, so each test
  // starts with zero counts and no logged stages.
  void SetUp() override {
    UnitTestLoadTables();
    UnitTestLoadFactions();
    UnitClientSetHooks(nullptr);
    MODELDOUBLE models = {};
    models.modelAddRef = [](HMODEL m) { ++s_refs[m]; };
    models.modelRelease = [](HMODEL m) { --s_refs[m]; };
    ModelDoubleInstall(&models);
    WorldPickDoubleSet(&kFakeHooks);
    s_models.clear();
    s_refs.clear();
    s_world = FakeWorld();
    s_stages.clear();
    objtest::EnterWorld(&m_client);
    // Only this unit is created with flag 0x1; the filter test relies on it being the active
    // player.
    Make(kPlayer, 1, 0.0f, 0x1);
    Make(kOtherPlayer, 1, 0.0f);
    Make(kWolf, 2, 10.0f);
    Make(kBear, 2, 10.0f);
    Make(kTrader, 5, 5.0f);
    Make(kPet, 1, 2.0f);
  }
  void TearDown() override {
    // Done first, while the model double is still installed, so that references released here
    // still reach the counting hook.
    m_pick.FreeAll();
    objtest::LeaveWorld();
    WorldPickDoubleSet(nullptr);
    ModelDoubleInstall(nullptr);
  }
  void Make(uint64_t guid, uint32_t factionTemplate, float x, uint32_t createFlags = 0) {
    Move m;
    m.x = x;
    Fields fields = {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY},
                     {UNIT_FIELD_HEALTH, 10},
                     {UNIT_FIELD_MAXHEALTH, 10},
                     {kFactionTemplateWord, factionTemplate}};
    // The guid's top 16 bits choose the object type: 0xF130 for the creatures gives 3, while 7 and
    // 9 have zero there and give 4.
    objtest::DispatchUpdate(&m_client, {Create(guid, guid >> 48 ? 3 : 4, m, fields, createFlags)});
  }
  // The cast is unchecked, so pass only guids that Make created as units.
  CGUnit_C* Unit(uint64_t guid) { return static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid)); }
  // Stores the answers under the model's handle, replacing earlier ones for the same guid, then
  // queues the candidate at scale 1. The object need not exist, which is how a removed one is
  // imitated.
  void Candidate(uint64_t guid, const FakeModel& answers) {
    s_models[ModelOf(guid)] = answers;
    m_pick.AddCandidate(ModelOf(guid), guid, 1.0f);
  }
  // Dead, its death shown, flagged lootable since a moment.
  void MakeLootable(uint64_t guid) {
    // Nothing here or in the tests revives the unit, so cases that need it alive must run before
    // this call.
    CGUnit_C* unit = Unit(guid);
    unit->m_obj[UNIT_FIELD_HEALTH] = 0;
    unit->m_obj[UNIT_DYNAMIC_FLAGS] |= 0x1;
    unit->m_unitStateFlags |= UNITSTATE_DEATH_ANIM_PLAYED;
    unit->m_deathTime = objtest::g_now - 1000;
  }
  // Returns 0 for nothing, 1 for a position in the world and 2 for an object. m_hit is not cleared
  // first, so a test that repeats picks may have to reset it.
  uint32_t Hit(uint32_t filter) { return m_pick.HitTestSegment(kStart, kEnd, filter, kCamera, &m_hit); }

  NetClient m_client;
  CModelRecordList m_candidates, m_rejected, m_free;
  // Works on the three lists above through pointers. Members are destroyed in reverse order, so
  // declaring it after them lets the lists outlive it.
  CWorldPick m_pick{&m_candidates, &m_rejected, &m_free};
  CGWorldFrameHit m_hit;
};

// Bounds and geometry answer the same distance and there is no collision mesh, so the expected
// distance is d whichever of the two the pick ends up using.
FakeModel Bounds(float d) {
  FakeModel m;
  m.bounds = d;
  m.geometry = d;
  return m;
}

}  // namespace

TEST_F(WorldFramePickTest, ARemovedObjectsModelIsDroppedAndItsRecordReused) {
  Candidate(kGone, Bounds(5.0f));
  Candidate(kWolf, Bounds(8.0f));
  EXPECT_EQ(s_refs[ModelOf(kGone)], 1);
  // 0x2E lacks bit 0x1, so the world is not asked and only the candidates matter.
  EXPECT_EQ(Hit(0x2E), 2u);
  EXPECT_EQ(m_hit.guid, kWolf);
  EXPECT_EQ(m_hit.distance, 8.0f);
  EXPECT_EQ(m_hit.position.x, 8.0f);
  // The dropped record lost its model reference and waits in the free list.
  EXPECT_EQ(s_refs[ModelOf(kGone)], 0);
  EXPECT_EQ(m_pick.FreeCount(), 1u);
  m_pick.ReleaseCandidates();
  EXPECT_EQ(s_refs[ModelOf(kWolf)], 0);
  m_pick.AddCandidate(ModelOf(kBear), kBear, 1.0f);
  // One record was free after the pick, releasing the wolf's made it two, and the bear took one
  // back. A newly allocated record would have left two.
  EXPECT_EQ(m_pick.FreeCount(), 1u);
  EXPECT_EQ(m_pick.CandidateCount(), 1u);
}

TEST_F(WorldFramePickTest, OverlappingCandidatesAreSettledByPriorityThenDistance) {
  struct Case {
    const char* name;
    float wolf, bear;
    bool bearLootable;
    uint64_t picked;
  } cases[] = {
      {"the nearer living creature", 9.0f, 7.0f, false, kBear},
      {"equal distance: the first met stays", 7.0f, 7.0f, false, kWolf},
      {"a living creature behind a lootable corpse", 9.0f, 7.0f, true, kWolf},
  };
  // The corpse case has to stay last because the bear remains dead after it. There the bear is
  // nearer, 7 against 9, yet the wolf wins, so priority is settled before distance.
  for (const Case& c : cases) {
    if (c.bearLootable) MakeLootable(kBear);
    Candidate(kWolf, Bounds(c.wolf));
    Candidate(kBear, Bounds(c.bear));
    // With only one of the two life bits the filter would refuse either the corpse or the living
    // wolf, and there would be no overlap to settle.
    EXPECT_EQ(Hit(0x2E | HIT_TEST_DEAD | HIT_TEST_LIVING), 2u) << c.name;
    EXPECT_EQ(m_hit.guid, c.picked) << c.name;
    m_pick.ReleaseCandidates();
  }
}

TEST_F(WorldFramePickTest, CheapTestsFirstAndFullGeometryOnlyWhileSeveralRemain) {
  // The wolf's mesh is hit, the bear misses its bounds: one candidate after the mesh.
  FakeModel wolf = Bounds(9.0f);
  wolf.hasCollision = true;
  wolf.collision = 8.5f;
  Candidate(kWolf, wolf);
  Candidate(kBear, FakeModel());
  EXPECT_EQ(Hit(0x2E), 2u);
  // The mesh's distance replaces the 9.0 that the bounds gave.
  EXPECT_EQ(m_hit.distance, 8.5f);
  EXPECT_EQ(s_stages, (std::vector<std::string>{"frustum", "bounds", "bounds", "collision"}));
  m_pick.ReleaseCandidates();

  // A mesh that misses releases its candidate; a model without one goes on to the
  // geometry, whose distance counts.
  s_stages.clear();
  // Both models now pass their bounds, but the wolf's mesh misses, so the bear wins with the
  // geometry's 9.5 instead of its bounds' 9.0.
  wolf.collision = -1.0f;
  FakeModel bear = Bounds(9.0f);
  bear.geometry = 9.5f;
  Candidate(kWolf, wolf);
  Candidate(kBear, bear);
  EXPECT_EQ(Hit(0x2E), 2u);
  EXPECT_EQ(m_hit.guid, kBear);
  EXPECT_EQ(m_hit.distance, 9.5f);
  EXPECT_EQ(s_stages, (std::vector<std::string>{"frustum", "bounds", "bounds", "collision", "geometry"}));
}

TEST_F(WorldFramePickTest, TheWorldDecidesBetweenAPositionAnObjectAndNothing) {
  struct Case {
    const char* name;
    bool candidate;
    float hoverT;
    bool sightBlocked;
    uint32_t filter;
    uint32_t result;
    uint64_t guid;
    float distance;
  } cases[] = {
      {"no candidate: the world's position", false, 0.5f, false, 0x2F, 1, 0, 50.0f},
      {"an object before the world", true, 0.5f, false, 0x2F, 2, kWolf, 8.0f},
      {"hidden behind terrain: nothing", true, 0.5f, true, 0x2F, 0, 0, 0.0f},
      {"the world nearer than the object", true, 0.05f, false, 0x2F, 1, 0, 5.0f},
      {"the world not asked", true, 0.5f, false, 0x2E, 2, kWolf, 8.0f},
      {"nothing anywhere", false, -1.0f, false, 0x2F, 0, 0, 0.0f},
  };
  // The hover fraction is scaled by the 100-yard segment: 0.5 puts the world at 50, behind the
  // wolf at 8, and 0.05 puts it at 5, in front. A blocked sight line gives nothing at all, not the
  // world's position.
  for (const Case& c : cases) {
    s_world = FakeWorld();
    s_world.hoverT = c.hoverT;
    s_world.sightBlocked = c.sightBlocked;
    s_world.picked = kWolf;
    if (c.candidate) Candidate(kWolf, Bounds(8.0f));
    m_hit = CGWorldFrameHit();
    EXPECT_EQ(Hit(c.filter), c.result) << c.name;
    // With a result of 0 only the return value is checked, not what m_hit holds.
    if (c.result) {
      EXPECT_EQ(m_hit.guid, c.guid) << c.name;
      EXPECT_FLOAT_EQ(m_hit.distance, c.distance) << c.name;
    }
    m_pick.ReleaseCandidates();
  }
  // The hover segment asks the world with 0x111 (0x4111 on walkable ground), the
  // line of sight with 0x11, and the picked object's own collision stays out of it.
  s_world = FakeWorld();
  s_world.picked = kWolf;
  Candidate(kWolf, Bounds(8.0f));
  Hit(0x2F | HIT_TEST_WALKABLE);
  EXPECT_EQ(s_world.flags, (std::vector<uint32_t>{0x4111u, 0x11u}));
  // The field starts at -1, so 0 also proves that the callback was really asked during the sight
  // test.
  EXPECT_EQ(s_world.pickedCollision, 0);
}

TEST_F(WorldFramePickTest, TheFilterSaysWhichUnitsMayBePicked) {
  CGUnit_C* pet = Unit(kPet);
  pet->m_obj[UNIT_FIELD_FLAGS] |= 0x01000000;
  // The creator's guid is written as its low word only, which is enough because kPlayer is 7.
  pet->m_obj[UNIT_FIELD_CREATEDBY] = uint32_t(kPlayer);
  CGUnit_C* wolf = Unit(kWolf);
  struct Case {
    const char* name;
    uint64_t guid;
    uint32_t filter;
    bool pickable;
  } cases[] = {
      {"a creature", kWolf, 0x4, true},
      {"a creature without creatures", kWolf, 0x8, false},
      {"another player", kOtherPlayer, 0x8, true},
      {"another player without players", kOtherPlayer, 0x4, false},
      {"the active player", kPlayer, 0x8, false},
      {"the active player with self", kPlayer, 0x18, true},
      {"the player's own unit", kPet, 0x4, false},
      {"the player's own unit with self", kPet, 0x14, true},
      {"a hostile one to assist", kWolf, 0x4 | HIT_TEST_ASSIST, false},
      {"a hostile one to attack", kWolf, 0x4 | HIT_TEST_ASSIST | HIT_TEST_ATTACK, true},
      {"a friend to attack", kOtherPlayer, 0x8 | HIT_TEST_ATTACK, false},
      {"a living one for the dead", kWolf, 0x4 | HIT_TEST_DEAD, false},
      {"a living one for the living", kWolf, 0x4 | HIT_TEST_LIVING, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WorldPickIsObjectPickable(ClntObjMgrFindObject(c.guid), c.filter), c.pickable) << c.name;
  wolf->m_obj[UNIT_FIELD_HEALTH] = 0;
  EXPECT_TRUE(WorldPickIsObjectPickable(wolf, 0x4 | HIT_TEST_DEAD));
  EXPECT_FALSE(WorldPickIsObjectPickable(wolf, 0x4 | HIT_TEST_LIVING));

  // A refused candidate that was hit waits among the rejected (the player's own
  // mouse-over is found there); a pick of nothing leaves the rest released.
  Candidate(kPlayer, Bounds(1.0f));
  // The player is nearer, 1 against 3, but 0x2E lacks the self bit 0x10, so the pick passes over
  // it and keeps its record with the distance.
  Candidate(kOtherPlayer, Bounds(3.0f));
  EXPECT_EQ(Hit(0x2E), 2u);
  EXPECT_EQ(m_hit.guid, kOtherPlayer);
  ASSERT_NE(m_pick.FindRejected(kPlayer), nullptr);
  EXPECT_EQ(m_pick.FindRejected(kPlayer)->distance, 1.0f);
}

TEST_F(WorldFramePickTest, TheFilterFollowsTheTargetingSpellAndThePlayer) {
  struct Case {
    uint32_t allows;
    uint32_t filter;
  } cases[] = {
      {0, HIT_TEST_NOTHING},  // nothing it can take: nothing under the cursor
      {PICKSPELL_ITEMS, HIT_TEST_NOTHING},
      {PICKSPELL_LOCATION, 0x1},
      {PICKSPELL_GAMEOBJECTS, 0x2},
      {PICKSPELL_UNITS, 0x10000C},
      {PICKSPELL_UNITS | PICKSPELL_OWN_UNITS | PICKSPELL_FRIENDLY, 0x12001C},
      {PICKSPELL_UNITS | PICKSPELL_PARTY | PICKSPELL_HOSTILE | PICKSPELL_DEAD, 0x25002C},
      {PICKSPELL_CORPSES, 0x20020},
  };
  // Allowing the dead swaps a bit instead of adding one: units alone give 0x10000C with 0x100000
  // set, while the dead case has 0x200000 in its place.
  for (const Case& c : cases) EXPECT_EQ(WorldPickSpellFilter(c.allows), c.filter) << c.allows;
  // No spell: the active player's objects; AutoInteract adds walkable ground with
  // an empty cursor.
  EXPECT_EQ(WorldPickGetHitTestFilter(true), 0x2Eu);
  objtest::SetAutoInteract(true);
  // This is 0x2E plus the world bit 0x1 and the walkable bit 0x400000.
  EXPECT_EQ(WorldPickGetHitTestFilter(true), 0x40002Fu);
  EXPECT_EQ(WorldPickGetHitTestFilter(false), 0x2Eu);
  objtest::LeaveWorld();
  EXPECT_EQ(WorldPickGetHitTestFilter(true), HIT_TEST_NOTHING);
  // Enters again so that TearDown has a world to leave.
  objtest::EnterWorld(&m_client);
}

TEST_F(WorldFramePickTest, TheCursorOverAUnitShowsWhatAClickWouldDoAndItsReach) {
  // Traders offer their services to a player they like.
  UNITCLIENTHOOKS hooks = {};
  // Every faction gets the same standing, so the trader's cases differ only in service flags and
  // distance.
  hooks.reputationGetStanding = [](uint32_t) { return 300; };
  UnitClientSetHooks(&hooks);
  CGUnit_C* trader = Unit(kTrader);
  CGUnit_C* wolf = Unit(kWolf);
  struct Case {
    const char* name;
    CGUnit_C* unit;
    uint32_t npcFlags;
    float x;
    uint32_t kind;
  } cases[] = {
      {"a vendor at 5 yards", trader, 0x80, 5.0f, 2},
      {"a vendor at 6 yards: 36 > 30.8642", trader, 0x80, 6.0f, 17},
      {"a trainer", trader, 0x10, 5.0f, 9},
      {"gossip before the vendor", trader, 0x81, 5.0f, 5},
      {"a quest giver without news", trader, 0x2, 5.0f, WORLDPICK_CURSOR_RESET},
      {"an enemy within 10.45 yards", wolf, 0, 10.0f, 3},
      {"an enemy beyond", wolf, 0, 10.5f, 18},
  };
  for (const Case& c : cases) {
    c.unit->m_obj[UNIT_NPC_FLAGS] = c.npcFlags;
    // The player stands at x = 0, so x is the distance. Reach is compared squared: 5 yards give
    // 25, below 30.8642, and for the enemy 10.5 gives 110.25, above 10.45 squared, about 109.2. In
    // these cases the out-of-reach kind is the normal one plus 15, as 2 and 17 or 3 and 18.
    c.unit->m_move.m_position.x = c.x;
    EXPECT_EQ(WorldPickUnitCursor(c.unit, objtest::g_now), c.kind) << c.name;
  }
  // A lootable enemy: Pickup in reach, UnablePickup beyond.
  MakeLootable(kWolf);
  wolf->m_move.m_position.x = 5.0f;
  EXPECT_EQ(WorldPickUnitCursor(wolf, objtest::g_now), 7u);
  wolf->m_move.m_position.x = 6.0f;
  EXPECT_EQ(WorldPickUnitCursor(wolf, objtest::g_now), 22u);
  // The hooks are a local of this test, so the pointer to them must be withdrawn before it
  // returns.
  UnitClientSetHooks(nullptr);
}
