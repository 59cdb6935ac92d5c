/*
 * Checks bounding boxes, facets and colour conversions, mostly on values that are exact in single
 * precision. The tests also fix how bad input is handled: a null array with a nonzero count ends
 * the program, whereas an empty set, a degenerate triangle or an out-of-range colour gives a
 * defined result. Callers that load data rely on that difference.
 */
#include "Quorrel/CAaBox.h"
#include "Quorrel/CFacet.h"
#include "Quorrel/CImVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace NQuorrel;

TEST(CAaBox, FromPoints) {
  C3Vector one(1, 2, 3);
  CAaBox b = CAaBox::FromPoints(&one, 1);
  EXPECT_EQ(b.min, one);
  EXPECT_EQ(b.max, one);
  C3Vector two[2] = {{1, 5, 3}, {4, 2, 3}};
  b = CAaBox::FromPoints(two, 2);
  // Each component is taken separately, so the corner (1, 2, 3) is neither of the two input
  // points.
  EXPECT_EQ(b.min, C3Vector(1, 2, 3));
  EXPECT_EQ(b.max, C3Vector(4, 5, 3));
  b = CAaBox::FromPoints(two, 0);
  // No points give a box at the origin, not an inverted one.
  EXPECT_EQ(b.max, C3Vector(0, 0, 0));
  struct Vertex {
    float u;
    C3Vector p;
  } verts[2] = {{9, {1, 5, 3}}, {9, {4, 2, 3}}};
  // Starts at the first position and steps by the whole vertex. A wrong stride would bring the 9
  // of u into the box.
  b = CAaBox::FromPoints(&verts[0].p, 2, sizeof(Vertex));
  EXPECT_EQ(b.max, C3Vector(4, 5, 3));
}

TEST(CAaBox, FromIndexedTables) {
  CDynTable<uint32_t> index(4, 4);
  CDynTable<C3Vector> vects(4, 4);
  C3Vector pts[3] = {{1, 5, 3}, {100, 100, 100}, {4, 2, 3}};
  ASSERT_TRUE(vects.Grow(nullptr, 3));
  for (uint32_t i = 0; i < 3; ++i) vects[i] = pts[i];
  CAaBox empty = CAaBox::FromPoints(index, vects);
  EXPECT_EQ(empty.max, C3Vector(0, 0, 0));
  // Skips point 1, whose coordinates of 100 would show up in the box if the indices were ignored.
  uint32_t ids[2] = {2, 0};
  ASSERT_TRUE(index.Grow(&ids[0], 1));
  ASSERT_TRUE(index.Grow(&ids[1], 1));
  CAaBox b = CAaBox::FromPoints(index, vects);
  EXPECT_EQ(b.min, C3Vector(1, 2, 3));
  EXPECT_EQ(b.max, C3Vector(4, 5, 3));
}

TEST(CAaBoxDeathTest, NullArrays) {
  // The cast selects the typed overload; the untyped one below also takes a stride.
  EXPECT_DEATH(CAaBox::FromPoints(static_cast<const C3Vector*>(nullptr), 2), "vectors != nullptr");
  EXPECT_DEATH(CAaBox::FromPoints(static_cast<const void*>(nullptr), 2, 16), "base != nullptr");
}

TEST(CFacet, SetAndHorizontal) {
  CFacet f;
  EXPECT_TRUE(f.Set(C3Vector(0, 0, 0), C3Vector(1, 0, 0), C3Vector(0, 1, 0)));
  EXPECT_EQ(f.plane.normal, C3Vector(0, 0, 1));
  EXPECT_EQ(f.plane.distance, 0.0f);
  // Swapping two vertices reverses the winding and flips the normal. With normal (0, 0, -1) the
  // plane z = 2 has distance +2.
  EXPECT_TRUE(f.Set(C3Vector(0, 0, 2), C3Vector(0, 1, 2), C3Vector(1, 0, 2)));
  EXPECT_EQ(f.plane.normal, C3Vector(0, 0, -1));
  EXPECT_EQ(f.plane.distance, 2.0f);
  f.SetHorizontal(3.0f);
  EXPECT_EQ(f.plane.normal, C3Vector(0, 0, 1));
  EXPECT_EQ(f.plane.distance, -3.0f);
  EXPECT_EQ(f.vertices[1], C3Vector(3, 3, 3));
}

