// The cast visuals on units of a test world with tables written here and the
// recording model: which kits play at cast start, impacts now or queued, missiles
// per target, delayed location impacts, the screen fade, the shard objects' guard
// and the fishing line's sag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Camera/Camera.h"
#include "Camera/CameraWorldFrameHooks.h"
#include "DBClient.h"
#include "DayNight.h"
#include "FishingLineObject.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "QuillmarObject.h"
#include "RecordingModel.h"
#include "SpellScreenFade.h"
#include "SpellVisualDispatch.h"
#include "SpellVisualHooks.h"
#include "TableRows.h"
#include "UnitEffects.h"
#include "UnitSpellHooks.h"
#include "World.h"

using namespace testupdate;
using NQuorrel::C3Vector;
using tablerows::Load;
using tablerows::Row;

namespace {

const uint64_t kPlayer = 0x0000000000000010ull;
const uint64_t kCaster = 0xF130000000000300ull;
const uint64_t kTargets[] = {0xF130000000000301ull, 0xF130000000000302ull};
const uint64_t kNobody = 0xF130000000000399ull;

enum : uint32_t {
  SPELL_BOLT = 910,      // a missile at 20 yards a second
  SPELL_STRIKE = 911,    // no missile, impacts at once
  SPELL_POINT = 912,     // aimed at a point, its impact there after the flight
  SPELL_RAIN = 913,      // aimed at a point, its impact there at once
  SPELL_SHIFT = 914,     // an aura of shapeshift: no impact kit
  SPELL_NOVISUAL = 915,  // names a visual the table lacks
  VISUAL_BOLT = 610,
  VISUAL_STRIKE = 611,
  VISUAL_POINT = 612,
  KIT_PRECAST = 630,
  KIT_CAST = 631,
  KIT_IMPACT = 632,
  KIT_LOCATION = 633,
  EFFECT_LOCATION = 640,
  EFFECT_MISSILE = 641,
  // The kits' sounds tell which kit played.
  SOUND_PRECAST = 71,
  SOUND_CAST = 72,
  SOUND_IMPACT = 73,
  MISSILE_SOUND = 74,
  SHAKES = 650,
};

// The tables are filled once per process and shared by all tests here, so a new row belongs in
// this function and no test may change one. Rows are lists of column and value, and columns left
// out get no value here. A float column takes the bits of the float.
void LoadTables() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
  Row(spells, {{0, SPELL_BOLT}, {33, tablerows::FloatBits(20.0f)}, {107, VISUAL_BOLT}});
  Row(spells, {{0, SPELL_STRIKE}, {56, 2}, {107, VISUAL_STRIKE}});
  Row(spells, {{0, SPELL_POINT}, {33, tablerows::FloatBits(20.0f)}, {107, VISUAL_POINT}});
  Row(spells, {{0, SPELL_RAIN}, {107, VISUAL_POINT}});
  Row(spells, {{0, SPELL_SHIFT}, {56, 6}, {83, 56}, {107, VISUAL_STRIKE}});
  // 699 has no row among the visuals below, which is what makes this spell's visual missing.
  Row(spells, {{0, SPELL_NOVISUAL}, {107, 699}});
  Load(&g_spellDB, spells);
  dbtest::KdbcWriter visuals(SpellVisualRec::kColumnKinds);
  Row(visuals, {{0, VISUAL_BOLT},
                {1, KIT_PRECAST},
                {2, KIT_CAST},
                {3, KIT_IMPACT},
                {6, 1},
                {7, EFFECT_MISSILE},
                {8, 1},
                {10, MISSILE_SOUND}});
  // The 0x2 in column 15 is the instant flag that VISUAL_BOLT lacks. It decides whether the active
  // player's instant spell plays its cast kit at cast start.
  Row(visuals, {{0, VISUAL_STRIKE}, {1, KIT_PRECAST}, {2, KIT_CAST}, {3, KIT_IMPACT}, {15, 0x2}});
  // No precast or cast kit is named, so a spell with this visual has no cast animation for its
  // impacts to wait on.
  Row(visuals, {{0, VISUAL_POINT}, {3, KIT_IMPACT}, {6, 1}, {11, 1}, {12, EFFECT_LOCATION}, {13, KIT_LOCATION}});
  Load(&g_spellVisualDB, visuals);
  dbtest::KdbcWriter kits(SpellVisualKitRec::kColumnKinds);
  // Animation 170 and above means none: the kits play only their sounds.
  Row(kits, {{0, KIT_PRECAST}, {2, 170}, {13, SOUND_PRECAST}});
  Row(kits, {{0, KIT_CAST}, {2, 170}, {13, SOUND_CAST}});
  // Only this kit names camera shakes, so a shake in a test means that an impact kit was played.
  Row(kits, {{0, KIT_IMPACT}, {2, 170}, {13, SOUND_IMPACT}, {14, SHAKES}});
  Row(kits, {{0, KIT_LOCATION}, {2, 170}});
  Load(&g_spellVisualKitDB, kits);
  dbtest::KdbcWriter effects(SpellVisualEffectNameRec::kColumnKinds);
  Row(effects, {{0, EFFECT_LOCATION}}, {{2, "Spells\\Impact.mdx"}});
  Row(effects, {{0, EFFECT_MISSILE}}, {{2, "Spells\\Bolt.mdx"}});
  Load(&g_spellVisualEffectNameDB, effects);
  dbtest::KdbcWriter shakes(SpellEffectCameraShakesRec::kColumnKinds);
  // The row names shakes in columns 1 and 3 and leaves the one between them empty, so that a test
  // can see the empty one being skipped.
  Row(shakes, {{0, SHAKES}, {1, 3}, {3, 8}});
  Load(&g_spellEffectCameraShakesDB, shakes);
  // Camera shakes 3 and 8, told apart by their amplitude (one and two yards).
  dbtest::KdbcWriter cameraShakes(CameraShakesRec::kColumnKinds);
  // The amplitude column counts 36 to the yard: 36 becomes 1 and 72 becomes 2.
  for (int32_t id : {3, 8})
    Row(cameraShakes, {{0, id}, {3, tablerows::FloatBits(id == 3 ? 36.0f : 72.0f)}, {5, tablerows::FloatBits(10.0f)}});
  Load(&g_cameraShakesDB, cameraShakes);
}

