// The character component on a model of the model library (a recording device, the
// texture manager): set-up makes the body texture, helms hide and restore hair, beard
// and ears, and the geosets reach the model.
#include <gtest/gtest.h>

#include <cstring>

#include "CharacterComponent.h"
#include "ComponentTestTables.h"
#include "DBClient.h"
#include "Model/Render/ModelInstance.h"
#include "Model/Render/ModelRender.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"
#include "TestGxDevice.h"
#include "TestTextureFiles.h"

namespace {

class ComponentModelTest : public GxDeviceFixture {
protected:
  static void SetUpTestSuite() { ComponentTestLoadTables(); }
  void SetUp() override {
    GxDeviceFixture::SetUp();
    AsyncFileReadStart();
    TextureInitialize();
    SysMsgInitialize();
    ModelInitialize();
    CharacterComponentInitialize();
    const C3Vector positions[3] = {C3Vector(0, 0, 0), C3Vector(1, 0, 0), C3Vector(0, 1, 0)};
    const C3Vector normals[3] = {C3Vector(0, 0, 1), C3Vector(0, 0, 1), C3Vector(0, 0, 1)};
    const float uv[6] = {0, 0, 1, 0, 0, 1};
    const uint16_t indices[3] = {0, 1, 2};
    m_model = ModelCreateFromGeometry("Character", 3, positions, normals, uv, 0, indices, 3, nullptr, 0, 0, nullptr, 1);
    ASSERT_TRUE(m_model);
    component = CharacterComponentAlloc();
  }
  void TearDown() override {
    CharacterComponentFree(component);
    HandleRelease(m_model);
    CharacterComponentDestroy();
    ModelShutdown();
    AsyncFileReadWaitAll();
    while (AsyncFileReadIsBusy()) AsyncFileReadPoll();
    TextureDestroy();
    AsyncFileReadStop();
    GxDeviceFixture::TearDown();
  }
  // A male of race 1 with hair style 1 and facial hair style 1 on the model (the
  // description hands a reference of its own over).
  int32_t SetUpCharacter(uint8_t baked = 0) {
    CharacterDesc desc;
    CharacterDescInit(&desc);
    desc.race = kRace;
    desc.hairStyle = 1;
    desc.facialHairStyle = 1;
    desc.baked = baked;
    if (baked) strcpy(desc.bakedTextureName, "Baked.tga");
    desc.hModel = HandleAddRef(m_model);
    return CharacterComponentSetup(component, &desc);
  }
  TestInstall m_install;  // an empty installation: item models and textures are missing
  HMODEL m_model = nullptr;
  CharacterComponent* component = nullptr;
};

TEST_F(ComponentModelTest, SetupMakesTheBodyTextureAndTakesTheHairAndBeardGeosets) {
  ASSERT_EQ(SetUpCharacter(), 1);
  ASSERT_NE(component->m_bodyTexture, nullptr);
  EXPECT_STREQ(TextureGetName(component->m_bodyTexture), "CharacterBaseSkin");
  uint32_t width = 0, height = 0;
  TextureGetSize(component->m_bodyTexture, &width, &height);
  EXPECT_EQ(width, 256u);
  EXPECT_EQ(height, 256u);
  EXPECT_EQ(component->m_bareFeet, 0);
  EXPECT_EQ(component->m_geosetsDirty, 1);
  EXPECT_EQ(component->m_allDirty, 1);
  const int32_t* g = component->m_desc.geosets;
  EXPECT_EQ(g[0], 4);  // hair style 1's geoset
  EXPECT_EQ(g[1], 102);
  EXPECT_EQ(g[2], 203);
  EXPECT_EQ(g[3], 301);
  CharacterComponentUpdateGeosets(component);
  EXPECT_EQ(component->m_geosetsDirty, 0);
  EXPECT_FALSE(CharacterComponentModelHasGeoset(m_model, 1202));
}

TEST_F(ComponentModelTest, HelmHidesHairBeardAndEarsAndTakingItOffRestoresThem) {
  ASSERT_EQ(SetUpCharacter(), 1);
  CharacterComponentSetItemDisplay(component, 0, kHelm);
  const int32_t* g = component->m_desc.geosets;
  EXPECT_EQ(g[0], 1);
  EXPECT_EQ(g[1], 101);
  EXPECT_EQ(g[2], 201);
  EXPECT_EQ(g[3], 301);
  EXPECT_EQ(g[7], 701);
  CharacterComponentClearEquipSlot(component, 0);
  EXPECT_EQ(g[0], 4);
  EXPECT_EQ(g[1], 102);
  EXPECT_EQ(g[2], 203);
  EXPECT_EQ(g[3], 301);
  EXPECT_EQ(g[7], 702);
  EXPECT_EQ(component->m_itemSlots[COMPONENT_SLOT_HEAD], nullptr);
}

TEST_F(ComponentModelTest, BakedLookWearsItsTextureAndNoCompositedOne) {
  ASSERT_EQ(SetUpCharacter(1), 1);
  EXPECT_EQ(component->m_desc.baked, 1);
  EXPECT_EQ(component->m_bodyTexture, nullptr);
  // Items below the shoulders only steer the geosets of a baked look.
  CharacterComponentSetItemDisplay(component, 4, kRobe);
  EXPECT_EQ(component->m_itemSlots[COMPONENT_SLOT_CHEST]->m_ID, kRobe);
  EXPECT_EQ(CharacterComponentUpdateTextures(component, false), 1);
  EXPECT_EQ(component->m_geosetsDirty, 0);
}

}  // namespace
