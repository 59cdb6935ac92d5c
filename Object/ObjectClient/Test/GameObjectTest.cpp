// Game objects through the update messages: fields from the create block, the
// record, the behaviours' animation machine on a recording model, the use and
// lock rules, walking up to use, and the game-object messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "CGGameObject_C.h"
#include "CGItem_C.h"
#include "ClientDBRead.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "GameObjectClientHooks.h"
#include "GameObjectDefs.h"
#include "GameObjectTypeClasses.h"
#include "ModelDouble.h"
#include "Movement.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "TestClientDB.h"
#include "UnitClientHooks.h"
#include "UnitMovement.h"
#include "UnitTestTables.h"
#include "UnitTimerDouble.h"
#include "UnitTracking.h"

using namespace testupdate;

namespace {

// Both players and game objects are found by GUID, and the tests also use kObject + 1 as a GUID
// that no object has.
const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kObject = 0xF110000000000500ull;
// Records are cached under this single entry, so a test that spawns several types in a loop has to
// clear the cache between rounds or the previous round's record would still answer.
const uint32_t kEntry = 900;

// Turns a game object's own word number into its number in the update fields, where the six words
// common to all objects come first: word 0 becomes field 6.
#define GO(word) (6u + (word))

// The recording model: which animations it has, what it was told.
HMODEL const kModel = reinterpret_cast<HMODEL>(0x1000);
// The animation ids for which the model answers yes. A test that wants a poorer model must change
// the set before the object loads its model.
std::set<uint32_t> s_animations;
// False at the start of each test, so a spawned object waits for its model until LoadModel sets
// this.
bool s_loaded;
std::vector<std::string> s_modelCalls;
// Errors, sounds and casts go here, apart from s_modelCalls, so that an expected list of animation
// calls is not mixed with them.
std::vector<std::string> s_calls;
std::vector<std::vector<uint8_t>> s_sent;
// The callback and user pointer that the object installed last. AnimDone calls them to play the
// part of a model whose sequence has run out.
ModelSequenceDone s_sequenceDone;
void* s_sequenceUser;
ModelEvent s_modelEvent;
void* s_modelEventUser;
// The skill points that the hooks report for spell 700, which the lock rules compare with what the
// lock needs.
int32_t s_spellPoints;

void Record(std::vector<std::string>& to, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Formats into a fixed buffer, so a line longer than 127 characters is cut, still terminated,
// before it is stored.
void Record(std::vector<std::string>& to, const char* format, ...) {
  char text[128];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  to.push_back(text);
}

// The lambdas capture nothing, which is why what they are told and what they answer live in
// variables at file scope. Entries not set here stay zero from the initialisation.
MODELDOUBLE ModelRecorder() {
  MODELDOUBLE h{};
  // Every model gets the same handle, whatever its file name, so AnimDone can pass kModel without
  // asking the object for it.
  h.objectCreateModel = [](const char*, uint32_t, uint32_t) { return kModel; };
  h.modelIsLoaded = [](HMODEL, int32_t) { return s_loaded; };
  h.modelSetSequenceDoneCallback = [](HMODEL, ModelSequenceDone done, void* user) {
    s_sequenceDone = done;
    s_sequenceUser = user;
  };
  h.modelSetEventCallback = [](HMODEL, ModelEvent callback, void* user, bool) {
    s_modelEvent = callback;
    s_modelEventUser = user;
  };
  h.modelHasAnimation = [](HMODEL, uint32_t a) { return int32_t(s_animations.count(a) != 0); };
  h.modelGetCollisionBounds = [](HMODEL, NQuorrel::CAaBox* box) {
    *box = NQuorrel::CAaBox(NQuorrel::C3Vector(-1, -1, 0), NQuorrel::C3Vector(1, 1, 2));
    return int32_t(1);
  };
  h.modelSetSequence = [](HMODEL, uint32_t a, uint32_t) {
    Record(s_modelCalls, "play %u", a);
    return int32_t(1);
  };
  // The %g format drops trailing zeros, so a speed of 1.0 reads "speed 1" and a reversed one
  // "speed -1" in the expected lists.
  h.modelSetAnimationSpeed = [](HMODEL, float speed, bool) { Record(s_modelCalls, "speed %g", double(speed)); };
  h.modelSetSequenceState = [](HMODEL, uint32_t a, int32_t, bool) {
    Record(s_modelCalls, "hold %u", a);
    return int32_t(1);
  };
  return h;
}

GAMEOBJECTCLIENTHOOKS GameObjectRecorder() {
  GAMEOBJECTCLIENTHOOKS h{};
  // A null text is written as "-", which keeps an error without a name distinct from one with an
  // empty name: "error 218 - 0".
  h.displayGameError = [](uint32_t e, const char* text, int32_t n) {
    Record(s_calls, "error %u %s %d", e, text ? text : "-", n);
  };
  h.play3DSound = [](uint32_t sound, const NQuorrel::C3Vector&) { Record(s_calls, "sound %u", sound); };
  // The emitter number differs from the sound number on purpose of the check: stopping the loop of
  // sound 77 must read "stop 1077", which shows that the returned emitter was kept and handed
  // back.
  h.soundAddEmitter = [](uint32_t sound, const NQuorrel::C3Vector&) {
    Record(s_calls, "loop %u", sound);
    return sound + 1000;
  };
  h.soundRemoveEmitter = [](uint32_t emitter) { Record(s_calls, "stop %u", emitter); };
  h.soundEntryGetLooping = [](uint32_t sound, bool* looping) {
    *looping = sound == 77;
    return sound == 77 || sound == 78;
  };
  // The book's first spell has no Spell row: it opens nothing and is passed over.
  h.spellBookGetSpell = [](uint32_t i, uint32_t* spell) {
    // The book holds two spells, 701 at index 0 and 700 at index 1. Returning false for higher
    // indexes ends the walk.
    if (i > 1) return false;
    *spell = i == 0 ? 701 : 700;
    return true;
  };
  // Only effect 0 of spell 700 has a type other than 0. Its misc value 1 matches lock type 1, the
  // one that locks 1 and 3 ask for.
  h.spellGetEffect = [](uint32_t spell, uint32_t e, uint32_t* type, int32_t* misc, int32_t* points) {
    if (spell != 700) return false;
    *type = e == 0 ? 33u : 0u;
    *misc = 1;
    *points = s_spellPoints;
    return true;
  };
  // Longer than the 5 units at which a chest can be used by hand, so a chest at 25 can tell which
  // of the two ranges was applied.
  h.spellGetRange = [](uint32_t) { return 30.0f; };
  h.spellCastSpell = [](uint32_t spell, uint64_t) {
    Record(s_calls, "cast %u", spell);
    return true;
  };
  h.spellCastAtObject = [](uint64_t) { Record(s_calls, "at object"); };
  return h;
}

// Lock 1: a lock type slot (type 1, skill 0, action 0); lock 2: a key item 55
// (action 3); lock 3: a lock type slot needing skill 100 on action 0.
void LoadTables() {
  // The tables are global and outlast a test, so they are filled by the first test and left in
  // place for the others.
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  // Builds one row from the columns that matter. Each column is written in order by its kind, and
  // one not listed becomes 0 or an empty string, so the row keeps the record's full width.
  auto row = [](dbtest::KdbcWriter& w, std::map<size_t, int32_t> values, std::map<size_t, std::string> texts = {}) {
    w.Row();
    for (size_t c = 0; c < w.Kinds().size(); ++c) {
      if (w.Kinds()[c] == 's')
        w.Str(texts.count(c) ? texts[c] : "");
      else
        w.I32(values.count(c) ? values[c] : 0);
    }
  };
  // A failed ASSERT inside a lambda leaves just the lambda. The remaining tables are still loaded,
  // and the failure is reported in the test that triggered the load.
  auto load = [](auto* table, dbtest::KdbcWriter& w) {
    dbtest::Bytes bytes = w.Build();
    CClientDBFile file(bytes.data(), bytes.size());
    ASSERT_TRUE(table->LoadFrom(&file));
  };
  dbtest::KdbcWriter locks(LockRec::kColumnKinds);
  // Column 0 is the lock's id; columns 1, 5, 9 and 13 hold the first slot's kind, number, skill
  // and action. Kind 2 asks for a lock type and kind 1 for a key item.
  row(locks, {{0, 1}, {1, 2}, {5, 1}, {9, 0}, {13, 0}});
  row(locks, {{0, 2}, {1, 1}, {5, 55}, {13, 3}});
  row(locks, {{0, 3}, {1, 2}, {5, 1}, {9, 100}, {13, 0}});
  load(&g_lockDB, locks);
  // Display 1: sound slot 0 loops (77), slot 1 plays once (78), slot 6 names no entry.
  dbtest::KdbcWriter displays(GameObjectDisplayInfoRec::kColumnKinds);
  // Sound slot n lies in column n + 2, so columns 2, 3 and 8 fill slots 0, 1 and 6.
  row(displays, {{0, 1}, {2, 77}, {3, 78}, {8, 99}}, {{1, "World\\Door.mdx"}});
  load(&g_gameObjectDisplayInfoDB, displays);
  dbtest::KdbcWriter types(LockTypeRec::kColumnKinds);
  row(types, {{0, 1}}, {{1, "Lockpicking"}});
  load(&g_lockTypeDB, types);
}

class GameObjectTest : public ::testing::Test {
protected:
  void SetUp() override {
    LoadTables();
    s_animations = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    s_loaded = false;
    s_modelCalls.clear();
    s_calls.clear();
    s_sent.clear();
    s_spellPoints = 0;
    s_modelEvent = nullptr;
    s_modelEventUser = nullptr;
    // The tables of functions are static because just their addresses are handed over, and they
    // must stay valid for as long as they are installed.
    static const MODELDOUBLE models = ModelRecorder();
    static const GAMEOBJECTCLIENTHOOKS hooks = GameObjectRecorder();
    ModelDoubleInstall(&models);
    GameObjectClientSetHooks(&hooks);
    // Each sent message is copied byte by byte, so a test can compare it after the sender's store
    // is gone.
    static const NETCLIENTDOUBLE net = {
        [](const CDataStore* msg) { s_sent.emplace_back(msg->m_data, msg->m_data + msg->m_size); }};
    NetClientDoubleSet(&net);
    // The doubles and hooks are in place before the world is entered, so whatever that step and
    // the later updates call already reaches the recorders.
    objtest::EnterWorld(&m_client);
    GameObjectInitialize();
  }
  // The reverse of SetUp: objects go first, while the hooks and the model double are still
  // installed, because tearing an object down may still call them.
  void TearDown() override {
    GameObjectShutdown();
    objtest::LeaveWorld();
    g_gameObjectCache.Clear();
    NetClientDoubleSet(nullptr);
    GameObjectClientSetHooks(nullptr);
    ModelDoubleInstall(nullptr);
  }
  void Update(const std::vector<Bytes>& blocks) { objtest::DispatchUpdate(&m_client, blocks); }
  // Properties are given by their id and stored at the index that the type assigns to them. That
  // index is used unchecked, so pass properties that the type has. The display is fixed to row 1
  // of LoadTables.
  static void AddRecord(uint32_t type, std::map<uint32_t, uint32_t> props) {
    GameObjectStats_C record{};
    record.m_type = type;
    record.m_displayId = 1;
    for (auto& p : props) record.m_data[GameObjectDefsGetPropertyIndex(type, p.first)] = p.second;
    g_gameObjectCache.AddRecord(&record, int32_t(kEntry));
  }
  // A player at the origin and a game object of a type at (x, 0, 0).
  CGGameObject_C* Spawn(uint32_t type, Fields fields = {}, float x = 2.0f, uint32_t createFlags = 0) {
    Move at;
    at.x = x;
    at.facing = 0.5f;
    fields[OBJECT_FIELD_ENTRY] = kEntry;
    fields[GO(GAMEOBJECT_WORD_DISPLAYID)] = 1;
    fields[GO(GAMEOBJECT_WORD_TYPE_ID)] = type;
    // Tests for the key and not for its value, because 0 is a state that tests ask for and must
    // not be turned into the default 1.
    if (!fields.count(GO(GAMEOBJECT_WORD_STATE))) fields[GO(GAMEOBJECT_WORD_STATE)] = 1;
    Update({Create(kPlayer, 4, Move(), {{UNIT_FIELD_HEALTH, 100}}, 0x1), Create(kObject, 5, at, fields, createFlags)});
    s_sent.clear();  // the active player's entry names its mover
    return Object();
  }
  static CGGameObject_C* Object() { return static_cast<CGGameObject_C*>(ClntObjMgrFindObject(kObject)); }
  void SetState(uint32_t state) { Update({Values(kObject, {{GO(GAMEOBJECT_WORD_STATE), state}})}); }
  // Leaves s_loaded set for the rest of the test, so objects spawned later in the same test find
  // their model loaded at once.
  static void LoadModel(CGGameObject_C* object) {
    s_loaded = true;
    ASSERT_TRUE(object->CheckModelLoaded());
  }
  // Needs an object whose model has installed its callback, since the pointer is called without a
  // check.
  static void AnimDone() { s_sequenceDone(kModel, s_sequenceUser); }
  // Moving out of the vector leaves it empty, so each call yields what happened since the last
  // one, and a call whose result is dropped simply clears the list.
  static std::vector<std::string> TakeModelCalls() { return std::move(s_modelCalls); }
  NetClient m_client;
};

}  // namespace

TEST_F(GameObjectTest, CreateBlockGivesPositionFacingTimeAndBehaviour) {
  CGGameObject_C* object = Spawn(GAMEOBJECT_TYPE_CHEST, {}, 7.0f, 0x2);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->WordFloat(GAMEOBJECT_WORD_POS_X), 7.0f);
  EXPECT_EQ(object->GetPosition().x, 7.0f);
  EXPECT_EQ(object->GetFacing(), 0.5f);
  // The create block's time (1234) as an offset from the message time, in 32 bits.
  EXPECT_EQ(object->m_timeOffset, 1234u - objtest::g_now);
  // The behaviour comes from the type in the create block and does not wait for the record: no
  // record has been added here, and the name and data still answer with their defaults.
  EXPECT_NE(dynamic_cast<CGGameObject_C_Type_Chest*>(object->m_baseObj), nullptr);
  EXPECT_FALSE(object->HasStats());
  EXPECT_STREQ(object->GetTypeName(), "UNKNOWN");
  EXPECT_EQ(object->GetStatsData(3), 0u);
}

