// The unit's display as update messages drive it, on the recording model: the
// field-change reactions, riding, stand-state requests and refusals, talk queues,
// names, and the unit code's world entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "AreaWorldDouble.h"
#include "Base/CDataStore.h"
#include "ConsoleVar.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "MapEntity.h"
#include "Net/Opcodes.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestScript.h"
#include "ObjectTestUtil.h"
#include "RecordingModel.h"
#include "UnitAnimation.h"
#include "UnitClient.h"
#include "UnitClientHooks.h"
#include "UnitComponentDouble.h"
#include "UnitMovement.h"
#include "UnitOverlayHooks.h"
#include "UnitSettings.h"
#include "UnitTalk.h"
#include "UnitTestTables.h"

using namespace testupdate;

namespace {

// The high half of each GUID matters as much as the low one: a GUID field is two 32-bit fields,
// low half first. The faction case below splits kPet that way, into 0x00000200 for
// UNIT_FIELD_SUMMON and 0xF1400000 for the field after it.
const uint64_t kUnit = 0xF130000000000100ull;
const uint64_t kPet = 0xF140000000000200ull;
const uint64_t kPlayer = 0x0000000000000007ull;

// One log in order of arrival, shared by the unit hooks, the component's hands, the name records
// and the script events. The hook lambdas capture nothing, so they write here and not into the
// fixture. Tests compare whole strings, so a change of wording in a hook has to be made in the
// expected texts too.
std::vector<std::string> s_calls;
// The raw bytes of each message handed to the network double, opcode first, so a test can compare
// a whole message with one built in a CDataStore.
std::vector<std::vector<uint8_t>> s_sent;

void Add(const std::string& call) { s_calls.push_back(call); }
std::string N(uint64_t value) { return std::to_string(value); }

// Hooks not assigned here stay zero from the initialiser. A test that needs another hook takes a
// copy from UnitClientHooks(), changes one entry and installs the copy.
UNITCLIENTHOOKS RecordingUnitHooks() {
  UNITCLIENTHOOKS h = {};
  h.signalUnitEvent = [](uint32_t id, uint64_t guid) { Add("unit event " + N(id) + " " + N(guid)); };
  h.unitEffectPlayKind = [](uint32_t kind, uint64_t) { Add("effect " + N(kind)); };
  h.chatAddGlobalString = [](const char* name) { Add(name); };
  h.playerOnMount = [](uint64_t, bool mounting) { Add(mounting ? "player mounts" : "player dismounts"); };
  h.playerOnStandStateChanged = [](uint32_t from, uint32_t to) { Add("player stand " + N(from) + ">" + N(to)); };
  return h;
}

// The component's hands, recorded in place of the component's own.
UNITCOMPONENTDOUBLE RecordingComponent() {
  UNITCOMPONENTDOUBLE c = {};
  // The text grows with the arguments: slot 16 with an item of sheath type 4, sheathed and a
  // shield, gives "hand 16 item sheath 4 sheathed shield". An empty hand leaves out the sheath
  // type, since without an item it says nothing.
  c.setHandItem = [](uint64_t, uint32_t slot, const ItemDisplayInfoRec* item, uint32_t sheath, bool sheathed,
                     bool shield) {
    Add("hand " + N(slot) + (item ? " item sheath " + N(sheath) : " empty") + (sheathed ? " sheathed" : "") +
        (shield ? " shield" : ""));
  };
  return c;
}

// Runs each test in a fresh client world whose outside calls end in logs. A test makes a unit with
// Make, changes its fields with Set as a server update would, or calls a unit method directly, and
// then reads s_calls, s_sent, the model recorder or the system messages. The clock objtest::g_now
// moves only when a test moves it, so timed behaviour is checked to the millisecond.
class UnitDisplayTest : public ::testing::Test {
protected:
  void SetUp() override {
    UnitTestLoadTables();
    static const UNITCLIENTHOOKS unitHooks = RecordingUnitHooks();
    UnitClientSetHooks(&unitHooks);
    // Installed from a member and not a local table, so that a test can add one more function to
    // m_component and install it again with the hand recording still in place.
    m_component = RecordingComponent();
    UnitComponentDoubleInstall(&m_component);
    // A unit's floating name record is the unit itself: a refresh logs its GUID.
    UNITOVERLAYHOOKS overlays = {};
    overlays.nameRecordCreate = [](CGUnit_C* unit) -> void* { return unit; };
    overlays.nameRecordSetTextDirty = [](void* record) { Add("name " + N(static_cast<CGUnit_C*>(record)->m_guid)); };
    UnitOverlaySetHooks(&overlays);
    m_models = &recmodel::Install();
    m_script.Start(Add);
    objtest::EnterWorld(&m_client);
    NETCLIENTDOUBLE net = {};
    net.send = [](const CDataStore* msg) { s_sent.emplace_back(msg->m_data, msg->m_data + msg->m_size); };
    NetClientDoubleSet(&net);
    // The logs are emptied last, after the world has been entered, so that nothing recorded during
    // the set-up counts as a test's own result.
    objtest::g_sysMsgs.clear();
    s_calls.clear();
    s_sent.clear();
  }
  // The world is left while the model recorder and the hooks are still installed, so calls made as
  // the objects go away still reach them. The doubles come out only afterwards, for the next test
  // to start without them.
  void TearDown() override {
    NetClientDoubleSet(nullptr);
    objtest::LeaveWorld();
    m_script.Stop();
    recmodel::Uninstall();
    UnitClientSetHooks(nullptr);
    UnitOverlaySetHooks(nullptr);
    UnitComponentDoubleInstall(nullptr);
  }
  // Creates an object through a real update message and returns it, or null if the object manager
  // does not have it. Both logs are cleared at the end, so a test sees only what happens after the
  // creation; s_sent and the system messages are not cleared, and tests that count those clear
  // them themselves. The type is 3 for a creature and 4 for a player.
  CGUnit_C* Make(uint64_t guid, Fields fields, uint8_t type = 3) {
    // emplace leaves an existing key alone, so a value the caller passed wins over these defaults.
    fields.emplace(UNIT_FIELD_DISPLAYID, TEST_DISPLAY);
    fields.emplace(UNIT_FIELD_HEALTH, 10);
    fields.emplace(UNIT_FIELD_MAXHEALTH, 100);
    fields.emplace(OBJECT_FIELD_SCALE_X, FloatBits(1.0f));
    objtest::DispatchUpdate(&m_client, {Create(guid, type, Move(), fields)});
    auto* unit = static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid));
    // The name reactions are seen through the name record, so a unit that came without one is
    // given one here.
    if (unit && !unit->m_nameRecord) unit->CreateNameRecord();
    s_calls.clear();
    m_models->calls.clear();
    return unit;
  }
  // Sends a values update for an object that already exists; its reactions have run when this
  // returns. The logs are not cleared, so the calls of several updates add up until the test
  // empties them.
  void Set(uint64_t guid, const Fields& fields) { objtest::DispatchUpdate(&m_client, {Values(guid, fields)}); }
  // Matches whole entries, so "effect 1" is not found in "effect 10". The order is not looked at.
  bool Called(const std::string& call) const { return std::count(s_calls.begin(), s_calls.end(), call) > 0; }
  NetClient m_client;
  recmodel::Recorder* m_models = nullptr;
  objtest::ScriptEvents m_script;
  UNITCOMPONENTDOUBLE m_component = {};
};

}  // namespace

