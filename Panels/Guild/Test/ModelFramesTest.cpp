// The character and tabard model frames over the widget tests' installation: the
// frames' light, their script methods' usage errors, the rotation, the tabard's
// variations and file names, and the emblem buffers read from QEP files.
#include <cstring>
#include <string>
#include <vector>

#include "CharacterModelBase.h"
#include "FrameXML.h"
#include "TabardModelFrame.h"
#include "WidgetTestSupport.h"

namespace {

// A direct ARGB8888 QEP image without mips whose pixel i has alpha alpha(i) and
// colour 0x123456 (the emblem keeps only the alpha).
std::string QepImage(uint32_t width, uint32_t height, uint8_t (*alpha)(uint32_t)) {
  std::vector<uint8_t> b(1172, 0);
  std::memcpy(b.data(), "QEP2", 4);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  put32(4, 1);  // type
  b[8] = 2;     // direct
  b[9] = 8;     // with alpha
  b[10] = 2;    // ARGB8888
  b[11] = 0;    // no mips
  put32(12, width);
  put32(16, height);
  put32(20, 1172);                         // level 0 offset
  put32(20 + 16 * 4, width * height * 4);  // level 0 size
  for (uint32_t i = 0; i < width * height; ++i) {
    b.push_back(0x56);
    b.push_back(0x34);
    b.push_back(0x12);
    b.push_back(alpha(i));
  }
  return std::string(b.begin(), b.end());
}

uint8_t Ramp(uint32_t i) { return uint8_t(i * 7); }
uint8_t Opaque(uint32_t) { return 0xFF; }

class ModelFramesTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    FrameXMLRegisterFactory("PlayerModel", CGCharacterModelBase::Create);
    FrameXMLRegisterFactory("TabardModel", CGTabardModelFrame::Create);
    CGCharacterModelBaseRegisterScriptMethods();
    CGTabardModelFrame::RegisterScriptMethods();
    Load(
        "<PlayerModel name='P'/><TabardModel name='T'/>"
        "<Frame name='F'><Layers><Layer level='ARTWORK'><Texture name='Emblem'/></Layer></Layers></Frame>");
    m_player = static_cast<CGCharacterModelBase*>(Find("P"));
    m_tabard = static_cast<CGTabardModelFrame*>(Find("T"));
    ASSERT_TRUE(m_player && m_tabard);
  }
  void TearDown() override {
    CGTabardModelFrame::UnregisterScriptMethods();
    CGCharacterModelBaseUnregisterScriptMethods();
    WidgetTest::TearDown();
  }
  std::string Error(const std::string& code) {
    Run("errors = {}");
    EXPECT_FALSE(Run(code)) << code;
    Run("e = errors[1] or ''");
    return Global("e");
  }
  bool HasError(const std::string& code, const char* text) {
    std::string error = Error(code);
    bool found = error.find(text) != std::string::npos;
    EXPECT_TRUE(found) << code << ": " << error;
    return found;
  }
  std::string Call(const std::string& expression) {
    EXPECT_TRUE(Run("v = " + expression)) << expression;
    return Global("v");
  }

  CGCharacterModelBase* m_player = nullptr;
  CGTabardModelFrame* m_tabard = nullptr;
};

TEST_F(ModelFramesTest, PlayerModelLightRotationAndUsage) {
  EXPECT_TRUE(m_player->m_light.m_isEnabled);
  EXPECT_FLOAT_EQ(m_player->m_light.m_ambIntensity, 0.7f);
  EXPECT_FLOAT_EQ(m_player->m_light.m_dirIntensity, 0.8f);
  EXPECT_FLOAT_EQ(m_player->m_light.m_position.z, -0.70710677f);
  EXPECT_EQ(m_player->m_light.m_dirColor.r, 0xFF);
  EXPECT_EQ(m_player->m_light.m_dirColor.b, 0xCC);
  ASSERT_TRUE(Run("P:SetRotation(3.14159)"));
  EXPECT_FLOAT_EQ(m_player->m_rotation, 3.14159f);
  HasError("P:SetRotation('half')", "Usage: SetRotation(rotation (in radians))");
  HasError("P.SetUnit('player')", "Attempt to find 'this' in non-table object (used '.' instead of ':' ?)");
  HasError("P:SetUnit({})", "Usage: SetUnit(\"unit\")");
  // No unit named: GUID 0, and a show leaves the frame without a model.
  ASSERT_TRUE(Run("P:SetUnit('target') P:Hide() P:Show()"));
  EXPECT_EQ(m_player->m_unitGUID, 0u);
  EXPECT_EQ(m_player->m_model, nullptr);
  ASSERT_TRUE(Run("P:UpdateModel()"));
  // The frames' own methods are theirs alone: a plain frame has none of them, the
  // tabard frame has its base's.
  EXPECT_EQ(Call("tostring(F.SetRotation)"), "nil");
  EXPECT_EQ(Call("tostring(F.CycleVariation)"), "nil");
  EXPECT_EQ(Call("tostring(P.CycleVariation)"), "nil");
  EXPECT_NE(Call("tostring(T.SetRotation)"), "nil");
  // The base class's methods stay reachable.
  EXPECT_EQ(Call("P:GetName()"), "P");
  EXPECT_EQ(Call("T:GetName()"), "T");
}

