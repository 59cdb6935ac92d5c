// Objects' presentation through the model and world seams: which objects get a
// model and with what, entering and leaving the world, the transform handed to the
// entity, the model load checks, fades and scale transitions, and the model names
// of units with missing records.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ModelDouble.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "UnitTestTables.h"
#include "WorldDouble.h"

using namespace testupdate;
using NQuorrel::C3Vector;

namespace {

const uint64_t kUnit = 0xF130000000000100ull;
const uint64_t kItem = 0x4000000000000900ull;
const uint64_t kGameObject = 0xF110000000000200ull;

// The doubles' lambdas capture nothing, so what they observe and what they answer both go through
// this one object; SetUp replaces it, which puts the model counter back to 0 and both load answers
// back to false.
struct Recorder {
  std::vector<std::string> calls;
  int models = 0;
  int entities = 0;
  bool loaded = false;
  bool childrenLoaded = false;
  NQuorrel::C44Matrix lastMatrix;
  uint32_t lastEntityFlags = 0;
  uint8_t lastAlpha = 0;
} s_rec;

// A made-up handle that the doubles never look behind; the first model created in a test is
// Handle(1), so a test can name a model by its order of creation.
HMODEL Handle(int n) { return reinterpret_cast<HMODEL>(uintptr_t(0x1000 + n)); }

MODELDOUBLE RecordingModels() {
  MODELDOUBLE h = {};
  h.objectCreateModel = [](const char* name, uint32_t mask, uint32_t flags) {
    s_rec.calls.push_back("create " + std::string(name) + " " + std::to_string(mask) + " " + std::to_string(flags));
    return Handle(++s_rec.models);
  };
  h.modelSetAnimation = [](HMODEL, uint32_t anim, uint32_t mode) -> int32_t {
    s_rec.calls.push_back("animate " + std::to_string(anim) + " " + std::to_string(mode));
    return 1;
  };
  h.modelResetAnimation = [](HMODEL, int32_t children) { s_rec.calls.push_back("reset " + std::to_string(children)); };
  h.modelRelease = [](HMODEL) { s_rec.calls.push_back("release"); };
  // The children argument picks the answer, so a test can finish the model itself while its
  // children are still loading.
  h.modelIsLoaded = [](HMODEL, int32_t children) { return children ? s_rec.childrenLoaded : s_rec.loaded; };
  // The box reaches from z 0.5 to z 3.0, which gives the model height of 2.5 that the load check
  // test expects.
  h.modelGetBoundingBox = [](HMODEL, NQuorrel::CAaBox* box) {
    *box = NQuorrel::CAaBox(C3Vector(-1, -1, 0.5f), C3Vector(1, 1, 3.0f));
    return true;
  };
  h.modelSetWorldCallback = [](HMODEL, void* entity, int32_t) {
    s_rec.calls.push_back(entity ? "callback entity" : "callback none");
  };
  // Alpha changes stay out of calls, so the exact call lists the tests compare are not disturbed
  // by fades.
  h.modelSetAlpha = [](HMODEL, uint8_t alpha) { s_rec.lastAlpha = alpha; };
  h.modelUpdateTransformsTRS = [](HMODEL, const C3Vector&, float, const C3Vector&, float) {
    s_rec.calls.push_back("trs");
  };
  return h;
}

OBJECTWORLDDOUBLE RecordingHooks() {
  OBJECTWORLDDOUBLE h = {};
  h.worldCreateEntity = [](uint64_t, void*, HMODEL, uint32_t flags) -> void* {
    s_rec.lastEntityFlags = flags;
    s_rec.calls.push_back("entity");
    ++s_rec.entities;
    return objtest::TestEntity();
  };
  h.worldRemoveObject = [](void*) { s_rec.calls.push_back("remove"); };
  // Only the matrix is kept; its d0 and d1 are where the unit's x and y are looked for.
  h.worldSetObjectTransform = [](void*, const NQuorrel::C44Matrix& m, const NQuorrel::CAaBox&) {
    s_rec.lastMatrix = m;
    s_rec.calls.push_back("transform");
  };
  return h;
}

Move At(float x, float y) {
  Move m;
  m.x = x;
  m.y = y;
  m.z = 2;
  return m;
}

class ObjectPresentationTest : public ::testing::Test {
protected:
  void SetUp() override {
    UnitTestLoadTables();
    s_rec = Recorder();
    // Static, because the installers are given addresses: the tables have to outlive the test that
    // installs them.
    static const OBJECTWORLDDOUBLE hooks = RecordingHooks();
    ObjectWorldDoubleInstall(&hooks);
    static const MODELDOUBLE models = RecordingModels();
    ModelDoubleInstall(&models);
    // The world is entered last, with both doubles already in place for the first object created.
    objtest::EnterWorld(&m_client);
  }
  void TearDown() override {
    // Leaving the world frees the objects and releases their models through the doubles, so the
    // doubles are taken out only afterwards.
    objtest::LeaveWorld();
    ObjectWorldDoubleInstall(nullptr);
    ModelDoubleInstall(nullptr);
  }
  void Update(const std::vector<Bytes>& blocks) { objtest::DispatchUpdate(&m_client, blocks); }
  NetClient m_client;
};

}  // namespace

