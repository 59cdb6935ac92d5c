// The field-change handlers as the program runs them: update messages through the
// message layer change a unit's health, lootable flag, display and scale, and the
// unit dies, is restored, sparkles, changes its model and rescales. Also objects
// under a manager made with its create flag, and the active mover's message on the
// wire.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ClntMovement.h"
#include "DBClient.h"
#include "ModelDouble.h"
#include "Movement.h"
#include "Net/Opcodes.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectPresentation.h"
#include "ObjectTestUtil.h"
#include "TestGxDevice.h"
#include "UnitClientHooks.h"
#include "UnitMovement.h"
#include "UnitTestTables.h"
#include "WorldDouble.h"

using namespace testupdate;

namespace {

// Tests that need more units use kUnit + 1 and kUnit + 2, so those values must stay free.
const uint64_t kUnit = 0xF130000000000100ull;
const uint64_t kItem = 0x4000000000000900ull;
const uint64_t kPlayer = 0x0000000000000007ull;

// The recording lambdas capture nothing, so what they write has to live at namespace scope. Each
// test clears s_calls before the step it checks and then compares the whole list, which fixes the
// order of the calls as well as their presence.
std::vector<std::string> s_calls;
uint64_t s_uiTarget;
std::vector<std::vector<uint8_t>> s_sent;

// The table starts zeroed and only the calls wired here leave a token. A test's expected list is
// therefore complete with respect to these hooks only.
UNITCLIENTHOOKS RecordingUnitHooks() {
  UNITCLIENTHOOKS h = {};
  h.gameUIGetTarget = [] { return s_uiTarget; };
  h.gameUISetTarget = [](uint64_t guid) { s_calls.push_back("ui target " + std::to_string(guid)); };
  h.triggerTutorial = [](uint32_t t) { s_calls.push_back("tutorial " + std::to_string(t)); };
  h.signalUnitEvent = [](uint32_t id, uint64_t) { s_calls.push_back("unit event " + std::to_string(id)); };
  h.unitEffectPlayKind = [](uint32_t kind, uint64_t) { s_calls.push_back("effect " + std::to_string(kind)); };
  h.unitEffectRemoveKind = [](uint64_t) { s_calls.push_back("effect removed"); };
  // The time is recorded as its distance from the test clock, so "sync 0" means the mover was
  // synced to the current time whatever the clock reads.
  h.inputSyncMover = [](uint32_t now) { s_calls.push_back("sync " + std::to_string(now - objtest::g_now)); };
  // This is the real function, not a recorder: the active mover is actually cleared, and no token
  // appears for it in the expected lists.
  h.activeMoverCleared = UnitClearActiveMover;
  h.gameUIRefreshUnitFrame = [](uint64_t guid) { s_calls.push_back("reload frame " + std::to_string(guid)); };
  return h;
}

// Made-up handle values that are only compared. Adding 0x1000 keeps them apart from null, so
// Handle(1) is 0x1001.
HMODEL Handle(int n) { return reinterpret_cast<HMODEL>(uintptr_t(0x1000 + n)); }
// Counts the models built since SetUp. The first one in a test is Handle(1), and a later Handle(2)
// proves that exactly one more was built.
int s_models;
NQuorrel::CAaBox s_blob;
uint32_t s_blobColor;

MODELDOUBLE RecordingModels() {
  MODELDOUBLE h = {};
  // The creation flags go into the token in decimal, so an expected token has to pass its
  // hexadecimal flags through std::to_string.
  h.objectCreateModel = [](const char* name, uint32_t, uint32_t flags) {
    s_calls.push_back("model " + std::string(name) + " " + std::to_string(flags));
    return Handle(++s_models);
  };
  h.modelRelease = [](HMODEL) { s_calls.push_back("release"); };
  return h;
}

OBJECTWORLDDOUBLE RecordingWorldHooks() {
  OBJECTWORLDDOUBLE h = {};
  h.worldCreateEntity = [](uint64_t, void*, HMODEL, uint32_t) -> void* {
    s_calls.push_back("entity");
    return objtest::TestEntity();
  };
  h.worldRemoveObject = [](void*) { s_calls.push_back("remove"); };
  // Only the size goes into the token. The box and colour are kept aside, overwritten by each
  // blob, and compared as numbers at the end of the frame step test.
  h.shadowRenderBlob = [](const NQuorrel::CAaBox& box, uint32_t color, float size) {
    s_blob = box;
    s_blobColor = color;
    s_calls.push_back("blob " + std::to_string(size));
  };
  return h;
}

class UnitFieldHandlersTest : public ::testing::Test {
protected:
  // The tables are static, so the addresses handed to the setters stay valid after SetUp returns.
  // The hooks are in place before the world is entered, and the recorders are emptied afterwards
  // so that a test starts with nothing from the entry.
  void SetUp() override {
    UnitTestLoadTables();
    static const UNITCLIENTHOOKS unitHooks = RecordingUnitHooks();
    static const OBJECTWORLDDOUBLE worldHooks = RecordingWorldHooks();
    static const MODELDOUBLE models = RecordingModels();
    UnitClientSetHooks(&unitHooks);
    ObjectWorldDoubleInstall(&worldHooks);
    ModelDoubleInstall(&models);
    objtest::EnterWorld(&m_client);
    UnitClearActiveMover();
    s_calls.clear();
    s_sent.clear();
    s_uiTarget = 0;
    s_models = 0;
  }
  // The world is left while the unit, world and model hooks are still installed, because freeing
  // the objects calls them. The net double is taken out before that, so leaving the world adds
  // nothing to s_sent. The selection options go back to 1 and 0 because one test changes them.
  void TearDown() override {
    NetClientDoubleSet(nullptr);
    ObjectSelectionSetOptions(1, 0);
    objtest::LeaveWorld();
    ObjectWorldDoubleInstall(nullptr);
    ModelDoubleInstall(nullptr);
    UnitClientSetHooks(nullptr);
  }
  CGUnit_C* Make(uint64_t guid, Fields fields) {
    // emplace keeps a value the caller already gave, so these are defaults only: the health test
    // passes a maximum health of 0 and it stays 0.
    fields.emplace(UNIT_FIELD_DISPLAYID, TEST_DISPLAY);
    fields.emplace(UNIT_FIELD_MAXHEALTH, 100);
    objtest::DispatchUpdate(&m_client, {Create(guid, 3, Move(), fields)});
    // Drops what the creation recorded. A test that checks the creation itself has to dispatch the
    // message on its own instead of using Make.
    s_calls.clear();
    return static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid));
  }
  // Sends only the listed fields; the others keep their values. A field sent with the value it
  // already has counts as no change.
  void Set(uint64_t guid, const Fields& fields) { objtest::DispatchUpdate(&m_client, {Values(guid, fields)}); }
  NetClient m_client;
};

}  // namespace

