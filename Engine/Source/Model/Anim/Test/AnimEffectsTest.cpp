/*
 * Plays small models built in memory and checks what an evaluation pass hands to the objects
 * outside the animation: event callbacks, cameras, lights, emitters, ribbons and the ground query.
 * A test writes one image, selects a sequence, fills the ANIMEVALDATA slots it cares about and
 * sets the matrix stack, since results are placed by its top matrix. Time is advanced before the
 * evaluation that should see it. Hooks and callbacks installed for the whole process are put back
 * before a fatal check can leave the test.
 */
#include <gtest/gtest.h>

#include "Gx/GxuLight.h"
#include "Model/Anim/AnimMatrixStack.h"
#include "Model/Anim/Test/AnimTestModel.h"
#include "Services/Camera/Camera.h"
#include "Services/DataMgr/DataMgr.h"

namespace {

std::vector<int32_t> g_reported;
// Keeps only the last argument, the milliseconds between the event's key and the current time.
void Record(const char*, const C3Vector&, void*, int32_t since) { g_reported.push_back(since); }

}  // namespace

TEST(AnimEffects, EventKeyReportedAfterTheWrap) {
  MdlxTestWriter w;
  AnimTestHeader(w, 1, {{0, 1000, 0, 1, 0, 0, 150}});
  w.BeginSection("EVTS");
  w.U32(1);
  w.BeginRecord();
  w.GenObject("SNDxSTEP", 0, -1, 0x200);
  w.Tag("KEVT");
  w.U32(1);
  // No global sequence, so the single key at 100 follows the time of the model's own sequence.
  w.I32(-1);
  w.U32(100);
  w.EndRecord();
  w.EndSection();
  HANIM anim = AnimCreateFromModelData(w.Bytes().data() + 4, uint32_t(w.Size() - 4), 0);
  ASSERT_NE(anim, nullptr);
  AnimUseDefaultOrdering(anim);
  AnimSetAnimationBase(anim, 0, 0);
  AnimSetEventCallback(anim, Record, nullptr);
  ANIMEVALDATA data;
  MatrixStackLoadIdentity();
  AnimSetTime(anim, 950);
  AnimAdvanceTime(anim, 0);
  AnimEvaluateInstance(anim, data);
  AnimFireEvents(anim, nullptr);
  // Drops whatever the first pass at 950 reported, so that the checks below see only the two steps
  // that follow.
  g_reported.clear();
  AnimAdvanceTime(anim, 100);  // 950 -> 50: the wrap reports nothing
  AnimEvaluateInstance(anim, data);
  AnimFireEvents(anim, nullptr);
  EXPECT_TRUE(g_reported.empty());
  AnimAdvanceTime(anim, 100);  // 50 -> 150: the key at 100, 50 ago
  AnimEvaluateInstance(anim, data);
  AnimFireEvents(anim, nullptr);
  ASSERT_EQ(g_reported.size(), 1u);
  EXPECT_EQ(g_reported[0], 50);
  EXPECT_EQ(MatrixStackCount(), 1u);
  HandleRelease(anim);
}