TEST_F(ObjectPresentationTest, UnitsGetTheirDisplaysModelAndEnterTheWorld) {
  Update({Create(kUnit, 3, At(5, 6), {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 10}}),
          Create(kItem, 1, Move(), {})});
  // The whole order is compared: the model comes first because the entity is created with its
  // handle, the transform needs the entity, and the model's callback is given the entity last.
  std::vector<std::string> expected = {"create " TEST_MODEL_FILE " 9 1051136", "animate 0 0", "entity", "transform",
                                       "callback entity"};
  EXPECT_EQ(s_rec.calls, expected);  // the item gets neither a model nor an entity
  EXPECT_EQ(s_rec.lastEntityFlags, 0u);
  EXPECT_FLOAT_EQ(s_rec.lastMatrix.d0, 5.0f);
  EXPECT_FLOAT_EQ(s_rec.lastMatrix.d1, 6.0f);
  CGObject_C* unit = ClntObjMgrFindObject(kUnit);
  EXPECT_NE(unit->m_worldEntity, nullptr);
  EXPECT_EQ(unit->GetModel(), Handle(1));

  // A second entry reports and keeps the first entity.
  void* entity = unit->m_worldEntity;
  unit->Activate();
  EXPECT_EQ(unit->m_worldEntity, entity);
  ASSERT_FALSE(objtest::g_sysMsgs.empty());
  EXPECT_EQ(objtest::g_sysMsgs.back(), "OBJECTALREADYACTIVE|0xF130000000000100");

  // Out of range it leaves the world; destruction releases the model.
  s_rec.calls.clear();
  // The object itself survives this block, which is why the unit pointer can still be read below;
  // only its entity is gone and the model is kept.
  Update({GuidList(3, {kUnit})});
  EXPECT_EQ(s_rec.calls, (std::vector<std::string>{"remove", "callback none"}));
  EXPECT_EQ(unit->m_worldEntity, nullptr);
  s_rec.calls.clear();
  objtest::LeaveWorld();
  EXPECT_EQ(s_rec.calls, (std::vector<std::string>{"reset 1", "release"}));
  // TearDown leaves the world once more, so there has to be one to leave.
  objtest::EnterWorld(&m_client);
}

TEST_F(ObjectPresentationTest, ModelLoadChecksAnswerOnceAndPlaceTheModel) {
  Update({Create(kUnit, 3, At(0, 0), {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 10}})});
  CGObject_C* unit = ClntObjMgrFindObject(kUnit);
  EXPECT_FALSE(unit->CheckModelLoaded());
  s_rec.loaded = true;
  EXPECT_TRUE(unit->CheckModelLoaded());
  // The check reports the moment of loading, not the state: the second call answers false although
  // the model is still loaded.
  EXPECT_FALSE(unit->CheckModelLoaded());
  // The height is the box's 3.0 - 0.5.
  EXPECT_FLOAT_EQ(unit->m_modelHeight, 2.5f);
  EXPECT_FALSE(unit->CheckModelFullyLoaded());
  s_rec.childrenLoaded = true;
  EXPECT_TRUE(unit->CheckModelFullyLoaded());
  EXPECT_TRUE(unit->RefreshModelFullyLoaded());
  s_rec.childrenLoaded = false;
  // Unlike the check, the refresh asks the model again, so it falls back to false once the
  // children no longer count as loaded.
  EXPECT_FALSE(unit->RefreshModelFullyLoaded());
  // With 1 the update is put off: the call returns 1 and leaves the dirty flag set. With 0 the
  // transform is written at once, the flag is cleared and the call returns 0.
  EXPECT_EQ(unit->UpdateModelPosition(1), 1);
  EXPECT_TRUE(unit->m_objectFlags & OBJFLAG_TRANSFORM_DIRTY);
  s_rec.calls.clear();
  EXPECT_EQ(unit->UpdateModelPosition(0), 0);
  EXPECT_FALSE(unit->m_objectFlags & OBJFLAG_TRANSFORM_DIRTY);
  EXPECT_EQ(s_rec.calls, std::vector<std::string>{"trs"});
}