// Type 21 has a name but no behaviour of its own; 99 and 0x80000000 have neither. All three must
// end with the null behaviour.
TEST_F(GameObjectTest, UnknownTypesGetTheNullBehaviourAndAWarning) {
  for (uint32_t type : {21u, 99u, 0x80000000u}) {
    AddRecord(type, {});
    objtest::g_sysMsgs.clear();
    CGGameObject_C* object = Spawn(type);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(GameObjectIsNullBehaviour(object->m_baseObj));
    EXPECT_FALSE(object->CanUse());
    EXPECT_STREQ(object->GetStatusString(), "Unknown Object Type");
    EXPECT_STREQ(object->GetTypeName(), type == 21 ? "guardPost" : "UNKNOWN");
    bool warned = false;
    // The warning prints the type as a signed number, so 0x80000000 is looked for as -2147483648.
    for (auto& m : objtest::g_sysMsgs)
      warned |= m.find("BADBASEGAMEOBJECT|" + std::to_string(int32_t(type))) != std::string::npos;
    EXPECT_TRUE(warned) << type;
    // Message 170 removes the object, so that the next round's Spawn under the same GUID creates a
    // new one instead of updating this one.
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kObject)));
    g_gameObjectCache.Clear();
  }
}

// The same object pointer is used before and after the record is added: the object has to pick it
// up without being created again.
TEST_F(GameObjectTest, RecordArrivingLaterReachesTheObject) {
  CGGameObject_C* object = Spawn(GAMEOBJECT_TYPE_TEXT);
  EXPECT_FALSE(object->HasStats());
  AddRecord(GAMEOBJECT_TYPE_TEXT, {{PROP_PAGE_ID, 12}, {PROP_LANGUAGE, 3}});
  ASSERT_TRUE(object->HasStats());
  EXPECT_EQ(object->GetPageTextID(), 12u);
  EXPECT_EQ(object->GetPageLanguage(), 3u);
  EXPECT_EQ(object->GetPropertyValue(PROP_OPEN), 0u);
  EXPECT_STREQ(object->GetTypeName(), "text");
}

