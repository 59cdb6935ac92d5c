/*
 * Checks the render state cache: typed sets and gets, the push and pop stack, and the flush that
 * sends changes to the device. A set alters the current value and marks the state dirty; a flush
 * compares dirty states with a shadow of what was last sent and sends the ones that differ. Push
 * records a stack level, and states changed above it are saved for the matching pop. Most tests
 * therefore set values, flush, and count the recorded sync events.
 */
#include "TestGxDevice.h"

using namespace NQuorrel;

namespace {

class GxRenderStateTest : public GxDeviceFixture {
protected:
  int32_t Int(EGxRenderState which) {
    int32_t v;
    GxRsGet(which, &v);
    return v;
  }
  // Flushes as a draw would and returns the number of states sent.
  uint32_t Flush() {
    // Old events are dropped first, so the count covers this flush alone and m_events[0] is the
    // first state it sent.
    m_device->ClearEvents();
    m_device->RsApplyDirty(0);
    return m_device->Count(CGxDeviceRecording::Rec_RsSync);
  }
};

TEST_F(GxRenderStateTest, InitialValues) {
  CImVector c;
  GxRsGet(GxRs_FogColor, &c);
  EXPECT_EQ((CImVector(0x80, 0x00, 0xFF, 0xFF).b), c.b);
  EXPECT_EQ(0xFF, c.r);
  float f;
  GxRsGet(GxRs_FogEnd, &f);
  EXPECT_EQ(1.0f, f);
  EXPECT_EQ(1, Int(GxRs_Lighting));
  EXPECT_EQ(1, Int(EGxRenderState(GxRs_ColorOp0 + 3)));
  EXPECT_EQ(0, Int(EGxRenderState(GxRs_ColorOp0 + 4)));
}

TEST_F(GxRenderStateTest, PushSetBlendPopRestoresBlendAndAlphaRef) {
  GxRsPush();
  // Setting the blend mode also writes the alpha reference, 1 for mode 2, so the push level has to
  // save and restore both states.
  GxRsSet(GxRs_BlendingMode, 2);
  EXPECT_EQ(1, Int(GxRs_AlphaRef));
  GxRsPop();
  EXPECT_EQ(0, Int(GxRs_BlendingMode));
  EXPECT_EQ(0, Int(GxRs_AlphaRef));
  EXPECT_EQ(0u, GxRsStackOffset());
  // Both are marked dirty; their values equal what was sent, so nothing goes out.
  EXPECT_EQ(0u, Flush());
}

TEST_F(GxRenderStateTest, BlendModesImplyAlphaRef) {
  const int32_t refs[GxBlends_Last] = {0, 224, 1, 1, 1, 1, 1, 0, 0, 0, 0};
  // Counts down because the mode starts at 0: each set is then a real change, including the last
  // one back to 0.
  for (int32_t mode = GxBlends_Last - 1; mode >= 0; --mode) {
    GxRsSet(GxRs_BlendingMode, mode);
    EXPECT_EQ(refs[mode], Int(GxRs_AlphaRef)) << mode;
  }
}

TEST_F(GxRenderStateTest, NestedPushRestoresOnce) {
  GxRsPush();
  GxRsPush();
  GxRsSet(GxRs_Fog, 0);
  GxRsPop();
  EXPECT_EQ(1, Int(GxRs_Fog));
  GxRsSet(GxRs_Fog, 0);  // at depth 1 now: saved again, restored by the next pop
  GxRsPop();
  EXPECT_EQ(1, Int(GxRs_Fog));
  EXPECT_EQ(0u, m_device->m_pushedStates.Count());
}

TEST_F(GxRenderStateTest, ShadowSendsOnlyChanges) {
  GxRsSet(GxRs_DepthFunc, 2);
  GxRsSet(GxRs_DepthFunc, 0);
  // The value is back at what was sent before, so the dirty mark alone sends nothing.
  EXPECT_EQ(0u, Flush());
  GxRsSet(GxRs_DepthFunc, 1);
  GxRsSet(GxRs_DepthFunc, 2);
  EXPECT_EQ(1u, Flush());
  // Two sets before one flush collapse into one event that carries the last value.
  EXPECT_EQ(2, m_device->m_events[0].value.Int());
  EXPECT_EQ(0u, Flush());
}

TEST_F(GxRenderStateTest, FloatCompareIgnoresNan) {
  GxRsSet(GxRs_FogStart, 5.0f);
  Flush();
  // Ordered comparisons with NaN are false, so the set does not register as a change and 5 stays
  // in place.
  GxRsSet(GxRs_FogStart, std::nanf(""));
  float f;
  GxRsGet(GxRs_FogStart, &f);
  EXPECT_EQ(5.0f, f);
}

TEST_F(GxRenderStateTest, PointersCompareWhole) {
  // Two pointers that agree in their low 32 bits are still different values.
  void* a = reinterpret_cast<void*>(uintptr_t(0x100000010ull));
  void* b = reinterpret_cast<void*>(uintptr_t(0x200000010ull));
  GxRsSet(GxRs_VertexShader, a);
  Flush();
  GxRsSet(GxRs_VertexShader, b);
  void* got;
  GxRsGet(GxRs_VertexShader, &got);
  EXPECT_EQ(b, got);
  // The two addresses are made up and point at no shader, so the state goes back to null before
  // teardown.
  GxRsSet(GxRs_VertexShader, static_cast<void*>(nullptr));
}

TEST_F(GxRenderStateTest, LodBiasClamped) {
  struct Case {
    float in, out;
  } cases[] = {{100.0f, 4.0f}, {-100.0f, -4.0f}, {1.5f, 1.5f}};
  for (const Case& c : cases) {
    GxRsSet(EGxRenderState(GxRs_TexLodBias0 + 1), c.in);
    float f;
    GxRsGet(EGxRenderState(GxRs_TexLodBias0 + 1), &f);
    EXPECT_EQ(c.out, f);
  }
}

TEST_F(GxRenderStateTest, MasterEnableForcesResync) {
  // Settles pending states so the following counts belong to the switches alone.
  Flush();
  GxMasterEnableSet(GxMasterEnable_Fog, 0);
  // The switch ends where it began, yet the state must go out once, because the shadow no longer
  // vouches for what the device holds.
  GxMasterEnableSet(GxMasterEnable_Fog, 1);
  EXPECT_EQ(1u, Flush());
  EXPECT_EQ(uint32_t(GxRs_Fog), m_device->m_events[0].id);
  GxMasterEnableSet(GxMasterEnable_DepthTest, 0);
  GxMasterEnableSet(GxMasterEnable_DepthTest, 1);
  EXPECT_EQ(1u, Flush());
  EXPECT_EQ(uint32_t(GxRs_DepthTest), m_device->m_events[0].id);
  GxMasterEnableSet(GxMasterEnable_PolygonFill, 0);
  // This switch has no state to send again, but its own value is still kept.
  EXPECT_EQ(0u, Flush());
  EXPECT_EQ(0u, GxMasterEnableGet(GxMasterEnable_PolygonFill));
}

TEST_F(GxRenderStateTest, ForcedFlushSendsAll) {
  m_device->ClearEvents();
  // An argument of 1 sends each state whether or not it is dirty or differs from the shadow.
  m_device->RsApplyDirty(1);
  EXPECT_EQ(uint32_t(GxRenderStates_Last), m_device->Count(CGxDeviceRecording::Rec_RsSync));
}

TEST_F(GxRenderStateTest, DefaultsDirtyOnlyWhatDiffers) {
  Flush();
  GxRsSetDefaults();
  // The fog colour and the texture blends of units 4-7 differ from their initial values.
  EXPECT_EQ(5u, Flush());
  EXPECT_EQ(1u, m_device->Count(CGxDeviceRecording::Rec_RsSync, GxRs_FogColor));
  for (uint32_t unit = 4; unit < 8; ++unit)
    EXPECT_EQ(1u, m_device->Count(CGxDeviceRecording::Rec_RsSync, GxRs_ColorOp0 + unit));
}

TEST_F(GxRenderStateTest, ThirtyTwoPushes) {
  for (int i = 0; i < 32; ++i) GxRsPush();
  EXPECT_DEATH(GxRsPush(), "m_stackOffsets.Count\\(\\) < Gx_MaxRsStackDepth");
  // The refused push ran in a child process, so the depth here is still 32 and the same number of
  // pops empties the stack.
  for (int i = 0; i < 32; ++i) GxRsPop();
  EXPECT_DEATH(GxRsPop(), "m_stackOffsets.Count\\(\\) > 0");
}

TEST_F(GxRenderStateTest, FatalSets) {
  EXPECT_DEATH(GxRsSet(GxRs_BlendingMode, 11), "value >= GxBlend_Opaque && value < GxBlends_Last");
  EXPECT_DEATH(GxRsSet(GxRs_AlphaRef, 256), "value >= 0 && value <= 255");
  EXPECT_DEATH(GxRsSet(GxRs_MatSpecularExp, 128.5f), "value >= 0.0f && value <= 128.0f");
  EXPECT_DEATH(GxRsSet(GxRs_PolygonOffset, CImVector()), "inappropriate render state set");
  EXPECT_DEATH(GxRsSet(EGxRenderState(63), 0), "which < GxRenderStates_Last");
  // The value's type must fit the state: a float is refused for a colour, just as a colour is for
  // the polygon offset.
  EXPECT_DEATH(GxRsSet(GxRs_FogColor, 1.0f), "inappropriate render state set");
}

}  // namespace

