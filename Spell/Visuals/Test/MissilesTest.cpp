// Spell missiles on units of a test world, with tables written here, the recording
// model and a ground the test shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DBClient.h"
#include "Missiles.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "RecordingModel.h"
#include "Services/SysMsg/SysMsg.h"
#include "SpellVisualsTestTables.h"
#include "UnitSpellHooks.h"
#include "WorldFrameHooks.h"

using namespace testupdate;
using NQuorrel::C3Vector;

namespace {

const uint64_t kCaster = 0xF130000000000100ull;
const uint64_t kTarget = 0xF130000000000101ull;
const uint64_t kObject = 0xF110000000000102ull;
// No object is ever created under this GUID. It stands for a target or caster the client does not
// know.
const uint64_t kNobody = 0xF130000000000199ull;

// The ground: flat at kGroundHeight, a hill of kHillHeight for x in [10, 20), none
// beyond x 100. The segment sees it only between its ends.
float g_groundHeight = 0.0f;
// The answer depends on both ends of the segment. With the ground at 0, a segment at x 15 from z 1
// down to -5 finds nothing, because the hill's top at 2 lies above its upper end. On a failure hit
// and normal stay untouched.
bool Ground(const C3Vector& top, const C3Vector& bottom, C3Vector* hit, C3Vector* normal) {
  if (top.x >= 100.0f) return false;
  float g = top.x >= 10.0f && top.x < 20.0f ? g_groundHeight + 2.0f : g_groundHeight;
  if (g > top.z || g < bottom.z) return false;
  *hit = C3Vector(top.x, top.y, g);
  *normal = C3Vector(0.0f, 0.6f, 0.8f);
  return true;
}

// The recording lambdas capture nothing, so they write to these globals. SetUp empties both, and a
// test that loops over cases has to empty them itself.
std::vector<uint32_t> g_kitSounds;
std::vector<std::string> g_messages;

class MissilesTest : public ::testing::Test {
protected:
  // The ground query and the unit hooks are in place before the first object exists. The message
  // callback can only be set after EnterWorld, which would otherwise replace it.
  void SetUp() override {
    visualstest::LoadTables();
    recmodel::Install();
    // Impact points halfway up the units, from their positions.
    recmodel::Rec().answers.hasEventPosition = false;
    // All other hooks stay null, so a kit's sound is the only trace an impact leaves here besides
    // the body animation.
    UNITSPELLHOOKS hooks = {};
    hooks.playKitSound = [](uint64_t, uint32_t sound, uint32_t, bool) { g_kitSounds.push_back(sound); };
    UnitSpellSetHooks(&hooks);
    g_kitSounds.clear();
    g_messages.clear();
    g_groundHeight = 0.0f;
    MissilesSetGroundQuery(Ground);
    objtest::EnterWorld(&m_client);
    // After the object tests' world, which records its own messages.
    SysMsgSetCallback([](const char* text, uint32_t) { g_messages.push_back(text); });
    m_caster = MakeUnit(kCaster, 0.0f);
    m_target = MakeUnit(kTarget, 20.0f);
    Move m;
    m.x = 30.0f;
    objtest::DispatchUpdate(&m_client, {Create(kObject, 5, m, {})});
    // This reference belongs to the fixture and is released in TearDown. A missile flies with a
    // copy of the model, so the count has to stay at one.
    m_prepared = ObjectModelCreate("Item\\Arrow.mdx", nullptr);
  }
  // Missiles go first, then the prepared model, then the world with its units and their models.
  // Only after these can the live count be expected to be 0, and it has to be read before the
  // recording model is uninstalled.
  void TearDown() override {
    MissilesDestroyAll();
    ObjectModelRelease(m_prepared);
    objtest::LeaveWorld();
    MissilesSetGroundQuery(nullptr);
    SysMsgSetCallback(nullptr);
    UnitSpellSetHooks(nullptr);
    EXPECT_EQ(recmodel::Rec().Live(), 0u);
    recmodel::Uninstall();
  }
  CGUnit_C* MakeUnit(uint64_t guid, float x) {
    Move m;
    m.x = x;
    objtest::DispatchUpdate(&m_client, {Create(guid, 3, m, {{UNIT_FIELD_HEALTH, 10}, {UNIT_FIELD_MAXHEALTH, 10}})});
    auto* unit = static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid));
    EXPECT_TRUE(unit);
    if (unit && !unit->m_model) unit->SetModel(ObjectModelCreate("Creature\\Unit.mdx", nullptr));
    return unit;
  }
  // The struct starts zeroed, so a missile with target 0 flies to the origin unless the test sets
  // targetPoint. With speed 0 the missile lands in the next Frame without the clock moving.
  MISSILESTRUCT Missile(uint64_t target, float speed) const {
    MISSILESTRUCT m = {};
    m.caster = kCaster;
    m.spell = visualstest::SPELL_MISSILE;
    m.target = target;
    m.start = C3Vector(0.0f, 0.0f, 1.0f);
    m.speed = speed;
    m.impactKit = visualstest::KIT_IMPACT;
    m.hit = 1;
    return m;
  }
  // The camera sits at the origin, so the camera-relative points that DrawnPoints returns are
  // world points as well.
  void Frame() { MissilesUpdateAndDraw(C3Vector(), C3Vector(1.0f, 0.0f, 0.0f)); }
  // The camera-relative points of the frames drawn since the last call.
  std::vector<C3Vector> DrawnPoints() {
    // The points come from the text of the recorded frustum checks, one per drawn missile and
    // frame. The whole log is cleared afterwards, so other calls of the same frame must be counted
    // before this is called.
    std::vector<C3Vector> points;
    for (const std::string& call : recmodel::Rec().Calls("isInFrustumAt ")) {
      C3Vector p;
      sscanf(call.c_str(), "isInFrustumAt %*s %f,%f,%f", &p.x, &p.y, &p.z);
      points.push_back(p);
    }
    recmodel::Rec().calls.clear();
    return points;
  }
  uint32_t BodyAnimation(const CGUnit_C* unit) { return recmodel::Rec().Of(unit->m_model)->animation; }

  NetClient m_client;
  CGUnit_C* m_caster = nullptr;
  CGUnit_C* m_target = nullptr;
  HMODEL m_prepared = nullptr;
};

