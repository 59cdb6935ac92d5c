// What the world's objects' models are created with.
#include <gtest/gtest.h>

#include "ClientModelHooks.h"
#include "Model/Render/ModelRender.h"
#include "World.h"

// Each case sets the world's filtering state, asks for the options of one type mask and compares
// the flags and the sizes of the three name lists.
TEST(ObjectModelCreateOptions, TypesGetTheirFlagsAndVocabularies) {
  struct Case {
    uint32_t typeMask;
    uint32_t typeFlags;
    uint32_t enables;
    int32_t shift;
    uint32_t flags;
    uint32_t animations, bones, cameras;
  };
  // Both filtering bits are masked out, so the plain rows hold whatever filtering the world starts
  // with.
  const uint32_t plain = CWorld::s_enables & ~(CWorld::Enable_Anisotropic | CWorld::Enable_Trilinear);
  // Expected flags are the type's own flags joined with the common ones: the first row gives
  // 0x102A6E. With a shift of 3 the anisotropic row adds 0x10000 and 3 << 17 = 0x60000, giving
  // 0x7202A; the trilinear row ignores the shift.
  const Case cases[] = {
      {0x9, 0x100A00, plain, 0, 0x100A00 | 0x202A | 0x44, 170, 27, 2},
      {0x19, 0x100800, plain, 0, 0x100800 | 0x202A | 0x44, 170, 27, 2},
      {0x21, 0, plain, 0, 0x202A, 14, 0, 0},
      {0x41, 0x200, plain, 0, 0x200 | 0x202A, 3, 0, 0},
      {0x81, 0x200, plain, 0, 0x200 | 0x202A | 0x44, 170, 27, 2},
      // The world's filtering: anisotropic with its level, else trilinear.
      {0x21, 0, plain | CWorld::Enable_Anisotropic | CWorld::Enable_Trilinear, 3, 0x202A | 0x10000 | (3u << 17), 14, 0,
       0},
      {0x21, 0, plain | CWorld::Enable_Trilinear, 3, 0x202A | 0x1000, 14, 0, 0},
  };
  // The enables and the shift are static state shared with other tests, so they are put back after
  // the loop.
  const uint32_t savedEnables = CWorld::s_enables;
  const int32_t savedShift = CWorld::s_anisotropyShift;
  for (const Case& c : cases) {
    CWorld::s_enables = c.enables;
    CWorld::s_anisotropyShift = c.shift;
    MODELCREATEOPTIONS options;
    ObjectModelCreateOptions(c.typeMask, c.typeFlags, &options);
    EXPECT_EQ(options.flags, c.flags) << std::hex << c.typeMask << " " << c.enables;
    EXPECT_EQ(options.numSequenceNames, c.animations);
    EXPECT_EQ(options.numBoneNames, c.bones);
    EXPECT_EQ(options.numCameraNames, c.cameras);
    ASSERT_NE(options.sequenceNames, nullptr);
    EXPECT_STREQ(options.sequenceNames[0], "Stand");
  }
  CWorld::s_enables = savedEnables;
  CWorld::s_anisotropyShift = savedShift;
  // The last entry of each list is checked, at count minus one: 169 of 170, 26 of 27 and 1 of 2.
  MODELCREATEOPTIONS unit;
  ObjectModelCreateOptions(0x9, 0, &unit);
  EXPECT_STREQ(unit.sequenceNames[169], "Sway");
  EXPECT_STREQ(unit.boneNames[26], "Root");
  EXPECT_STREQ(unit.cameraNames[1], "Paperdoll");
}
