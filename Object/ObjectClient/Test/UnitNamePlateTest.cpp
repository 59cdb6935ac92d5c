// Name plates: which units get one, the pool that reuses released plates, the
// layout order around the screen point (0.4, 0.3), re-anchoring and the flash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ConsoleVar.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "UnitClient.h"
#include "UnitClientHooks.h"
#include "UnitNamePlates.h"
#include "UnitNames.h"
#include "UnitOverlayHooks.h"
#include "UnitTestTables.h"

using namespace testupdate;

namespace {

// The guids also pick the object kind in these tests: the small ones go with type 4, the 0xF130
// ones with type 3. No object is ever made for kParty; it exists only as a guid that the party
// hook recognises and that a totem names as its creator.
const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kParty = 0x0000000000000008ull;
const uint64_t kUnit = 0xF130000000000100ull;

// Log of hook calls in the order they arrive. The hooks are lambdas without captures, so whatever
// they read or write has to live at file scope.
std::vector<std::string> s_calls;
// Both the number of frames created and the identity of the newest one: frame n is the pointer
// value n, so "fill 1" in the log means the first frame made.
uint32_t s_framesMade;
// What worldToScreen answers. False serves the tests both for a missing world frame and for a
// point off the screen.
bool s_worldFrame;

// The CVar is looked up by name, so SetUp registers the pet CVars before calling this.
void PetNamePlates(int32_t on) { CVar_Set(CVar_Lookup("PetNamePlates"), on ? "1" : "0", true, false, false); }

// Starts from a zeroed table, so a hook not assigned here stays null. The level, flash and mouse
// entries leave out the frame number; those tests check how many calls came and with what values,
// not for which plate.
UNITOVERLAYHOOKS Recorder() {
  UNITOVERLAYHOOKS h = {};
  h.cameraTarget = [] { return kPlayer; };
  // The screen point is the world point's x and y in hundreds of yards.
  h.worldToScreen = [](const NQuorrel::C3Vector& p, float* x, float* y) {
    *x = p.x / 100.0f;
    *y = p.y / 100.0f;
    // The coordinates are written even when the answer is false, so a caller has to go by the
    // return value and not by x and y.
    return s_worldFrame;
  };
  h.namePlateLayoutDirty = [] { s_calls.push_back("dirty"); };
  // The value is only a label and is never dereferenced here. Counting up before use keeps the
  // first frame from being a null pointer.
  h.namePlateCreate = [] { return reinterpret_cast<void*>(uintptr_t(++s_framesMade)); };
  h.namePlateFill = [](void* frame, CGUnit_C*) { s_calls.push_back("fill " + std::to_string(uintptr_t(frame))); };
  h.namePlateShow = [](void* frame, bool on) {
    s_calls.push_back((on ? "show " : "hide ") + std::to_string(uintptr_t(frame)));
  };
  h.namePlateRefreshLevel = [](void*, bool rewrite) { s_calls.push_back(rewrite ? "level text" : "level"); };
  h.namePlateFlash = [](void*, uint32_t ms, uint32_t argb) {
    s_calls.push_back("flash " + std::to_string(ms) + " " + std::to_string(argb));
  };
  // The coordinates are dropped: the layout test is about the order in which frames are placed,
  // not where they land.
  h.namePlatePlace = [](void* frame, float, float) { s_calls.push_back("place " + std::to_string(uintptr_t(frame))); };
  h.namePlateSetMouseEnabled = [](void*, bool on) { s_calls.push_back(on ? "mouse on" : "mouse off"); };
  return h;
}

class UnitNamePlateTest : public ::testing::Test {
protected:
  // The CVars are registered before one is set, and the log is cleared last so that creating the
  // player leaves nothing in it.
  void SetUp() override {
    UnitTestLoadTables();
    objtest::EnterWorld(&m_client);
    // Static, so the address given to UnitOverlaySetHooks stays valid after SetUp returns. One
    // table serves every test because the lambdas read file-scope state, which is reset below.
    static const UNITOVERLAYHOOKS hooks = Recorder();
    UnitOverlaySetHooks(&hooks);
    UNITCLIENTHOOKS unitHooks = {};
    unitHooks.partyIsMemberOrSelf = [](uint64_t guid) { return guid == kParty; };
    UnitClientSetHooks(&unitHooks);
    s_framesMade = 0;
    UnitRegisterPetCVars();
    PetNamePlates(1);
    s_worldFrame = true;
    // Bit 0 switches plates on; the "plates off" case clears it and expects no plate.
    UnitGlobalsSetFlagBit0(true);
    // The player is the camera target and stands at the origin, so for a unit with y 0 its x is
    // its distance in yards.
    Make(kPlayer, 4, 0, 0, {}, 0x1);
    s_calls.clear();
  }
  // The world and the plates go while the hooks are still set, and the hooks come off last. The
  // CVar and the three flag bits are global and would otherwise carry over into the next test.
  void TearDown() override {
    PetNamePlates(1);
    objtest::LeaveWorld();
    UnitNamePlatesShutdown();
    UnitGlobalsSetFlagBit0(false);
    UnitGlobalsSetFlagBit1(false);
    UnitGlobalsSetFlagBit2(false);
    UnitOverlaySetHooks(nullptr);
    UnitClientSetHooks(nullptr);
  }
  // Creates the object through an update message, as the client would receive it. emplace does not
  // overwrite, so a display id or health passed by the caller wins over the defaults here.
  CGUnit_C* Make(uint64_t guid, uint8_t type, float x, float y, Fields fields, uint32_t createFlags = 0) {
    fields.emplace(UNIT_FIELD_DISPLAYID, TEST_DISPLAY);
    fields.emplace(UNIT_FIELD_HEALTH, 10);
    Move m;
    m.x = x;
    m.y = y;
    objtest::DispatchUpdate(&m_client, {Create(guid, type, m, fields, createFlags)});
    auto* unit = static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid));
    unit->m_unitStateFlags |= 0x20;  // seen in the frame before
    return unit;
  }
  // Walks the list of plates in use. Plates returned to the pool are not on it;
  // UnitNamePlatesFreeCount covers those.
  static uint32_t ActiveCount() {
    uint32_t n = 0;
    for (UNITNAMEPLATE* p = UnitNamePlatesFirst(); p; p = UnitNamePlatesNext(p)) ++n;
    return n;
  }
  NetClient m_client;
};

}  // namespace