// At speed 7, 20 units take 2857.14 ms; less 0.5 that is 2856.64, which rounds to 2857. At speed
// 10 it is 1999.5, which rounds to 2000. No distance gives no flight, and the first frame lands
// the missile.
TEST_F(MissilesTest, TheFlightLastsTheDistanceOverTheSpeedLessHalfAMillisecondRounded) {
  struct Case {
    float speed;
    float distance;
    uint32_t flight;
  } cases[] = {{7.0f, 20.0f, 2857}, {10.0f, 20.0f, 2000}, {10.0f, 0.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flight);
    MISSILESTRUCT m = Missile(0, c.speed);
    m.targetPoint = C3Vector(m.start.x, m.start.y + c.distance, m.start.z);
    uint32_t launch = objtest::g_now;
    MissileLaunch(&m, m_prepared);
    ASSERT_EQ(MissilesCount(), 1u);
    // One millisecond before the end the missile must still fly. A flight of 0 has no such moment,
    // as it would lie before the launch.
    if (c.flight) {
      objtest::g_now = launch + c.flight - 1;
      Frame();
      EXPECT_EQ(MissilesCount(), 1u);
    }
    objtest::g_now = launch + c.flight;
    Frame();
    EXPECT_EQ(MissilesCount(), 0u);
  }
}

TEST_F(MissilesTest, AStraightMissileKeepsClearOfTheGroundItCrosses) {
  MISSILESTRUCT m = Missile(0, 10.0f);
  m.start = C3Vector(0.0f, 0.0f, 1.0f);
  m.targetPoint = C3Vector(40.0f, 0.0f, 1.0f);
  uint32_t launch = objtest::g_now;
  MissileLaunch(&m, m_prepared);
  // 40 units at speed 10 take 4000 ms, so the frames from 0 to 3900 all fall within the flight and
  // give exactly 40 drawn points.
  for (uint32_t t = 0; t < 4000; t += 100) {
    objtest::g_now = launch + t;
    Frame();
  }
  std::vector<C3Vector> points = DrawnPoints();
  ASSERT_EQ(points.size(), 40u);
  for (const C3Vector& p : points) {
    // This repeats the hill of Ground and must change with it. Over the hill the missile has to be
    // at 2.3 or higher, elsewhere the straight line's height of 1 is the larger bound. The small
    // tolerance allows for float rounding.
    float ground = p.x >= 10.0f && p.x < 20.0f ? 2.0f : 0.0f;
    EXPECT_GE(p.z, std::fmax(1.0f, ground + 0.3f) - 1e-4f) << p.x;
  }
}