TEST_F(UnitFieldHandlersTest, HealthChangesKillRestoreAndMarkLowHealth) {
  struct Case {
    uint32_t from, to;
    bool activeMover;
    std::vector<std::string> calls;
    bool low;
  };
  // Death clears the interface's target (the unit is it); the active mover is
  // brought in line first. 0 to 0 changes no byte, so nothing runs.
  const Case cases[] = {
      {10, 1, false, {"unit event 14"}, true},
      {1, 0, false, {"unit event 14", "ui target 0"}, false},
      {1, 0, true, {"unit event 14", "sync 0", "ui target 0"}, false},
      {0, 0, false, {}, false},
      {0, 5, false, {"unit event 14"}, true},
      {0, 50, true, {"unit event 14", "sync 0"}, false},
      {25, 21, false, {"unit event 14"}, false},
      {25, 20, false, {"unit event 14"}, true},
  };
  for (const Case& c : cases) {
    // Maximum health is 100 through Make, so the low-health limit in these cases lies at 20: 25 to
    // 20 sets the flag and 25 to 21 does not.
    CGUnit_C* unit = Make(kUnit, {{UNIT_FIELD_HEALTH, c.from}});
    s_uiTarget = kUnit;
    if (c.activeMover) UnitSetActiveMover(kUnit);
    s_calls.clear();
    // Both marks are set by hand so that the update has something to clear. 0 to 5 must remove
    // them, while 10 to 1 must leave them alone; without this the two cases could not be told
    // apart.
    unit->m_unitFlags |= 0x1;
    unit->m_unitStateFlags |= UNITSTATE_DEATH_ANIM_PLAYED;
    Set(kUnit, {{UNIT_FIELD_HEALTH, c.to}});
    EXPECT_EQ(s_calls, c.calls) << c.from << " -> " << c.to;
    EXPECT_EQ(bool(unit->m_unitFlags & UNITFLAG_LOW_HEALTH), c.low) << c.from << " -> " << c.to;
    // Health is read as signed, so a restore is a step from 0 or below to above 0. Among the cases
    // only 0 to 5 and 0 to 50 qualify.
    bool restored = int32_t(c.from) <= 0 && c.to > 0;
    EXPECT_EQ(!(unit->m_unitFlags & 0x1), restored) << c.from << " -> " << c.to;
    EXPECT_EQ(!(unit->m_unitStateFlags & UNITSTATE_DEATH_ANIM_PLAYED), restored) << c.from << " -> " << c.to;
    // Despite its name the field follows the latest health: after 10 to 1 it holds 1.
    EXPECT_EQ(unit->m_healthAtCreation, c.from == c.to ? c.from : c.to);
    UnitClearActiveMover();
    // Message 170 destroys the unit, so the next case can create the same GUID from nothing
    // instead of updating a unit with leftover flags.
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit)));
  }
  // A server that sends no maximum health, or health below 0, ends nothing.
  CGUnit_C* unit = Make(kUnit, {{UNIT_FIELD_HEALTH, 5}, {UNIT_FIELD_MAXHEALTH, 0}});
  // 0xFFFFFFF0 is -16 when read as signed. The following step to 3 comes from below 0, and with a
  // maximum of 0 there is no fifth to compare with, so the unit is neither low nor dead.
  Set(kUnit, {{UNIT_FIELD_HEALTH, 0xFFFFFFF0u}});
  Set(kUnit, {{UNIT_FIELD_HEALTH, 3}});
  EXPECT_FALSE(unit->m_unitFlags & UNITFLAG_LOW_HEALTH);
  EXPECT_FALSE(unit->IsDeadOrGhost());
}