// One state change and the exact model calls it must cause. An empty list means that nothing may
// be called at that step.
struct AnimCase {
  const char* name;
  std::set<uint32_t> animations;
  uint32_t from, to;
  // Model calls on the change, then after each of two sequence ends.
  std::vector<std::string> change, firstEnd, secondEnd;
};

// With all animations, going from state 1 to 0 plays 3 and then 4, and each further end starts 4
// again. A model with animation 3 alone holds it once it has ended, and for the way from 0 to 1
// plays it backwards at speed -1.
TEST_F(GameObjectTest, StateChangesPlayTheTransitionThenTheRest) {
  const AnimCase cases[] = {
      {"closing, all animations",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
       1,
       0,
       {"play 3", "speed 1"},
       {"play 4", "speed 1"},
       {"play 4", "speed 1"}},
      {"closing, only Open", {3}, 1, 0, {"play 3", "speed 1"}, {"play 3", "speed 1", "hold 3"}, {}},
      {"opening, all animations",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
       0,
       1,
       {"play 5", "speed 1"},
       {"play 2", "speed 1"},
       {"play 2", "speed 1"}},
      {"opening, only Open", {3}, 0, 1, {"play 3", "speed -1", "hold 3"}, {"play 3", "speed -1"}, {}},
      {"destroyed, all animations",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
       1,
       2,
       {"play 6", "speed 1"},
       {"play 7", "speed 1"},
       {"play 7", "speed 1"}},
  };
  for (const AnimCase& c : cases) {
    SCOPED_TRACE(c.name);
    s_animations = c.animations;
    AddRecord(GAMEOBJECT_TYPE_DOOR, {});
    CGGameObject_C* object = Spawn(GAMEOBJECT_TYPE_DOOR, {{GO(GAMEOBJECT_WORD_STATE), c.from}});
    LoadModel(object);
    // Drops the calls made while loading, so the next comparison sees the state change alone.
    TakeModelCalls();
    SetState(c.to);
    EXPECT_EQ(TakeModelCalls(), c.change);
    AnimDone();
    EXPECT_EQ(TakeModelCalls(), c.firstEnd);
    AnimDone();
    EXPECT_EQ(TakeModelCalls(), c.secondEnd);
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kObject)));
    g_gameObjectCache.Clear();
  }
}