std::vector<uint32_t> g_kitSounds;
// The world frame's camera, which the shakes move.
CGCamera* g_camera = nullptr;
// The cast time in milliseconds that the hook answers for every spell. SetUp sets it to 0, an
// instant cast, and a test changes it before it starts a cast or a fade.
int32_t g_castTime;
uint32_t CastTime(uint32_t) { return uint32_t(g_castTime); }

class SpellVisualDispatchTest : public ::testing::Test {
protected:
  // Hooks and camera are set before the world is entered and units are made. Unlike the other
  // setup steps the tables are not undone in TearDown, as they are loaded only once.
  void SetUp() override {
    LoadTables();
    recmodel::Install();
    UNITSPELLHOOKS unitHooks = {};
    unitHooks.playKitSound = [](uint64_t, uint32_t sound, uint32_t, bool) { g_kitSounds.push_back(sound); };
    UnitSpellSetHooks(&unitHooks);
    SPELLVISUALHOOKS hooks = {};
    hooks.spellCastTime = [](uint32_t spell) { return int32_t(CastTime(spell)); };
    // Reason 6 names the main hand, which holds nothing displayable here.
    hooks.checkWeaponHand = [](const CGUnit_C*, uint32_t reason) { return reason == 6 ? 9u : reason; };
    SpellVisualSetHooks(&hooks);
    g_camera = new CGCamera;
    CAMERAWORLDFRAMEHOOKS frame = {};
    frame.activeCamera = [] { return g_camera; };
    CameraSetWorldFrameHooks(&frame);
    g_kitSounds.clear();
    g_castTime = 0;
    objtest::EnterWorld(&m_client);
    m_caster = MakeUnit(kCaster, 0.0f);
    MakeUnit(kTargets[0], 20.0f);
    MakeUnit(kTargets[1], 40.0f);
    m_start = objtest::g_now;
  }
  // Pending impacts, the fade, shard objects and effect lists are emptied while the world and the
  // recording model still exist. The recording model goes last, since the steps before it may
  // still release models.
  void TearDown() override {
    SpellVisualFreeLocationImpacts();
    SpellScreenFadeReset();
    QuillmarObjectsDestroyAll();
    QuillmarObjectsFreeUnused();
    UnitEffectsReleaseLists();
    objtest::LeaveWorld();
    SpellVisualSetHooks(nullptr);
    // The hook is taken away before the camera is deleted, so that nothing can fetch the freed
    // camera through it.
    CameraSetWorldFrameHooks(nullptr);
    delete g_camera;
    g_camera = nullptr;
    UnitSpellSetHooks(nullptr);
    recmodel::Uninstall();
  }
  // The player's GUID makes a player object, any other a unit. With createFlags 0x1 the player
  // becomes the active one, which the cast start test relies on.
  CGUnit_C* MakeUnit(uint64_t guid, float x, uint32_t createFlags = 0) {
    Move m;
    m.x = x;
    objtest::DispatchUpdate(&m_client, {Create(guid, guid == kPlayer ? 4 : 3, m,
                                               {{UNIT_FIELD_HEALTH, 10}, {UNIT_FIELD_MAXHEALTH, 10}}, createFlags)});
    auto* unit = static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid));
    EXPECT_TRUE(unit);
    return unit;
  }
  // Unit, source and destination are all filled whatever the flags say. The flags alone choose
  // which is used, so a wrong choice shows up as a wrong x: 20, 5 or 40.
  SPELLVISUALTARGETS Targets(uint32_t flags) const {
    SPELLVISUALTARGETS t = {};
    t.targetFlags = flags;
    t.unitTarget = kTargets[0];
    t.source = C3Vector(5.0f, 0.0f, 0.0f);
    t.destination = C3Vector(40.0f, 0.0f, 0.0f);
    return t;
  }
  // Counts since the call log was last cleared, so each case has to clear it first.
  size_t LocationEffects() const { return recmodel::Rec().Count("createWithOptions Spells\\Impact.mdx"); }
  // Only the clock moves. Nothing is updated until the test calls an update function itself.
  void At(uint32_t ms) { objtest::g_now = m_start + ms; }

  NetClient m_client;
  CGUnit_C* m_caster = nullptr;
  uint32_t m_start = 0;
};

