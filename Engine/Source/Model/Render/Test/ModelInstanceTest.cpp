// Attachments, copies and the small queries of model instances.
#include "Gx/GxuLight.h"
#include "ModelTestFixture.h"

namespace {

// Supplies the two kinds of model the tests set against each other: simple ones, which cannot
// carry children, and complex ones, which can.
class ModelInstanceTest : public ModelTest {
protected:
  // A loaded simple model of no geometry.
  HMODEL Geometry() {
    return Keep(ModelCreateFromGeometry("", 0, nullptr, nullptr, nullptr, 3, nullptr, 0, nullptr, 0, 0, nullptr, 0));
  }
  // A loaded complex model with attachment points 0 and 1.
  HMODEL Holder(const char* name = "Holder.mdx") {
    TestModel m;
    m.attachments = {{0, ""}, {1, ""}};
    Write(name, m);
    HMODEL model = Create(name);
    EXPECT_TRUE(Load(model));
    return model;
  }
  // Returns the children at a point in list order, at most room of them. The handles are for
  // comparing only, since their references are already given back.
  static std::vector<HMODEL> Attached(HMODEL model, uint32_t point, uint32_t room) {
    std::vector<HMODEL> list(room);
    // Goes in as the room in the list and comes back as the number of handles written.
    uint32_t n = room;
    EXPECT_EQ(ModelGetAttachedModels(model, point, list.data(), &n), 1);
    list.resize(n);
    // The query adds a reference to each handle it hands out; without this the counts in the tests
    // would drift.
    for (HMODEL m : list) HandleRelease(m);
    return list;
  }
};

TEST_F(ModelInstanceTest, AnAbsentPointRefusesAndKeepsTheChildsCount) {
  HMODEL parent = Holder(), child = Geometry(), simple = Geometry();
  int32_t refs = Refs(child);
  EXPECT_EQ(ModelAttach(parent, 5, child, 1.0f), 0);
  EXPECT_EQ(ModelAttach(simple, 0, child, 1.0f), 0);
  EXPECT_EQ(Refs(child), refs);
  // Starts above zero so that the check below proves a refused query resets the count.
  uint32_t n = 4;
  HMODEL list[4];
  EXPECT_EQ(ModelGetAttachedModels(parent, 5, list, &n), 0);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(ModelGetNumAttached(parent, 5, &n), 0);
  EXPECT_EQ(ModelDetachAllAt(parent, 5), 0);
  // A simple model has no points at all, so even point 0 is refused.
  EXPECT_EQ(ModelDetachChild(simple, 0, child), 0);
  EXPECT_TRUE(ModelHasLinkPoint(parent, 1));
  EXPECT_FALSE(ModelHasLinkPoint(parent, 2));
  EXPECT_FALSE(ModelHasLinkPoint(simple, 0));
  EXPECT_EQ(ModelGetNumAttachSlots(simple), 0u);
}

// While the parent loads its points are unknown, so both attaches are accepted and each holds the
// child. The replay then refuses point 7 and gives that reference back: two held before the load,
// one after.
TEST_F(ModelInstanceTest, AnAttachQueuedForAnAbsentPointReleasesTheChildAtReplay) {
  TestModel m;
  m.attachments = {{0, ""}};
  Write("Late.mdx", m);
  HMODEL parent = Create("Late.mdx"), child = Geometry();
  int32_t refs = Refs(child);
  EXPECT_EQ(ModelAttach(parent, 7, child, 1.0f), 1);
  EXPECT_EQ(ModelAttach(parent, 0, child, 1.0f), 1);
  EXPECT_EQ(Refs(child), refs + 2);
  uint32_t n = 9;
  EXPECT_EQ(ModelGetNumAttached(parent, 0, &n), 0);  // not loaded yet
  EXPECT_EQ(n, 0u);
  ASSERT_TRUE(Load(parent));
  EXPECT_EQ(Refs(child), refs + 1);
  EXPECT_EQ(ModelGetNumAttached(parent, 0, &n), 1);
  EXPECT_EQ(n, 1u);
}

// The same child may sit at a point twice, each time in its own node with its own reference. A
// negative scale is accepted as well.
TEST_F(ModelInstanceTest, ListsKeepAttachOrderAndDetachOneNodeAtATime) {
  HMODEL parent = Holder(), a = Geometry(), b = Geometry();
  ASSERT_EQ(ModelAttach(parent, 1, a, 1.0f), 1);
  ASSERT_EQ(ModelAttach(parent, 1, b, -1.0f), 1);
  ASSERT_EQ(ModelAttach(parent, 1, a, 2.0f), 1);
  // Room for two cuts the list of three after its second entry.
  EXPECT_EQ(Attached(parent, 1, 2), (std::vector<HMODEL>{a, b}));
  EXPECT_EQ(Attached(parent, 1, 8), (std::vector<HMODEL>{a, b, a}));
  EXPECT_TRUE(Attached(parent, 0, 8).empty());
  uint32_t n = 0;
  HMODEL list[1];
  // The assignment sets the room to 1 and yields n itself, whose address is passed. Slot 2 lies
  // past the last slot, 1.
  EXPECT_EQ(ModelGetAttachedModelsAtSlot(parent, 2, list, &(n = 1)), 0);
  EXPECT_EQ(n, 0u);
  int32_t refs = Refs(a);
  // Takes out the first node that holds a, so a, b, a becomes b, a.
  EXPECT_EQ(ModelDetachChild(parent, 1, a), 1);
  EXPECT_EQ(Refs(a), refs - 1);
  EXPECT_EQ(Attached(parent, 1, 8), (std::vector<HMODEL>{b, a}));
  // The result tells whether the point exists, not whether something was detached.
  EXPECT_EQ(ModelDetachChild(parent, 1, Geometry()), 1);  // held by no node
  EXPECT_EQ(ModelGetNumAttachedAtSlot(parent, 1, &n), 1);
  EXPECT_EQ(n, 2u);
  ModelDetachAll(parent);
  // One reference went with the single detach, the second with ModelDetachAll.
  EXPECT_EQ(Refs(a), refs - 2);
  // The slots belong to the model and stay when their children go.
  EXPECT_EQ(ModelGetNumAttachSlots(parent), 2u);
  EXPECT_TRUE(Attached(parent, 1, 8).empty());
}

TEST_F(ModelInstanceTest, AChildCarryingTheParentIsRefused) {
  HMODEL top = Holder("Top.mdx"), middle = Holder("Middle.mdx"), bottom = Holder("Bottom.mdx");
  ASSERT_EQ(ModelAttach(top, 0, middle, 1.0f), 1);
  ASSERT_EQ(ModelAttach(middle, 1, bottom, 1.0f), 1);
  int32_t refs = Refs(top);
  // Top carries bottom through middle, so the search for a cycle has to look deeper than direct
  // children.
  EXPECT_EQ(ModelAttach(bottom, 0, top, 1.0f), 0);
  EXPECT_EQ(ModelAttach(middle, 0, top, 1.0f), 0);
  EXPECT_EQ(Refs(top), refs);
  // A second branch is no cycle.
  EXPECT_EQ(ModelAttach(top, 1, bottom, 1.0f), 1);
  // Bottom now hangs below top twice, directly and through middle.
  ModelSetAlpha(top, 100, 2, 1);  // every walk ends
  EXPECT_EQ(ModelGetAlpha(bottom), 100);
}

// Each death check runs its statement in a process of its own, so parent and child stay usable for
// the next one.
TEST_F(ModelInstanceTest, AttachChecksAreFatal) {
  HMODEL parent = Holder(), child = Geometry();
  EXPECT_DEATH(ModelAttach(parent, 0, child, 0.0f), "CMath::fnotequal_");
  // Not zero, but close enough to count as zero in the comparison.
  EXPECT_DEATH(ModelAttach(parent, 0, child, 1e-7f), "CMath::fnotequal_");
  EXPECT_DEATH(ModelAttach(parent, 0, parent, 1.0f), "HandleObjectCompare");
}

TEST_F(ModelInstanceTest, DetachingALoadingChildReleasesIt) {
  Write("Child.mdx", TestModel());
  HMODEL parent = Holder(), child = Create("Child.mdx");
  ASSERT_EQ(ModelAttach(parent, 0, child, 1.0f), 1);
  // Taken after the attach and with the child never loaded, so the drop of one is the attachment's
  // reference.
  int32_t refs = Refs(child);
  EXPECT_EQ(ModelDetachAllAt(parent, 0), 1);
  EXPECT_EQ(Refs(child), refs - 1);
}

TEST_F(ModelInstanceTest, ADetachedChildsLightsGoOut) {
  TestModel lit;
  lit.lights = 2;
  lit.attachments = {{0, ""}};
  Write("Lit.mdx", lit);
  HMODEL parent = Holder(), child = Create("Lit.mdx");
  ASSERT_TRUE(Load(child));
  CModelComplex* c = static_cast<CModelComplex*>(Unique(child));
  ASSERT_EQ(c->lights.Count(), 2u);
  ModelEnableLights(child, 1);
  // The lights must be on first, or finding them off after the detach would prove nothing.
  ASSERT_EQ(GxuLightGetEnabled(c->lights[1]), 1u);
  ASSERT_EQ(ModelAttach(parent, 0, child, 1.0f), 1);
  EXPECT_EQ(ModelDetachChild(parent, 0, child), 1);
  EXPECT_EQ(GxuLightGetEnabled(c->lights[0]), 0u);
  EXPECT_EQ(GxuLightGetEnabled(c->lights[1]), 0u);
}

TEST_F(ModelInstanceTest, ACopyCopiesChildrenAtScaleOneAndNoCustomGeosets) {
  HMODEL parent = Holder(), child = Holder("Child.mdx");
  ASSERT_EQ(ModelAttach(parent, 0, child, 2.0f), 1);
  // A value other than 0 shows that the call really wrote the id of the first custom geoset.
  uint32_t id = 9;
  const C3Vector at(0, 0, 1);
  ModelAddCustomGeoset(
      parent, &at, [](HMODEL, const C44Matrix*, void*) {}, nullptr, &id);
  EXPECT_EQ(id, 0u);
  HMODEL copy = Keep(ModelCopy(parent, 0));
  CModelComplex* c = static_cast<CModelComplex*>(Unique(copy));
  ASSERT_TRUE(c->attachments[0].Head());
  // The child is copied too, not shared between the two parents.
  EXPECT_NE(c->attachments[0].Head()->child, child);
  // The source attached its child at scale 2; the copy does not take that over.
  EXPECT_EQ(c->attachments[0].Head()->scale, 1.0f);
  EXPECT_EQ(c->m_custGeosets.Count(), 0u);
  EXPECT_EQ(c->collisionGeoset, -1);
}

TEST_F(ModelInstanceTest, QueriesWhileLoadingAnswerNothing) {
  Write("Slow.mdx", TestModel());
  HMODEL model = Create("Slow.mdx");
  ModelSetCallback(model, ModelDefaultEnvironmentCallback, this, 0);
  MODELENVCALLBACK cb = nullptr;
  void* user = nullptr;
  // The callback is already queued, yet the query reports none until the replay has run.
  EXPECT_EQ(ModelGetCallback(model, &cb, &user), 0);
  EXPECT_EQ(cb, nullptr);
  EXPECT_EQ(ModelGetNumCameras(model), 0u);
  EXPECT_EQ(ModelIsCameraVisible(model, 0), 0);
  EXPECT_EQ(ModelGetCurrentSequence(model), 0u);
  // A loading model answers fully opaque rather than 0.
  EXPECT_EQ(ModelGetAlpha(model), 255);
  EXPECT_EQ(ModelHasGeosetGroup(model, 0), 0);
  EXPECT_EQ(ModelSetParticlesEnabled(model, 1, 1), 0);
  ASSERT_TRUE(Load(model));
  EXPECT_EQ(ModelGetCallback(model, &cb, &user), 1);
  EXPECT_EQ(user, this);
  EXPECT_EQ(ModelHasGeosetGroup(model, 0), 1);
}

// The switches do nothing on a simple model and the queries answer 0, so callers need not know
// which kind they hold.
TEST_F(ModelInstanceTest, SimpleModelsIgnoreTheEmitterAndCameraSwitches) {
  HMODEL simple = Geometry();
  EXPECT_EQ(ModelSetParticlesEnabled(simple, 1, 1), 0);
  ModelSetRibbonsEmitting(simple, 1);
  ModelEnableLights(simple, 0);
  EXPECT_EQ(ModelGetNumCameras(simple), 0u);
  EXPECT_EQ(ModelIsCameraVisible(simple, 9), 0);
  // A complex model without cameras refuses the index in the same way.
  EXPECT_EQ(ModelIsCameraVisible(Holder(), 9), 0);
}

}  // namespace