// Follows the door through its animation states: 3 while away, 4 on the way back after state 1
// arrives, and 1 at rest once the sequence ends. Just the last blocks and, with auto-close set,
// may be used.
TEST_F(GameObjectTest, DoorBlocksOnlyWhenRestingClosedAndAutoCloseForbidsUseWhileAway) {
  AddRecord(GAMEOBJECT_TYPE_DOOR, {{PROP_AUTO_CLOSE, 3}});
  CGGameObject_C* object = Spawn(GAMEOBJECT_TYPE_DOOR, {{GO(GAMEOBJECT_WORD_STATE), 0}});
  LoadModel(object);
  auto* door = static_cast<CGGameObject_C_Type_Door*>(object->m_baseObj);
  EXPECT_EQ(door->m_animState, 3u);
  EXPECT_EQ(object->m_collidable, 0u);
  uint32_t error = 0;
  EXPECT_FALSE(door->CanUseNow(&error, nullptr));
  EXPECT_EQ(error, GAMEERR_USE_OBJECT_MOVING);
  SetState(1);
  EXPECT_EQ(door->m_animState, 4u);
  EXPECT_EQ(object->m_collidable, 0u);
  AnimDone();
  EXPECT_EQ(door->m_animState, 1u);
  EXPECT_EQ(object->m_collidable, 1u);
  EXPECT_TRUE(door->CanUseNow(&error, nullptr));
  // A pick query with 0x8000 passes through doors only.
  EXPECT_FALSE(object->WantsPickRecord(0x8000));
  EXPECT_TRUE(object->WantsPickRecord(0));
  EXPECT_STREQ(object->GetStatusString(), "Opening");
}