TEST_F(UnitFieldHandlersTest, TheLootableFlagSparklesOnTheDead) {
  // Created dead and lootable: the sparkle shows at once; losing the flag removes it.
  objtest::DispatchUpdate(
      &m_client, {Create(kUnit, 3, Move(),
                         {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 0}, {UNIT_DYNAMIC_FLAGS, 1}})});
  // Searches for the token instead of comparing the whole list, since the creation records other
  // calls too, such as the model and the entity.
  EXPECT_NE(std::find(s_calls.begin(), s_calls.end(), "effect 4"), s_calls.end());
  s_calls.clear();
  Set(kUnit, {{UNIT_DYNAMIC_FLAGS, 0}});
  EXPECT_EQ(s_calls, std::vector<std::string>{"effect removed"});

  // Dying in sight, then lootable: due (tutorial 6), shown when the death has played.
  CGUnit_C* unit = Make(kUnit + 1, {{UNIT_FIELD_HEALTH, 10}});
  Set(kUnit + 1, {{UNIT_FIELD_HEALTH, 0}});
  s_calls.clear();
  // 0x3 sets the lootable bit 0x1 together with a second bit. The next update drops only that
  // second bit, so the lootable bit does not change and no further call may appear.
  Set(kUnit + 1, {{UNIT_DYNAMIC_FLAGS, 0x3}});
  EXPECT_EQ(s_calls, std::vector<std::string>{"tutorial 6"});
  // The flag means that a sparkle is owed but not yet shown. It is set while the death is still
  // playing and cleared once ShowLootSparkle has played effect 4.
  EXPECT_TRUE(unit->m_unitFlags & UNITFLAG_LOOT_SPARKLE);
  Set(kUnit + 1, {{UNIT_DYNAMIC_FLAGS, 0x1}});  // another bit: nothing
  EXPECT_EQ(s_calls.size(), 1u);
  // Called by hand in place of the end of the death animation, which does not run in this test.
  unit->ShowLootSparkle(false);
  EXPECT_EQ(s_calls.back(), "effect 4");
  EXPECT_FALSE(unit->m_unitFlags & UNITFLAG_LOOT_SPARKLE);
  // Not due any more, and a living unit never sparkles.
  s_calls.clear();
  unit->ShowLootSparkle(false);
  CGUnit_C* alive = Make(kUnit + 2, {{UNIT_FIELD_HEALTH, 10}});
  // The lootable bit triggers tutorial 6 on a living unit too. The direct call after it must add
  // no "effect 4", because health is still 10.
  Set(kUnit + 2, {{UNIT_DYNAMIC_FLAGS, 0x1}});
  alive->ShowLootSparkle(true);
  EXPECT_EQ(s_calls, std::vector<std::string>{"tutorial 6"});
}