// With a cast time the precast kit plays for any caster. Without one only the active player hears
// something, and only when the visual has the instant flag: then it is the cast kit. Other units'
// instant spells stay silent at cast start.
TEST_F(SpellVisualDispatchTest, CastStartPlaysThePrecastKitOrForTheActivePlayersInstantSpellsTheCastKit) {
  CGUnit_C* player = MakeUnit(kPlayer, 0.0f, 0x1);
  ASSERT_TRUE(player && player->IsActivePlayer());
  struct Case {
    uint64_t caster;
    uint32_t spell;  // VISUAL_BOLT lacks the instant flag, VISUAL_STRIKE has it
    int32_t castTime;
    std::vector<uint32_t> sounds;
  };
  const Case cases[] = {
      {kCaster, SPELL_STRIKE, 0, {}},
      {kPlayer, SPELL_BOLT, 0, {}},
      {kPlayer, SPELL_STRIKE, 0, {SOUND_CAST}},
      {kCaster, SPELL_BOLT, 1500, {SOUND_PRECAST}},
      {kPlayer, SPELL_STRIKE, 1500, {SOUND_PRECAST}},
  };
  for (const Case& c : cases) {
    g_kitSounds.clear();
    g_castTime = c.castTime;
    CGUnit_C* caster = static_cast<CGUnit_C*>(ClntObjMgrFindObject(c.caster));
    SPELLVISUALTARGETS targets = Targets(SPELLVISUAL_TARGET_UNIT);
    // The 1500 passed here is the same in all cases, even for the instant ones. What tells them
    // apart is the cast time from the hook.
    SpellVisualOnCastStart(c.spell, &targets, caster, 1500);
    EXPECT_EQ(g_kitSounds, c.sounds) << c.caster << " " << c.spell << " " << c.castTime;
    // The spell is noted on the unit even when no kit was played, and the stop below clears it
    // again for the next case.
    EXPECT_EQ(caster->m_currentSpell, c.spell);
    SpellVisualOnCastStop(c.spell, caster, SPELLVISUAL_STOP_RESULT, 0);
    EXPECT_EQ(caster->m_currentSpell, 0u);
  }
}

