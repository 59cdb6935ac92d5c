// Cameras and lights of complex models: what each file form's records give, the
// queries that hand them out, copies, and damaged sections.
#include <algorithm>

#include "Gx/GxuLight.h"
#include "MdlxTestWriter.h"
#include "Model/File/MdlFile.h"
#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelRenderPass.h"
#include "Model/Render/ModelTransform.h"
#include "ModelTestFixture.h"
#include "Services/Camera/Camera.h"
#include "Services/DataMgr/DataMgr.h"
#include "TestEffectsImage.h"
#include "TestMdl.h"

namespace {

// Checks a model's lights and cameras by writing a small image, loading it and reading the results
// back through handle queries. The first test also builds a model from the tree read from the same
// bytes, so one table of expectations covers both ways in. LightOf uses a non-fatal check because
// it must return a value: when a query finds nothing, the test fails but carries on with a
// value-initialised light. The animation test needs a strict order: load, animate, place, flush
// the scene, and only then read the light again.
CGxLight LightOf(HMODEL model, uint32_t i) {
  CGxLight light{};
  EXPECT_TRUE(ModelGetLight(model, i, &light));
  return light;
}

// Packs the channels as 0xRRGGBB and leaves alpha out: r 255, g 127, b 0 gives 0xFF7F00.
uint32_t Bgr(const NQuorrel::CImVector& c) { return uint32_t(c.b) | uint32_t(c.g) << 8 | uint32_t(c.r) << 16; }

}  // namespace

TEST_F(ModelTest, LightRecordsBecomeSwitchedOffLightsInEitherForm) {
  // The first number of a record decides the kind: 0 gives a point light, while 1 and 2 both give
  // lights that are not points.
  const std::vector<TestLight> lights = {
      {0, {1.0f, 0.5f, 0.0f}, 1.5f, {0.25f, 0.5f, 1.0f}, 0.5f},
      {1, {0, 0, 1}, 2, {0, 0, 0}, 0},
      {2, {0, 0, 0}, 0, {1, 1, 1}, 1},
      // Out of range: clamped channels, intensities of at least 0.
      {1, {1.2f, -0.5f, 300.0f}, -1, {2, -1, 0.5f}, -3},
  };
  struct Expect {
    bool point;
    // A channel is clamped to 0..1, multiplied by 255 and truncated, so 0.5 gives 127 (0x7F) and
    // 0.25 gives 63 (0x3F). In the last row 1.2 and 300 both end at 0xFF and the negative channels
    // at 0.
    uint32_t color, ambColor;
    float intensity, ambIntensity;
  } const expect[] = {
      {true, 0xFF7F00, 0x3F7FFF, 1.5f, 0.5f},
      {false, 0x0000FF, 0, 2, 0},
      {false, 0, 0xFFFFFF, 0, 1},
      {false, 0xFF00FF, 0xFF007F, 0, 0},
  };
  std::vector<uint8_t> image = CameraLightImage(lights, {});
  Write("Lamps.mdx", image);
  HMODEL binary = Create("Lamps.mdx", MODEL_OPT_SYNC);
  MDLDATA tree;
  CStatus status;
  ASSERT_TRUE(ReadImage(image, tree, status)) << Messages(status);
  HMODEL parsed = Keep(ModelCreateFromData(&tree, "Lamps.mdl", nullptr, &status));
  for (HMODEL model : {binary, parsed}) {
    ASSERT_TRUE(model);
    ASSERT_EQ(ModelGetNumLights(model), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
      CGxLight l = LightOf(model, i);
      EXPECT_FALSE(l.m_isEnabled) << i;
      EXPECT_EQ(bool(l.m_isPoint), expect[i].point) << i;
      EXPECT_EQ(Bgr(l.m_dirColor), expect[i].color) << i;
      EXPECT_EQ(Bgr(l.m_ambColor), expect[i].ambColor) << i;
      EXPECT_EQ(l.m_dirIntensity, expect[i].intensity) << i;
      EXPECT_EQ(l.m_ambIntensity, expect[i].ambIntensity) << i;
    }
    CGxLight untouched{};
    // Four lights have the indices 0 to 3, so 4 is the first one that must be refused.
    EXPECT_FALSE(ModelGetLight(model, 4, &untouched));
  }
}