TEST_F(UnitDisplayTest, EachWatchedFieldRunsItsReaction) {
  const uint32_t bytes1 = UNIT_FIELD_BYTES_1;
  struct Case {
    const char* what;
    // before goes into the creation, whose calls Make throws away; after arrives as an update, and
    // its calls are the ones compared.
    Fields before, after;
    std::vector<std::string> expected;  // in order, among the calls
  };
  const Case cases[] = {
      {"level up", {{UNIT_FIELD_LEVEL, 3}}, {{UNIT_FIELD_LEVEL, 4}}, {"effect 5"}},
      {"loyalty up", {{bytes1, 2u << 8}}, {{bytes1, 3u << 8}}, {"effect 8", "effect 9", "PET_LOYALTY_GAIN"}},
      {"loyalty down", {{bytes1, 3u << 8}}, {{bytes1, 2u << 8}}, {"effect 10", "effect 11", "PET_LOYALTY_LOSS"}},
      {"owner", {}, {{UNIT_FIELD_SUMMONEDBY, 5}}, {"name " + N(kUnit), "unit event 27 " + N(kUnit)}},
      {"faction names the summoned unit",
       {{UNIT_FIELD_SUMMON, uint32_t(kPet)}, {UNIT_FIELD_SUMMON + 1, uint32_t(kPet >> 32)}},
       {{UNIT_FIELD_FACTIONTEMPLATE, 7}},
       {"name " + N(kUnit), "name " + N(kPet), "unit event 27 " + N(kPet)}},
      {"flag 0x80", {}, {{UNIT_FIELD_FLAGS, 0x80}}, {"name " + N(kUnit), "unit event 27 " + N(kUnit)}},
      {"flag 0x1000", {}, {{UNIT_FIELD_FLAGS, 0x1000}}, {"unit event 160 " + N(kUnit), "unit event 27 " + N(kUnit)}},
      {"flag 0x8000000", {}, {{UNIT_FIELD_FLAGS, 0x8000000}}, {"unit event 39 " + N(kUnit)}},
      {"mount", {}, {{UNIT_FIELD_MOUNTDISPLAYID, TEST_MOUNT_DISPLAY}}, {"effect 6"}},
  };
  for (const Case& c : cases) {
    // The pet has to exist before the unit changes: the faction case expects the summoned unit's
    // name to be refreshed, and that unit is found by the GUID in the summon fields.
    Make(kPet, {});
    Make(kUnit, c.before);
    Set(kUnit, c.after);
    // Each search starts where the last one matched, so the expected calls must come in this
    // order, though others may stand between them. Once one is missing, the search stays at the
    // end and the later ones of the case are reported too.
    auto at = s_calls.begin();
    for (const std::string& call : c.expected) {
      at = std::find(at, s_calls.end(), call);
      EXPECT_NE(at, s_calls.end()) << c.what << ": " << call;
    }
    // Message 170 with a GUID destroys that object, so the next case creates its units anew with
    // its own starting fields.
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit)));
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kPet)));
  }
  // The same level sent again changes no byte: no effect.
  Make(kUnit, {{UNIT_FIELD_LEVEL, 3}});
  // The health goes from 10 to 9 so that the update does carry a change; the level is sent along
  // with the value it already has.
  Set(kUnit, {{UNIT_FIELD_LEVEL, 3}, {UNIT_FIELD_HEALTH, 9}});
  EXPECT_FALSE(Called("effect 5"));
}

TEST_F(UnitDisplayTest, HidingFadesToAThirdAndBack) {
  CGUnit_C* unit = Make(kUnit, {});
  // The hiding bit sits in the top byte of the field. The target alpha becomes 255 / 3 = 85 and
  // goes back to 255 when the byte is cleared.
  Set(kUnit, {{UNIT_FIELD_BYTES_1, 0x1u << 24}});
  EXPECT_EQ(unit->m_fadeToAlpha, 85u);
  EXPECT_TRUE(Called("name " + N(kUnit)));
  Set(kUnit, {{UNIT_FIELD_BYTES_1, 0}});
  EXPECT_EQ(unit->m_fadeToAlpha, 255u);
}

TEST_F(UnitDisplayTest, TheRiderSitsOnItsMountAndGetsOff) {
  CGUnit_C* unit = Make(kUnit, {});
  // Kept for comparison: while riding, m_model is the mount and m_tempCharModel holds the
  // character, and getting off must bring back this same model, not a new one.
  HMODEL character = unit->m_model;
  ASSERT_NE(character, nullptr);
  Set(kUnit, {{UNIT_FIELD_MOUNTDISPLAYID, TEST_MOUNT_DISPLAY}});
  HMODEL mount = m_models->Find(TEST_MOUNT_FILE);
  ASSERT_NE(mount, nullptr);
  EXPECT_TRUE(unit->IsRiding());
  EXPECT_EQ(unit->m_model, mount);
  const recmodel::Model* mountModel = m_models->Of(mount);
  ASSERT_EQ(mountModel->attached.size(), 1u);
  // Attachment point 0 of the mount carries the rider.
  EXPECT_EQ(mountModel->attached[0], std::make_pair(0u, character));
  // GetModel gives the character even while m_model is the mount, and hands out a reference that
  // the caller must release. Keeping it would show in the count of live models at the end.
  HMODEL shown = unit->GetModel();
  EXPECT_EQ(shown, character);
  ObjectModelRelease(shown);
  // On a mount the sounds are the mount's, from record 31 of the test tables; on foot they are the
  // unit's own again, as checked after getting off.
  EXPECT_EQ(unit->GetSoundData(), g_creatureSoundDataDB.GetRecord(31));

  // Another mount in one update: off the first, onto the second.
  Set(kUnit, {{UNIT_FIELD_MOUNTDISPLAYID, TEST_DISPLAY}});
  EXPECT_TRUE(unit->IsRiding());
  EXPECT_TRUE(m_models->Has("detachAllAt " + recmodel::detail::Name(mount) + " 0"));
  EXPECT_NE(unit->m_model, mount);

  Set(kUnit, {{UNIT_FIELD_MOUNTDISPLAYID, 0}});
  EXPECT_FALSE(unit->IsRiding());
  EXPECT_EQ(unit->m_model, character);
  EXPECT_EQ(unit->m_tempCharModel, nullptr);
  EXPECT_EQ(unit->GetSoundData(), unit->m_soundData);
  objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit)));
  // With the unit destroyed, no model may be left: the character and both mounts have each been
  // released as often as they were acquired.
  EXPECT_EQ(m_models->Live(), 0u);
}

// The renderer loads a model after its creation: the rider is attached to the loading mount.
TEST_F(UnitDisplayTest, TheRiderMountsAModelStillLoading) {
  recmodel::Answers loading;
  loading.loaded = false;
  // Answers are kept by file name, so setting them before the mount exists makes it count as not
  // loaded from the moment it is created.
  m_models->byFile[TEST_MOUNT_FILE] = loading;
  CGUnit_C* unit = Make(kUnit, {});
  HMODEL character = unit->m_model;
  Set(kUnit, {{UNIT_FIELD_MOUNTDISPLAYID, TEST_MOUNT_DISPLAY}});
  HMODEL mount = m_models->Find(TEST_MOUNT_FILE);
  ASSERT_NE(mount, nullptr);
  EXPECT_TRUE(unit->IsRiding());
  EXPECT_EQ(unit->m_model, mount);
  const recmodel::Model* mountModel = m_models->Of(mount);
  ASSERT_EQ(mountModel->attached.size(), 1u);
  EXPECT_EQ(mountModel->attached[0], std::make_pair(0u, character));
  objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit)));
  EXPECT_EQ(m_models->Live(), 0u);
}