TEST_F(SpellVisualDispatchTest, MissingSpellsAndVisualsAreReportedAndPlayNothing) {
  objtest::g_sysMsgs.clear();
  SPELLVISUALTARGETS targets = Targets(SPELLVISUAL_TARGET_UNIT);
  SpellVisualOnCastStart(999, &targets, m_caster, 1500);
  // This spell has a row but its visual has none, so a different message is reported than for 999,
  // which has no row. Both messages carry the spell's number, 915, and not the visual's 699.
  SpellVisualOnCastStart(SPELL_NOVISUAL, &targets, m_caster, 1500);
  SpellVisualOnCastGoHits(g_spellDB.GetRecord(SPELL_NOVISUAL), &targets, m_caster, kTargets, 2, 0, 0, 0);
  EXPECT_EQ(objtest::g_sysMsgs,
            (std::vector<std::string>{"NOSPELLIDFOUND|999", "SPELLVISUALIDNOTFOUND|915", "SPELLVISUALIDNOTFOUND|915"}));
  // A cast that could not be resolved must not leave the caster marked as casting.
  EXPECT_EQ(m_caster->m_currentSpell, 0u);
  EXPECT_TRUE(g_kitSounds.empty());
}

// The same two impacts end up in different places. Normally they wait in m_impacts for the cast
// animation; with SPELLVISUAL_CAST_NO_PRECAST they go to m_deferredProcImpacts; and when the
// visual has no cast kit they play at once. The shapeshift spell shares its visual with
// SPELL_STRIKE but has no impact anywhere.
TEST_F(SpellVisualDispatchTest, ASpellWithoutSpeedPlaysItsImpactsAtOnceOrThroughTheCastersQueues) {
  struct Case {
    uint32_t spell;
    uint32_t castFlags;
    size_t sounds;    // impact kits played now
    size_t queued;    // on the caster until its cast animation releases them
    size_t deferred;  // on the caster until its own visuals release them
  };
  const Case cases[] = {
      {SPELL_STRIKE, 0, 0, 2, 0},
      {SPELL_STRIKE, SPELLVISUAL_CAST_NO_PRECAST, 0, 0, 2},
      {SPELL_RAIN, SPELLVISUAL_CAST_NO_PRECAST, 2, 0, 0},  // no cast kit to wait for
      {SPELL_SHIFT, 0, 0, 0, 0},
  };
  // A GUID without an object is passed over.
  const uint64_t hits[] = {kTargets[0], kNobody, kTargets[1]};
  for (const Case& c : cases) {
    g_kitSounds.clear();
    // Drops what the case before left on the caster, so the counts below belong to this case
    // alone.
    m_caster->FreeImpacts();
    SPELLVISUALTARGETS targets = Targets(SPELLVISUAL_TARGET_UNIT);
    SpellVisualOnCastGoHits(g_spellDB.GetRecord(int32_t(c.spell)), &targets, m_caster, hits, 3, 0, 0, c.castFlags);
    // Three GUIDs are passed but the counts are 2, because the one without an object is skipped
    // without stopping the loop.
    EXPECT_EQ(g_kitSounds.size(), c.sounds) << c.spell << " " << c.castFlags;
    EXPECT_EQ(m_caster->m_impacts.Count(), c.queued) << c.spell << " " << c.castFlags;
    EXPECT_EQ(m_caster->m_deferredProcImpacts.Count(), c.deferred) << c.spell << " " << c.castFlags;
    // None of these spells has a speed, so none may queue a missile.
    EXPECT_EQ(m_caster->m_missiles.Count(), 0u);
  }
  m_caster->FreeImpacts();
}

