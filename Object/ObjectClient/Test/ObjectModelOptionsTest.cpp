// The objects' model calls and what the world's objects' models are created with.
#include <gtest/gtest.h>

#include <cstddef>

#include "CharacterComponent.h"
#include "Model/Render/ModelRender.h"
#include "ObjectModel.h"
#include "PlayerWords.h"
#include "UnitComponent.h"
#include "World.h"

// The objects reach the renderer once it is started: before it, and after its
// shutdown, a creation gives no model.
TEST(ObjectModel, CallsReachTheRendererWhileItRuns) {
  EXPECT_FALSE(ObjectModelFromRenderer());
  EXPECT_EQ(ObjectModelCreate("Creature\\Unit.mdx", nullptr), nullptr) << "before the renderer starts";
  EXPECT_EQ(ObjectModelCreateForType("Creature\\Unit.mdx", 0x9, 0), nullptr);
  ModelInitialize();
  EXPECT_TRUE(ObjectModelFromRenderer());
  ModelShutdown();
  EXPECT_FALSE(ObjectModelFromRenderer());
  EXPECT_EQ(ObjectModelCreate("Creature\\Unit.mdx", nullptr), nullptr) << "after its shutdown";
}

// Units wear their character component from the renderer's start on.
TEST(ObjectModel, UnitsWearTheirComponentWhileTheRendererRuns) {
  // Installing is not enough to make the component active: it follows the renderer's start and
  // shutdown.
  UnitComponentInstall();
  EXPECT_FALSE(UnitComponentActive());
  ModelInitialize();
  EXPECT_TRUE(UnitComponentActive());
  ModelShutdown();
  EXPECT_FALSE(UnitComponentActive());
}

TEST(ObjectModelCreateOptions, TypesGetTheirFlagsAndVocabularies) {
  struct Case {
    uint32_t typeMask;
    uint32_t typeFlags;
    uint32_t enables;
    int32_t shift;
    uint32_t flags;
    uint32_t animations, bones, cameras;
  };
  // The live enables with both filtering bits cleared, so the first five cases expect no filtering
  // flags whatever the world's settings are.
  const uint32_t plain = CWorld::s_enables & ~(CWorld::Enable_Anisotropic | CWorld::Enable_Trilinear);
  // Expected flags are the type's own flags, the common 0x202A, and 0x44 for the masks that also
  // get bones and cameras. With anisotropic filtering on, the level goes in from bit 17: level 3
  // gives 0x60000, so 0x202A | 0x10000 | 0x60000 = 0x7202A. Trilinear's 0x1000 is absent there
  // although its enable is set too; alone it gives 0x302A, and the level of 3 is left out.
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
  // These statics outlive the test, so the values found here are put back after the loop for
  // whatever runs next.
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
  // The last entry of each list, at count minus one (170 animations, 27 bones, 2 cameras), shows
  // that the counts and the name arrays agree at their ends.
  MODELCREATEOPTIONS unit;
  ObjectModelCreateOptions(0x9, 0, &unit);
  EXPECT_STREQ(unit.sequenceNames[169], "Sway");
  EXPECT_STREQ(unit.boneNames[26], "Root");
  EXPECT_STREQ(unit.cameraNames[1], "Paperdoll");
}

TEST(UnitComponentLook, APlayerWearsTheLookOfItsBytes) {
  struct Case {
    uint32_t bytes, bytes2;
    int32_t skin, face, hairStyle, hairColor, facialHair;
  };
  // PLAYER_BYTES holds skin, face, hair style and hair colour from the lowest byte up: 0x04030201
  // gives 1, 2, 3, 4. Facial hair is the second lowest byte of PLAYER_BYTES_2, so 0x03FF05FF gives
  // 5. The all-ones case expects 255 in the signed fields, which a sign-extended byte would turn
  // into -1.
  const Case cases[] = {
      {0x00010201u, 0x00000100u, 1, 2, 1, 0, 1},
      // The player's flags and rest state beside the facial hair do not reach it.
      {0x04030201u, 0x03FF05FFu, 1, 2, 3, 4, 5},
      {0xFFFFFFFFu, 0xFFFFFFFFu, 255, 255, 255, 255, 255},
      {0u, 0u, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Zeroed and long enough to index through PLAYER_BYTES_3, so the words a case does not set
    // read as 0.
    uint32_t words[PLAYER_BYTES_3 + 1] = {};
    words[PLAYER_BYTES] = c.bytes;
    words[PLAYER_BYTES_2] = c.bytes2;
    CharacterDesc desc;
    // Initialised first, then the look is written over it, so the values checked below come from
    // the player's words.
    CharacterDescInit(&desc);
    UnitComponentPlayerLook(words, &desc);
    EXPECT_EQ(desc.skinColor, c.skin);
    EXPECT_EQ(desc.face, c.face);
    EXPECT_EQ(desc.hairStyle, c.hairStyle);
    EXPECT_EQ(desc.hairColor, c.hairColor);
    EXPECT_EQ(desc.facialHairStyle, c.facialHair) << std::hex << c.bytes2;
  }
}