TEST_F(UnitDisplayTest, AMountTheTablesCannotShowLeavesTheRiderOnFoot) {
  recmodel::Answers noSaddle;
  // Without link points the mount's model can be created but has no place for a rider, which the
  // third case needs; the first two fail before that.
  noSaddle.allLinkPoints = false;
  m_models->byFile[TEST_MOUNT_FILE] = noSaddle;
  struct Case {
    uint32_t mount;
    const char* message;
  };
  // Three ways to fail: 9999 has no display row, 11 has a row but no model to show, and 13 has a
  // model without the rider's point. The first two share one message, and the id after the bar
  // tells them apart.
  const Case cases[] = {{9999, "MOUNTDISPLAYIDNOTFOUND|9999"},
                        {TEST_DISPLAY_NO_MODEL, "MOUNTDISPLAYIDNOTFOUND|11"},
                        {TEST_MOUNT_DISPLAY, "MOUNTDISPLAYIDNOMOUNTATTACHMENT|13"}};
  for (const Case& c : cases) {
    CGUnit_C* unit = Make(kUnit, {});
    HMODEL character = unit->m_model;
    objtest::g_sysMsgs.clear();
    Set(kUnit, {{UNIT_FIELD_MOUNTDISPLAYID, c.mount}});
    // The field does hold a mount display here, so riding is decided by whether the mount could be
    // shown and not by the field.
    EXPECT_FALSE(unit->IsRiding()) << c.mount;
    EXPECT_EQ(unit->m_model, character) << c.mount;
    EXPECT_NE(std::find(objtest::g_sysMsgs.begin(), objtest::g_sysMsgs.end(), c.message), objtest::g_sysMsgs.end())
        << c.mount;
    // Getting off a mount never shown does nothing.
    Set(kUnit, {{UNIT_FIELD_MOUNTDISPLAYID, 0}});
    EXPECT_EQ(unit->m_model, character);
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit)));
  }
  EXPECT_EQ(m_models->Live(), 0u);
}

TEST_F(UnitDisplayTest, ARiderKeepsItsSizeOnItsRacesMount) {
  CGUnit_C* player = Make(kPlayer, {{UNIT_FIELD_BYTES_0, TEST_RACE_MOUNT_SCALE}}, 4);
  float before = player->GetRenderScale();
  Set(kPlayer, {{UNIT_FIELD_MOUNTDISPLAYID, TEST_MOUNT_DISPLAY}});
  // The mount makes the whole unit 1.25 times as large, and the rider is attached at 0.8. As 1.25
  // * 0.8 = 1, the character is drawn at the size it had on foot.
  EXPECT_FLOAT_EQ(player->GetRenderScale(), before * 1.25f);
  EXPECT_TRUE(m_models->Has("attach " + recmodel::detail::Name(player->m_model) + " 0 " +
                            recmodel::detail::Name(player->m_tempCharModel) + " 0.8"));
  Set(kPlayer, {{UNIT_FIELD_MOUNTDISPLAYID, 0}});
  EXPECT_FLOAT_EQ(player->GetRenderScale(), before);
  // Make emptied the log, so the first entry must come from mounting: the player is told before
  // anything else recorded here happens.
  EXPECT_EQ(s_calls.front(), "player mounts");
  EXPECT_TRUE(Called("player dismounts"));
}

TEST_F(UnitDisplayTest, StandStateRequestsAreRefusedWhileTheUnitCannotChange) {
  struct Case {
    const char* what;
    uint32_t state;
    Fields fields;
    uint32_t moveFlags;
    bool sent;
  };
  // Sitting and sleeping are refused while the unit moves or turns, but standing up is allowed, or
  // a seated unit could not get up as it starts to move. The mounted case uses 9999, a display
  // that cannot be shown, so the refusal there rests on the field and not on a visible mount.
  const Case cases[] = {
      {"sit", 1, {}, 0, true},
      {"sit while mounted", 1, {{UNIT_FIELD_MOUNTDISPLAYID, 9999}}, 0, false},
      {"sleep while turning", 3, {}, 0x10, false},
      {"sit while moving", 1, {}, 0x1, false},
      {"stand while moving", 0, {{UNIT_FIELD_BYTES_1, 1}}, 0x1, true},
  };
  for (const Case& c : cases) {
    CGUnit_C* unit = Make(kUnit, c.fields);
    // The movement flags are written straight into the unit, so no movement message is needed and
    // nothing else about the unit changes.
    unit->m_move.m_flags = c.moveFlags;
    s_sent.clear();
    unit->SetStandState(c.state);
    ASSERT_EQ(s_sent.size(), c.sent ? 1u : 0u) << c.what;
    // A state that was sent shows at once, before the server has answered; a refused one leaves
    // the state the unit was created with.
    EXPECT_EQ(unit->GetStandState(), c.sent ? c.state : (c.fields.count(UNIT_FIELD_BYTES_1) ? 1u : 0u)) << c.what;
    if (c.sent) {
      // u32 CMSG_STANDSTATECHANGE (255), u64 GUID, u32 state.
      CDataStore expected;
      expected.Put32(255u).Put64(kUnit).Put32(c.state);
      EXPECT_EQ(s_sent[0], std::vector<uint8_t>(expected.m_data, expected.m_data + expected.m_size)) << c.what;
    }
    unit->m_move.m_flags = 0;
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit)));
  }
  // Casting refuses too; the same state as the pending one is not sent twice.
  CGUnit_C* unit = Make(kUnit, {});
  unit->m_currentSpell = TEST_SPELL;
  s_sent.clear();
  unit->SetStandState(1);
  EXPECT_TRUE(s_sent.empty());
  unit->m_currentSpell = 0;
  unit->SetStandState(1);
  unit->SetStandState(1);
  EXPECT_EQ(s_sent.size(), 1u);
}

TEST_F(UnitDisplayTest, TheServerCatchesUpWithARequestOrRefusesIt) {
  CGUnit_C* unit = Make(kUnit, {});
  unit->SetStandState(1);
  // -1 stands for no pending state, because 0 is a real one: standing.
  EXPECT_EQ(unit->m_pendingStandState, 1);
  // The server's own value for the request: the pending state is done.
  Set(kUnit, {{UNIT_FIELD_BYTES_1, 1}});
  EXPECT_EQ(unit->m_pendingStandState, -1);
  EXPECT_EQ(unit->GetStandState(), 1u);
  // A refusal of another state than the pending one changes nothing; of the pending
  // one, the server's state shows again.
  unit->SetStandState(0);
  // The pending state is 0 and the refusal names 3, so it belongs to another request and the unit
  // still shows 0. The refusal of 0 that follows matches, drops the pending state, and the field's
  // 1 shows again.
  unit->RestoreStandState(3);
  EXPECT_EQ(unit->GetStandState(), 0u);
  unit->RestoreStandState(0);
  EXPECT_EQ(unit->GetStandState(), 1u);
  // A stand-state byte outside the nine states from the server ends nothing.
  Set(kUnit, {{UNIT_FIELD_BYTES_1, 200}});
  Set(kUnit, {{UNIT_FIELD_BYTES_1, 0}});
  EXPECT_EQ(unit->GetStandState(), 0u);
}