TEST(AnimEffects, CameraFieldsFromTheTracks) {
  MdlxTestWriter w;
  // The object count is 0 because a camera is not counted among the model's objects.
  AnimTestHeader(w, 0, {{0, 1000, 0, 1, 0, 0, 150}});
  w.BeginSection("CAMS");
  w.U32(1);
  w.BeginRecord();
  w.Name("Portrait", 80);
  w.Vec(100, 0, 50);
  w.F32(0.75f), w.F32(1000), w.F32(8);
  w.Vec(0, 0, 40);
  // The track is an offset added to the fixed position: halfway between the keys it gives 5, so x
  // is 100 + 5 = 105. The target has no track and stays at its fixed place.
  w.FloatTrack("KCTR", 1, -1, {0, 1000}, {0, 0, 0, 10, 0, 0}, 3);
  w.FloatTrack("KCRL", 0, -1, {0}, {0.5f}, 1);
  w.EndRecord();
  w.EndSection();
  HANIM anim = AnimCreateFromModelData(w.Bytes().data() + 4, uint32_t(w.Size() - 4), 0);
  ASSERT_NE(anim, nullptr);
  AnimUseDefaultOrdering(anim);
  AnimSetAnimationBase(anim, 0, 0);
  AnimAdvanceTime(anim, 500);
  TSFixedArray<HCAMERA> cams;
  cams.SetCount(1);
  cams[0] = CameraCreate();
  // Cameras are placed by the top of the stack, here a step of 1 in z, which takes the heights 50
  // and 40 to 51 and 41. The push and pop keep that step from reaching later tests.
  MatrixStackPush();
  MatrixStackLoadIdentity();
  MatrixStackTranslate(C3Vector(0, 0, 1));
  AnimEvaluateCameras(anim, cams);
  MatrixStackPop();
  C3Vector pos, target;
  DataMgrGetVector(CameraGetDataMgr(cams[0]), CAMERA_FIELD_POSITION, &pos);
  DataMgrGetVector(CameraGetDataMgr(cams[0]), CAMERA_FIELD_TARGET, &target);
  EXPECT_NEAR(pos.x, 105.0f, 1e-4);
  EXPECT_NEAR(pos.z, 51.0f, 1e-4);
  EXPECT_NEAR(target.z, 41.0f, 1e-4);
  EXPECT_NEAR(DataMgrGetFloat(CameraGetDataMgr(cams[0]), CAMERA_FIELD_ROLL), 0.5f, 1e-6);
  HandleRelease(cams[0]);
  HandleRelease(anim);
}

namespace {

CGxLight g_light;
int g_locks = 0, g_unlocks = 0;
// Hands out the one global light whatever handle comes in, so the test can read what was written
// after the unlock.
CGxLight* Lock(HGXULIGHT) {
  ++g_locks;
  return &g_light;
}
void Unlock(HGXULIGHT) { ++g_unlocks; }

}  // namespace

TEST(AnimEffects, LightThroughTheHookSlots) {
  MdlxTestWriter w;
  AnimTestHeader(w, 1, {{0, 1000, 0, 1, 0, 0, 150}});
  w.BeginSection("LITE");
  w.U32(1);
  w.BeginRecord();
  w.GenObject("Lamp", 0, -1, 0x100);
  for (int i = 0; i < 11; ++i) w.U32(0);  // the 44 bytes of static values
  w.FloatTrack("KLAC", 0, -1, {0}, {1.2f, 0.5f, -1.0f}, 3);
  w.FloatTrack("KLAI", 0, -1, {0}, {-3.0f}, 1);
  w.EndRecord();
  w.EndSection();
  HANIM anim = AnimCreateFromModelData(w.Bytes().data() + 4, uint32_t(w.Size() - 4), 0);
  ASSERT_NE(anim, nullptr);
  AnimUseDefaultOrdering(anim);
  AnimSetAnimationBase(anim, 0, 0);
  // The hooks are global. They are swapped after the last fatal check and restored before the
  // results are compared, so a failure can't leave them in place.
  GxuLightProcs saved = GxuLightHooks;
  GxuLightHooks.lock = Lock;
  GxuLightHooks.unlock = Unlock;
  g_light = CGxLight();
  TSFixedArray<HGXULIGHT> lights;
  lights.SetCount(1);
  // The handle is only the light's address recast; Lock doesn't look at it.
  lights[0] = reinterpret_cast<HGXULIGHT>(&g_light);
  ANIMEVALDATA data;
  data.lights = &lights;
  MatrixStackLoadIdentity();
  // The scale shows that the light's direction goes through the stack matrix: its length doubles,
  // giving z = -2.
  MatrixStackScaleUniform(2.0f);
  AnimEvaluateInstance(anim, data);
  MatrixStackLoadIdentity();
  GxuLightHooks = saved;
  EXPECT_EQ(g_locks, 1);
  EXPECT_EQ(g_unlocks, 1);
  EXPECT_TRUE(g_light.m_isEnabled);
  // The first number of the color track lands in b and the third in r. Each is clamped to 0..1 and
  // scaled by 255 with the fraction cut off: 1.2 gives 255, 0.5 gives 127 from 127.5, and -1 gives
  // 0.
  EXPECT_EQ(g_light.m_dirColor.b, 255);  // 1.2 clamped
  EXPECT_EQ(g_light.m_dirColor.g, 127);
  EXPECT_EQ(g_light.m_dirColor.r, 0);
  EXPECT_EQ(g_light.m_dirIntensity, 0.0f);         // raised to 0
  EXPECT_NEAR(g_light.m_position.z, -2.0f, 1e-6);  // a direction of length 2 under a scale of 2
  HandleRelease(anim);
}