TEST_F(UnitFieldHandlersTest, FlagBit26ReloadsTheUnitFramesEitherWay) {
  Make(kUnit, {{UNIT_FIELD_HEALTH, 10}});
  const std::vector<std::string> reload = {"reload frame " + std::to_string(kUnit)};
  // 0x4000000 is bit 26. The handler reacts to a change of the bit and not to its value: setting
  // it reloads the frame, and so does clearing it in the last step.
  Set(kUnit, {{UNIT_FIELD_FLAGS, 0x4000000}});
  EXPECT_EQ(s_calls, reload);
  s_calls.clear();
  Set(kUnit, {{UNIT_FIELD_FLAGS, 0x4000000 | 0x8000000}});  // another bit: its own event only
  EXPECT_EQ(s_calls, std::vector<std::string>{"unit event 39"});
  s_calls.clear();
  // Bit 27 stays set from the step before, so it counts as unchanged and its event 39 does not
  // come again.
  Set(kUnit, {{UNIT_FIELD_FLAGS, 0x8000000}});
  EXPECT_EQ(s_calls, reload);
}

TEST_F(UnitFieldHandlersTest, ANewDisplayRebuildsTheModel) {
  CGUnit_C* unit = Make(kUnit, {{UNIT_FIELD_HEALTH, 10}});
  ASSERT_EQ(unit->GetModel(), Handle(1));
  struct Case {
    uint32_t display;
    std::vector<std::string> calls;
    int32_t record;
  };
  const std::string rebuilt = "model " TEST_MODEL_FILE " " + std::to_string(0x100800);
  // The cases run in order on one unit and build on each other. The last one has no "remove" or
  // "release" because the case before it left no model to give up.
  const Case cases[] = {
      {TEST_DISPLAY_SAME_LOOK, {}, int32_t(TEST_DISPLAY)},                             // same model and sounds: kept
      {4242, {}, int32_t(TEST_DISPLAY)},                                               // unknown: a message only
      {TEST_DISPLAY_NO_MODEL, {"remove", "release"}, int32_t(TEST_DISPLAY_NO_MODEL)},  // no model data: none built
      {TEST_DISPLAY, {rebuilt, "entity"}, int32_t(TEST_DISPLAY)},
  };
  for (const Case& c : cases) {
    s_calls.clear();
    Set(kUnit, {{UNIT_FIELD_DISPLAYID, c.display}});
    EXPECT_EQ(s_calls, c.calls) << c.display;
    // A fatal check, since the next line reads through the pointer. Even an unknown display must
    // leave the unit with a record.
    ASSERT_NE(unit->m_displayInfo, nullptr);
    EXPECT_EQ(unit->m_displayInfo->m_ID, c.record) << c.display;
  }
  // Four display changes built a single new model, so the unit now holds the second handle of this
  // test.
  EXPECT_EQ(unit->GetModel(), Handle(2));
  EXPECT_NE(std::find(objtest::g_sysMsgs.begin(), objtest::g_sysMsgs.end(), "NOUNITDISPLAYID|4242|Unknown Being"),
            objtest::g_sysMsgs.end());
}

