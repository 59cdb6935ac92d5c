// The unit's model events, footstep effects and water ripples, seen through the
// effect, sound and world hooks they call.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DBClient.h"
#include "MapEntity.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "RecordingModel.h"
#include "UnitAnimation.h"
#include "UnitClientHooks.h"
#include "UnitSpellHooks.h"
#include "UnitTestTables.h"
#include "WorldDouble.h"

using namespace testupdate;

namespace {

const uint64_t kCreature = 0xF130000000000100ull;

std::vector<std::string> s_calls;

// The unit's world entity, whose liquid the world's own answer reads.
CMapEntity& Entity() {
  static CMapEntity entity;
  return entity;
}
void Water(bool inLiquid, float level) { objtest::SetEntityLiquid(&Entity(), inLiquid, level); }

std::string N(double v) {
  char text[32];
  snprintf(text, sizeof(text), "%g", v);
  return text;
}

UNITCLIENTHOOKS Recorder() {
  UNITCLIENTHOOKS h = {};
  h.playFootstepSound = [](uint64_t, uint32_t tag) { s_calls.push_back("sound " + std::string((char*)&tag, 4)); };
  h.unitCombatEvent = [](uint64_t, uint32_t tag, uint32_t number, const NQuorrel::C3Vector&, int32_t argument) {
    s_calls.push_back("combat " + std::string((char*)&tag, 4) + " " + N(number) + " " + N(argument));
  };
  h.playUnitSound = [](uint64_t, const CreatureSoundDataRec*, uint32_t type, uint32_t, uint32_t) {
    s_calls.push_back("unitsound " + N(type));
  };
  h.playFootstepSplash = [](const NQuorrel::C3Vector& p, float, float, uint32_t kind, bool) {
    s_calls.push_back("splash " + N(p.z) + " " + N(kind));
  };
  h.playFootstepEffect = [](int32_t effect, const NQuorrel::C3Vector&, float, float, bool) {
    s_calls.push_back("effect " + N(effect));
  };
  h.playFootstep = [](int32_t id, const NQuorrel::C3Vector& p, int32_t terrain, bool splash, bool) {
    s_calls.push_back("step " + N(id) + " " + N(p.x) + " " + N(terrain) + (splash ? " splash" : " dry"));
  };
  return h;
}

// The world's footprints and ripples, recorded in place of the world's own.
OBJECTWORLDDOUBLE WorldRecorder() {
  OBJECTWORLDDOUBLE w = {};
  w.worldAddFootprint = [](int32_t texture, const float size[2], const NQuorrel::C3Vector&, float, bool mirrored,
                           int32_t, bool) {
    s_calls.push_back("footprint " + N(texture) + " " + N(size[0]) + "x" + N(size[1]) +
                      (mirrored ? " right" : " left"));
  };
  w.worldAddRipple = [](const NQuorrel::C3Vector&, float direction, float, float, float, float, float, bool directional,
                        bool) { s_calls.push_back("ripple " + N(direction) + (directional ? " wake" : " ring")); };
  return w;
}

class UnitModelEventsTest : public ::testing::Test {
protected:
  void SetUp() override {
    UnitTestLoadTables();
    static const UNITCLIENTHOOKS hooks = Recorder();
    UnitClientSetHooks(&hooks);
    static const OBJECTWORLDDOUBLE world = WorldRecorder();
    ObjectWorldDoubleInstall(&world);
    objtest::EnterWorld(&m_client);
    Move m;
    m.z = 0;
    objtest::DispatchUpdate(
        &m_client,
        {Create(kCreature, 3, m,
                {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 10}, {UNIT_FIELD_MAXHEALTH, 100}})});
    m_unit = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kCreature));
    // Footprints 36 by 72 yards of texture 7 (in 1/36 yard).
    m_modelData = *m_unit->m_modelData;
    m_modelData.m_col6 = 7;
    m_modelData.m_col7 = 72;
    m_modelData.m_col8 = 36;
    m_unit->m_modelData = &m_modelData;
    m_unit->m_worldEntity = &Entity();
    m_unit->m_move.m_flags = 0;
    Water(false, 0.0f);
    s_calls.clear();
  }
  void TearDown() override {
    m_unit->m_worldEntity = nullptr;
    objtest::LeaveWorld();
    ObjectWorldDoubleInstall(nullptr);
    UnitClientSetHooks(nullptr);
  }
  NetClient m_client;
  CGUnit_C* m_unit = nullptr;
  CreatureModelDataRec m_modelData;
};

}  // namespace