#include <string>

#include "Model/Anim/Test/AnimEffectsRecorder.h"
#include "Services/Effects/RibbonEmitter.h"

namespace {

// Must format exactly as Log in the recorder does, because the entries are compared as whole
// strings.
std::string Call(const char* what, double v) { return std::string(what) + " " + std::to_string(v); }

}  // namespace

TEST(AnimEffects, EmitterAndRibbonValuesWhenChanged) {
  MdlxTestWriter w;
  AnimTestHeader(w, 2, {{0, 1000, 0, 1, 0, 0, 150}});
  AnimTestEmitter(w, "Squirt", 1, [&] {
    // A linear rate from 0 to 5 over 500 ms, so the second pass at 250 ms sees 2.5.
    w.FloatTrack("KP2E", 1, -1, {0, 500}, {0, 5}, 1);
    w.FloatTrack("KP2S", 0, -1, {0}, {3}, 1);
  });
  w.BeginSection("RIBB");
  w.U32(1);
  w.BeginRecord();
  w.GenObject("Trail", 1, -1, 0x2000);
  w.U32(4);
  w.FloatTrack("KRCO", 0, -1, {0}, {0.1f, 0.2f, 0.3f}, 3);
  w.EndRecord();
  w.EndSection();
  HANIM anim = AnimTestInstance(w);
  ASSERT_NE(anim, nullptr);
  CRecordingEmitter emitter;
  CRibbonEmitter ribbon;
  TSFixedArray<CParticleEmitter2*> emitters;
  TSFixedArray<CRibbonEmitter*> ribbons;
  emitters.SetCount(1), ribbons.SetCount(1);
  emitters[0] = &emitter, ribbons[0] = &ribbon;
  ANIMEVALDATA data;
  data.emitters2 = &emitters;
  data.ribbons = &ribbons;
  MatrixStackLoadIdentity();
  // The log is shared by the whole program, so it has to be emptied before the first pass.
  g_effectCalls.clear();
  AnimAdvanceTime(anim, 0);
  AnimEvaluateInstance(anim, data);
  // A squirting emitter stays hidden; the first pass hands over every track.
  EXPECT_FALSE(emitter.IsVisible());
  EXPECT_EQ(emitter.GetSpeed(), 3.0f);
  EXPECT_TRUE(emitter.m_state & CParticleEmitter2::STATE_ZERO_TIME);  // updated with no time
  // Single keys are not handed over again: the speed set here stays.
  emitter.SetSpeed(99.0f);
  // A life of 1 s outlasts the 250 ms step, so the burst is still alive when it is counted.
  emitter.SetLifeSpan(1.0f);
  AnimAdvanceTime(anim, 250);
  AnimEvaluateInstance(anim, data);
  EXPECT_EQ(emitter.GetSpeed(), 99.0f);
  EXPECT_FALSE(emitter.IsVisible());
  // The rate rising from 0 threw a burst of trunc(2.5) particles in this pass's update.
  EXPECT_EQ(emitter.NumLive(), 2u);
  EXPECT_TRUE(emitter.m_state & CParticleEmitter2::STATE_UPDATED);
  // The color comes out as 0.3, 0.2, 0.1 because the track's components are handed over in reverse
  // order. It is missing from the second pass, as its track has a single key, while the emitting
  // switch, the transform and the update come in both. The update receives seconds: 250 ms is
  // logged as 0.25.
  std::vector<std::string> expected = {Call("rate", 0), Call("emitting", 1), Call("color", 0.3f), Call("color", 0.2f),
                                       Call("color", 0.1f), Call("transform", 0), Call("ribbon update", 0),
                                       // second pass
                                       Call("rate", 2.5), Call("emitting", 1), Call("transform", 0),
                                       Call("ribbon update", 0.25)};
  EXPECT_EQ(g_effectCalls, expected);
  HandleRelease(anim);
}