TEST_F(UnitFieldHandlersTest, AScaleChangeEasesInOverTwoSeconds) {
  Make(kUnit, {{UNIT_FIELD_HEALTH, 10}, {OBJECT_FIELD_SCALE_X, FloatBits(1.0f)}});
  // An item (type 1) stands beside the unit to show that the scale handling belongs to objects in
  // general and not to units.
  objtest::DispatchUpdate(&m_client, {Create(kItem, 1, Move(), {{OBJECT_FIELD_SCALE_X, FloatBits(1.0f)}})});
  CGObject_C* unit = ClntObjMgrFindObject(kUnit);
  CGObject_C* item = ClntObjMgrFindObject(kItem);
  EXPECT_FLOAT_EQ(unit->m_renderScale, 1.0f);
  // Moves the clock on, so that the tick stored for the change cannot be mistaken for the time of
  // creation.
  objtest::g_now += 100;
  Set(kUnit, {{OBJECT_FIELD_SCALE_X, FloatBits(3.0f)}});
  Set(kItem, {{OBJECT_FIELD_SCALE_X, FloatBits(0.5f)}});  // every class follows its scale
  EXPECT_EQ(item->m_scaleChangeTick, objtest::g_now);
  EXPECT_FLOAT_EQ(item->m_scaleChangeFrom, 1.0f);
  // Milliseconds after the change and the scale expected then. Halfway, at 1000, it is 1 + (3 - 1)
  // * 0.5 = 2. At 1999 it is within the 1e-3 tolerance of 3, and at 2000 the change is over.
  const std::pair<uint32_t, float> steps[] = {{0, 1.0f}, {1000, 2.0f}, {1999, 3.0f}, {2000, 3.0f}};
  uint32_t start = objtest::g_now;
  for (auto& step : steps) {
    objtest::g_now = start + step.first;
    unit->UpdateFrame();
    EXPECT_NEAR(unit->m_renderScale, step.second, 1e-3f) << step.first;
  }
  // A tick of 0 means that no scale change is running, so the last frame has to reset it.
  EXPECT_EQ(unit->m_scaleChangeTick, 0u);
}

TEST_F(UnitFieldHandlersTest, UnderACreateFlagObjectsStayOutOfTheWorld) {
  // The fixture's manager is kept, because it has to be current again before TearDown leaves the
  // world.
  CClientObjectManager* world = ClntObjMgrGetCurrent();
  CClientObjectManager* flagged = ClntObjMgrCreate(1, 0);
  ClntObjMgrSetCurrent(flagged);
  // The connection is set again after each switch of manager, here and when the fixture's manager
  // returns.
  ClntObjMgrSetConnection(&m_client);
  objtest::DispatchUpdate(&m_client,
                          {Create(kUnit, 3, Move(), {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 10}})});
  CGObject_C* unit = ClntObjMgrFindObject(kUnit);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->GetModel(), Handle(1));  // the model is built, but no entity made
  // Even an explicit activation must not put the unit into the world: its entity stays null and
  // the world hook is never called.
  unit->Activate();
  EXPECT_EQ(unit->m_worldEntity, nullptr);
  EXPECT_EQ(std::count(s_calls.begin(), s_calls.end(), "entity"), 0);
  // FreeAllObjects hands back the manager it emptied, and that manager is destroyed only after its
  // objects are gone.
  ClntObjMgrDestroy(ClntObjMgrFreeAllObjects());
  ClntObjMgrSetCurrent(world);
  ClntObjMgrSetConnection(&m_client);
  // With manager, connection and handlers back in place, TearDown leaves the same world that SetUp
  // entered.
  ClntObjMgrRegisterHandlers();
}

