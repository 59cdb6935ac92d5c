// The objects' model table and what the world's objects' models are created with.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <vector>

#include "CharacterComponent.h"
#include "Model/Render/ModelRender.h"
#include "ModelHooks.h"
#include "PlayerWords.h"
#include "UnitComponent.h"
#include "World.h"

namespace {

std::vector<bool> Entries(const MODELHOOKS& table) {
  static_assert(sizeof(MODELHOOKS) % sizeof(void (*)()) == 0, "the table holds only function pointers");
  std::vector<bool> set;
  const auto* entries = reinterpret_cast<void (*const*)()>(&table);
  for (size_t i = 0; i < sizeof(MODELHOOKS) / sizeof(void (*)()); ++i) set.push_back(entries[i] != nullptr);
  return set;
}

std::vector<bool> Expected(const std::set<size_t>& offsets) {
  std::vector<bool> set(sizeof(MODELHOOKS) / sizeof(void (*)()), false);
  for (size_t offset : offsets) set[offset / sizeof(void (*)())] = true;
  return set;
}

HMODEL NoModel(const char*, CStatus*) { return nullptr; }

}  // namespace

// Without a test's table the objects reach the renderer once it is started: every
// entry with a renderer call is set, the others null; a test's table replaces it
// until it is removed.
TEST(ModelHooks, TheRenderersTableOnceItStartsATestsTableWhileInstalled) {
  const std::vector<bool> none(sizeof(MODELHOOKS) / sizeof(void (*)()), false);
  EXPECT_EQ(Entries(ModelHooks()), none) << "before the renderer starts";
  ModelInitialize();
  EXPECT_EQ(
      Entries(ModelHooks()),
      Expected(
          {offsetof(MODELHOOKS, modelCreate), offsetof(MODELHOOKS, objectCreateModel),
           offsetof(MODELHOOKS, modelAddRef), offsetof(MODELHOOKS, modelRelease), offsetof(MODELHOOKS, modelIsLoaded),
           offsetof(MODELHOOKS, modelGetBoundingBox), offsetof(MODELHOOKS, modelSetAlpha),
           offsetof(MODELHOOKS, modelSetAnimation), offsetof(MODELHOOKS, modelResetAnimation),
           offsetof(MODELHOOKS, modelAnimate), offsetof(MODELHOOKS, modelSetSequenceDoneCallback),
           offsetof(MODELHOOKS, modelBuildWorldMatrix), offsetof(MODELHOOKS, modelAddToScene),
           // the objects' presentation
           offsetof(MODELHOOKS, modelSetSequence), offsetof(MODELHOOKS, modelSetAnimationSpeed),
           offsetof(MODELHOOKS, modelSetSequenceState), offsetof(MODELHOOKS, modelSetCurrentSequenceState),
           offsetof(MODELHOOKS, modelSetAnimationPaused), offsetof(MODELHOOKS, modelSetAnimationSynced),
           offsetof(MODELHOOKS, modelSetObjectAnimation), offsetof(MODELHOOKS, modelCopyObjectAnimation),
           offsetof(MODELHOOKS, modelResetObjectAnimation), offsetof(MODELHOOKS, modelSetObjectLookDirection),
           offsetof(MODELHOOKS, modelSetObjectFlag), offsetof(MODELHOOKS, modelHasAnimation),
           offsetof(MODELHOOKS, modelIsAnimationNonLooping), offsetof(MODELHOOKS, modelGetSequenceDuration),
           offsetof(MODELHOOKS, modelGetSequenceMoveSpeed), offsetof(MODELHOOKS, modelGetSequenceProgress),
           offsetof(MODELHOOKS, modelGetEventObjectPosition), offsetof(MODELHOOKS, modelSetSequenceCallback),
           offsetof(MODELHOOKS, modelSetEventCallback), offsetof(MODELHOOKS, modelGetCurrentBounds),
           offsetof(MODELHOOKS, modelSetWorldTransform), offsetof(MODELHOOKS, modelSetWorldCallback),
           offsetof(MODELHOOKS, modelGetGroundMatrixBlended), offsetof(MODELHOOKS, modelAttach),
           offsetof(MODELHOOKS, modelDetachAllAt), offsetof(MODELHOOKS, modelGetFirstAttached),
           offsetof(MODELHOOKS, modelHasLinkPoint), offsetof(MODELHOOKS, modelHasObjectId),
           offsetof(MODELHOOKS, modelSetInstanceColor), offsetof(MODELHOOKS, modelSetReplaceableTexture),
           offsetof(MODELHOOKS, modelGetCollisionBounds), offsetof(MODELHOOKS, modelShowCollision),
           offsetof(MODELHOOKS, modelUpdateTransformsTRS), offsetof(MODELHOOKS, modelUpdateEvents),
           // the units' animation
           offsetof(MODELHOOKS, modelClearObjectLookDirection), offsetof(MODELHOOKS, modelSetAnimationDoneCallback),
           offsetof(MODELHOOKS, modelSetObjectAnimationSpeed), offsetof(MODELHOOKS, modelSetSequenceFromObject),
           // the effect models and the missiles
           offsetof(MODELHOOKS, modelCreateWithOptions), offsetof(MODELHOOKS, modelDetachChild),
           offsetof(MODELHOOKS, modelCopy), offsetof(MODELHOOKS, modelIsInFrustumAt),
           // the portraits' cameras
           offsetof(MODELHOOKS, modelGetCamera), offsetof(MODELHOOKS, cameraRelease),
           // world entry's wait for the player's model
           offsetof(MODELHOOKS, modelWaitForLoad),
           // the units' projectiles and ranged weapons: the character component's item models
           offsetof(MODELHOOKS, itemCreateProjectileModel), offsetof(MODELHOOKS, itemAttachRanged)}));
  MODELHOOKS recorder = {};
  recorder.modelCreate = NoModel;
  ModelSetHooks(&recorder);
  EXPECT_EQ(ModelHooks().modelCreate, NoModel);
  EXPECT_EQ(ModelHooks().modelRelease, nullptr);
  ModelSetHooks(nullptr);
  EXPECT_NE(ModelHooks().modelRelease, nullptr);
  ModelShutdown();
  EXPECT_EQ(Entries(ModelHooks()), none) << "after its shutdown";
}