// A burst shown for the first 150 ms of its sequence emits for those 150 ms whether the
// frames are quick or one slow frame covers them all.
TEST(AnimEffects, EmitterHiddenWithinAPassEmitsUpToItsKey) {
  // Both lists add up to 400 ms. In the second the key at 150 falls on the end of a pass; in the
  // first it falls inside the only one.
  for (const std::vector<uint32_t>& passes : {std::vector<uint32_t>{400}, std::vector<uint32_t>{50, 50, 50, 250}}) {
    MdlxTestWriter w;
    AnimTestHeader(w, 1, {{0, 1000, 0, 1, 0, 0, 150}});
    AnimTestEmitter(w, "Burst", 0, [&] {
      w.FloatTrack("KP2E", 0, -1, {0}, {60}, 1);
      w.FloatTrack("KVIS", 0, -1, {0, 150}, {1, 0}, 1);
      // A life of 1 s is longer than the 400 ms played, so no particle dies before the count.
      w.FloatTrack("KLIF", 0, -1, {0}, {1}, 1);
    });
    HANIM anim = AnimTestInstance(w);
    ASSERT_NE(anim, nullptr);
    CRecordingEmitter emitter;
    TSFixedArray<CParticleEmitter2*> emitters;
    emitters.SetCount(1);
    emitters[0] = &emitter;
    ANIMEVALDATA data;
    data.emitters2 = &emitters;
    MatrixStackLoadIdentity();
    // A pass with no time hands over the tracks' first values before any particle is due.
    AnimAdvanceTime(anim, 0);
    AnimEvaluateInstance(anim, data);
    for (uint32_t ms : passes) {
      AnimAdvanceTime(anim, ms);
      AnimEvaluateInstance(anim, data);
    }
    EXPECT_FALSE(emitter.IsVisible());
    // Emitting through the full 400 ms would give 0.4 * 60 = 24 particles, far outside the
    // tolerance of one.
    EXPECT_NEAR(double(emitter.NumLive()), 9.0, 1.0) << passes.size() << " passes";  // 0.15 s at 60 a second
    HandleRelease(anim);
  }
}

namespace {

std::vector<C3Vector> g_segment;
// Stands in for the world's ground: it keeps the segment it was asked about and reports a hit at
// height 5.
int32_t Ground(const C3Vector& start, const C3Vector& end, float* height) {
  g_segment = {start, end};
  *height = 5.0f;
  return 1;
}

}  // namespace

TEST(AnimEffects, ProjectedBoneSnapsToTheGround) {
  MdlxTestWriter w;
  AnimTestHeader(w, 1, {{0, 1000, 0, 1, 0, 0, 150}});
  w.BeginSection("BONE");
  w.U32(1);
  AnimTestBone(w, "Foot", 0, -1, 0x4000, [&] { w.FloatTrack("KGTR", 0, -1, {0}, {1, 2, 3}, 3); });
  w.EndSection();
  HANIM anim = AnimCreateFromModelData(w.Bytes().data() + 4, uint32_t(w.Size() - 4), 0);
  ASSERT_NE(anim, nullptr);
  AnimUseDefaultOrdering(anim);
  AnimSetAnimationBase(anim, 0, 0);
  // The distance is used both ways from the bone, so the segment is 40 long.
  AnimSetGroundCallback(Ground, 20.0f);
  C44Matrix bone;
  // The bone's world place is this position plus its translation: (10 + 1, 0 + 2, 100 + 3) = (11,
  // 2, 103).
  C3Vector position(10, 0, 100);
  ANIMEVALDATA data;
  data.boneMtx = &bone;
  data.numBones = 1;
  data.position = &position;
  MatrixStackLoadIdentity();
  AnimEvaluateInstance(anim, data);
  // The callback is global, so it is removed before the fatal check that follows.
  AnimSetGroundCallback(nullptr, 0.0f);
  ASSERT_EQ(g_segment.size(), 2u);
  EXPECT_EQ(g_segment[0].x, 11.0f);
  EXPECT_EQ(g_segment[0].z, 103.0f - 20.0f);
  EXPECT_EQ(g_segment[1].z, 103.0f + 20.0f);
  // The ground height is a world value, and taking off the model's own height of 100 gives -95.
  // Only the height is replaced; x keeps the track's 1.
  EXPECT_EQ(bone.d2, 5.0f - 100.0f);  // the snapped height, in model space
  EXPECT_EQ(bone.d0, 1.0f);
  HandleRelease(anim);
}