// The requests arrive before the model is loaded. Of the three, the one for 2 is left waiting, as
// pending value 4, and loading the model starts it as animation state 8 and locks the object until
// the sequence ends.
TEST_F(GameObjectTest, CustomAnimationsWaitForTheModelAndLockTheObject) {
  AddRecord(GAMEOBJECT_TYPE_GOOBER, {});
  CGGameObject_C* object = Spawn(GAMEOBJECT_TYPE_GOOBER);
  objtest::Dispatch(&m_client, Message(179, Bytes().u64(kObject).u32(0)));
  objtest::Dispatch(&m_client, Message(179, Bytes().u64(kObject).u32(2)));
  objtest::Dispatch(&m_client, Message(179, Bytes().u64(kObject).u32(4)));  // not an animation
  EXPECT_EQ(object->m_pendingAnim, 4u);
  LoadModel(object);
  auto* animated = static_cast<CGGameObject_C_TypeAnimated*>(object->m_baseObj);
  EXPECT_EQ(animated->m_animState, 8u);
  EXPECT_EQ(object->m_pendingAnim, 0u);
  EXPECT_TRUE(object->IsObjectLocked());
  AnimDone();
  EXPECT_FALSE(object->IsObjectLocked());
  EXPECT_EQ(animated->m_animState, 1u);
  // A despawn the model lacks does nothing and locks nothing.
  s_animations.erase(13);
  // The object keeps its own mask of the model's animations, with animation n at bit n - 1.
  // Erasing 13 from the double is not enough after loading, so bit 12 is cleared as well.
  animated->m_animMask &= ~(1u << 12);
  objtest::Dispatch(&m_client, Message(531, Bytes().u64(kObject)));
  EXPECT_FALSE(object->IsObjectLocked());
  // Cut bodies and unknown GUIDs are dropped.
  objtest::Dispatch(&m_client, Message(179, Bytes().u32(1)));
  objtest::Dispatch(&m_client, Message(530, Bytes().u64(kObject + 1)));
  EXPECT_EQ(animated->m_animState, 1u);
}

// Seats are centred on the chair: three lie at y -1, 0 and 1. The object faces 0.5 and the values
// are still whole, so they are in the chair's own frame, before it is turned.
TEST_F(GameObjectTest, ChairSeatsLieOneUnitApartAndSlotCountsAreHeld) {
  AddRecord(GAMEOBJECT_TYPE_CHAIR, {{PROP_CHAIR_SLOTS, 3}});
  CGGameObject_C* object = Spawn(GAMEOBJECT_TYPE_CHAIR, {}, 0.0f);
  auto* chair = static_cast<CGGameObject_C_Type_Chair*>(object->m_baseObj);
  ASSERT_EQ(chair->m_slots, 3u);
  EXPECT_EQ(chair->m_slotPositions[0].y, -1.0f);
  EXPECT_EQ(chair->m_slotPositions[2].y, 1.0f);
  EXPECT_TRUE(chair->CanUseNow(nullptr, nullptr));
  objtest::Dispatch(&m_client, Message(170, Bytes().u64(kObject)));
  g_gameObjectCache.Clear();
  // The player at the origin, the middle seat at x: closer than 3 to a seat sits.
  for (auto [x, sits] : {std::pair<float, bool>{2.99f, true}, {3.0f, false}}) {
    AddRecord(GAMEOBJECT_TYPE_CHAIR, {{PROP_CHAIR_SLOTS, 3}});
    object = Spawn(GAMEOBJECT_TYPE_CHAIR, {}, x);
    uint32_t error = 0;
    float range = 0.0f;
    // The limit itself is excluded: 2.99 sits and 3.0 is too far. The range is reported as 3 in
    // both cases.
    EXPECT_EQ(object->m_baseObj->CanUseNow(&error, &range), sits) << x;
    EXPECT_EQ(range, 3.0f);
    EXPECT_EQ(error, sits ? 0u : GAMEERR_USE_TOO_FAR);
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kObject)));
    g_gameObjectCache.Clear();
  }
  // Nine seats are held to five, and zero stays zero. At distance 5 an outer seat, 2 from the
  // middle, is no nearer than 3, so it is refused; with no seats there is nothing to reach.
  for (uint32_t slots : {0u, 9u}) {
    AddRecord(GAMEOBJECT_TYPE_CHAIR, {{PROP_CHAIR_SLOTS, slots}});
    object = Spawn(GAMEOBJECT_TYPE_CHAIR, {}, 5.0f);
    EXPECT_EQ(static_cast<CGGameObject_C_Type_Chair*>(object->m_baseObj)->m_slots, slots ? 5u : 0u);
    uint32_t error = 0;
    EXPECT_FALSE(object->m_baseObj->CanUseNow(&error, nullptr));
    EXPECT_EQ(error, GAMEERR_USE_TOO_FAR);
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kObject)));
    g_gameObjectCache.Clear();
  }
}

// One object and what using it must give. The expected error is the one from CanUseNow; what Use
// itself reports is in afterUse, and the two can differ.
struct UseCase {
  const char* name;
  uint32_t type, lock, state, flags, level;
  int32_t points;
  float x;
  bool canUseNow;
  uint32_t error;
  std::vector<std::string> afterUse;  // what Use reports (slot 30)
  bool sent;
};

