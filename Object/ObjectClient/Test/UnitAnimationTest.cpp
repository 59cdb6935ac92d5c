// The unit's animation arbitration, completion chains, base animation, fallbacks
// and bone resynchronisation, on the recording model with the test AnimationData
// rows (UnitTestTables.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "RecordingModel.h"
#include "UnitAnimation.h"
#include "UnitAnimationInternal.h"
#include "UnitClientHooks.h"
#include "UnitTestTables.h"

using namespace testupdate;

namespace {

const uint64_t kCreature = 0xF130000000000100ull;
const uint64_t kPlayer = 0x0000000000000007ull;

class UnitAnimationTest : public ::testing::Test {
protected:
  void SetUp() override {
    UnitTestLoadTables();
    m_rec = &recmodel::Install();
    objtest::EnterWorld(&m_client);
  }
  void TearDown() override {
    objtest::LeaveWorld();
    recmodel::Uninstall();
  }
  CGUnit_C* Make(uint64_t guid, Fields fields = {}) {
    Move m;
    m.z = 1;
    fields.emplace(UNIT_FIELD_DISPLAYID, TEST_DISPLAY);
    fields.emplace(UNIT_FIELD_HEALTH, 10);
    fields.emplace(UNIT_FIELD_MAXHEALTH, 100);
    objtest::DispatchUpdate(&m_client, {Create(guid, guid >> 48 ? 3 : 4, m, fields)});
    // Seen, so that the plays ask for the plain mode 2.
    CGUnit_C* unit = static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid));
    unit->SetFlag(OBJFLAG_SEEN, true);
    return unit;
  }
  // A model without an animated SpineLow plays everything on the whole body.
  void WholeBodyModels() { m_rec->answers.allObjectIds = false; }
  void ModelHas(std::set<uint32_t> animations) {
    m_rec->answers.allAnimations = false;
    m_rec->answers.animations = animations;
  }
  static std::vector<uint32_t> Words(const CGUnit_C& unit) {
    return {unit.m_currentAnims[0], unit.m_currentAnims[1], unit.m_currentAnims[2], unit.m_currentAnims[3]};
  }

  recmodel::Recorder* m_rec = nullptr;
  NetClient m_client;
};

struct Step {
  uint32_t request;
  bool started;
  uint32_t root;
  int32_t queued;
};

void RunSteps(CGUnit_C& unit, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    SCOPED_TRACE(s.request);
    EXPECT_EQ(unit.PlayAnimation(s.request), s.started);
    EXPECT_EQ(unit.m_currentAnims[0], s.root);
    EXPECT_EQ(unit.m_queuedAnim, s.queued);
  }
}

}  // namespace

// Lower priorities wait in the one-slot queue (a later one replaces it), arm
// requests that lose are dropped, a hurrying animation speeds up while the request
// waits unless the request cuts it short, and without SpineLow even priority 500
// gives way to a higher one.
TEST_F(UnitAnimationTest, WholeBodyRequestsQueueDropHurryAndInterrupt) {
  WholeBodyModels();
  CGUnit_C* unit = Make(kCreature);
  RunSteps(*unit, {
                      {70, true, 70, -1},
                      {71, false, 70, 71},
                      {8, false, 70, 8},
                      {72, false, 70, 8},
                      {73, true, 73, 8},
                      {76, false, 73, 76},
                      {74, true, 74, 76},
                      {75, true, 75, 76},
                      {76, true, 76, 76},
                  });
  EXPECT_EQ(Words(*unit), (std::vector<uint32_t>{76, 76, 76, 76}));
  EXPECT_EQ(m_rec->Count("setAnimationSpeed m1 2 "), 1u);
  EXPECT_TRUE(m_rec->Has("setSequence m1 76 2"));
}

// With an animated SpineLow a priority-500 animation is never interrupted, and an
// arm keeps its own animation while the body takes a new one (the other bones
// follow the body instead of playing copies).
TEST_F(UnitAnimationTest, BoneRequestsKeepPriority500AndArmAnimations) {
  CGUnit_C* unit = Make(kCreature);
  EXPECT_TRUE(unit->PlayAnimation(75));
  EXPECT_FALSE(unit->PlayAnimation(76));
  EXPECT_EQ(Words(*unit), (std::vector<uint32_t>{75, 75, 75, 75}));

  CGUnit_C* other = Make(kCreature + 1);
  EXPECT_TRUE(other->PlayAnimation(77));
  m_rec->calls.clear();
  EXPECT_TRUE(other->PlayAnimation(70));
  EXPECT_EQ(Words(*other), (std::vector<uint32_t>{70, 70, 77, 70}));
  EXPECT_TRUE(m_rec->Has("setSequence m2 70 2"));
  EXPECT_TRUE(m_rec->Has("resetObjectAnimation m2 4 2"));
  EXPECT_TRUE(m_rec->Has("resetObjectAnimation m2 2 2"));
  EXPECT_FALSE(m_rec->Has("resetObjectAnimation m2 3 2"));
}