TEST_F(UnitNamePlateTest, TwentyYardsOfTheCameraTargetAndThePool) {
  // 19 yards lies just inside the limit of 20, and the recorder turns x 19 into the screen x 0.19
  // checked below.
  CGUnit_C* unit = Make(kUnit, 3, 19, 0, {});
  unit->UpdateNamePlate();
  ASSERT_NE(unit->m_namePlate, nullptr);
  EXPECT_TRUE(unit->m_namePlate->m_shown);
  EXPECT_EQ(unit->m_namePlate->m_unit, unit);
  EXPECT_FLOAT_EQ(unit->m_namePlate->m_anchorX, 0.19f);
  // The frame is filled before it is shown, so it never appears with the content of an earlier
  // unit, and the layout is marked dirty once the plate is up.
  EXPECT_EQ(s_calls, (std::vector<std::string>{"fill 1", "show 1", "dirty"}));
  // At 21 yards the plate goes back to the pool; coming nearer takes the same one.
  UNITNAMEPLATE* plate = unit->m_namePlate;
  // The position is written straight into the unit, so the next UpdateNamePlate sees the move
  // without a movement message.
  unit->m_move.m_position.x = 21;
  s_calls.clear();
  unit->UpdateNamePlate();
  EXPECT_EQ(unit->m_namePlate, nullptr);
  // Reading the plate after its release is valid because the pool keeps the object and only
  // detaches it from the unit.
  EXPECT_FALSE(plate->m_shown);
  EXPECT_EQ(UnitNamePlatesFreeCount(), 1u);
  EXPECT_EQ(ActiveCount(), 0u);
  EXPECT_EQ(s_calls, std::vector<std::string>{"hide 1"});
  unit->m_move.m_position.x = 5;
  unit->UpdateNamePlate();
  EXPECT_EQ(unit->m_namePlate, plate);
  // Still one frame: the second plate came from the pool without a call to namePlateCreate.
  EXPECT_EQ(s_framesMade, 1u);
  EXPECT_EQ(UnitNamePlatesFreeCount(), 0u);
}