TEST_F(UnitDisplayTest, ATransitionsEndClearsItsMarker) {
  CGUnit_C* unit = Make(kUnit, {{UNIT_FIELD_BYTES_1, 1}});
  // marker is the queued animation before the call and after the one expected when it returns. It
  // is cleared to -1 only if the finished animation is both a transition belonging to the present
  // state and the one queued: {0, 98, 97} fails the second condition and {0, 97, 97} the first.
  struct Case {
    uint32_t state, finished;
    int32_t marker, after;
  };
  const Case cases[] = {
      {1, 96, 96, -1},   // SitGroundDown done: sitting loops
      {1, 96, 50, 50},   // another queued animation stays
      {0, 98, 98, -1},   // SitGroundUp done
      {0, 98, 97, 97},   // not the marker
      {0, 97, 97, 97},   // no transition of standing
      {8, 114, 114, -1}  // KneelStart done
  };
  for (const Case& c : cases) {
    // Written directly and not through an update, so the field's own reaction does not run and
    // touch the queued animation before the call under test.
    unit->m_obj[UNIT_FIELD_BYTES_1] = c.state;
    unit->m_queuedAnim = c.marker;
    unit->OnStandAnimFinished(c.finished);
    EXPECT_EQ(unit->m_queuedAnim, c.after) << c.state << " " << c.finished << " " << c.marker;
  }
}

TEST_F(UnitDisplayTest, TalkEmotesAreChosenAndQueued) {
  // The list of talk emotes is built from the tables here, and the lookups below read it. Indexes
  // past its two entries give null and no stray row.
  UnitTalkAnimsInitialize();
  ASSERT_NE(UnitTalkAnimEmote(0), nullptr);
  EXPECT_EQ(UnitTalkAnimEmote(0)->m_ID, 60);  // the first row of flag 0x8
  ASSERT_NE(UnitTalkAnimEmote(1), nullptr);
  EXPECT_EQ(UnitTalkAnimEmote(1)->m_ID, 61);
  EXPECT_EQ(UnitTalkAnimEmote(2), nullptr);
  EXPECT_EQ(UnitTalkAnimEmote(5), nullptr);

  CGUnit_C* unit = Make(kUnit, {});
  EXPECT_EQ(unit->GetCurrentTalkEntry(), -1);
  // A state emote (63) and an unknown one are left out of the queue.
  const uint32_t emotes[][2] = {{3000, 60}, {0, 63}, {0, 61}, {0, 999}};
  unit->PlayTalkAnims(emotes, 4);
  EXPECT_EQ(unit->GetCurrentTalkEntry(), 0);
  unit->UpdateTalkQueue();
  EXPECT_EQ(unit->GetCurrentTalkEntry(), 0);  // 3 s to wait
  // At exactly 3000 ms the first emote is due: it plays, and the queue moves on to entry 1.
  objtest::g_now += 3000;
  unit->UpdateTalkQueue();
  EXPECT_EQ(unit->GetCurrentTalkEntry(), 1);
  // The second waits for the first animation (0 ms on this model) and 500 ms.
  objtest::g_now += 499;
  unit->UpdateTalkQueue();
  EXPECT_EQ(unit->GetCurrentTalkEntry(), 1);
  objtest::g_now += 1;
  unit->UpdateTalkQueue();
  EXPECT_EQ(unit->GetCurrentTalkEntry(), -1);
}

TEST_F(UnitDisplayTest, NamesComeFromTheCachesOrAreUnknown) {
  CGUnit_C* creature = Make(kUnit, {});
  EXPECT_STREQ(creature->GetName(), "Unknown Being");
  EXPECT_EQ(creature->GetCreatureSubName(), nullptr);
  EXPECT_EQ(creature->GetCreatureClassification(), 0u);
  // A pet whose name is not known is nameless and asks once, however often it is
  // named; the answer names it and refreshes its floating name once.
  static int s_queries;
  // The counter is static because the hook captures nothing, so it is set back by hand for each
  // run of the test.
  s_queries = 0;
  DBCACHEHOOKS cacheNet = {};
  // The value returned is above zero from the first message on, and it counts the messages at the
  // same time.
  cacheNet.sendMessage = [](CDataStore*) { return ++s_queries; };
  DBCacheSetHooks(&cacheNet);
  CGUnit_C* pet = Make(kPet, {{UNIT_FIELD_PETNUMBER, 12}, {UNIT_FIELD_PET_NAME_TIMESTAMP, 5}});
  // The first call sends the query; while the answer is outstanding, the next two find the request
  // already made and send no other.
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(pet->GetName(), "");
  EXPECT_EQ(s_queries, 1);
  s_calls.clear();
  CDataStore answer;
  // The answer holds the pet number, the name and the time stamp. The number and the stamp match
  // the pet's fields, 12 and 5, so the name is accepted for this pet.
  answer.Put32(12).PutString("Rex").Put32(5);
  answer.Finalize();
  PetNameQueryResponseHandler(nullptr, SMSG_PET_NAME_QUERY_RESPONSE, 0, &answer);
  EXPECT_STREQ(pet->GetName(), "Rex");
  EXPECT_EQ(std::count(s_calls.begin(), s_calls.end(), "name " + N(kPet)), 1);
  EXPECT_EQ(std::count(s_calls.begin(), s_calls.end(), "unit event 161 " + N(kPet)), 1);
  // A new time stamp drops the stale name: nameless until asked again.
  Set(kPet, {{UNIT_FIELD_PET_NAME_TIMESTAMP, 6}});
  EXPECT_STREQ(pet->GetName(), "");
  EXPECT_EQ(s_queries, 2);
  // The fixture's tear-down does not touch the cache's hooks, so the test takes them out itself.
  DBCacheSetHooks(nullptr);
}

TEST_F(UnitDisplayTest, WorldEntryRegistersTheSettingsAndTables) {
  // The settings are registered before they are looked up; each lookup is checked for null first,
  // so a missing one is reported by name and not read through.
  UnitRegisterPetCVars();
  UnitClientInitialize(nullptr);
  for (const char* name :
       {"PetMeleeDamage", "PetSpellDamage", "PetNamePlates", "ShowBreath", "showfootprintparticles"}) {
    CVar* var = CVar_Lookup(name);
    ASSERT_NE(var, nullptr) << name;
    EXPECT_EQ(var->m_intValue, 1) << name;
  }
  ASSERT_NE(CVar_Lookup("AutoInteract"), nullptr);
  EXPECT_EQ(CVar_Lookup("AutoInteract")->m_intValue, 0);
  EXPECT_TRUE(UnitShowPetNamePlates());
  // Walked from the last row: the first row of kind 2 wins; kind 6 is out of range.
  EXPECT_EQ(UnitEnvironmentalDamageKit(2), 700);
  EXPECT_EQ(UnitEnvironmentalDamageKit(6), 0);
  UnitClientShutdown(nullptr);
  UnitClientReleaseLists();
}

