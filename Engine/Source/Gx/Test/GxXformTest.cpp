/*
 * Checks the matrix stacks, the viewport and the device lights, setting them through the Gx calls
 * and reading the results back from getters or from m_device. Several tests lean on dirty flags:
 * they clear one by hand, repeat or change a setting, and see whether the flag returns, which
 * tells a redundant call from a real change.
 */
#include "TestGxDevice.h"

using namespace NQuorrel;

namespace {

class GxXformTest : public GxDeviceFixture {};

// GxLightInit comes first so that it cannot overwrite the fields set here. The light must be
// enabled because GxLightSet refuses a disabled one.
CGxLight PointLight(C3Vector position) {
  CGxLight light;
  GxLightInit(&light);
  light.m_isEnabled = 1;
  light.m_isPoint = 1;
  light.m_position = position;
  return light;
}

TEST_F(GxXformTest, FourLevels) {
  GxXformPush(GxXform_World);
  GxXformPush(GxXform_World);
  GxXformPush(GxXform_World);
  // The stack starts at level 0 and three pushes reach level 3, the last of four. The refused push
  // happens in a child process, so exactly three pops lead back to 0.
  EXPECT_DEATH(GxXformPush(GxXform_World), "m_level < Gx_MaxMatrixStackDepth");
  GxXformPop(GxXform_World);
  GxXformPop(GxXform_World);
  GxXformPop(GxXform_World);
  EXPECT_DEATH(GxXformPop(GxXform_World), "m_level > 0");
}

TEST_F(GxXformTest, IdentityFlags) {
  CGxMatrixStack& s = m_device->m_xforms[GxXform_World];
  GxXformSetIdentity(GxXform_World);
  EXPECT_EQ(0, s.m_dirty);
  GxXformSet(GxXform_World, C44Matrix());
  EXPECT_EQ(1, s.m_dirty);
  // C44Matrix() is the identity, yet the flag stays off: the stack goes by which call was made,
  // not by the matrix's values.
  EXPECT_FALSE(s.TopIsIdentity());
  s.m_dirty = 0;
  GxXformSetIdentity(GxXform_World);
  EXPECT_TRUE(s.TopIsIdentity());
  EXPECT_EQ(1, s.m_dirty);
}

TEST_F(GxXformTest, PushCopiesAndPopRestores) {
  C44Matrix m;
  m.Translate(C3Vector(1, 2, 3));
  GxXformPushSet(GxXform_Tex0, m);
  GxXformTranslate(GxXform_Tex0, C3Vector(1, 0, 0));
  C44Matrix got;
  GxXformGet(GxXform_Tex0, &got);
  // The translation starts from the pushed matrix, 1 + 1 = 2, while the level below stays
  // identity.
  EXPECT_EQ(2.0f, got.d0);
  GxXformPop(GxXform_Tex0);
  GxXformGet(GxXform_Tex0, &got);
  EXPECT_EQ(C44Matrix(), got);
}

TEST_F(GxXformTest, ViewAndProjection) {
  C44Matrix view, proj;
  view.Translate(C3Vector(0, 0, 5));
  proj.Scale(2.0f);
  GxXformSetView(view);
  GxXformSetProjection(proj);
  C44Matrix vp;
  GxXformViewProjection(&vp);
  EXPECT_EQ(view * proj, vp);
}

TEST_F(GxXformTest, SpareAndViewRefused) {
  EXPECT_DEATH(GxXformPush(GxXform_Spare), "xf <= GxXform_World");
  EXPECT_DEATH(GxXformPush(GxXform_View), "xf <= GxXform_World");
  EXPECT_DEATH(GxXformPush(EGxXform(11)), "xf < GxXforms_Last");
}

TEST_F(GxXformTest, Viewport) {
  m_device->m_viewportDirty = 0;
  GxXformSetViewport(-0.5f, 1.5f, 0, 1, 0, 1);
  float v[6];
  GxXformViewport(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
  const float want[6] = {0, 1, 0, 1, 0, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(want[i], v[i]);
  // Clamped to 0..1, the request equals the viewport already set, so nothing is marked dirty.
  EXPECT_EQ(0u, m_device->m_viewportDirty);
  GxXformSetViewport(0, 0.5f, 0, 1, 0, 1);
  EXPECT_EQ(1u, m_device->m_viewportDirty);
  EXPECT_DEATH(GxXformSetViewport(0, 1, 0, 1, 0.5f, 0.4f), "minZ <= maxZ");
  EXPECT_DEATH(GxXformSetViewport(1, 1, 0, 1, 0, 1), "minX < maxX");
}

TEST_F(GxXformTest, DirectionalLightMustBeUnit) {
  CGxLight light;
  GxLightInit(&light);
  light.m_isEnabled = 1;
  light.m_position = C3Vector(0, 0, 0.996f);
  GxLightSet(0, light, C3Vector(), 1);
  EXPECT_EQ(0, m_device->m_lights[0].m_relevant & 0xE0);
  light.m_position = C3Vector(0, 0, 0.9f);
  EXPECT_DEATH(GxLightSet(0, light, C3Vector(), 1), "fequalz_");
  light.m_isEnabled = 0;
  EXPECT_DEATH(GxLightSet(0, light, C3Vector(), 1), "lightInfo.m_isEnabled");
  EXPECT_DEATH(GxLightEnable(4, 1), "whichLight < Gx_MaxLights");
  EXPECT_DEATH(GxLightGet(0, &light), "0");
}

TEST_F(GxXformTest, PointLightDirtyAndOffset) {
  CGxLight light = PointLight(C3Vector(10, 20, 30));
  GxLightSet(1, light, C3Vector(), 1);
  CGxDevLight& dev = m_device->m_lights[1];
  EXPECT_EQ(1.0f, dev.m_position.w);
  EXPECT_EQ(0xE0, dev.m_relevant & 0xE0);
  EXPECT_EQ(0.7f * 1.0f, dev.m_attenuation[1]);
  dev.m_dirty = 0;
  GxLightSet(1, light, C3Vector(), 1);
  EXPECT_EQ(0, dev.m_dirty);
  for (int i = 0; i < 2; ++i) {
    dev.m_dirty = 0;
    // The offset is subtracted: 10 - 1 = 9 for x. The second pass sends the same values again and
    // still expects the position to be marked dirty.
    GxLightSet(1, light, C3Vector(1, 2, 3), 1);
    EXPECT_EQ(CGxDevLight::Dirty_Position, dev.m_dirty);
    EXPECT_EQ(9.0f, dev.m_position.x);
    EXPECT_EQ(18.0f, dev.m_position.y);
    EXPECT_EQ(27.0f, dev.m_position.z);
  }
  dev.m_dirty = 0;
  GxLightEnable(1, 0);
  EXPECT_EQ(CGxDevLight::Dirty_Enable, dev.m_dirty);
}

TEST_F(GxXformTest, LightColours) {
  CGxLight light = PointLight(C3Vector());
  // The bytes run blue, green, red, alpha. The intensity scales alpha too, so w comes out as 0.5.
  light.m_dirColor = CImVector(0, 0, 255, 255);  // red
  light.m_dirIntensity = 0.5f;
  GxLightSet(2, light, C3Vector(), 1);
  const CGxDevLight& dev = m_device->m_lights[2];
  EXPECT_EQ(0.5f, dev.m_diffuse.x);
  EXPECT_EQ(0.0f, dev.m_diffuse.z);
  EXPECT_EQ(0.5f, dev.m_diffuse.w);
  EXPECT_EQ(1.0f, dev.m_ambient.w);  // opaque black at intensity 1
}

TEST(GxMatrixStack, NewStack) {
  CGxMatrixStack s;
  EXPECT_EQ(0u, s.m_level);
  EXPECT_EQ(0, s.m_dirty);
  EXPECT_EQ(uint32_t(CGxMatrixStack::F_Identity), s.m_flags[0]);
  // Level 1 lacks the identity flag, although a new stack's matrices start out as identity.
  EXPECT_EQ(0u, s.m_flags[1]);
  EXPECT_EQ(C44Matrix(), s.m_mtx[3]);
}

}  // namespace