// JumpStart chains to Jump; Jump (no row) falls back to the base animation, after
// which the queued animation plays and leaves the queue.
TEST_F(UnitAnimationTest, CompletionChainsThenPlaysTheQueue) {
  WholeBodyModels();
  m_rec->answers.nonLooping = {37, 38, 70};
  CGUnit_C* unit = Make(kCreature);
  HMODEL model = unit->m_model;
  ASSERT_TRUE(unit->PlayAnimation(37));
  m_rec->EndAnimation(model, 37);
  EXPECT_EQ(unit->m_currentAnims[0], 38u);
  m_rec->EndAnimation(model, 38);
  EXPECT_EQ(unit->m_currentAnims[0], 0u);

  ASSERT_TRUE(unit->PlayAnimation(70));
  ASSERT_FALSE(unit->PlayAnimation(71));
  m_rec->EndAnimation(model, 70);
  EXPECT_EQ(unit->m_currentAnims[0], 71u);
  EXPECT_EQ(unit->m_queuedAnim, -1);
}

// A finished death holds Drowned in water and Dead on land, or, on land, the last
// Death frame where the model lacks Dead; the death-finished bit is set.
TEST_F(UnitAnimationTest, DeathFinishedHoldsTheDeadPose) {
  struct Case {
    bool swimming;
    std::set<uint32_t> animations;
    uint32_t root;
  } cases[] = {
      {true, {0, 1, 131, 132}, 132},
      {false, {0, 1, 6}, 6},
      {false, {0, 1}, 1},
  };
  WholeBodyModels();
  m_rec->answers.nonLooping = {1};
  uint64_t guid = kCreature;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    ModelHas(c.animations);
    CGUnit_C* unit = Make(++guid);
    ASSERT_TRUE(unit->PlayAnimation(1));
    if (c.swimming) unit->m_move.m_flags |= MOVEFLAG_SWIMMING;
    m_rec->EndAnimation(unit->m_model, 1);
    EXPECT_EQ(Words(*unit)[0], c.root);
    EXPECT_EQ(Words(*unit)[3], c.root);
    EXPECT_TRUE(unit->m_unitStateFlags & UNITSTATE_DEATH_ANIM_FINISHED);
  }
}

// The base animation of movement, stand state, emote state and stealth.
TEST_F(UnitAnimationTest, BaseAnimationFollowsMovementAndStandState) {
  const uint32_t kStealth = 0x2u << 24;
  struct Case {
    uint32_t moveFlags;
    uint32_t bytes1;
    uint32_t emote;
    float speed;
    uint32_t animation;
  } cases[] = {
      {MOVEFLAG_SWIMMING | MOVEFLAG_BACKWARD, 0, 0, 0, 45},
      {MOVEFLAG_SWIMMING, 0, 0, 0, 41},
      {MOVEFLAG_SWIMMING | MOVEFLAG_FORWARD | MOVEFLAG_STRAFE_LEFT, 0, 0, 0, 43},
      {MOVEFLAG_SWIMMING | MOVEFLAG_FORWARD, 0, 0, 0, 42},
      {MOVEFLAG_FALLING_FAR, 0, 0, 0, 40},
      {MOVEFLAG_BACKWARD, 0, 0, 0, 13},
      {MOVEFLAG_FORWARD, kStealth, 0, 7, 119},
      {MOVEFLAG_FORWARD | MOVEFLAG_WALK_MODE, 0, 0, 7, 4},
      {MOVEFLAG_FORWARD, 0, 0, 14, 143},
      {MOVEFLAG_FORWARD, 0, 0, 7, 5},
      {0, 1, 0, 0, 97},
      {0, 4, 0, 0, 102},
      {0, 8, 0, 0, 115},
      {0, 0, TEST_EMOTE_WORK, 0, 69},
      {0, kStealth, 0, 0, 120},
      {0, 0, 0, 0, 0},
      // A stand state the server invented keeps what plays.
      {0, 200, 0, 0, 70},
  };
  WholeBodyModels();
  CGUnit_C* unit = Make(kCreature);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.animation);
    unit->ResetAnimSlots();
    if (c.animation == 70) unit->PlayAnimation(70);
    unit->m_move.m_flags = c.moveFlags;
    unit->m_move.m_currentSpeed = c.speed;
    unit->m_obj[UNIT_FIELD_BYTES_1] = c.bytes1;
    unit->m_obj[UNIT_NPC_EMOTESTATE] = c.emote;
    unit->UpdateBaseAnimation();
    EXPECT_EQ(unit->m_currentAnims[0], c.animation);
  }
}