TEST_F(UnitDisplayTest, SittingDownAndStandingUpPlayTheirTransitions) {
  CGUnit_C* unit = Make(kUnit, {});
  std::string body = recmodel::detail::Name(unit->m_model);
  // The animation depends on both ends of the change. Sitting down from standing plays 96, but
  // reaching the same state 1 from state 5 plays 97; state 4 back to 0 has no transition, so the
  // model is expected on animation 0.
  struct Case {
    uint32_t from, to;
    int32_t animation;  // -1: the base animation's Stand
  };
  const Case cases[] = {{0, 1, 96},  {1, 0, 98}, {0, 3, 99},  {3, 0, 101}, {0, 8, 114}, {8, 0, 116},
                        {0, 5, 103}, {5, 1, 97}, {1, 4, 102}, {4, 0, -1},  {0, 7, 1}};
  for (const Case& c : cases) {
    // The field already holds the new state when the transition is chosen, as after an update, and
    // the old one is passed as the argument.
    unit->m_obj[UNIT_FIELD_BYTES_1] = c.to;
    m_models->calls.clear();
    unit->PlayStandTransition(c.from);
    uint32_t expected = c.animation < 0 ? 0u : uint32_t(c.animation);
    EXPECT_EQ(m_models->Of(unit->m_model)->animation, expected) << c.from << " -> " << c.to;
  }
}

TEST_F(UnitDisplayTest, HandsShowTheirWeaponsOnceTheModelHasLoaded) {
  // Slot info: byte 0 class (2 weapon, 4 armour), byte 1 subclass, byte 3 inventory
  // type (14 shield), byte 4 sheath type.
  const uint32_t sword = 0x02 | (7u << 8), shield = 0x04 | (6u << 8) | (14u << 24);
  CGUnit_C* unit = Make(kUnit, {{UNIT_VIRTUAL_ITEM_SLOT_DISPLAY, TEST_ITEM_DISPLAY},
                                {UNIT_VIRTUAL_ITEM_SLOT_DISPLAY + 1, TEST_ITEM_DISPLAY},
                                {UNIT_VIRTUAL_ITEM_INFO, sword},
                                {UNIT_VIRTUAL_ITEM_INFO + 1, 3},
                                {UNIT_VIRTUAL_ITEM_INFO + 2, shield},
                                {UNIT_VIRTUAL_ITEM_INFO + 3, 4}});
  s_calls.clear();
  // With the flag cleared, the check treats the model as newly loaded and runs the load reaction
  // again, this time with the log already emptied.
  unit->m_objectFlags &= ~OBJFLAG_MODEL_LOADED;
  ASSERT_TRUE(unit->CheckModelLoaded());
  EXPECT_TRUE(Called("hand 15 item sheath 3"));
  EXPECT_TRUE(Called("hand 16 item sheath 4 shield"));
  // The server sheathes them: each hand plays its sheath animation, whose events
  // put the weapons at their sheath points.
  s_calls.clear();
  // The update changes the sheathed state at once but moves no weapon: the log stays empty until
  // the sheath events arrive, 0 for the main hand and 1 for the off hand. Moving the weapons
  // earlier would make them jump ahead of the animation.
  Set(kUnit, {{UNIT_FIELD_FLAGS, 0x40000000}});
  EXPECT_EQ(unit->m_sheathedFlag, 1u);
  EXPECT_TRUE(s_calls.empty());
  unit->OnSheathEvent(0, nullptr);
  unit->OnSheathEvent(1, nullptr);
  EXPECT_TRUE(Called("hand 15 item sheath 3 sheathed"));
  EXPECT_TRUE(Called("hand 16 item sheath 4 sheathed shield"));
  // A two-handed main weapon leaves the off hand alone.
  s_calls.clear();
  Set(kUnit, {{UNIT_VIRTUAL_ITEM_INFO, 0x02 | (1u << 8)}});
  unit->AttachWeapon(1, true);
  EXPECT_FALSE(Called("hand 16 item sheath 4 sheathed shield"));
}

TEST_F(UnitDisplayTest, TheHiddenWeaponFlagEmptiesOneHand) {
  const uint32_t sword = 0x02;
  struct Case {
    const char* what;
    bool mainWeapon, offWeapon;
    std::vector<std::string> expected;
  };
  // With weapons in both hands the flag empties the main hand and the off hand is set again as it
  // was. With no main weapon it is the off hand that is emptied.
  const Case cases[] = {
      {"both hands", true, true, {"hand 15 empty", "hand 16 item sheath 0"}},
      {"off hand only", false, true, {"hand 16 empty"}},
  };
  for (const Case& c : cases) {
    Fields fields;
    if (c.mainWeapon) {
      fields[UNIT_VIRTUAL_ITEM_SLOT_DISPLAY] = TEST_ITEM_DISPLAY;
      fields[UNIT_VIRTUAL_ITEM_INFO] = sword;
    }
    if (c.offWeapon) {
      fields[UNIT_VIRTUAL_ITEM_SLOT_DISPLAY + 1] = TEST_ITEM_DISPLAY;
      fields[UNIT_VIRTUAL_ITEM_INFO + 2] = sword;
    }
    Make(kUnit, fields);
    Set(kUnit, {{UNIT_FIELD_FLAGS, 0x200000}});
    // The whole log is compared, so any further call fails the case, not just a missing one.
    EXPECT_EQ(s_calls, c.expected) << c.what;
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit)));
  }
}

TEST_F(UnitDisplayTest, TheServersRefusalRestoresTheStandState) {
  // The refusal arrives as message 607 through the client's dispatch, so the handlers must be
  // registered on this client first; they are removed again before the world is left.
  UnitMovementRegisterHandlers(&m_client);
  CGUnit_C* unit = Make(kUnit, {});
  unit->SetStandState(1);
  // u64 GUID, u32 refused state.
  objtest::Dispatch(&m_client, Message(607, Bytes().u64(kUnit).u32(1)));
  EXPECT_EQ(unit->m_pendingStandState, -1);
  EXPECT_EQ(unit->GetStandState(), 0u);
  // A cut message is logged and changes nothing.
  unit->SetStandState(1);
  // The cut message lacks the state. It has to be turned away before the pending state is touched,
  // and leave exactly one new line in the connection log.
  size_t lines = objtest::ConnectionLog().size();
  objtest::Dispatch(&m_client, Message(607, Bytes().u64(kUnit)));
  EXPECT_EQ(unit->m_pendingStandState, 1);
  EXPECT_EQ(objtest::ConnectionLog().size(), lines + 1);
  UnitMovementUnregisterHandlers(&m_client);
}

TEST_F(UnitDisplayTest, ARangedAnimationPutsTheRangedWeaponInTheHand) {
  struct Case {
    uint32_t inventoryType, point;
  };
  // A bow in the off hand; thrown and right-handed ranged weapons in the main hand.
  const Case cases[] = {{15, 2}, {25, 1}, {26, 1}};
  for (const Case& c : cases) {
    // Slot 2's info: class 2 and the inventory type.
    CGUnit_C* unit = Make(kUnit, {{UNIT_VIRTUAL_ITEM_SLOT_DISPLAY + 2, TEST_ITEM_DISPLAY},
                                  {UNIT_VIRTUAL_ITEM_INFO + 4, 0x02 | (c.inventoryType << 24)}});
    unit->m_currentAnims[ANIMBONE_SPINE] = 46;  // AttackBow
    unit->UpdateSheathByAnim();
    // The recorder files an item's model under "item" and its display id, which is how the test
    // finds a model that the unit created by itself.
    HMODEL weapon = m_models->Find("item" + std::to_string(TEST_ITEM_DISPLAY));
    ASSERT_NE(weapon, nullptr) << c.inventoryType;
    const recmodel::Model* model = m_models->Of(unit->m_model);
    EXPECT_NE(std::find(model->attached.begin(), model->attached.end(), std::make_pair(c.point, weapon)),
              model->attached.end())
        << c.inventoryType;
    // Already in the hand: the next ranged animation attaches nothing again.
    m_models->calls.clear();
    // The weapon in the hand is remembered between calls. Without that, each ranged animation
    // would attach the model once more.
    unit->UpdateSheathByAnim();
    EXPECT_EQ(m_models->Count("itemAttachRanged "), 0u) << c.inventoryType;
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit)));
    EXPECT_EQ(m_models->Live(), 0u) << c.inventoryType;
  }
}