// Hits and misses add to the same queue in call order, so three missiles result: one hit, as
// kNobody is skipped, and then two misses.
TEST_F(SpellVisualDispatchTest, ASpellWithSpeedQueuesAMissilePerTargetWithItsReasons) {
  SPELLVISUALTARGETS targets = Targets(SPELLVISUAL_TARGET_UNIT);
  const SpellRec* bolt = g_spellDB.GetRecord(SPELL_BOLT);
  const uint64_t hits[] = {kTargets[0], kNobody};
  SpellVisualOnCastGoHits(bolt, &targets, m_caster, hits, 2, 0, 0, 0);
  uint8_t reasons[] = {6, 2};
  SpellVisualOnCastGoMisses(bolt, &targets, m_caster, kTargets, reasons, 2, 0, 0, 0);
  // The array is changed in place, so the caller reads the reason after the hook and not the one
  // it passed in. The missile below carries the changed reason too.
  EXPECT_EQ(reasons[0], 9u);  // the empty hand's reason
  EXPECT_EQ(reasons[1], 2u);
  EXPECT_TRUE(g_kitSounds.empty());  // impacts wait for the arrival
  ASSERT_EQ(m_caster->m_missiles.Count(), 3u);
  struct Expected {
    uint64_t target;
    float x;
    uint8_t hit;
    uint32_t reason;
  };
  // A hit carries reason 1, the same number a plain miss has elsewhere, so hit has to be looked at
  // before missReason.
  const Expected expected[] = {{kTargets[0], 20.0f, 1, 1}, {kTargets[0], 20.0f, 0, 9}, {kTargets[1], 40.0f, 0, 2}};
  for (uint32_t i = 0; i < 3; ++i) {
    const MISSILESTRUCT& m = m_caster->m_missiles[i];
    EXPECT_EQ(m.target, expected[i].target) << i;
    EXPECT_FLOAT_EQ(m.targetPoint.x, expected[i].x) << i;
    EXPECT_EQ(m.hit, expected[i].hit) << i;
    EXPECT_EQ(m.missReason, expected[i].reason) << i;
    // From here on the values come from the table rows: the speed from the spell, and the model,
    // impact kit and sound from its visual.
    EXPECT_EQ(m.spell, uint32_t(SPELL_BOLT));
    EXPECT_FLOAT_EQ(m.speed, 20.0f);
    EXPECT_EQ(m.missileEffect, uint32_t(EFFECT_MISSILE));
    EXPECT_EQ(m.impactKit, uint32_t(KIT_IMPACT));
    EXPECT_EQ(m.pathMode, 1u);
    EXPECT_EQ(m.sound, uint32_t(MISSILE_SOUND));
  }
  // The missiles were only queued and none was launched, so emptying the list is enough to leave
  // the caster as it was.
  m_caster->m_missiles.SetCount(0);
}

TEST_F(SpellVisualDispatchTest, PointTargetsTakeOneMissileUnlessTheVisualKeepsPerTargetOnes) {
  struct Case {
    uint32_t flags;
    uint32_t count;
    uint64_t target;
    float x;
  };
  // With only the unit flag the missile follows the unit. Once a destination flag is present the
  // destination wins, and the missile has no target, just a point. Without any flag nothing is
  // launched, although a target GUID is passed.
  const Case cases[] = {
      {SPELLVISUAL_TARGET_UNIT, 1, kTargets[0], 20.0f},
      {SPELLVISUAL_TARGET_UNIT | SPELLVISUAL_TARGET_DEST, 1, 0, 40.0f},
      {SPELLVISUAL_TARGET_SOURCE, 1, 0, 5.0f},
      {0, 0, 0, 0.0f},
  };
  int32_t visual[16];
  // The visual is read once and handed to all cases, so the flags are the only thing that differs
  // between them.
  ASSERT_TRUE(m_caster->GetSpellVisual(g_spellDB.GetRecord(SPELL_BOLT), visual));
  for (const Case& c : cases) {
    SPELLVISUALTARGETS targets = Targets(c.flags);
    SpellVisualLaunchMissiles(m_caster, g_spellDB.GetRecord(SPELL_BOLT), visual, 0, 0, &targets, kTargets, 1, nullptr);
    ASSERT_EQ(m_caster->m_missiles.Count(), c.count) << c.flags;
    if (c.count) {
      EXPECT_EQ(m_caster->m_missiles[0].target, c.target) << c.flags;
      EXPECT_FLOAT_EQ(m_caster->m_missiles[0].targetPoint.x, c.x) << c.flags;
    }
    m_caster->m_missiles.SetCount(0);
  }
}