// An emote state naming an id without a row is refused and reported once.
TEST_F(UnitAnimationTest, EmoteOfAnUnknownAnimationIsRefused) {
  CGUnit_C* unit = Make(kCreature, {{UNIT_NPC_EMOTESTATE, TEST_EMOTE_BAD_ANIM}});
  unit->UpdateBaseAnimation();
  EXPECT_EQ(unit->m_currentAnims[0], 0u);
  size_t lines = 0;
  for (const std::string& line : objtest::ConnectionLog()) lines += line.find("no AnimationData row") != line.npos;
  EXPECT_LE(lines, 1u);
  EXPECT_FALSE(unit->RequestAnimation(300, ANIMBONE_OWN));
  EXPECT_FALSE(unit->RequestAnimation(0, 7));
}

// The fallback table's walk: tested rows ask the model again, final rows do not,
// and a plain player character keeps what it asked for except Stop.
TEST_F(UnitAnimationTest, FallbacksSubstituteTheNearestAnimation) {
  struct Case {
    uint64_t guid;
    std::set<uint32_t> animations;
    uint32_t request;
    uint32_t result;
  } cases[] = {
      {kCreature, {17}, 19, 17}, {kCreature, {}, 19, 16},    {kCreature, {31}, 51, 31}, {kCreature, {}, 51, 0},
      {kCreature, {8}, 10, 8},   {kCreature, {}, 3, 0},      {kCreature, {}, 62, 62},   {kPlayer, {}, 19, 19},
      {kPlayer, {}, 3, 0},       {kCreature, {62}, 136, 62}, {kCreature, {}, 136, 62},  {kCreature, {4}, 119, 4},
  };
  CGUnit_C* creature = Make(kCreature);
  CGUnit_C* player = Make(kPlayer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    ModelHas(c.animations);
    CGUnit_C* unit = c.guid == kPlayer ? player : creature;
    EXPECT_EQ(unit->GetFallbackAnimation(unit->m_model, c.request), c.result);
  }
}

// When only the root completes an animation the model plays once, the body takes
// over the upper body's animation; a looping one plays again on its bone.
TEST_F(UnitAnimationTest, CompletedBonesFollowTheRest) {
  m_rec->answers.nonLooping = {70};
  CGUnit_C* unit = Make(kCreature);
  uint32_t words[4] = {0, 77, 77, 77};
  std::copy(words, words + 4, unit->m_currentAnims);
  EXPECT_TRUE(unit->ResyncCompletedBones(70, 0x1));
  EXPECT_EQ(unit->m_currentAnims[0], 77u);
  EXPECT_TRUE(m_rec->Has("setSequenceFromObject m1 4 2"));
  EXPECT_FALSE(unit->ResyncCompletedBones(70, 0x3));

  std::fill(unit->m_currentAnims, unit->m_currentAnims + 4, 0u);
  EXPECT_TRUE(unit->ResyncCompletedBones(77, 0x5));
  EXPECT_EQ(Words(*unit), (std::vector<uint32_t>{77, 0, 77, 0}));
  EXPECT_TRUE(m_rec->Has("setObjectAnimation m1 77 3 2"));
  EXPECT_TRUE(m_rec->Has("setSequenceFromObject m1 3 0"));
}

// A parry by the main-hand weapon's subclass; a staff parries two-handed, a bow not at all.
TEST_F(UnitAnimationTest, ParryFollowsTheMainHandWeapon) {
  struct Case {
    uint32_t subclass;
    uint32_t root;
  } cases[] = {{0, 21}, {1, 22}, {10, 23}, {2, 0}};
  WholeBodyModels();
  CGUnit_C* unit = Make(kCreature, {{UNIT_VIRTUAL_ITEM_SLOT_DISPLAY, TEST_ITEM_DISPLAY}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subclass);
    unit->ResetAnimSlots();
    unit->m_obj[UNIT_VIRTUAL_ITEM_INFO] = 2u | c.subclass << 8;
    unit->PlayParryAnimation();
    EXPECT_EQ(unit->m_currentAnims[0], c.root);
  }
}