// The interface's frames die with it (a reload, a logout): a unit that held a plate
// and one whose plate went back to the pool both get new frames, and no hook sees an
// old frame again.
TEST_F(UnitNamePlateTest, AfterTheInterfaceUnloadsEveryPlateIsANewFrame) {
  CGUnit_C* near = Make(kUnit, 3, 3, 0, {});
  // Starts at 25 yards, out of range. It is moved to 4 to earn a plate and back to 25 to give it
  // up, which leaves one plate in use and one in the pool when the shutdown comes.
  CGUnit_C* gone = Make(kUnit + 1, 3, 25, 0, {});
  near->UpdateNamePlate();
  gone->m_move.m_position.x = 4;
  gone->UpdateNamePlate();
  gone->m_move.m_position.x = 25;
  gone->UpdateNamePlate();
  ASSERT_EQ(s_framesMade, 2u);
  ASSERT_EQ(UnitNamePlatesFreeCount(), 1u);
  // Shutdown has to clear the unit's own pointer as well as the two lists; a pointer left in the
  // unit would lead to a frame that no longer exists.
  UnitNamePlatesShutdown();
  EXPECT_EQ(near->m_namePlate, nullptr);
  EXPECT_EQ(UnitNamePlatesFirst(), nullptr);
  EXPECT_EQ(UnitNamePlatesFreeCount(), 0u);
  s_calls.clear();
  near->UpdateNamePlate();
  gone->m_move.m_position.x = 4;
  gone->UpdateNamePlate();
  // Layout is run too, so that the place hook is among the calls searched for old frames.
  UnitLayoutNamePlates();
  EXPECT_EQ(s_framesMade, 4u);
  ASSERT_NE(near->m_namePlate, nullptr);
  ASSERT_NE(gone->m_namePlate, nullptr);
  // Frames 1 and 2 were made before the shutdown, so the two updates after it get 3 and 4 in the
  // order they ran.
  EXPECT_EQ(near->m_namePlate->m_frame, reinterpret_cast<void*>(uintptr_t(3)));
  EXPECT_EQ(gone->m_namePlate->m_frame, reinterpret_cast<void*>(uintptr_t(4)));
  // Frame numbers end the entries, so " 1" and " 2" find the old frames. This holds only while
  // fewer than ten frames are made, since " 10" would match as well.
  for (const std::string& call : s_calls) {
    EXPECT_EQ(call.find(" 1"), std::string::npos) << call;
    EXPECT_EQ(call.find(" 2"), std::string::npos) << call;
  }
}