TEST_F(SpellVisualDispatchTest, ALocationImpactPlaysWhenAMissileWouldArrive) {
  struct Case {
    uint32_t spell;
    uint32_t castFlags;
    uint32_t delayMs;  // 40 yards at 20 a second, or at once without speed
    size_t effects;    // 0: the server plays the release's impact
  };
  const Case cases[] = {
      {SPELL_POINT, 0, 2000, 1},
      {SPELL_RAIN, 0, 0, 1},
      {SPELL_POINT, SPELLVISUAL_CAST_OBJECT_VISUAL, 0, 0},
  };
  for (const Case& c : cases) {
    // LocationEffects counts over the whole log, so the calls of the case before must go.
    recmodel::Rec().calls.clear();
    At(0);
    SPELLVISUALTARGETS targets = Targets(SPELLVISUAL_TARGET_DEST);
    SpellVisualOnCastGoHits(g_spellDB.GetRecord(int32_t(c.spell)), &targets, m_caster, nullptr, 0, 0, 0, c.castFlags);
    // From the caster at x 0 to the destination at 40 a missile at 20 a second needs 2000 ms. At
    // 1999 nothing may have played, and at 2000 the effect is made and the pending entry is gone.
    // Cases without a delay never have a pending entry to look at.
    if (c.delayMs) {
      EXPECT_EQ(SpellVisualPendingLocationImpacts(), 1u) << c.spell;
      // The time is passed as an argument and the clock itself does not move, so both calls
      // measure from the same cast.
      SpellVisualUpdateLocationImpacts(objtest::g_now + c.delayMs - 1);
      EXPECT_EQ(LocationEffects(), 0u) << c.spell;
      SpellVisualUpdateLocationImpacts(objtest::g_now + c.delayMs);
    }
    EXPECT_EQ(SpellVisualPendingLocationImpacts(), 0u) << c.spell;
    EXPECT_EQ(LocationEffects(), c.effects) << c.spell << " " << c.castFlags;
    m_caster->m_missiles.SetCount(0);
    UnitEffectsReleaseLists();
  }
}

// With a cast of 2000 and ratio 0.5 the ramp takes 1000 ms: half at 500, full at 1000, held until
// 2000, half again at 2050 and over at 2100. Ratios are limited to between 0 and 1: 3 behaves as 1
// and is at half after 1000, and -2 behaves as 0 and is full at once. NAN is full at 1500, where a
// ratio of 1 would give only 0.75.
TEST_F(SpellVisualDispatchTest, TheScreenFadeRampsUpOverItsShareHoldsToTheCastsEndAndRampsDownIn100Ms) {
  g_castTime = 2000;
  struct Case {
    float ratio;
    uint32_t ms;
    float amount;  // -1: the fade has ended
  };
  const Case cases[] = {
      {0.5f, 0, 0.0f},     {0.5f, 500, 0.5f}, {0.5f, 1000, 1.0f}, {0.5f, 1999, 1.0f}, {0.5f, 2050, 0.5f},
      {0.5f, 2100, -1.0f}, {0.0f, 0, 1.0f},   {3.0f, 1000, 0.5f}, {-2.0f, 0, 1.0f},   {NAN, 1500, 1.0f},
  };
  for (const Case& c : cases) {
    At(0);
    SpellScreenFadeStart(0xFF204060u, c.ratio, SPELL_STRIKE);
    DNState* state = DayNightGetState();
    // A value none of the cases expects, so that the test fails if the update does not write the
    // amount, the 0 at the end of a fade included.
    state->tintAmount = 77;
    SpellScreenFadeUpdate(m_start + c.ms);
    if (c.amount < 0.0f) {
      EXPECT_FALSE(SpellScreenFadeActive()) << c.ratio << " " << c.ms;
      EXPECT_EQ(state->tintAmount, 0u);
      continue;
    }
    EXPECT_TRUE(SpellScreenFadeActive()) << c.ratio << " " << c.ms;
    // The cast cuts off the fraction: a half is 127.5 and becomes 127. The fade has to cut and not
    // round for this to match.
    EXPECT_EQ(state->tintAmount, uint8_t(c.amount * 255.0f)) << c.ratio << " " << c.ms;
    // The colour is packed as ARGB: in 0xFF204060 red is 0x20 and blue 0x60.
    EXPECT_EQ(state->tintColor.r, 0x20u);
    EXPECT_EQ(state->tintColor.b, 0x60u);
  }
}

TEST_F(SpellVisualDispatchTest, ASecondFadeRestartsTheTimelineWithItsColour) {
  g_castTime = 2000;
  At(0);
  SpellScreenFadeStart(0xFF0000FFu, 0.5f, SPELL_STRIKE);
  At(1500);
  SpellScreenFadeStart(0xFFFF0000u, 0.5f, SPELL_STRIKE);
  // The second fade began at 1500 and ramps for 1000 ms, so at 2000 it is at half. On the first
  // fade's timeline the amount would be full at this moment.
  SpellScreenFadeUpdate(m_start + 2000);
  DNState* state = DayNightGetState();
  EXPECT_EQ(state->tintAmount, uint8_t(0.5f * 255.0f));
  EXPECT_EQ(state->tintColor.r, 0xFFu);
  EXPECT_EQ(state->tintColor.b, 0u);
}