TEST_F(UnitFieldHandlersTest, TheActiveMoverLeavingSightSendsMoverZero) {
  NETCLIENTDOUBLE net = {};
  // Copies the whole message, opcode included, because the bytes are compared after the send has
  // returned.
  net.send = [](const CDataStore* msg) { s_sent.emplace_back(msg->m_data, msg->m_data + msg->m_size); };
  NetClientDoubleSet(&net);
  Make(kUnit, {{UNIT_FIELD_HEALTH, 10}});
  Make(kUnit + 1, {{UNIT_FIELD_HEALTH, 10}});
  UnitSetActiveMover(kUnit);
  // Drops whatever setting the active mover sent, so the count of 1 below covers only the loss of
  // sight.
  s_sent.clear();
  // A GUID list of kind 3 takes the unit out of sight. This is the path that reports the lost
  // mover, unlike the freeing further down.
  objtest::DispatchUpdate(&m_client, {GuidList(3, {kUnit})});
  ASSERT_EQ(s_sent.size(), 1u);
  // u32 opcode CMSG_SET_ACTIVE_MOVER (616), u64 GUID 0.
  const std::vector<uint8_t> expected = {0x68, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(s_sent[0], expected);
  EXPECT_EQ(UnitGetActiveMover(), 0u);
  // Freeing the active mover's object (leaving the world) sends nothing.
  UnitSetActiveMover(kUnit + 1);
  s_sent.clear();
  ClntObjMgrFreeAllObjects();
  // Registers the handlers again after the objects were freed directly, so that TearDown finds the
  // world as SetUp made it.
  ClntObjMgrRegisterHandlers();
  EXPECT_TRUE(s_sent.empty());
  EXPECT_EQ(UnitGetActiveMover(), 0u);
}

TEST_F(UnitFieldHandlersTest, TheFrameStepDrawsTheTargetsCircleAndDebugPath) {
  Move at;
  at.x = 10;
  at.y = 20;
  at.z = 5;
  // Create flag 0x1 makes kPlayer the active player, which the cases below need for the rule that
  // it gets neither circle nor path.
  objtest::DispatchUpdate(&m_client, {Create(kPlayer, 4, Move(), {{UNIT_FIELD_HEALTH, 5}}, 0x1),
                                      Create(kUnit, 3, at,
                                             {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY},
                                              {UNIT_FIELD_HEALTH, 10},
                                              {OBJECT_FIELD_SCALE_X, FloatBits(2.0f)},
                                              {UNIT_FIELD_BOUNDINGRADIUS, FloatBits(0.5f)}})});
  CGUnit_C* unit = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kUnit));
  CGObject_C* player = ClntObjMgrFindObject(kPlayer);
  // The path reaches the device: a unit without a monster path shows its start's box.
  GxDevSetFactory(GxDeviceRecordingCreate);
  CGxDeviceRecording* device = static_cast<CGxDeviceRecording*>(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
  ASSERT_TRUE(device);
  device->m_caps = GxTestCaps();
  struct Case {
    int32_t circle, path;
    uint64_t target;
    std::vector<std::string> unitCalls;
    uint32_t unitDraws;
  };
  // Both options apply only to the interface's target: the circle shows up as a "blob" call and
  // the path as one draw on the device. The rows with target 0 show that switching the options on
  // is not enough.
  const Case cases[] = {
      {1, 0, kUnit, {"blob 0.500000"}, 0},
      {1, 0, 0, {}, 0},
      {1, 0, kPlayer, {}, 0},  // never around the active player
      {0, 1, kUnit, {}, 1},
      {1, 1, kUnit, {"blob 0.500000"}, 1},
      {1, 1, 0, {}, 0},
  };
  for (const Case& c : cases) {
    ObjectSelectionSetOptions(c.circle, c.path);
    s_uiTarget = c.target;
    s_calls.clear();
    // Draw events add up on the device, so they are cleared before each of the two frame steps to
    // keep the counts apart.
    device->ClearEvents();
    unit->UpdateFrame();
    EXPECT_EQ(s_calls, c.unitCalls) << c.circle << c.path << " " << c.target;
    EXPECT_EQ(device->Count(CGxDeviceRecording::Rec_Draw), c.unitDraws) << c.circle << c.path << " " << c.target;
    // The active player controls itself: neither its circle nor its path.
    s_calls.clear();
    device->ClearEvents();
    player->UpdateFrame();
    EXPECT_TRUE(s_calls.empty()) << c.circle << c.path << " " << c.target;
    EXPECT_EQ(device->Count(CGxDeviceRecording::Rec_Draw), 0u) << c.circle << c.path << " " << c.target;
  }
  GxDevDestroy(g_theGxDevicePtr);
  // The box is the scaled radius around the unit, twice as tall, in its name colour.
  EXPECT_FLOAT_EQ(s_blob.min.x, 9.0f);
  EXPECT_FLOAT_EQ(s_blob.max.y, 21.0f);
  EXPECT_FLOAT_EQ(s_blob.min.z, 3.0f);
  EXPECT_FLOAT_EQ(s_blob.max.z, 7.0f);
  uint32_t color = 0;
  unit->GetNameColor(&color);
  EXPECT_EQ(s_blobColor, color);
}