// Each case spoils one condition on a unit 3 yards away that would otherwise get a plate.
TEST_F(UnitNamePlateTest, UnitsThatGetNoPlate) {
  struct Case {
    const char* name;
    void (*change)(CGUnit_C* unit);
  };
  const Case cases[] = {
      {"dead", [](CGUnit_C* u) { u->m_obj[UNIT_FIELD_HEALTH] = 0; }},
      {"not selectable", [](CGUnit_C* u) { u->m_obj[UNIT_FIELD_FLAGS] = 0x2000000; }},
      {"plates off", [](CGUnit_C*) { UnitGlobalsSetFlagBit0(false); }},
      {"not seen last frame", [](CGUnit_C* u) { u->m_unitStateFlags &= ~0x20u; }},
      // Without a world frame the plate has nowhere to go.
      {"no world frame", [](CGUnit_C*) { s_worldFrame = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGUnit_C* unit = Make(kUnit, 3, 3, 0, {});
    c.change(unit);
    unit->UpdateNamePlate();
    EXPECT_EQ(unit->m_namePlate, nullptr);
    // These two settings are global and not part of the unit, so Make does not restore them. Left
    // off, they would make the later cases pass for the wrong reason.
    UnitGlobalsSetFlagBit0(true);
    s_worldFrame = true;
  }
  // Another player, alive and 3 yards away, so its kind is what denies it a plate and not the
  // distance.
  CGUnit_C* player = Make(kPlayer + 1, 4, 3, 0, {});
  player->UpdateNamePlate();
  EXPECT_EQ(player->m_namePlate, nullptr);
}

// A unit whose point leaves the screen (beside it, or behind the eye) gives its plate
// back, rather than leaving it where the unit was last on the screen.
TEST_F(UnitNamePlateTest, APlateWhoseUnitLeavesTheScreenGoesBackToThePool) {
  // 5 yards is well inside the range, so losing the screen point is the only thing that can
  // release the plate.
  CGUnit_C* unit = Make(kUnit, 3, 5, 0, {});
  unit->UpdateNamePlate();
  ASSERT_NE(unit->m_namePlate, nullptr);
  UNITNAMEPLATE* plate = unit->m_namePlate;
  s_worldFrame = false;
  s_calls.clear();
  unit->UpdateNamePlate();
  EXPECT_EQ(unit->m_namePlate, nullptr);
  EXPECT_FALSE(plate->m_shown);
  EXPECT_EQ(ActiveCount(), 0u);
  EXPECT_EQ(s_calls, std::vector<std::string>{"hide 1"});
  s_worldFrame = true;
  unit->UpdateNamePlate();
  EXPECT_EQ(unit->m_namePlate, plate);
}

TEST_F(UnitNamePlateTest, OwnedUnitsFollowPetNamePlates) {
  // The player's pet (its summon), a party member's totem and the player's charm.
  CGUnit_C* pet = Make(kUnit, 3, 2, 0, {});
  // One word is enough for the creator because the upper half of kParty is zero.
  CGUnit_C* totem = Make(kUnit + 1, 3, 3, 0, {{UNIT_FIELD_CREATEDBY, uint32_t(kParty)}});
  CGUnit_C* charmed = Make(kUnit + 2, 3, 4, 0, {});
  CGUnit_C* player = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kPlayer));
  // A guid fills two 32-bit words, low half first: kUnit is stored as 0x00000100 and then
  // 0xF1300000.
  player->m_obj[UNIT_FIELD_SUMMON] = uint32_t(kUnit);
  player->m_obj[UNIT_FIELD_SUMMON + 1] = uint32_t(kUnit >> 32);
  // The setting goes from 1 to 0, so the second pass also checks that plates already given are
  // taken back.
  for (int32_t setting : {1, 0}) {
    PetNamePlates(setting);
    for (CGUnit_C* unit : {pet, totem}) {
      unit->UpdateNamePlate();
      EXPECT_EQ(unit->m_namePlate != nullptr, setting == 1);
    }
  }
  // The charm takes the summon's place.
  player->m_obj[UNIT_FIELD_CHARM] = uint32_t(kUnit + 2);
  player->m_obj[UNIT_FIELD_CHARM + 1] = uint32_t((kUnit + 2) >> 32);
  charmed->UpdateNamePlate();
  pet->UpdateNamePlate();
  EXPECT_EQ(charmed->m_namePlate, nullptr);
  EXPECT_NE(pet->m_namePlate, nullptr);
}

TEST_F(UnitNamePlateTest, LayoutOrderRanksTheNearestToTheScreenPointFirst) {
  // Screen points x/100, y/100; squared distances from (0.4, 0.3): a 0.18, b 0.1825,
  // c 0.1025, d 0.13.
  CGUnit_C* a = Make(kUnit, 3, 10, 0, {});
  CGUnit_C* b = Make(kUnit + 1, 3, 0, 15, {});
  // The farthest of the four, about 18.0 yards from the player (15 and 10), so all of them are in
  // range.
  CGUnit_C* c = Make(kUnit + 2, 3, 15, 10, {});
  CGUnit_C* d = Make(kUnit + 3, 3, 10, 10, {});
  // Updating in this order gives a, b, c and d the frames 1 to 4, which is how the place entries
  // below are read.
  for (CGUnit_C* u : {a, b, c, d}) u->UpdateNamePlate();
  std::vector<CGUnit_C*> order;
  for (UNITNAMEPLATE* p = UnitNamePlatesFirst(); p; p = UnitNamePlatesNext(p)) order.push_back(p->m_unit);
  EXPECT_EQ(order, (std::vector<CGUnit_C*>{c, d, a, b}));
  // Two plates at the same distance: the one anchored last goes first.
  b->m_move.m_position = d->m_move.m_position;
  // b now shares d's distance of 0.13 and is anchored after it, so it moves ahead: c, b, d, a, or
  // frames 3, 2, 4, 1.
  b->UpdateNamePlate();
  s_calls.clear();
  UnitLayoutNamePlates();
  UnitSetNamePlatesMouseDisabled(true);
  EXPECT_EQ(s_calls, (std::vector<std::string>{"place 3", "place 2", "place 4", "place 1", "mouse off", "mouse off",
                                               "mouse off", "mouse off"}));
}