TEST_F(UnitDisplayTest, LyingPosesFollowTheGroundAsFarAsTheyHaveGone) {
  recmodel::Answers halfway;
  // The animation is a quarter done, a value for which the blends of lying down and getting up
  // differ.
  halfway.progress = 0.25f;
  m_models->byFile[TEST_MODEL_FILE] = halfway;
  struct Case {
    uint32_t animation;
    const char* expected;  // the model call, null: the plain matrix
  };
  // The last number of each call is how far the model is tilted to the ground. Lying down (1, 6,
  // 99) uses the progress itself, 0.25; the lying loop (100) is fully tilted, 1; getting up (101)
  // uses what is left, 1 - 0.25 = 0.75. The texts name the model m1, so a single unit serves all
  // the cases.
  const Case cases[] = {{1, "getGroundMatrixBlended m1 2 0.25"},   {6, "getGroundMatrixBlended m1 2 0.25"},
                        {99, "getGroundMatrixBlended m1 2 0.25"},  {100, "getGroundMatrixBlended m1 2 1"},
                        {101, "getGroundMatrixBlended m1 2 0.75"}, {0, nullptr}};
  CGUnit_C* unit = Make(kUnit, {});
  for (const Case& c : cases) {
    m_models->calls.clear();
    unit->m_currentAnims[ANIMBONE_ROOT] = c.animation;
    NQuorrel::C44Matrix matrix;
    unit->GetWorldMatrix(&matrix);
    if (c.expected)
      EXPECT_TRUE(m_models->Has(c.expected)) << c.animation;
    else
      EXPECT_EQ(m_models->Count("buildWorldMatrix"), 1u) << c.animation;
  }
}

TEST_F(UnitDisplayTest, ASwimmerMovingForwardIsPitched) {
  CGUnit_C* unit = Make(kUnit, {});
  unit->m_move.m_flags |= MOVEFLAG_SWIMMING | MOVEFLAG_FORWARD;
  unit->m_move.m_pitch = 0.5f;
  NQuorrel::C44Matrix matrix;
  unit->GetWorldMatrix(&matrix);
  EXPECT_EQ(m_models->Count("buildWorldMatrix"), 0u);
  // Pitched up: the model's forward axis (row a) rises by sin(pitch).
  EXPECT_NEAR(matrix.a2, std::sin(0.5f) * unit->GetRenderScale(), 1e-4f);
  NQuorrel::C3Vector p = unit->GetPosition();
  EXPECT_FLOAT_EQ(matrix.d0, p.x);
  EXPECT_FLOAT_EQ(matrix.d2, p.z);
}

TEST_F(UnitDisplayTest, PlacementWaitsForTheCharacterTexture) {
  static bool finished = false;
  m_component.finishTextures = [](uint64_t) { return finished; };
  UnitComponentDoubleInstall(&m_component);
  CGUnit_C* unit = Make(kUnit, {});
  // Cleared so that the flag can show whether the placement went ahead. While the textures are
  // unfinished the method returns 0 and must leave the flag alone; once they are done it returns 1
  // and sets it.
  unit->m_objectFlags &= ~OBJFLAG_TRANSFORM_DIRTY;
  finished = false;
  EXPECT_EQ(unit->UpdateModelPosition(1), 0);
  EXPECT_FALSE(unit->m_objectFlags & OBJFLAG_TRANSFORM_DIRTY);
  finished = true;
  EXPECT_EQ(unit->UpdateModelPosition(1), 1);
  EXPECT_TRUE(unit->m_objectFlags & OBJFLAG_TRANSFORM_DIRTY);
}

TEST_F(UnitDisplayTest, TheNameHangsAtTheRidersPointWhileRiding) {
  static std::vector<uint32_t> anchors;
  anchors.clear();
  UNITCLIENTHOOKS hooks = UnitClientHooks();
  hooks.nameRecordSetAnchor = [](void*, HMODEL, uint32_t point) { anchors.push_back(point); };
  UnitClientSetHooks(&hooks);
  recmodel::Answers noRiderPoint;
  noRiderPoint.allLinkPoints = false;
  // Point 0 remains, so the mount can still carry its rider; what is missing is the point for the
  // name.
  noRiderPoint.linkPoints = {0};
  CGUnit_C* unit = Make(kUnit, {});
  unit->OnTargetChanged();
  Set(kUnit, {{UNIT_FIELD_MOUNTDISPLAYID, TEST_MOUNT_DISPLAY}});
  unit->OnTargetChanged();
  // The answers for the file change while the unit is riding, and the mount already made gives the
  // new ones. The three anchors are 22 on foot, 23 on the mount, and 22 again when the mount has
  // no point 23.
  m_models->byFile[TEST_MOUNT_FILE] = noRiderPoint;
  unit->OnTargetChanged();
  EXPECT_EQ(anchors, (std::vector<uint32_t>{22, 23, 22}));
  EXPECT_TRUE(Called("name " + N(kUnit)));
  objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit)));
}

TEST_F(UnitDisplayTest, AUnitNotDrawnSinceTheLastFrameLosesItsVisuals) {
  static uint32_t ended = 0;
  ended = 0;
  UNITCLIENTHOOKS hooks = UnitClientHooks();
  hooks.unitCombatEndVisuals = [](uint64_t) { ++ended; };
  UnitClientSetHooks(&hooks);
  CGUnit_C* unit = Make(kUnit, {});
  // Marks the unit as drawn in this frame. The update uses the mark up and turns it into the
  // visible flag, so a unit not marked again before the next update counts as unseen and its
  // combat visuals end. That happens once, on the change from visible to unseen.
  unit->m_unitStateFlags |= UNITSTATE_VISITED;
  unit->UpdateVisibility();
  EXPECT_EQ(unit->m_unitStateFlags & (UNITSTATE_VISIBLE | UNITSTATE_VISITED), UNITSTATE_VISIBLE);
  EXPECT_EQ(ended, 0u);
  unit->UpdateVisibility();
  EXPECT_EQ(unit->m_unitStateFlags & UNITSTATE_VISIBLE, 0u);
  EXPECT_EQ(ended, 1u);
  // Still unseen: nothing more to end.
  unit->UpdateVisibility();
  EXPECT_EQ(ended, 1u);
}