// The number of models is the first index beyond the table, and 0xFFFFFFFF would be -1 in a signed
// comparison. Both are refused with null, and no object is left in the active list.
TEST_F(SpellVisualDispatchTest, AShardObjectOfAModelTheTableDoesNotNameMakesNone) {
  EXPECT_EQ(QuillmarObjectCreate(C3Vector(), 5.0f, QUILLMAR_NUM_MODELS, 10.0f), nullptr);
  EXPECT_EQ(QuillmarObjectCreate(C3Vector(), 5.0f, 0xFFFFFFFFu, 10.0f), nullptr);
  EXPECT_EQ(QuillmarObjectActiveCount(), 0u);
}

TEST_F(SpellVisualDispatchTest, ShardsFallAtTheRateOverTheFrameTimeAndAStoppedObjectEndsWithItsLastShard) {
  struct Case {
    float frameSeconds;
    std::vector<size_t> shards;  // new shards each frame at 10 a second
  };
  // At 10 a second a frame of 0.05 s is worth half a shard. The halves have to be carried over,
  // giving one shard in every second frame, while a frame of 0.2 s gives two at once.
  const Case cases[] = {{0.05f, {0, 1, 0, 1}}, {0.2f, {2, 2}}};
  for (const Case& c : cases) {
    recmodel::Rec().calls.clear();
    CWorld::s_curTimeMs = 1000;
    // The number of models before the object exists, which has to be reached again once the object
    // and its shards are gone.
    size_t live = recmodel::Rec().Live();
    QuillmarObject* object = QuillmarObjectCreate(C3Vector(1.0f, 2.0f, 3.0f), 5.0f, 0, 10.0f);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(recmodel::Rec().Count("objectCreate Spells\\Quillmar_Impact_Base.mdx 1 1050624"), 1u);
    CWorld::s_tickTimeSec = c.frameSeconds;
    for (size_t frame = 0; frame < c.shards.size(); ++frame) {
      // The log is cleared each frame because every shard shows up as one copy, and the expected
      // numbers are those of a single frame.
      recmodel::Rec().calls.clear();
      QuillmarObjectsUpdate();
      EXPECT_EQ(recmodel::Rec().Count("copy "), c.shards[frame]) << c.frameSeconds << " " << frame;
    }
    // Stopping clears the caller's pointer, so it cannot be used afterwards. The object itself
    // stays in the active list until its shards have ended.
    QuillmarObjectStop(&object);
    EXPECT_EQ(object, nullptr);
    // Stopped: no more shards; those fallen play on until their animations end.
    CWorld::s_curTimeMs += 600;
    QuillmarObjectsUpdate();
    EXPECT_EQ(QuillmarObjectActiveCount(), 1u);
    // From now on the recording model reports its animations as ended. The next update still
    // counts the object, and only the one after that finds it without shards and removes it.
    recmodel::Rec().answers.animate = 0;
    QuillmarObjectsUpdate();
    EXPECT_EQ(QuillmarObjectActiveCount(), 1u);
    QuillmarObjectsUpdate();
    EXPECT_EQ(QuillmarObjectActiveCount(), 0u);
    EXPECT_EQ(recmodel::Rec().Live(), live) << c.frameSeconds;  // every shard and the object's model released
    // The shards of the next case need running animations again.
    recmodel::Rec().answers.animate = 1;
  }
}

// A unit's impact kit reaches the camera through the hook the program fills with
// the camera's own reading of the row.
TEST_F(SpellVisualDispatchTest, AnImpactKitsCameraShakesOtherThanNoneStartOnTheCamera) {
  // A copy of the hooks now in place, so the kit sound recorder keeps working with the shake hook
  // added.
  UNITSPELLHOOKS hooks = UnitSpellHooks();
  hooks.cameraShakes = CameraActivePlayEffectShakes;
  UnitSpellSetHooks(&hooks);
  SPELLVISUALTARGETS targets = Targets(SPELLVISUAL_TARGET_UNIT);
  // The caster hits itself beside the camera: the shakes are felt at full amplitude.
  SpellVisualOnCastGoHits(g_spellDB.GetRecord(SPELL_RAIN), &targets, m_caster, &kCaster, 1, 0, 0,
                          SPELLVISUAL_CAST_NO_PRECAST);
  // This spell has no speed and its visual no cast kit, so the impact plays within the call. If
  // the sound is missing, the kit never ran and the shake counts would say nothing.
  ASSERT_EQ(g_kitSounds, std::vector<uint32_t>{SOUND_IMPACT});
  std::vector<float> amplitudes;
  for (CameraShake* s = g_camera->m_shakes.Head(); s; s = g_camera->m_shakes.Next(s))
    amplitudes.push_back(s->amplitude);
  // The order of the list is not what is tested, so the values are sorted before they are
  // compared.
  std::sort(amplitudes.begin(), amplitudes.end());
  // The row names two shakes and leaves one place empty. A third entry would mean that the empty
  // one was started.
  ASSERT_EQ(amplitudes.size(), 2u);
  EXPECT_FLOAT_EQ(amplitudes[0], 1.0f);
  EXPECT_FLOAT_EQ(amplitudes[1], 2.0f);
}