// Lock 1 asks for no skill itself, so the object's level decides: level 20 needs 100, which 99
// points miss and 100 meet. Use by hand reaches 5 units inclusive, while the opening spell's 30
// lets a chest at 25 be opened.
TEST_F(GameObjectTest, UseAndLockRules) {
  const UseCase cases[] = {
      {"open chest in range", GAMEOBJECT_TYPE_CHEST, 0, 1, 0, 0, 0, 2.0f, true, 0, {}, true},
      {"distance equal to the range", GAMEOBJECT_TYPE_CHEST, 0, 1, 0, 0, 0, 5.0f, true, 0, {}, true},
      // Without AutoInteract the player does not walk up.
      {"too far", GAMEOBJECT_TYPE_CHEST, 0, 1, 0, 0, 0, 5.5f, false, 218, {"error 218 - 0"}, false},
      {"destroyed", GAMEOBJECT_TYPE_CHEST, 0, 2, 0, 0, 0, 2.0f, false, 222, {"error 222 - 0"}, false},
      {"locked flag, slot not applying",
       GAMEOBJECT_TYPE_CHEST,
       1,
       1,
       0x2,
       0,
       0,
       2.0f,
       false,
       212,
       {"error 212 - 0"},
       false},
      {"door locked flag", GAMEOBJECT_TYPE_DOOR, 1, 1, 0x2, 0, 0, 2.0f, false, 213, {"error 213 - 0"}, false},
      {"skill too low", GAMEOBJECT_TYPE_CHEST, 1, 1, 0, 20, 99, 2.0f, true, 0, {"error 217 Lockpicking 100"}, false},
      {"skill enough: the spell opens it",
       GAMEOBJECT_TYPE_CHEST,
       1,
       1,
       0,
       20,
       100,
       2.0f,
       true,
       0,
       {"cast 700", "at object"},
       false},
      {"the spell's range", GAMEOBJECT_TYPE_CHEST, 1, 1, 0, 20, 100, 25.0f, true, 0, {"cast 700", "at object"}, false},
      {"no key in the bags", GAMEOBJECT_TYPE_CHEST, 2, 1, 0, 0, 0, 2.0f, true, 0, {}, false},
      {"not usable: flag 0x10", GAMEOBJECT_TYPE_CHEST, 0, 1, 0x10, 0, 0, 2.0f, false, 0, {}, false},
      {"trap without lock", GAMEOBJECT_TYPE_TRAP, 0, 1, 0, 0, 0, 2.0f, false, 0, {}, false},
  };
  for (const UseCase& c : cases) {
    SCOPED_TRACE(c.name);
    s_spellPoints = c.points;
    AddRecord(c.type, {{PROP_OPEN, c.lock}});
    CGGameObject_C* object = Spawn(c.type,
                                   {{GO(GAMEOBJECT_WORD_STATE), c.state},
                                    {GO(GAMEOBJECT_WORD_FLAGS), c.flags},
                                    {GO(GAMEOBJECT_WORD_LEVEL), c.level}},
                                   c.x);
    uint32_t error = 0;
    bool usable = object->CanUse();
    // CanUseNow is not asked when CanUse refuses, so the error stays 0 for the flag 0x10 and trap
    // cases. For the skill and key cases it answers true, and the lock stops them later, in Use.
    EXPECT_EQ(usable && object->m_baseObj->CanUseNow(&error, nullptr), c.canUseNow);
    EXPECT_EQ(error, c.error);
    s_calls.clear();
    s_sent.clear();
    object->Use();
    EXPECT_EQ(s_calls, c.afterUse);
    // An ASSERT, because the first message is read below and must exist.
    ASSERT_EQ(s_sent.size(), c.sent ? 1u : 0u);
    if (c.sent) {
      CDataStore expected;
      expected.Put32(177).Put64(kObject);
      EXPECT_EQ(s_sent[0], std::vector<uint8_t>(expected.m_data, expected.m_data + expected.m_size));
    }
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kObject)));
    g_gameObjectCache.Clear();
  }
}

// An object of the player's enemies' faction template is no use to the player; a
// neutral one is.
TEST_F(GameObjectTest, AnObjectOfTheEnemiesFactionCannotBeUsed) {
  UnitTestLoadFactions();
  for (uint32_t faction : {2u, 3u}) {
    AddRecord(GAMEOBJECT_TYPE_CHEST, {{PROP_OPEN, 0}});
    CGGameObject_C* chest = Spawn(GAMEOBJECT_TYPE_CHEST, {{GO(GAMEOBJECT_WORD_FACTION), faction}});
    // Written straight into the player's words after each Spawn, whose create block for the player
    // carries no faction.
    ClntObjMgrFindObject(kPlayer)->m_obj[UNIT_FIELD_FACTIONTEMPLATE] = 1;
    EXPECT_EQ(chest->CanUse(), faction == 3) << faction;
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kObject)));
    g_gameObjectCache.Clear();
  }
}

