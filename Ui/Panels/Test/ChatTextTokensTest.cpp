/*
 * Checks the expansion of target tokens in chat text and the slurring of drunk speech. The
 * fixture's world hooks serve one target, GUID 5 named Boar, which a test changes through
 * s_target.
 */
#include <gtest/gtest.h>

#include <string>

#include "ChatTextTokens.h"
#include "FrameScript.h"
#include "GameUIServices.h"
#include "TestConsole.h"

namespace {

uint64_t s_target = 0;

class ChatTextTokensTest : public ConsoleTestBase {
protected:
  void SetUp() override {
    ConsoleTestBase::SetUp();
    FrameScript_Initialize();
    FrameScript_ExecuteText("TARGET_TOKEN_NOT_FOUND = '<none>'", "setup");
    GAMEUIWORLDHOOKS h = {};
    h.targetGuid = [] { return s_target; };
    h.objectName = [](uint64_t guid) { return guid == 5 ? "Boar" : nullptr; };
    GameUIWorldSetHooks(&h);
    s_target = 5;
  }
  void TearDown() override {
    GameUIWorldSetHooks(nullptr);
    FrameScript_Destroy();
    ConsoleTestBase::TearDown();
  }
  // size must not exceed the 256 bytes of out; a smaller one tests the cutting.
  static std::string Expand(const char* text, uint32_t size = 256, bool* all = nullptr) {
    char out[256];
    bool result = ChatExpandTokens(text, out, size);
    if (all) *all = result;
    return out;
  }
};

TEST_F(ChatTextTokensTest, TargetTokensTakeTheTargetsName) {
  bool all = false;
  EXPECT_EQ(Expand("hit %t and %T, %n %N", 256, &all), "hit Boar and Boar, Boar Boar");
  EXPECT_TRUE(all);
  // Sequences that are no known token come out unchanged, and the result turns false.
  EXPECT_EQ(Expand("100% %d", 256, &all), "100% %d");
  EXPECT_FALSE(all);
  // Seven bytes hold six characters and the terminator.
  EXPECT_EQ(Expand("%t%t%t", 7), "BoarBo");  // cut to fit
  s_target = 0;
  EXPECT_EQ(Expand("at %t"), "at <none>");
}

TEST_F(ChatTextTokensTest, DrunkSpeechKeepsEscapesAndFits) {
  char out[256];
  SlurDrunkText("so |cffffffffsss|r |Hitem:1|h[s]|h", out, sizeof(out), 1.0f);
  std::string slurred = out;
  // Each s in plain text becomes sh, while the colour escapes pass through whole.
  EXPECT_EQ(slurred.substr(0, 24), "sho |cffffffffshshsh|r |");
  EXPECT_NE(slurred.find("|Hitem:1|h[s]|h"), std::string::npos) << slurred;
  SlurDrunkText("sass", out, sizeof(out), 0.0f);
  EXPECT_STREQ(out, "sass");
  std::string many(255, 's');
  SlurDrunkText(many.c_str(), out, sizeof(out), 1.0f);
  // Slurred in full this would be 510 characters; the buffer takes 255 and the terminator.
  EXPECT_EQ(std::string(out).size(), 255u);
  SlurDrunkText("x", out, 1, 1.0f);
  EXPECT_STREQ(out, "");
}

}  // namespace