// Each tag reaches its action; a tag the table lacks, or a name too short for one,
// is reported; a null unit does nothing.
TEST_F(UnitModelEventsTest, EventTagsReachTheirActions) {
  struct Case {
    const char* name;
    std::vector<std::string> calls;
  } cases[] = {
      {"$FL2", {"footprint 7 1x2 left"}},
      {"$FR2", {"footprint 7 1x2 right"}},
      {"$FD3", {"sound $FD3"}},
      {"$FDX", {"sound $FDX"}},
      {"$AH2", {"combat $AH2 2 5"}},
      {"$DTH", {"combat $DTH 0 5"}},
      {"$WNG", {"unitsound 10"}},
      {"$WGG", {"unitsound 13"}},
      {"$XYZ", {}},
      {"$F", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s_calls.clear();
    objtest::g_sysMsgs.clear();
    UnitOnModelEvent(m_unit, c.name, NQuorrel::C3Vector(0, 0, 0), 5);
    EXPECT_EQ(s_calls, c.calls);
    EXPECT_EQ(objtest::g_sysMsgs.size(), c.calls.empty() ? 1u : 0u);
  }
  EXPECT_EQ(objtest::g_sysMsgs.back(), "OBSOLETEANIMEVENT|$F");
  UnitOnModelEvent(nullptr, "$FL2", NQuorrel::C3Vector(0, 0, 0), 0);
  UnitOnModelEvent(m_unit, nullptr, NQuorrel::C3Vector(0, 0, 0), 0);
}

// A spell leaving the hand ends the bow's draw, sends the waiting missiles from the
// event's place and plays the impacts waiting for the release.
TEST_F(UnitModelEventsTest, ASpellReleaseEndsTheDrawAndSendsTheMissilesAndImpacts) {
  UNITSPELLHOOKS spells = {};
  spells.missileLaunch = [](const MISSILESTRUCT* m, HMODEL) {
    s_calls.push_back("missile " + N(m->start.x) + "," + N(m->start.y) + "," + N(m->start.z));
  };
  spells.unitEffectAttach = [](uint64_t, uint32_t effect, uint32_t point, uint32_t, bool) {
    s_calls.push_back("impact " + N(effect) + " at " + N(point));
  };
  UnitSpellSetHooks(&spells);
  SpellVisualKitRec kit = {};
  kit.m_col3 = 5;  // the head's effect
  kit.m_col2 = KIT_NO_ANIMATION;
  for (const char* tag : {"$CSL", "$CSR", "$CST", "$BWR"}) {
    SCOPED_TRACE(tag);
    s_calls.clear();
    objtest::g_sysMsgs.clear();
    m_unit->m_unitFlags |= UNITFLAG_BOW_PULLED;
    m_unit->m_bowReleaseTime = -1;
    m_unit->AddMissile(MISSILESTRUCT{});
    CGUnit_C::ImpactOrQueue(m_unit, 1, m_unit, &kit, false);
    UnitOnModelEvent(m_unit, tag, NQuorrel::C3Vector(4, 5, 6), 0);
    EXPECT_EQ(s_calls, (std::vector<std::string>{"missile 4,5,6", "impact 5 at 1"}));
    EXPECT_EQ(m_unit->m_unitFlags & UNITFLAG_BOW_PULLED, 0u);
    EXPECT_NE(m_unit->m_bowReleaseTime, -1);
    EXPECT_EQ(m_unit->m_missiles.Count(), 0u);
    EXPECT_EQ(m_unit->m_impacts.Count(), 0u);
    EXPECT_TRUE(objtest::g_sysMsgs.empty());
  }
  UnitSpellSetHooks(nullptr);
}

// A footstep 30 yards off leaves a decal but no splash; 60 off nothing; in water
// 0.1 deep it splashes at the surface, in water deeper than half its height nothing.
TEST_F(UnitModelEventsTest, FootstepsByDistanceAndWaterDepth) {
  struct Case {
    float x;
    bool liquid;
    float level;
    std::vector<std::string> calls;
  } cases[] = {
      {30.0f, true, 0.1f, {"footprint 7 1x2 left"}},
      {60.0f, true, 0.1f, {}},
      {5.0f, true, 0.1f, {"footprint 7 1x2 left", "splash 0.1 1"}},
      {5.0f, true, 1.5f, {"footprint 7 1x2 left"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    s_calls.clear();
    Water(c.liquid, c.level);
    m_unit->OnFootstep(NQuorrel::C3Vector(c.x, 0, 0), true);
    EXPECT_EQ(s_calls, c.calls);
  }
  // A stealthed unit leaves nothing.
  s_calls.clear();
  m_unit->m_obj[UNIT_FIELD_BYTES_1] = 0x2u << 24;
  m_unit->OnFootstep(NQuorrel::C3Vector(5, 0, 0), true);
  EXPECT_TRUE(s_calls.empty());
}

// A unit whose sound row names a footstep id hands each step to the sound layer,
// however far (the layer judges the distance), with the ground's terrain type and
// whether the water is above its feet.
TEST_F(UnitModelEventsTest, StepsReachTheSoundLayerWithTheSoundRowsFootstep) {
  CreatureSoundDataRec sounds = {};
  sounds.m_col9 = 77;
  m_unit->m_soundData = &sounds;
  m_unit->m_groundTerrainType = 3;
  const CreatureModelDataRec* model = m_unit->m_modelData;
  m_unit->m_modelData = nullptr;  // no footprints: only the step's sound
  const struct {
    float x;
    bool liquid;
    const char* call;
  } cases[] = {{60.0f, false, "step 77 60 3 dry"}, {5.0f, true, "step 77 5 3 splash"}};
  for (const auto& c : cases) {
    s_calls.clear();
    Water(c.liquid, 0.1f);
    m_unit->OnFootstep(NQuorrel::C3Vector(c.x, 0, 0), true);
    ASSERT_FALSE(s_calls.empty());
    EXPECT_EQ(s_calls.front(), c.call);
  }
  s_calls.clear();
  m_unit->m_obj[UNIT_FIELD_BYTES_1] = 0x2u << 24;  // stealthed: silent
  m_unit->OnFootstep(NQuorrel::C3Vector(5, 0, 0), true);
  EXPECT_TRUE(s_calls.empty());
  m_unit->m_soundData = nullptr;
  m_unit->m_modelData = model;
}

// Standing in shallow water makes a ring every 400 to 450 ms; a unit strafing left
// while it moves forward leaves a wake 45 degrees left of its facing.
TEST_F(UnitModelEventsTest, RipplesRingWhileStillAndWakeWhileMoving) {
  Water(true, 0.5f);
  objtest::g_now = 200000;
  m_unit->UpdateWaterRipples(0);
  m_unit->UpdateWaterRipples(0);
  ASSERT_EQ(s_calls.size(), 1u);
  EXPECT_NE(s_calls[0].find(" ring"), std::string::npos);
  objtest::g_now += 399;
  m_unit->UpdateWaterRipples(0);
  EXPECT_EQ(s_calls.size(), 1u);
  objtest::g_now += 51;
  m_unit->UpdateWaterRipples(0);
  EXPECT_EQ(s_calls.size(), 2u);

  s_calls.clear();
  m_unit->m_move.m_flags = MOVEFLAG_FORWARD | MOVEFLAG_STRAFE_LEFT;
  m_unit->m_move.m_facing = 1.0f;
  m_unit->m_move.m_currentSpeed = 7.0f;
  m_unit->UpdateWaterRipples(201);
  ASSERT_EQ(s_calls.size(), 1u);
  EXPECT_NE(s_calls[0].find(" ring"), std::string::npos);  // entering water rings
  objtest::g_now += 1000;
  s_calls.clear();
  m_unit->UpdateWaterRipples(0);
  EXPECT_EQ(s_calls, (std::vector<std::string>{"ripple " + N(1.0f + 0.78539816f) + " wake"}));
  Water(true, 10.0f);  // deeper than three heights: none
  objtest::g_now += 1000;
  m_unit->UpdateWaterRipples(0);
  EXPECT_EQ(s_calls.size(), 1u);
}