TEST_F(UnitDisplayTest, BloodFollowsTheViolenceLevelAndSplatsFade) {
  CGUnit_C* unit = Make(kUnit, {});
  const UnitBloodRec* blood = unit->GetBloodRecord();
  ASSERT_NE(blood, nullptr);
  EXPECT_EQ(blood->m_ID, 43);  // the default level, 2
  // Without a blood record the getter must return null and not fall back to a default row.
  unit->m_bloodRec = nullptr;
  EXPECT_EQ(unit->GetBloodRecord(), nullptr);

  NQuorrel::C3Vector p = unit->GetPosition();
  float facing = unit->GetRenderFacing();
  for (uint32_t side : {0u, 1u}) {
    unit->SpawnBloodSplat(side);
    const BLOODSPLATNODE& node = unit->m_bloodSplats[unit->m_bloodSplats.Count() - 1];
    EXPECT_EQ(node.expiry, objtest::g_now + 500);
    // Two thirds of a yard to the left of the facing (side 1: the right), give or
    // take a sixth in x and y.
    float toLeft = -(node.position.x - p.x) * std::sin(facing) + (node.position.y - p.y) * std::cos(facing);
    EXPECT_NEAR(toLeft, side ? -0.6666667f : 0.6666667f, 0.24f) << side;
  }
  // A burst of hits is bounded; all are gone 500 ms on.
  for (int i = 0; i < 1000; ++i) unit->SpawnBloodSplat(0);
  EXPECT_LE(unit->m_bloodSplats.Count(), 32u);
  // The clock now stands exactly at the expiry of every splat, and one that has reached its expiry
  // is already removed.
  objtest::g_now += 500;
  unit->UpdateFrame();
  objtest::g_now -= 500;
  EXPECT_EQ(unit->m_bloodSplats.Count(), 0u);
}

// A hit's flinch moves the drawn model out and back within half a second: pushed
// along the line to the attacker at its height, rolled no more than 0.1 radian.
TEST_F(UnitDisplayTest, AHitsFlinchMovesTheModelForHalfASecond) {
  CGUnit_C* unit = Make(kUnit, {});
  const NQuorrel::C3Vector p = unit->GetPosition();
  // The attacker stands 4 yards away along y at the same height, so the whole push lies on y and
  // the model's x and z must stay as they were.
  const NQuorrel::C3Vector attacker(p.x, p.y + 4.0f, p.z);
  NQuorrel::C44Matrix still;
  unit->GetWorldMatrix(&still);
  const uint32_t start = objtest::g_now;
  struct Case {
    uint32_t side, after;
    float pushY;  // the model's origin moved along y
  };
  // The push rises and falls like half a sine wave over 500 ms: full at 250 ms, 0.15 * 0.7071 =
  // 0.106 at 125 ms and nothing at 500 ms. Side 0 pushes away from the attacker and side 1 towards
  // it.
  const Case cases[] = {{0, 250, -0.15f}, {1, 250, 0.15f}, {0, 125, -0.15f * 0.70710677f}, {0, 500, 0.0f}};
  for (const Case& c : cases) {
    // Every case begins at the same time, so the flinch of the case before is replaced by a new
    // one and does not shift the timing.
    objtest::g_now = start;
    unit->StartHitFlinch(attacker, c.side);
    objtest::g_now = start + c.after;
    NQuorrel::C44Matrix matrix;
    unit->GetWorldMatrix(&matrix);
    EXPECT_NEAR(matrix.d0, still.d0, 1e-4f) << c.side << " " << c.after;
    EXPECT_NEAR(matrix.d1, still.d1 + c.pushY, 1e-4f) << c.side << " " << c.after;
    EXPECT_NEAR(matrix.d2, still.d2, 1e-4f) << c.side << " " << c.after;
    // The roll is about the push's line: the model's up axis leans sideways only.
    EXPECT_GE(matrix.c2, still.c2 * std::cos(0.1f) - 1e-4f);
    EXPECT_NEAR(matrix.c1, still.c1, 1e-4f);
  }
  objtest::g_now = start;
}

TEST_F(UnitDisplayTest, TheBreathEventShowsTheKindOfBreath) {
  // -2 means that the hook was not called at all; it differs from -1, which the unit gives as the
  // kind when it has no breath.
  static int32_t played = -2;
  static bool inArea = false;
  UNITCLIENTHOOKS hooks = UnitClientHooks();
  hooks.playBreathEffect = [](uint64_t, int32_t kind, bool) { played = kind; };
  UnitClientSetHooks(&hooks);
  // The breath areas: a building whose group row shows breath, or no area at all.
  AREAWORLDDOUBLE areas = {};
  areas.IsEntityInMapObject = [](CMapEntity*) { return int32_t(inArea); };
  areas.GetAreaId = [](const NQuorrel::C3Vector*) { return int32_t(0); };
  areas.GetEntityMapObjAreaRecords = [](CMapEntity*, const WMOAreaTableRec** group, const WMOAreaTableRec** root) {
    static WMOAreaTableRec breath = {};
    breath.m_col9 = 0x3;  // the group decides: breath
    *group = &breath;
    *root = nullptr;
    return true;
  };
  AreaWorldDoubleSet(&areas);
  CGUnit_C* unit = Make(kUnit, {});
  // The drunkenness lies in the second byte of the player's field, hence the shift by 8.
  CGUnit_C* player = Make(kPlayer, {{164u + 8u, 60u << 8}}, 4);  // drunkenness 60
  // The liquid and the building are the world's answers about the units' entity.
  CMapEntity entity;
  unit->m_worldEntity = &entity;
  struct Case {
    CGUnit_C* unit;
    float liquidAbove;  // over the unit's feet
    bool area;
    int32_t expected;  // -2: no puff
  };
  // The surface must be higher above the feet than the scaled model height plus 5 for the unit to
  // breathe under water. The cases go half a yard to either side: above it kind 2 plays, below it
  // nothing does, or kind 3 inside a breath area.
  const float above = unit->m_modelHeight * unit->GetScale() + 5.0f;
  const Case cases[] = {{unit, 0.0f, false, -2},
                        {player, 0.0f, false, 7},
                        {unit, above + 0.5f, false, 2},
                        {unit, above - 0.5f, false, -2},
                        {unit, above - 0.5f, true, 3}};
  for (const Case& c : cases) {
    played = -2;
    inArea = c.area;
    objtest::SetEntityLiquid(&entity, true, c.unit->GetPosition().z + c.liquidAbove);
    HMODEL model = c.unit->m_model;
    // The event is fired on the model, so the test also covers the way from the model's event to
    // the unit that owns it.
    ASSERT_TRUE(m_models->FireEvent(model, "$BTH", NQuorrel::C3Vector(0, 0, 0)));
    EXPECT_EQ(played, c.expected) << c.expected << " " << c.liquidAbove;
  }
  // Without model data a unit has no breath.
  inArea = true;
  unit->m_modelData = nullptr;
  EXPECT_EQ(unit->GetBreathEffectKind(), -1);
  // The entity is a local of this test, so the unit has to let go of it before the test returns
  // and the world is torn down.
  unit->m_worldEntity = nullptr;
  AreaWorldDoubleSet(nullptr);
}

TEST_F(UnitDisplayTest, AModelWithoutCollisionBoundsIsReported) {
  CGUnit_C* unit = Make(kUnit, {});
  objtest::g_sysMsgs.clear();
  unit->SetCollisionBox(unit->m_model, "Wolf.mdx");
  EXPECT_EQ(objtest::g_sysMsgs, std::vector<std::string>{"NOCOLLISIONBOX|Wolf.mdx"});
  // The model that was reported now gets a box 3 yards high, and the same call must raise no
  // message and take the collision height from it.
  recmodel::Answers box;
  box.hasCollision = true;
  box.collisionBounds = NQuorrel::CAaBox(NQuorrel::C3Vector(-0.5f, -0.5f, 0), NQuorrel::C3Vector(0.5f, 0.5f, 3.0f));
  m_models->byFile[TEST_MODEL_FILE] = box;
  objtest::g_sysMsgs.clear();
  unit->SetCollisionBox(unit->m_model, "Wolf.mdx");
  EXPECT_TRUE(objtest::g_sysMsgs.empty());
  EXPECT_GT(unit->m_move.m_collisionHeight, 2.5f);
}