// Lock 2 asks for key item 55 in the player's inventory (action 3: state 1).
TEST_F(GameObjectTest, AKeyInTheBagsOpensItsLockAndItsNameSaysWhatOpensIt) {
  const uint64_t kKey = 0x4000000000000055ull;
  AddRecord(GAMEOBJECT_TYPE_CHEST, {{PROP_OPEN, 2}});
  CGGameObject_C* object = Spawn(GAMEOBJECT_TYPE_CHEST);
  // Without the key's record the refusal names nothing.
  s_calls.clear();
  // Asks the behaviour directly. It returns false and sends nothing, and it stays silent because
  // the key's name is not known yet.
  EXPECT_FALSE(object->m_baseObj->Use(kPlayer));
  EXPECT_TRUE(s_calls.empty());
  ItemStats_C key{};
  char name[] = "Brass Key";
  key.m_name[0] = name;
  g_itemCache.AddRecord(&key, 55);
  EXPECT_FALSE(object->m_baseObj->Use(kPlayer));
  EXPECT_EQ(s_calls, std::vector<std::string>{"error 215 Brass Key 0"});
  EXPECT_TRUE(s_sent.empty());
  // The key in the backpack's first slot (player slot 23): the chest opens.
  Fields player = {{UNIT_FIELD_HEALTH, 100}};
  // The byte base divided by 4 gives words; the inventory starts 12 words further on, and each
  // slot is a GUID of two words. Slot 23 is therefore 12 + 46 = 58 words past the base.
  const uint32_t slotWord = ObjectLevelByteBase(LEVEL_PLAYER) / 4 + 12 + 2 * 23;
  // The low half of the GUID comes first. The key's high half is not zero, so both words are
  // needed to find it.
  player[slotWord] = uint32_t(kKey);
  player[slotWord + 1] = uint32_t(kKey >> 32);
  Update(
      {Values(kPlayer, player),
       Create(kKey, 1, Move(), {{OBJECT_FIELD_ENTRY, 55}, {OBJECT_FIELD_WORDS + ITEM_WORD_OWNER, uint32_t(kPlayer)}})});
  uint64_t keyOut = 0;
  // Passing null for the other results is allowed. The key comes back as the GUID of the item in
  // the bag, not as entry 55 that the lock names.
  EXPECT_FALSE(object->IsLockedForPlayer(nullptr, nullptr, nullptr, &keyOut, nullptr));
  EXPECT_EQ(keyOut, kKey);
  s_calls.clear();
  EXPECT_TRUE(object->m_baseObj->Use(kPlayer));
  EXPECT_TRUE(s_calls.empty());
  ASSERT_EQ(s_sent.size(), 1u);
  objtest::Dispatch(&m_client, Message(170, Bytes().u64(kKey)));
  objtest::Dispatch(&m_client, Message(170, Bytes().u64(kObject)));
  g_gameObjectCache.Clear();
  // TearDown clears the game object records but not the item records, so the key's record is
  // removed here.
  g_itemCache.Clear();
}

// A chest with flag 0x4 has no cursor until its dynamic flag 0x1 is set. In state 2 it keeps a
// cursor, but the one that says it cannot be used.
TEST_F(GameObjectTest, CursorsFollowTheRules) {
  AddRecord(GAMEOBJECT_TYPE_CHEST, {});
  CGGameObject_C* object = Spawn(GAMEOBJECT_TYPE_CHEST, {{GO(GAMEOBJECT_WORD_FLAGS), 0x4}});
  EXPECT_EQ(object->GetCursor(), GAMEOBJ_CURSOR_NONE);
  Update({Values(kObject, {{GO(GAMEOBJECT_WORD_DYN_FLAGS), 0x1}})});
  EXPECT_EQ(object->GetCursor(), GAMEOBJ_CURSOR_INTERACT);
  Update({Values(kObject, {{GO(GAMEOBJECT_WORD_STATE), 2}})});
  EXPECT_EQ(object->GetCursor(), GAMEOBJ_CURSOR_UNABLE_INTERACT);
  objtest::Dispatch(&m_client, Message(170, Bytes().u64(kObject)));
  g_gameObjectCache.Clear();
  // Signs and mailboxes: their own cursors, near (x 2) and far (x 9).
  struct Case {
    uint32_t type;
    float x;
    int32_t cursor;
  };
  const Case cases[] = {{GAMEOBJECT_TYPE_TEXT, 2.0f, GAMEOBJ_CURSOR_INSPECT},
                        {GAMEOBJECT_TYPE_TEXT, 9.0f, GAMEOBJ_CURSOR_UNABLE_INSPECT},
                        {GAMEOBJECT_TYPE_MAILBOX, 2.0f, GAMEOBJ_CURSOR_MAIL},
                        {GAMEOBJECT_TYPE_MAILBOX, 9.0f, GAMEOBJ_CURSOR_UNABLE_MAIL},
                        {GAMEOBJECT_TYPE_GENERIC, 2.0f, GAMEOBJ_CURSOR_NONE}};
  // At 2 units each type shows its normal cursor and at 9 the unable form of the same one; the
  // generic type has none.
  for (const Case& c : cases) {
    AddRecord(c.type, {});
    object = Spawn(c.type, {}, c.x);
    EXPECT_EQ(object->GetCursor(), c.cursor) << c.type << " " << c.x;
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kObject)));
    g_gameObjectCache.Clear();
  }
}