// The speed of a move-speed animation follows the unit's speed over the sequence's own.
TEST_F(UnitAnimationTest, RunSpeedFollowsTheMovementSpeed) {
  WholeBodyModels();
  m_rec->answers.moveSpeeds = {{5, 3.5f}};
  CGUnit_C* unit = Make(kCreature);
  unit->m_move.m_flags = MOVEFLAG_FORWARD;
  unit->m_move.m_currentSpeed = 7.0f;
  unit->UpdateBaseAnimation();
  EXPECT_TRUE(m_rec->Has("setAnimationSpeed m1 2 0"));
  // A run just started from a stand: its speed is not worked out yet, and the stride
  // takes the run's pace, not the stand's 0.
  unit->m_move.m_flags = MOVEFLAG_FORWARD | MOVEFLAG_SPEED_DIRTY;
  unit->m_move.m_currentSpeed = 0.0f;
  unit->m_move.m_runSpeed = 10.5f;
  m_rec->calls.clear();
  unit->SyncAnimationSpeed();
  EXPECT_TRUE(m_rec->Has("setAnimationSpeed m1 3 0")) << m_rec->Count("setAnimationSpeed");
  unit->m_scaleFactor = 0.0f;  // no scale: the pace stays
  m_rec->calls.clear();
  unit->SyncAnimationSpeed();
  EXPECT_EQ(m_rec->Count("setAnimationSpeed"), 0u);
}

// The queries on the unit's words.
TEST_F(UnitAnimationTest, QueriesReadTheBoneWords) {
  CGUnit_C* unit = Make(kCreature);
  uint32_t words[4] = {135, 105, 105, 1};
  std::copy(words, words + 4, unit->m_currentAnims);
  EXPECT_TRUE(unit->RootAnimationBlocksMovement());
  EXPECT_TRUE(unit->IsDrawingBow());
  EXPECT_FALSE(unit->IsAimingBowInCombat());
  EXPECT_EQ(unit->GetAnimationBones(105), 0x6u);
  EXPECT_FALSE(unit->IsPlayingDeathPose());
  EXPECT_FALSE(unit->AnyBoneHidesWeapons());
  unit->m_currentAnims[2] = 89;
  EXPECT_TRUE(unit->AnyBoneHidesWeapons());
  EXPECT_EQ(unit->GetChannelAnimation(), -1);
  unit->m_channelAnim = 105;
  unit->m_obj[UNIT_CHANNEL_SPELL] = TEST_SPELL;
  EXPECT_EQ(unit->GetChannelAnimation(), 105);
  EXPECT_TRUE(unit->RemoveAnimation(105));
  EXPECT_FALSE(unit->RemoveAnimation(105));
  unit->ClearDeathPoses();
  EXPECT_EQ(Words(*unit), (std::vector<uint32_t>{135, 0, 89, 0}));
  EXPECT_TRUE(IsRangedAnimation(112) && !IsRangedAnimation(113) && IsRifleAnimation(110) && IsDeathAnimation(132));
}

// With the active player turning, a target facing 90 degrees away puts 22.5 on the
// spine and 40 on the head, the model's facing 62.5 short; with no turn bit and the
// turn long begun the whole gap is turned at once and the shuffle plays, ended by
// Stop once the unit moves.
TEST_F(UnitAnimationTest, DisplayFacingTurnsSpineHeadAndShuffles) {
  CGUnit_C* unit = Make(kCreature);
  unit->m_move.m_flags = 0;
  unit->m_turnModes = TURNMODE_TURNING;
  unit->m_displayFacing = 0.0f;
  unit->m_targetFacing = 1.5707964f;
  unit->UpdateDisplayFacing();
  EXPECT_NEAR(unit->m_displayFacing, 0.4799655f, 1e-5f);
  EXPECT_TRUE(m_rec->Has("setObjectLookDirection m1 4 0.92388,0.382683,0"));
  EXPECT_TRUE(m_rec->Has("setObjectLookDirection m1 6 0.766044,0.642788,0"));

  unit->m_turnModes = 0;
  unit->m_turnStartTime = 0;
  unit->m_move.m_turnRate = 3.14159265f;
  unit->m_displayFacing = 0.0f;
  m_rec->calls.clear();
  unit->UpdateDisplayFacing();
  EXPECT_FLOAT_EQ(unit->m_displayFacing, 1.5707964f);
  EXPECT_TRUE(m_rec->Has("clearObjectLookDirection m1 4"));
  EXPECT_EQ(unit->m_currentAnims[0], uint32_t(ANIM_SHUFFLE_LEFT));
  unit->m_targetFacing = 0.5f;
  unit->m_move.m_flags = MOVEFLAG_FORWARD;
  unit->UpdateDisplayFacing();
  EXPECT_EQ(unit->m_currentAnims[0], uint32_t(ANIM_STOP));
  EXPECT_FLOAT_EQ(unit->m_displayFacing, 0.5f);
}