TEST_F(UnitDisplayTest, ANewDisplayDressesItsModelAndAsksTheQuestStatusAgain) {
  static std::vector<std::string> dressing;
  dressing.clear();
  m_component.setItemDisplay = [](uint64_t, uint32_t index, uint32_t displayId) {
    dressing.push_back("item " + N(index) + " " + N(displayId));
  };
  UnitComponentDoubleInstall(&m_component);
  CGUnit_C* unit = Make(kUnit, {{UNIT_NPC_FLAGS, 0x2}});
  // Emptied after the creation, so that the single message counted below is the query caused by
  // the new display and not one from making the unit.
  s_sent.clear();
  Set(kUnit, {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY_DRESSED}});
  ASSERT_TRUE(unit->HasDisplayInfoExtra());
  EXPECT_EQ(dressing, (std::vector<std::string>{"item 1 700", "item 9 701"}));
  // The display's one skin, named in its model's folder, takes the first creature-skin slot.
  EXPECT_EQ(m_models->Calls("setReplaceableTexture"),
            std::vector<std::string>{"setReplaceableTexture " + recmodel::detail::Name(unit->m_model) +
                                     " 11 Creature\\Wolf\\WolfSkin"});
  // u32 CMSG_QUESTGIVER_STATUS_QUERY (384), u64 GUID.
  CDataStore expected;
  expected.Put32(384u).Put64(kUnit);
  ASSERT_EQ(s_sent.size(), 1u);
  EXPECT_EQ(s_sent[0], std::vector<uint8_t>(expected.m_data, expected.m_data + expected.m_size));
  objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit)));
}

TEST_F(UnitDisplayTest, AUnitCreatedInASkinnedDisplayWearsTheSkinOnTheModelMadeWithIt) {
  // Make would clear the model log after the creation and lose the very call looked for here, so
  // the unit is created by hand and the log is emptied before it.
  m_models->calls.clear();
  objtest::DispatchUpdate(&m_client, {Create(kUnit, 3, Move(),
                                             {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY_DRESSED},
                                              {UNIT_FIELD_HEALTH, 10},
                                              {UNIT_FIELD_MAXHEALTH, 100},
                                              {OBJECT_FIELD_SCALE_X, FloatBits(1.0f)}})});
  auto* unit = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kUnit));
  ASSERT_TRUE(unit && unit->m_model);
  EXPECT_EQ(m_models->Calls("setReplaceableTexture"),
            std::vector<std::string>{"setReplaceableTexture " + recmodel::detail::Name(unit->m_model) +
                                     " 11 Creature\\Wolf\\WolfSkin"});
}

TEST_F(UnitDisplayTest, EffectModelsFollowTheUnitToANewModelAndToItsCopies) {
  CGUnit_C* unit = Make(kUnit, {});
  HMODEL effect = ObjectModelCreateForType("Spells\\Glow.mdx", 0, 0);
  const uint32_t kind = 0;
  // The effect is put into the unit's slot directly; the test keeps the handle and releases it
  // itself at the end, after emptying the slot so that the unit no longer refers to it.
  unit->m_attachments[kind].hModel = effect;
  // A copy is an instance over the current model, which carries the effects along.
  HMODEL copy = unit->CopyModel();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, unit->m_model);
  EXPECT_TRUE(m_models->Has("copy " + recmodel::detail::Name(unit->m_model) + " " + recmodel::detail::Name(copy)));
  ObjectModelRelease(copy);
  // Without a model of its own the copy is a fresh model of the display's file,
  // dressed with the effects.
  HMODEL own = unit->m_model;
  // The unit's model is taken away only for this one call and put back straight after it, before
  // an assertion can end the test with the unit lacking its model.
  unit->m_model = nullptr;
  copy = unit->CopyModel();
  unit->m_model = own;
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(m_models->Of(copy)->file, TEST_MODEL_FILE);
  const recmodel::Model* copied = m_models->Of(copy);
  ASSERT_EQ(copied->attached.size(), 1u);
  EXPECT_EQ(copied->attached[0], std::make_pair(UnitEffectLinkPoint(kind), effect));
  ObjectModelRelease(copy);
  // Off the mount, the character gets the effects back.
  Set(kUnit, {{UNIT_FIELD_MOUNTDISPLAYID, TEST_MOUNT_DISPLAY}});
  // The log is emptied while the unit is riding, so the attach call looked for below can come only
  // from getting off.
  m_models->calls.clear();
  Set(kUnit, {{UNIT_FIELD_MOUNTDISPLAYID, 0}});
  EXPECT_TRUE(m_models->Has("attach " + recmodel::detail::Name(unit->m_model) + " " + N(UnitEffectLinkPoint(kind)) +
                            " " + recmodel::detail::Name(effect) + " 1"));
  unit->m_attachments[kind].hModel = nullptr;
  ObjectModelRelease(effect);
  objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit)));
}

TEST_F(UnitDisplayTest, TheDisplayStepEndsATimedEmoteAndMovesTheLoopingSounds) {
  static uint32_t moved = 0;
  moved = 0;
  UNITCLIENTHOOKS hooks = UnitClientHooks();
  hooks.moveLoopingSounds = [](uint64_t, const NQuorrel::C3Vector&) { ++moved; };
  UnitClientSetHooks(&hooks);
  CGUnit_C* unit = Make(kUnit, {});
  unit->m_timedEmoteAnim = 60;
  // The field holds the time at which the emote ends. The first step comes 10 ms early and leaves
  // it; the second comes exactly at that time and sets it to 0, which means no timed emote. The
  // sounds are moved in both steps.
  unit->m_timedEmote = objtest::g_now + 10;
  unit->UpdateDisplayFrame();
  EXPECT_EQ(unit->m_timedEmote, objtest::g_now + 10);
  objtest::g_now += 10;
  unit->UpdateDisplayFrame();
  objtest::g_now -= 10;
  EXPECT_EQ(unit->m_timedEmote, 0u);
  EXPECT_EQ(moved, 2u);
}

TEST_F(UnitDisplayTest, BuiltAndMountModelsMoveByTheMountAnimations) {
  static std::vector<std::string> options;
  options.clear();
  UNITCLIENTHOOKS hooks = UnitClientHooks();
  hooks.modelSetAnimationOption = [](HMODEL model, uint32_t option, const uint32_t* animations, uint32_t count) {
    std::string text = recmodel::detail::Name(model) + " " + N(option);
    for (uint32_t i = 0; i < count; ++i) text += " " + N(animations[i]);
    options.push_back(text);
  };
  // Installed before the unit is made, so the count of one after the display change also shows
  // that making the plain unit set no option. Changing to the dressed display and then mounting
  // each add one entry, with the same five animations, for the model the unit then has.
  UnitClientSetHooks(&hooks);
  CGUnit_C* unit = Make(kUnit, {});
  Set(kUnit, {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY_DRESSED}});
  ASSERT_EQ(options.size(), 1u);
  EXPECT_EQ(options[0], recmodel::detail::Name(unit->m_model) + " 14 4 5 92 93 143");
  Set(kUnit, {{UNIT_FIELD_MOUNTDISPLAYID, TEST_MOUNT_DISPLAY}});
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[1], recmodel::detail::Name(unit->m_model) + " 14 4 5 92 93 143");
  objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit)));
}