TEST_F(ObjectPresentationTest, SetModelEntersGameObjectsWithTheirEntityFlags) {
  Update({Create(kGameObject, 5, Move(), {})});
  CGObject_C* object = ClntObjMgrFindObject(kGameObject);
  EXPECT_EQ(object->m_model, nullptr);  // game objects have no model name of their own yet
  EXPECT_FALSE(object->CheckModelLoaded());
  // Number 50 keeps this handle apart from those the create double hands out, which count up from
  // 1. Being given a model is what brings the object into the world.
  object->SetModel(Handle(50));
  EXPECT_EQ(s_rec.lastEntityFlags, 3u);
  EXPECT_NE(object->m_worldEntity, nullptr);
  s_rec.calls.clear();
  object->SetModel(nullptr);  // leaves the world and stays out without a model
  // The entity goes and the callback is cleared before the model is released, so neither is left
  // holding a released handle.
  EXPECT_EQ(s_rec.calls, (std::vector<std::string>{"remove", "callback none", "release"}));
  EXPECT_EQ(object->m_worldEntity, nullptr);
}

TEST_F(ObjectPresentationTest, FadesAndScaleTransitionsFollowTheClock) {
  struct Case {
    uint32_t unitFlags;
    uint32_t after;
    uint8_t alpha;
  };
  // Fading in over 2000 ms; a unit flagged not to fade appears at the next frame.
  const Case cases[] = {{0, 0, 0}, {0, 1000, 127}, {0, 2000, 255}, {0, 2001, 255}, {0x2, 0, 255}};
  for (const Case& c : cases) {
    Update({Create(kUnit, 3, At(0, 0), {{UNIT_FIELD_FLAGS, c.unitFlags}, {UNIT_FIELD_HEALTH, 10}})});
    CGObject_C* unit = ClntObjMgrFindObject(kUnit);
    // The clock is not set back between cases; each fade counts from its own unit's creation, so
    // only the step added here matters.
    objtest::g_now += c.after;
    unit->UpdateFrame();
    EXPECT_EQ(unit->m_alpha, c.alpha) << c.unitFlags << " after " << c.after;
    // Message 170 destroys the unit, so the next case creates a new one whose fade starts afresh.
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit)));
  }
  Update({Create(kUnit, 3, At(0, 0), {{UNIT_FIELD_FLAGS, 0x2}, {OBJECT_FIELD_SCALE_X, FloatBits(2.0f)}})});
  CGObject_C* unit = ClntObjMgrFindObject(kUnit);
  unit->m_alphaCap = 100;
  // The transition runs from the given 1.0 to the scale field's 2.0 over 2000 ms, so 1000 ms gives
  // 1.0 + (2.0 - 1.0) * 0.5 = 1.5.
  unit->StartScaleTransition(1.0f);
  objtest::g_now += 1000;
  unit->UpdateFrame();
  EXPECT_EQ(unit->m_alpha, 100);  // the cap holds
  EXPECT_NEAR(unit->m_renderScale, 1.5f, 1e-4f);
  objtest::g_now += 1000;
  unit->UpdateFrame();
  EXPECT_FLOAT_EQ(unit->m_renderScale, 2.0f);
  // A tick of 0 means that no transition is running.
  EXPECT_EQ(unit->m_scaleChangeTick, 0u);
}

TEST_F(ObjectPresentationTest, MissingDisplayRecordsGiveNoNameAndAMessage) {
  struct Case {
    uint32_t display;
    const char* message;
  };
  // The first display has no record at all; the second has one, but the model record it names is
  // missing. Either way a model is still requested, under the name NoName.
  const Case cases[] = {{77, "NOCREATUREDISPLAYIDFOUND|77"},
                        {TEST_DISPLAY_NO_MODEL, "INVALIDDISPLAYMODELRECORD|99|11"}};
  for (const Case& c : cases) {
    s_rec.calls.clear();
    Update({Create(kUnit, 3, At(0, 0), {{UNIT_FIELD_DISPLAYID, c.display}, {UNIT_FIELD_HEALTH, 10}})});
    ASSERT_FALSE(s_rec.calls.empty());
    EXPECT_EQ(s_rec.calls[0], "create NoName 9 1051136");
    EXPECT_NE(std::find(objtest::g_sysMsgs.begin(), objtest::g_sysMsgs.end(), c.message), objtest::g_sysMsgs.end());
    EXPECT_STREQ(ClntObjMgrFindObject(kUnit)->GetModelFileName(), "NoName");
    // Without this the next case's block would update the existing unit instead of creating one
    // with the other display.
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit)));
  }
}