// State 7 has no animation state and gives 0. A sequence end that arrives then must neither lock
// nor remove the object.
TEST_F(GameObjectTest, AStateBeyondTwoEndsItsSequenceWithoutUnlocking) {
  AddRecord(GAMEOBJECT_TYPE_CHEST, {});
  CGGameObject_C* object = Spawn(GAMEOBJECT_TYPE_CHEST, {{GO(GAMEOBJECT_WORD_STATE), 7}});
  LoadModel(object);
  EXPECT_EQ(static_cast<CGGameObject_C_TypeAnimated*>(object->m_baseObj)->m_animState, 0u);
  AnimDone();
  EXPECT_FALSE(object->IsObjectLocked());
  EXPECT_NE(Object(), nullptr);
}

struct EventCase {
  const char* event;
  std::vector<std::string> calls;
};

TEST_F(GameObjectTest, ModelEventsPlayTheDisplaysAndTheirOwnSounds) {
  AddRecord(GAMEOBJECT_TYPE_CHEST, {});
  CGGameObject_C* object = Spawn(GAMEOBJECT_TYPE_CHEST);
  EXPECT_STREQ(object->GetModelFileName(), "World\\Door.mdx");
  // In order on one object: a loop keeps running until another loop or a state change.
  const EventCase cases[] = {
      {"$GO1", {"sound 78"}}, {"$GO0", {"loop 77"}}, {"$GO0", {}}, {"$DSL12", {}},
      {"$GC0", {}},           {"$GO9", {}},          {"$SND", {}}, {"$SND42", {"sound 42"}},
      {"$DSO7", {"sound 7"}}, {"$XYZ1", {}},         {"$G", {}},
  };
  // The model's events reach the object through the callback its record installed.
  ASSERT_NE(s_modelEvent, nullptr);
  ASSERT_EQ(s_modelEventUser, object);
  // The cases depend on their order. "$GO1" plays display slot 1 once; "$GO0" starts the loop in
  // slot 0, and its repeat does nothing. "$DSL12" is ignored while that loop runs, and names
  // without a usable number or slot stay silent.
  for (const EventCase& c : cases) {
    s_calls.clear();
    s_modelEvent(c.event, NQuorrel::C3Vector(0, 0, 0), s_modelEventUser, 0);
    EXPECT_EQ(s_calls, c.calls) << c.event;
  }
  s_calls.clear();
  // The state change ends the loop through its emitter, 77 + 1000. With no loop left, the "$DSL12"
  // that was ignored above now starts sound 12.
  SetState(0);
  EXPECT_EQ(s_calls, std::vector<std::string>({"stop 1077"}));
  s_calls.clear();
  object->m_baseObj->OnModelEvent("$DSL12", NQuorrel::C3Vector(0, 0, 0));
  EXPECT_EQ(s_calls, std::vector<std::string>({"loop 12"}));
}

// A chest out of reach with AutoInteract on: the player walks up to 0.9 of the
// use range and, once stopped, uses it.
TEST_F(GameObjectTest, TooFarWalksUpAndUsesOnArrival) {
  objtest::SetAutoInteract(true);
  // Timers are accepted but their functions are not called, so the walk advances just by the
  // passes of the loop below.
  static const UNITTIMERDOUBLE timers = {[](uint32_t, UNITTIMERFUNC, uint64_t) { return 1u; }, [](uint32_t) {},
                                         [](uint32_t) { return 0.0f; }};
  UnitTimerDoubleSet(&timers);
  UnitMovementReset();
  AddRecord(GAMEOBJECT_TYPE_CHEST, {{PROP_OPEN, 0}});
  CGGameObject_C* chest = Spawn(GAMEOBJECT_TYPE_CHEST, {}, 12.0f);
  UnitSetActiveMover(kPlayer);
  CGUnit_C* player = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kPlayer));
  chest->Use();
  EXPECT_EQ(UnitGetAutoMoveKind(), 10u);
  s_sent.clear();
  // At most 60 passes of 50 ms, three seconds of game time. A walk that does not end leaves the
  // loop through this limit and fails the next check instead of hanging.
  for (int i = 0; i < 60 && player->IsAutoMoving(); ++i) {
    objtest::g_now += 50;
    MovementIdle();
    player->UpdateTracking();
  }
  EXPECT_FALSE(player->IsAutoMoving());
  // The stop is applied, and reported, on the next pass.
  objtest::g_now += 50;
  MovementIdle();
  // The use range is 5, and 0.9 of it is 4.5, so the player stops near 7.5. The tolerance allows
  // for the distance covered within one pass.
  EXPECT_NEAR(player->GetPosition().x, 12.0f - 4.5f, 0.4f);
  CDataStore use;
  use.Put32(177).Put64(kObject);
  // Movement messages are sent as well, so the whole bytes of the use message are compared, and it
  // must appear exactly once.
  EXPECT_EQ(std::count(s_sent.begin(), s_sent.end(), std::vector<uint8_t>(use.m_data, use.m_data + use.m_size)), 1);
  // The active mover and the timer double are not reset by TearDown, so they are put back here for
  // the tests that follow.
  UnitClearActiveMover();
  UnitTimerDoubleSet(nullptr);
}