TEST_F(UnitFieldHandlersTest, TheProgramsWorldEntryRegistersTheHandlers) {
  // The fixture's own world has to go first, because this test enters through the functions the
  // program uses.
  objtest::LeaveWorld();
  MovementSetHooks(ClntMovementHooks());
  ClntMovementInitialize("");
  ClntObjectsEnterWorld(&m_client, 0);
  objtest::DispatchUpdate(
      &m_client,
      {Create(
          kUnit, 3, Move(),
          {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 10}, {OBJECT_FIELD_SCALE_X, FloatBits(1.0f)}})});
  s_uiTarget = kUnit;
  s_calls.clear();
  // One message changes three fields. The expected list shows their order: the health change with
  // the death first, then the loot flag. The unit has only just died, so there is a tutorial but
  // no "effect 4" yet.
  Set(kUnit, {{UNIT_FIELD_HEALTH, 0}, {UNIT_DYNAMIC_FLAGS, 1}, {OBJECT_FIELD_SCALE_X, FloatBits(2.0f)}});
  EXPECT_EQ(s_calls, (std::vector<std::string>{"unit event 14", "ui target 0", "tutorial 6"}));
  EXPECT_EQ(ClntObjMgrFindObject(kUnit)->m_scaleChangeTick, objtest::g_now);
  // Leaving takes them away again; the next entry starts with one of each.
  ClntObjectsLeaveWorld();
  ClntMovementInitialize("");
  ClntObjectsEnterWorld(&m_client, 0);
  objtest::DispatchUpdate(&m_client, {Create(kUnit, 3, Move(), {{UNIT_FIELD_HEALTH, 10}})});
  s_calls.clear();
  Set(kUnit, {{UNIT_FIELD_HEALTH, 9}});
  // Exactly one event for one change: a handler left over from the first entry would add a second
  // "unit event 14".
  EXPECT_EQ(s_calls, std::vector<std::string>{"unit event 14"});
  ClntObjectsLeaveWorld();
  // Enters the fixture's world again, so that TearDown has one to leave.
  objtest::EnterWorld(&m_client);
}