// The program installs its tables before the renderer starts: units wear their
// character component from the renderer's start on, never under a test's recorder.
TEST(ModelHooks, UnitsWearTheirComponentWhileTheTableIsTheRenderers) {
  UnitComponentInstall();
  EXPECT_FALSE(UnitComponentActive());
  ModelInitialize();
  EXPECT_TRUE(UnitComponentActive());
  const MODELHOOKS recorder = {};
  ModelSetHooks(&recorder);
  EXPECT_FALSE(UnitComponentActive());
  ModelSetHooks(nullptr);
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
  const uint32_t plain = CWorld::s_enables & ~(CWorld::Enable_Anisotropic | CWorld::Enable_Trilinear);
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
  const Case cases[] = {
      {0x00010201u, 0x00000100u, 1, 2, 1, 0, 1},
      // The player's flags and rest state beside the facial hair do not reach it.
      {0x04030201u, 0x03FF05FFu, 1, 2, 3, 4, 5},
      {0xFFFFFFFFu, 0xFFFFFFFFu, 255, 255, 255, 255, 255},
      {0u, 0u, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    uint32_t words[PLAYER_BYTES_3 + 1] = {};
    words[PLAYER_BYTES] = c.bytes;
    words[PLAYER_BYTES_2] = c.bytes2;
    CharacterDesc desc;
    CharacterDescInit(&desc);
    UnitComponentPlayerLook(words, &desc);
    EXPECT_EQ(desc.skinColor, c.skin);
    EXPECT_EQ(desc.face, c.face);
    EXPECT_EQ(desc.hairStyle, c.hairStyle);
    EXPECT_EQ(desc.hairColor, c.hairColor);
    EXPECT_EQ(desc.facialHairStyle, c.facialHair) << std::hex << c.bytes2;
  }
}