// A strafing unit turns its root toward the strafe side, spine and head back by half.
TEST_F(UnitAnimationTest, StrafeTurnsRootAgainstSpineAndHead) {
  struct Case {
    uint32_t flags;
    const char* root;
    const char* spine;
  } cases[] = {
      {MOVEFLAG_STRAFE_LEFT, "setObjectLookDirection m1 26 0.707107,0.707107,0",
       "setObjectLookDirection m1 4 0.92388,-0.382683,0"},
      {MOVEFLAG_STRAFE_RIGHT | MOVEFLAG_FORWARD, "setObjectLookDirection m1 26 0.92388,-0.382683,0",
       "setObjectLookDirection m1 4 0.980785,0.19509,0"},
      {MOVEFLAG_STRAFE_LEFT | MOVEFLAG_BACKWARD, "setObjectLookDirection m1 26 0.92388,-0.382683,0",
       "setObjectLookDirection m1 4 0.980785,0.19509,0"},
      {MOVEFLAG_FORWARD, "clearObjectLookDirection m1 26", "clearObjectLookDirection m1 4"},
  };
  CGUnit_C* unit = Make(kCreature);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    m_rec->calls.clear();
    unit->m_move.m_flags = c.flags;
    unit->UpdateStrafeTurn();
    EXPECT_TRUE(m_rec->Has(c.root));
    EXPECT_TRUE(m_rec->Has(c.spine));
  }
}

// A standing unit turns toward its target in halving steps and then holds it.
TEST_F(UnitAnimationTest, TargetFacingEasesTowardTheTarget) {
  CGUnit_C* target = Make(kCreature + 1);
  target->m_move.m_position = NQuorrel::C3Vector(0.0f, 10.0f, 1.0f);
  CGUnit_C* unit =
      Make(kCreature, {{UNIT_FIELD_TARGET, uint32_t(kCreature + 1)}, {UNIT_FIELD_TARGET + 1, 0xF1300000u}});
  unit->m_move.m_position = NQuorrel::C3Vector(0.0f, 0.0f, 1.0f);
  unit->ResetDisplayFacing(0.0f);
  unit->UpdateTargetFacing();
  EXPECT_NEAR(unit->m_targetFacing, 0.7853982f, 1e-5f);
  for (int i = 0; i < 40; ++i) unit->UpdateTargetFacing();
  EXPECT_FLOAT_EQ(unit->m_targetFacing, 1.5707964f);
}

// Decisions are reported for the debugged units only: all units (entry -1), the units
// of one entry, or the debug target; with none set nothing is reported.
TEST_F(UnitAnimationTest, DecisionsAreReportedForTheDebuggedUnitsOnly) {
  WholeBodyModels();
  CGUnit_C* unit = Make(kCreature, {{OBJECT_FIELD_ENTRY, 77}});
  struct Case {
    const char* name;
    int32_t entry;
    uint64_t target;
    bool reported;
  };
  const Case cases[] = {
      {"none", -2, 0, false},          {"every unit", -1, 0, true},         {"its entry", 77, 0, true},
      {"another entry", 78, 0, false}, {"the target", -2, kCreature, true}, {"another target", -2, kPlayer, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnitSetAnimDebugEntry(c.entry);
    UnitAnimSetDebugTargetGuid(c.target);
    objtest::g_sysMsgs.clear();
    unit->m_currentAnims[0] = ANIM_STAND;
    EXPECT_TRUE(unit->PlayAnimation(ANIM_WALK));
    bool playing = false;
    for (const std::string& line : objtest::g_sysMsgs) playing |= line.find("playing") != std::string::npos;
    EXPECT_EQ(playing, c.reported);
  }
  UnitSetAnimDebugEntry(-2);
  UnitAnimSetDebugTargetGuid(0);
}