TEST(FishingLineTest, ALevelLineSagsDeepestAtItsMiddleByAVingtiethOfItsLength) {
  // The sag is read from a table, which has to be built before any line is.
  FishingLineBuildSagTable();
  struct Case {
    C3Vector tip, bobber;
  };
  // Both lines are level, so the tip's height is the base for the whole curve. The first is 10
  // long and hangs 0.5 down to 9.5; the second is 40 long, runs backwards along y only, and hangs
  // 2 down from -2 to -4.
  const Case cases[] = {{C3Vector(0, 0, 10), C3Vector(10, 0, 10)}, {C3Vector(3, 4, -2), C3Vector(3, -36, -2)}};
  for (const Case& c : cases) {
    C3Vector points[FISHINGLINE_POINTS];
    FishingLineBuildVertices(c.tip, c.bobber, points);
    float length =
        std::sqrt((c.bobber.x - c.tip.x) * (c.bobber.x - c.tip.x) + (c.bobber.y - c.tip.y) * (c.bobber.y - c.tip.y));
    EXPECT_FLOAT_EQ(points[0].z, c.tip.z);
    EXPECT_NEAR(points[FISHINGLINE_POINTS - 1].z, c.bobber.z, 1e-5f);
    EXPECT_NEAR(points[FISHINGLINE_POINTS - 1].x, c.bobber.x, 1e-4f);
    uint32_t deepest = 0;
    // The comparison is strict, so of equally low points the first is kept.
    for (uint32_t i = 1; i < FISHINGLINE_POINTS; ++i)
      if (points[i].z < points[deepest].z) deepest = i;
    EXPECT_EQ(deepest, FISHINGLINE_POINTS / 2);
    EXPECT_NEAR(points[deepest].z, c.tip.z - 0.05f * length, 1e-4f);
    // Point 50 is a quarter of the way along, where the sine gives about 0.707 of the full sag:
    // about 0.354 for the line of length 10. This checks the shape, which the middle and the ends
    // alone would not.
    EXPECT_NEAR(points[50].z, c.tip.z - 0.05f * length * std::sin(3.14159265f * 0.25f), 1e-4f);
  }
}

}  // namespace

// An interrupted channel's stop leaves its visual to the unit's channel end; any
// other stop hands the unit nothing to end.
TEST_F(SpellVisualDispatchTest, AnInterruptedChannelsStopIsLeftToTheUnitsChannelEnd) {
  SPELLVISUALTARGETS targets = Targets(SPELLVISUAL_TARGET_UNIT);
  SpellVisualOnCastStart(SPELL_BOLT, &targets, m_caster, 1500);
  // A failure for a reason other than the channel one, so nothing is left for EndChannel to
  // finish.
  SpellVisualOnCastStop(SPELL_BOLT, m_caster, SPELLVISUAL_STOP_FAILURE, 24);
  EXPECT_EQ(m_caster->m_channelEndSpell, 0u);
  SpellVisualOnCastStart(SPELL_BOLT, &targets, m_caster, 1500);
  // The same call except for its reason. The spell moves from m_currentSpell to m_channelEndSpell,
  // where it stays until EndChannel clears it.
  SpellVisualOnCastStop(SPELL_BOLT, m_caster, SPELLVISUAL_STOP_FAILURE, SPELLVISUAL_STOP_REASON_CHANNEL);
  EXPECT_EQ(m_caster->m_channelEndSpell, uint32_t(SPELL_BOLT));
  EXPECT_EQ(m_caster->m_currentSpell, 0u);
  m_caster->EndChannel(0);
  EXPECT_EQ(m_caster->m_channelEndSpell, 0u);
}