TEST(CFacet, DegenerateTrianglesFromDataAreRejected) {
  CFacet f;
  EXPECT_FALSE(f.Set(C3Vector(0, 0, 0), C3Vector(1, 1, 1), C3Vector(2, 2, 2)));
  EXPECT_EQ(f.plane.normal, C3Vector(0, 0, 0));
  // The vertices are stored even when Set returns false; only the normal is left zero.
  EXPECT_EQ(f.vertices[2], C3Vector(2, 2, 2));
  EXPECT_FALSE(f.Set(C3Vector(NAN, 0, 0), C3Vector(1, 0, 0), C3Vector(0, 1, 0)));
  EXPECT_FALSE(f.Set(C3Vector(INFINITY, 0, 0), C3Vector(1, 0, 0), C3Vector(0, 1, 0)));
}

TEST(CImVector, FromC3Color) {
  CImVector v = CImVector::FromC3Color(C3Color(1.0f, 0.5f, 0.0f));
  uint8_t bytes[4];
  std::memcpy(bytes, &v, 4);
  // The bytes lie in memory as blue, green, red, alpha.
  EXPECT_EQ(bytes[0], 0);
  // 0.5 * 255 = 127.5 is cut off, not rounded up.
  EXPECT_EQ(bytes[1], 127);
  EXPECT_EQ(bytes[2], 255);
  EXPECT_EQ(bytes[3], 255);
  EXPECT_EQ(CImVector::FromC3Color(C3Color(1.001f, 0, 0)).r, 255);
  // Colours from files and scripts saturate instead of ending the program.
  EXPECT_EQ(CImVector::FromC3Color(C3Color(1.004f, -0.001f, NAN)).r, 255);
  EXPECT_EQ(CImVector::FromC3Color(C3Color(1.004f, -0.001f, NAN)).g, 0);
  EXPECT_EQ(CImVector::FromC3Color(C3Color(1.004f, -0.001f, NAN)).b, 0);
  // The arguments follow the same order, so 255 is red and 51 / 255 = 0.2 is green.
  C3Color c = C3Color::FromCImVector(CImVector(0, 51, 255, 9));
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_FLOAT_EQ(c.g, 0.2f);
  EXPECT_EQ(c.b, 0.0f);
}

TEST(C3Color, HsvConversions) {
  struct Case {
    C3Color rgb;
    float hue;
  } cases[] = {{{1, 0, 0}, 0}, {{0, 0, 1}, 240}, {{1, 0, 0.5f}, 330}, {{0, 1, 0}, 120}, {{0.5f, 0.5f, 0}, 60}};
  for (const Case& c : cases) {
    // The result reuses the colour fields: r holds the hue in degrees, g the saturation, b the
    // value.
    C3Color hsv = c.rgb.ToHSV();
    EXPECT_FLOAT_EQ(hsv.r, c.hue);
    C3Color back = HSVtoRGB(hsv.r, hsv.g, hsv.b);
    EXPECT_NEAR(back.r, c.rgb.r, 1e-6f);
    EXPECT_NEAR(back.g, c.rgb.g, 1e-6f);
    EXPECT_NEAR(back.b, c.rgb.b, 1e-6f);
  }
  C3Color grey = C3Color(0, 0, 0).ToHSV();
  // Black has no hue, which is marked by -1.
  EXPECT_EQ(grey.r, -1.0f);
  EXPECT_EQ(grey.g, 0.0f);
  EXPECT_EQ(grey.b, 0.0f);
  C3Color h360 = HSVtoRGB(360, 1, 1), h0 = HSVtoRGB(0, 1, 1);
  EXPECT_EQ(h360.r, h0.r);
  EXPECT_EQ(h360.g, h0.g);
  // With saturation 0 the hue is not used, so that marker converts back to grey.
  C3Color g = HSVtoRGB(-1, 0, 0.25f);
  EXPECT_EQ(g.r, 0.25f);
  EXPECT_EQ(g.b, 0.25f);
  // Hues from scripts wrap instead of ending the program.
  C3Color wrapped = HSVtoRGB(-120, 1, 1), direct = HSVtoRGB(240, 1, 1);
  // -120 + 360 = 240, the hue of blue.
  EXPECT_NEAR(wrapped.b, direct.b, 1e-5f);
  EXPECT_NEAR(HSVtoRGB(720 + 120, 1, 1).g, 1.0f, 1e-5f);
  (void)HSVtoRGB(NAN, 1, 1);
}