TEST_F(ModelTest, LightsAreLeftOutOnRequestAndWithTheirModel) {
  Write("Unlit.mdx", CameraLightImage({{0, {1, 1, 1}, 1, {1, 1, 1}, 1}}, {}));
  HMODEL none = Create("Unlit.mdx", MODEL_OPT_SYNC | MODEL_OPT_NO_LIGHTS);
  ASSERT_TRUE(none);
  EXPECT_EQ(ModelGetNumLights(none), 0u);
  Write("Lamp.mdx", CameraLightImage({{0, {1, 1, 1}, 1, {1, 1, 1}, 1}}, {}));
  HMODEL model = ModelCreate("Lamp.mdx", nullptr, nullptr);
  ASSERT_TRUE(Load(model));
  HMODEL copy = ModelCopy(model, 0);
  ASSERT_EQ(ModelGetNumLights(copy), 1u);
  // Only the handles' identity matters here: the copy must have a light of its own, not share the
  // first model's.
  HGXULIGHT a = static_cast<CModelComplex*>(Unique(model))->lights[0];
  HGXULIGHT b = static_cast<CModelComplex*>(Unique(copy))->lights[0];
  EXPECT_NE(a, b);
  EXPECT_TRUE(LightOf(copy, 0).m_isPoint);
  HandleRelease(copy);
  HandleRelease(model);
  // The flush comes after both releases and before the look at the list. That list is shared by
  // the whole program, so a light still alive from another model would fail the check too; the
  // first model adds none because it was loaded without lights.
  ModelCacheFlush();
  // Every light went with its model: the light management may shut down.
  EXPECT_EQ(CGxuLight::s_lights.Head(), nullptr);
}

TEST_F(ModelTest, TheAnimationSwitchesTheModelsLightsOnAndPlacesThem) {
  Write("Lit.mdx", CameraLightImage({{0, {1, 1, 1}, 1, {1, 1, 1}, 1}}, {}, 0, 1));
  CStatus status;
  HMODEL model = Create("Lit.mdx", MODEL_OPT_SYNC, &status);
  ASSERT_TRUE(model);
  ASSERT_TRUE(Unique(model)->m_anim) << Messages(status);
  EXPECT_FALSE(LightOf(model, 0).m_isEnabled);
  const C3Vector eye(0, -10, 0), forward(0, 1, 0), up(0, 0, 1), at(5, 0, 0);
  ModelSetAnimation(model, 0, 0);
  ModelAnimateBy(model, 16);
  ModelSetPosition(model, at, 0.0f, up, 1.0f, eye, forward, -1);
  ModelSceneBegin(eye, forward);
  ModelAddToScene(model, 0);
  ModelSceneFlush(nullptr);
  // Shown by its track, at its pivot (the origin) placed with the model.
  CGxLight light = LightOf(model, 0);
  EXPECT_TRUE(light.m_isEnabled);
  // The pivot at 0, scaled by 1, plus the placement at x = 5 gives 5.
  EXPECT_NEAR(light.m_position.x, 5.0f, 1e-4f);
}