TEST_F(UnitNamePlateTest, AnUnmovedPlateCostsNothingUntilTheFrameAsksForAll) {
  CGUnit_C* unit = Make(kUnit, 3, 3, 0, {});
  unit->UpdateNamePlate();
  s_calls.clear();
  unit->UpdateNamePlate();
  EXPECT_TRUE(s_calls.empty());
  UnitGlobalsSetFlagBit1(true);  // re-anchor every plate
  UnitGlobalsSetFlagBit2(true);  // refresh every level display
  unit->UpdateNamePlate();
  // "level" and not "level text" means the refresh came without the rewrite flag. There is no
  // "fill" either: re-anchoring does not fill the frame again.
  EXPECT_EQ(s_calls, (std::vector<std::string>{"level", "dirty"}));
}

TEST_F(UnitNamePlateTest, AHitFlashesThePlateRed) {
  CGUnit_C* unit = Make(kUnit, 3, 3, 0, {});
  // Without a plate the call does nothing and reaches no hook.
  unit->FlashNamePlate();
  EXPECT_TRUE(s_calls.empty());
  unit->UpdateNamePlate();
  s_calls.clear();
  unit->FlashNamePlate();
  EXPECT_EQ(unit->m_namePlate->m_flashTime, 5000u);
  // 4294901760 is 0xFFFF0000, opaque red in ARGB order; 5000 is the same time in milliseconds that
  // the plate keeps.
  EXPECT_EQ(s_calls, std::vector<std::string>{"flash 5000 4294901760"});
}

TEST_F(UnitNamePlateTest, InModeThreeAPlateReplacesTheFloatingName) {
  CGUnit_C* unit = Make(kUnit, 3, 3, 0, {});
  EXPECT_TRUE(unit->IsSelectableFor(3));
  unit->UpdateNamePlate();
  EXPECT_FALSE(unit->IsSelectableFor(3));
  // Leaving sight returns the plate.
  objtest::DispatchUpdate(&m_client, {GuidList(3, {kUnit})});
  EXPECT_EQ(UnitNamePlatesFreeCount(), 1u);
}

TEST_F(UnitNamePlateTest, ThePlateIsFilledAgainWhenTheCreatureRecordArrives) {
  DBCACHEHOOKS cacheNet = {};
  // Reports the query as sent without any network; the test hands in the answer itself further
  // down.
  cacheNet.sendMessage = [](CDataStore*) { return 1; };
  DBCacheSetHooks(&cacheNet);
  CGUnit_C* unit = Make(kUnit, 3, 3, 0, {{OBJECT_FIELD_ENTRY, 77}});
  unit->UpdateNamePlate();
  EXPECT_STREQ(unit->GetUnitName(), "Unknown Being");
  s_calls.clear();
  CDataStore answer;
  // The answer in reading order: the entry, the name, four more strings left empty, then six zero
  // words. The entry has to match the unit's OBJECT_FIELD_ENTRY for the name to reach it.
  answer.Put32(77).PutString("Boar").PutString("").PutString("").PutString("").PutString("");
  for (int i = 0; i < 6; ++i) answer.Put32(0);
  answer.Finalize();
  CreatureQueryResponseHandler(nullptr, SMSG_CREATURE_QUERY_RESPONSE, 0, &answer);
  EXPECT_STREQ(unit->GetUnitName(), "Boar");
  // One fill of the existing frame and nothing else: the plate is neither shown again nor laid out
  // again.
  EXPECT_EQ(s_calls, std::vector<std::string>{"fill 1"});
  // A unit without a plate has nothing to fill.
  unit->ReleaseNamePlate();
  s_calls.clear();
  UnitRefreshName(kUnit);
  EXPECT_TRUE(s_calls.empty());
  // The cache is global, so the record for entry 77 would outlive the test. The hooks must come
  // off too, because cacheNet is a local.
  g_creatureCache.Clear();
  DBCacheSetHooks(nullptr);
}