TEST_F(ModelFramesTest, TabardVariationsCycleWithinTheirChoices) {
  ASSERT_TRUE(Run("T:CycleVariation(1, -1)"));
  EXPECT_EQ(m_tabard->m_variations[TABARDVAR_EMBLEM_STYLE], 169);
  ASSERT_TRUE(Run("T:CycleVariation(1, 170)"));  // a whole turn or more: nothing
  EXPECT_EQ(m_tabard->m_variations[TABARDVAR_EMBLEM_STYLE], 169);
  ASSERT_TRUE(Run("T:CycleVariation(1, 1)"));
  EXPECT_EQ(m_tabard->m_variations[TABARDVAR_EMBLEM_STYLE], 0);
  ASSERT_TRUE(Run("T:CycleVariation(5, -50) T:CycleVariation(3, 5) T:CycleVariation(3, 1)"));
  EXPECT_EQ(m_tabard->m_variations[TABARDVAR_BACKGROUND_COLOR], 1);
  EXPECT_EQ(m_tabard->m_variations[TABARDVAR_BORDER_STYLE], 0);
  HasError("T:CycleVariation(6, 1)", "Invalid variationIndex in CycleVariation");
  HasError("T:CycleVariation(0, 1)", "Invalid variationIndex in CycleVariation");
  HasError("T:CycleVariation('a', 1)", "Usage: CycleVariation(variationIndex, delta)");
  HasError("T:CycleVariation(1)", "Usage: CycleVariation(variationIndex, delta)");
  HasError("T.CycleVariation(1, 1)", "Attempt to find 'this'");
  // Without an active player there is nothing to preview or save.
  ASSERT_TRUE(Run("T:InitializeTabardColors() T:Save()"));
  EXPECT_EQ(Call("tostring(T:CanSave())"), "nil");
}

TEST_F(ModelFramesTest, TabardFileNames) {
  ASSERT_TRUE(Run("T:CycleVariation(1, 7) T:CycleVariation(2, 12) T:CycleVariation(5, 3)"));
  EXPECT_EQ(Call("T:GetUpperEmblemFileName()"), "Textures\\GuildEmblems\\Emblem_07_12_TU_U");
  EXPECT_EQ(Call("T:GetLowerEmblemFileName()"), "Textures\\GuildEmblems\\Emblem_07_12_TL_U");
  EXPECT_EQ(Call("T:GetUpperBackgroundFileName()"), "Textures\\GuildEmblems\\Background_03_TU_U");
  EXPECT_EQ(Call("T:GetLowerBackgroundFileName()"), "Textures\\GuildEmblems\\Background_03_TL_U");
}

TEST_F(ModelFramesTest, EmblemTexturesAreWhiteWithTheFilesAlpha) {
  Write("Textures\\GuildEmblems\\Emblem_00_00_TU_U.QEP", QepImage(128, 64, Ramp));
  Write("Textures\\GuildEmblems\\Emblem_00_00_TL_U.QEP", QepImage(128, 32, Opaque));
  HasError("T:GetUpperEmblemTexture()", "Usage: GetUpperEmblemTexture(textureName)");
  HasError("T:GetLowerEmblemTexture('NoSuchTexture')", "Invalid texture name in GetLowerEmblemTexture");
  ASSERT_TRUE(Run("T:GetUpperEmblemTexture('Emblem') T:GetLowerEmblemTexture('Emblem')"));
  const uint32_t* upper = TabardUpperEmblemPixels();
  for (uint32_t i : {0u, 1u, 37u, 8191u}) EXPECT_EQ(upper[i], uint32_t(Ramp(i)) << 24 | 0xFFFFFFu) << i;
  EXPECT_EQ(TabardLowerEmblemPixels()[4095], 0xFFFFFFFFu);
  // A file of another size (or none) leaves the buffer as it was, without ending
  // the program.
  Write("Textures\\GuildEmblems\\Emblem_01_00_TU_U.QEP", QepImage(64, 64, Opaque));
  ASSERT_TRUE(Run("T:CycleVariation(1, 1) T:GetUpperEmblemTexture('Emblem')"));
  ASSERT_TRUE(Run("T:CycleVariation(1, 1) T:GetUpperEmblemTexture('Emblem')"));
  EXPECT_EQ(upper[37], uint32_t(Ramp(37)) << 24 | 0xFFFFFFu);
}

}  // namespace