namespace {

// Supplies no pixels; the test that uses it follows only the texture's address.
void NoFill(EGxTexCommand, uint32_t, uint32_t, uint32_t, uint32_t, void*, uint32_t&, const void*&) {}

// A texture sent, unbound without a flush, then destroyed: the shadow of what the
// interface holds must not keep its address, which the allocator may hand out again.
TEST_F(GxRenderStateTest, DestroyedTextureLeavesNoStaleShadow) {
  CGxTex* tex = nullptr;
  GxTexCreate(16, 16, GxTex_Argb8888, CGxTexFlags(), nullptr, NoFill, &tex);
  GxRsSet(GxRs_Texture0, static_cast<void*>(tex));
  EXPECT_EQ(1u, Flush());
  GxRsSet(GxRs_Texture0, static_cast<void*>(nullptr));
  // Unbinding changed only the current value. Until the next flush the shadow still holds the
  // texture's address, and destruction has to clear it: a new texture at the same address would
  // otherwise compare equal and not be sent.
  const void* sent = m_device->m_hwRenderStates[GxRs_Texture0].m_value.Ptr();
  EXPECT_EQ(sent, tex);
  GxTexDestroy(tex);
  EXPECT_NE(m_device->m_hwRenderStates[GxRs_Texture0].m_value.Ptr(), sent);
  Flush();
}

}  // namespace