TEST_F(ModelTest, CameraRecordsBecomeCamerasAndNumbersNamingNoneGiveNone) {
  Write("Portrait.mdx", CameraLightImage({{1, {1, 1, 1}, 1, {1, 1, 1}, 1}}, {100, 200}));
  HMODEL model = Create("Portrait.mdx", MODEL_OPT_SYNC);
  ASSERT_TRUE(model);
  for (int32_t i = 0; i < 2; ++i) {
    // The query hands out a reference of its own on top of the one already held, hence the count
    // of 2 below. The caller has to release it.
    HCAMERA camera = ModelGetCamera(model, i);
    ASSERT_TRUE(camera) << i;
    CDataMgr* mgr = CameraGetDataMgr(camera);
    C3Vector v;
    DataMgrGetVector(mgr, CAMERA_FIELD_POSITION, &v);
    EXPECT_EQ(v.x, i ? 200.0f : 100.0f);
    EXPECT_EQ(v.z, 3.0f);
    DataMgrGetVector(mgr, CAMERA_FIELD_TARGET, &v);
    EXPECT_EQ(v.z, 40.0f);
    EXPECT_EQ(DataMgrGetFloat(mgr, CAMERA_FIELD_FOV), 0.75f);
    EXPECT_EQ(DataMgrGetFloat(mgr, CAMERA_FIELD_FARCLIP), 500.0f);
    EXPECT_EQ(DataMgrGetFloat(mgr, CAMERA_FIELD_NEARCLIP), 4.0f);
    EXPECT_EQ(DataMgrGetFloat(mgr, CAMERA_FIELD_ROLL), 0.0f);
    EXPECT_EQ(Refs(camera), 2);
    HandleRelease(camera);
  }
  EXPECT_EQ(ModelGetCamera(model, 2), nullptr);
  EXPECT_EQ(ModelGetCamera(model, 9), nullptr);
  // The index is signed, so a negative number must be refused as well as one past the end.
  EXPECT_EQ(ModelGetCamera(model, -1), nullptr);
  HMODEL copy = Keep(ModelCopy(model, 0));
  HCAMERA mine = ModelGetCamera(model, 1), theirs = ModelGetCamera(copy, 1);
  ASSERT_TRUE(theirs);
  // A copy gets its own camera object holding the same values, so a change to one camera object is
  // not made to the other.
  EXPECT_NE(mine, theirs);
  C3Vector v;
  DataMgrGetVector(CameraGetDataMgr(theirs), CAMERA_FIELD_POSITION, &v);
  EXPECT_EQ(v.x, 200.0f);
  HandleRelease(mine);
  HandleRelease(theirs);
  // A model without cameras has none to give.
  Write("Plain.mdx", TestModel());
  EXPECT_EQ(ModelGetCamera(Create("Plain.mdx", MODEL_OPT_SYNC), 0), nullptr);
}

TEST_F(ModelTest, DamagedCameraAndLightSectionsAreLeftOutAndTheModelLoads) {
  struct Case {
    // Goes to CameraLightImage as its third argument. Both 4 and -4 cost the model its lights,
    // while 0 leaves the light section usable.
    int32_t lightBytes;
    bool truncateCameras;
  } const cases[] = {{4, false}, {-4, false}, {0, true}};
  int n = 0;
  for (const Case& c : cases) {
    std::vector<uint8_t> image =
        CameraLightImage({{0, {1, 1, 1}, 1, {1, 1, 1}, 1}, {1, {1, 1, 1}, 1, {1, 1, 1}, 1}}, {100}, c.lightBytes);
    if (c.truncateCameras) {
      // The camera section claims a second record it does not hold.
      const uint8_t tag[4] = {'C', 'A', 'M', 'S'};
      // A section starts with a four-byte tag and a four-byte length, so its record count begins 8
      // bytes after the tag. The image holds one camera, and raising the count's low byte to 2 is
      // enough.
      auto at = std::search(image.begin(), image.end(), tag, tag + 4) - image.begin();
      image[size_t(at) + 8] = 2;
    }
    std::string name = "Damaged" + std::to_string(n++) + ".mdx";
    Write(name, image);
    CStatus status;
    HMODEL model = Create(name.c_str(), MODEL_OPT_SYNC, &status);
    ASSERT_TRUE(model) << name;
    // A damaged section is dropped whole and the other one survives: bad lights leave 0 lights and
    // a camera, bad cameras leave 2 lights and no camera.
    EXPECT_EQ(ModelGetNumLights(model), c.truncateCameras ? 2u : 0u) << name;
    HCAMERA camera = ModelGetCamera(model, 0);
    EXPECT_EQ(camera != nullptr, !c.truncateCameras) << name;
    if (camera) HandleRelease(camera);
    EXPECT_NE(Messages(status).find(c.truncateCameras ? "CAMS" : "LITE"), std::string::npos) << name;
  }
}