// The first start has ground 11 below it, the second lies beyond x 100, where Ground finds none.
// Without ground at the start the missile keeps to its straight line for the flight, even with the
// same path mode.
TEST_F(MissilesTest, AGroundHuggingMissileFollowsTheGroundOnlyWhereItStartsOverIt) {
  struct Case {
    const char* name;
    float startX;
    bool hugs;
  } cases[] = {{"ground below the start", 0.0f, true}, {"no ground at the start", 120.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_groundHeight = -10.0f;
    MISSILESTRUCT m = Missile(0, 10.0f);
    m.pathMode = 1;
    m.start = C3Vector(c.startX, 0.0f, 1.0f);
    m.targetPoint = C3Vector(c.startX + 5.0f, 0.0f, 1.0f);
    uint32_t launch = objtest::g_now;
    MissileLaunch(&m, m_prepared);
    // Whatever the launch recorded is dropped, so the counts below belong to the one frame.
    recmodel::Rec().calls.clear();
    objtest::g_now = launch + 100;
    Frame();
    // This has to come before DrawnPoints, which empties the log.
    EXPECT_EQ(recmodel::Rec().Count("getGroundMatrixBlended "), c.hugs ? 1u : 0u);
    std::vector<C3Vector> points = DrawnPoints();
    ASSERT_EQ(points.size(), 1u);
    // Down on the ground 11 below the start, or on the straight line.
    EXPECT_FLOAT_EQ(points[0].z, c.hugs ? -10.0f : 1.0f);
    MissilesDestroyAll();
  }
}

// A flight that passes within one long frame is drawn once, at its end; the next
// frame lands it.
TEST_F(MissilesTest, AFlightPassedWithinOneFrameIsDrawnOnceAtItsEnd) {
  MISSILESTRUCT m = Missile(0, 10.0f);
  m.targetPoint = C3Vector(m.start.x, m.start.y + 20.0f, m.start.z);
  uint32_t launch = objtest::g_now;
  MissileLaunch(&m, m_prepared);
  // Called only to empty the log of the launch's entries.
  DrawnPoints();
  // The flight takes 2000 ms and no frame was drawn during it. The clock stays here for both
  // frames, so it is the drawn frame, not more time, that lets the second one land the missile.
  objtest::g_now = launch + 5000;
  Frame();
  EXPECT_EQ(MissilesCount(), 1u);
  std::vector<C3Vector> points = DrawnPoints();
  ASSERT_EQ(points.size(), 1u);
  EXPECT_NEAR(points[0].y, m.targetPoint.y - m.start.y, 0.05f);
  Frame();
  EXPECT_EQ(MissilesCount(), 0u);
  EXPECT_TRUE(DrawnPoints().empty());
}

// The target moves 10 to the side after the launch. After half of the way the missile must have
// left y 0, which shows that its end is read from the unit and not fixed at launch.
TEST_F(MissilesTest, AMissileFollowsItsTargetAndVanishesWithIt) {
  MISSILESTRUCT m = Missile(kTarget, 10.0f);
  uint32_t launch = objtest::g_now;
  MissileLaunch(&m, m_prepared);
  // The target steps aside: the missile's line turns toward it.
  m_target->m_move.m_position.y = 10.0f;
  objtest::g_now = launch + 1000;
  Frame();
  std::vector<C3Vector> points = DrawnPoints();
  ASSERT_EQ(points.size(), 1u);
  EXPECT_GT(points[0].y, 1.0f);
  // Gone before arrival: no impact.
  objtest::DispatchUpdate(&m_client, {GuidList(3, {kTarget})});
  objtest::g_now = launch + 5000;
  Frame();
  EXPECT_EQ(MissilesCount(), 0u);
  EXPECT_TRUE(g_kitSounds.empty());
  // A target that does not exist at launch gets no missile.
  m.target = kNobody;
  // The struct is the one used before except for its target, so the missing unit alone is what
  // prevents the missile.
  MissileLaunch(&m, m_prepared);
  EXPECT_EQ(MissilesCount(), 0u);
}

TEST_F(MissilesTest, TheTargetReactsToTheHitOrMissAndPlaysTheImpactKit) {
  // No real animation has this number. If it is still there after the impact, the target was not
  // told to play anything.
  const uint32_t kUnchanged = 0xFFFFFFFFu;
  struct Case {
    const char* name;
    uint8_t hit;
    uint32_t reason;
    uint32_t kit;
    uint32_t animation;  // the target's last
    bool kitPlays;
  } cases[] = {
      {"hit: the kit's animation", 1, 0, visualstest::KIT_IMPACT, visualstest::KIT_ANIMATION, true},
      {"hit, kit without animation: wound", 1, 0, visualstest::KIT_WITHOUT_ANIMATION, 9, true},
      {"hit without kit: wound", 1, 0, 0, 9, false},
      {"plain miss: nothing", 0, 1, visualstest::KIT_IMPACT, kUnchanged, false},
      {"dodge", 0, 4, visualstest::KIT_IMPACT, 30, true},
      {"block without a shield: dodge", 0, 7, visualstest::KIT_IMPACT, 30, true},
      {"no reaction: the kit", 0, 8, visualstest::KIT_IMPACT, visualstest::KIT_ANIMATION, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_kitSounds.clear();
    // Without the reset, an animation left by the case before could make this one pass.
    recmodel::Rec().Of(m_target->m_model)->animation = kUnchanged;
    // Speed 0 puts the launch and the landing in one frame, so each case is complete after a
    // single Frame.
    MISSILESTRUCT m = Missile(kTarget, 0.0f);
    m.hit = c.hit;
    m.missReason = c.reason;
    m.impactKit = c.kit;
    MissileLaunch(&m, m_prepared);
    Frame();
    EXPECT_EQ(MissilesCount(), 0u);
    // On a hit the kit's own animation wins, and 9, the wound, is used when the kit has none or
    // there is no kit. A dodge and a block without a shield both give 30 yet still play the kit,
    // while a plain miss plays neither. Reason 8 behaves as a hit does.
    EXPECT_EQ(BodyAnimation(m_target), c.animation);
    EXPECT_EQ(g_kitSounds.size(), c.kitPlays ? 1u : 0u);
  }
}

TEST_F(MissilesTest, AMissileAtAGameObjectLandsOnItWithoutAReaction) {
  MISSILESTRUCT m = Missile(kObject, 10.0f);
  uint32_t launch = objtest::g_now;
  MissileLaunch(&m, m_prepared);
  // The object stands at x 30, so 1500 ms at speed 10 put the missile at 15. The later frame at
  // 3100 leaves some room beyond 3000 ms for a difference in height between start and object.
  objtest::g_now = launch + 1500;
  Frame();
  std::vector<C3Vector> points = DrawnPoints();
  ASSERT_EQ(points.size(), 1u);
  EXPECT_NEAR(points[0].x, 15.0f, 0.01f);
  objtest::g_now = launch + 3100;
  Frame();
  EXPECT_EQ(MissilesCount(), 0u);
  EXPECT_TRUE(g_kitSounds.empty());
}

TEST_F(MissilesTest, TheImpactPointIsTheKeyObjectOrHalfwayUpTheUnit) {
  // Measured while the unit still has its model, as the last check takes the model away and
  // expects the same height.
  const float half = 0.5f * m_target->m_modelHeight * m_target->GetRenderScale();
  recmodel::Answers& answers = recmodel::Rec().answers;
  // Key objects lie relative to the camera.
  static const C3Vector kCamera(100.0f, 50.0f, 0.0f);
  // The camera is static so that the lambda can return its address without capturing it, and the
  // table is static so that it outlives the call that sets it.
  static const WORLDFRAMEHOOKS kCameraHooks = {[] { return &kCamera; }, nullptr, nullptr, nullptr, nullptr, nullptr};
  WorldFrameSetHooks(&kCameraHooks);
  // Relative to the camera at (100, 50, 0) this is the world point (20, 0, 1.7), right at the
  // target's x. Forgetting to add the camera would give x -80.
  answers.eventPosition = C3Vector(-80.0f, -50.0f, 1.7f);
  struct Case {
    const char* name;
    uint32_t location;
    bool keyObject;
    float z;
    bool message;
  } cases[] = {
      {"head", SPELL_VISUAL_ATTACH_HEAD, true, 1.7f, false},
      {"chest", SPELL_VISUAL_ATTACH_CHEST, true, 1.7f, false},
      {"base", SPELL_VISUAL_ATTACH_BASE, true, 0.0f, false},
      {"no key object", SPELL_VISUAL_ATTACH_HEAD, false, half, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_messages.clear();
    answers.hasEventPosition = c.keyObject;
    C3Vector point;
    // The base location gives the unit's own position, z 0, even though a key object is there.
    // When the key object is missing the point falls back to half the height, and that case
    // reports a message.
    UnitGetImpactPoint(m_target, c.location, &point);
    EXPECT_FLOAT_EQ(point.x, 20.0f);
    EXPECT_FLOAT_EQ(point.z, c.z);
    EXPECT_EQ(!g_messages.empty(), c.message);
  }
  // TearDown does not reset these hooks, so it is done here before other tests run.
  WorldFrameSetHooks(nullptr);
  // A unit without a model: halfway up, without a message.
  g_messages.clear();
  m_target->SetModel(nullptr);
  C3Vector point;
  UnitGetImpactPoint(m_target, SPELL_VISUAL_ATTACH_CHEST, &point);
  EXPECT_FLOAT_EQ(point.z, half);
  EXPECT_TRUE(g_messages.empty());
}

// An unknown caster still gets the location of the spell's own visual. Only when the spell is
// unknown too far to name a visual does the chest stand in.
TEST_F(MissilesTest, TheHitLocationIsTheCastersVisualsElseTheSpells) {
  EXPECT_EQ(SpellGetMissileHitLocation(kCaster, visualstest::SPELL_MISSILE),
            uint32_t(visualstest::MISSILE_HIT_LOCATION));
  EXPECT_EQ(SpellGetMissileHitLocation(kNobody, visualstest::SPELL_MISSILE),
            uint32_t(visualstest::MISSILE_HIT_LOCATION));
  EXPECT_EQ(SpellGetMissileHitLocation(kCaster, visualstest::SPELL_UNKNOWN), uint32_t(SPELL_VISUAL_ATTACH_CHEST));
}

// The effect's model comes first even when a prepared one is passed. Without an effect the
// prepared model is copied, whether or not an item display is named, and with neither there is no
// missile at all.
TEST_F(MissilesTest, TheMissileIsTheEffectModelElseACopyOfThePreparedOne) {
  struct Case {
    const char* name;
    uint32_t effect;
    uint32_t itemDisplay;
    bool prepared;
    const char* flies;  // the flying model's file, null for no missile
  } cases[] = {
      {"the effect's model", visualstest::EFFECT_MISSILE, 0, true, MISSILE_MODEL},
      {"the prepared ammunition", 0, 77, true, "Item\\Arrow.mdx"},
      {"the prepared model", 0, 0, true, "Item\\Arrow.mdx"},
      {"no model", 0, 0, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MISSILESTRUCT m = Missile(0, 10.0f);
    m.targetPoint = C3Vector(0.0f, 20.0f, 1.0f);
    m.missileEffect = c.effect;
    m.itemDisplayId = c.itemDisplay;
    // Models are counted before the launch because the recording also holds those of the units and
    // the prepared one.
    size_t before = recmodel::Rec().models.size();
    MissileLaunch(&m, c.prepared ? m_prepared : nullptr);
    EXPECT_EQ(MissilesCount(), c.flies ? 1u : 0u);
    // One new model: the effect's, or the prepared one's copy playing its own animation.
    ASSERT_EQ(recmodel::Rec().models.size(), before + (c.flies ? 1u : 0u));
    if (c.flies) {
      EXPECT_EQ(recmodel::Rec().models.back().file, c.flies);
    }
    // Launching must not keep a reference to the prepared model, so only the fixture's own
    // remains.
    EXPECT_EQ(recmodel::Rec().Of(m_prepared)->refs, 1);
    MissilesDestroyAll();
  }
}

TEST_F(MissilesTest, AModelWithoutAFlightAnimationStretchesItsSequenceOverTheFlightOnceLoaded) {
  // Set before the launch, which reads them. The reference stays bound to this file's entry, so
  // changing it later changes what the model already in flight answers.
  recmodel::Answers& effect = recmodel::Rec().byFile[MISSILE_MODEL];
  effect.allAnimations = false;
  effect.animations = {0};
  effect.durations = {{0, 500}};
  effect.childrenLoaded = false;
  MISSILESTRUCT m = Missile(0, 10.0f);
  m.targetPoint = C3Vector(0.0f, 20.0f, 1.0f);
  m.missileEffect = visualstest::EFFECT_MISSILE;
  uint32_t launch = objtest::g_now;
  MissileLaunch(&m, m_prepared);
  HMODEL model = recmodel::Rec().Find(MISSILE_MODEL);
  ASSERT_TRUE(model);
  // 500 ms of sequence over a 2000 ms flight.
  EXPECT_FLOAT_EQ(recmodel::Rec().Of(model)->speed, 0.25f);
  // Loaded half way: the rest of the sequence over the rest of the flight, once.
  effect.childrenLoaded = true;
  objtest::g_now = launch + 1000;
  Frame();
  // 500 ms of sequence over the 1000 ms still to fly give 0.5. Were the speed worked out again at
  // 1500, it would be 500 over 500, or 1, so the last check proves that it is done once.
  EXPECT_FLOAT_EQ(recmodel::Rec().Of(model)->speed, 0.5f);
  objtest::g_now = launch + 1500;
  Frame();
  EXPECT_FLOAT_EQ(recmodel::Rec().Of(model)->speed, 0.5f);
}

}  // namespace
