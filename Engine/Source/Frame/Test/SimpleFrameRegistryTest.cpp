/*
 * Registers made-up frame and texture pointers under names and checks lookup, duplicates, removal
 * and bad arguments. Frames and textures have separate names, and a name counts only in its own
 * context and exact case. The registry is shared by the whole process, so the first test empties
 * it at the end.
 */
#include "SimpleFrameRegistry.h"

#include <gtest/gtest.h>

#include <string>

#include "Services/SysMsg/SysMsg.h"

namespace {

std::string s_messages;
void Collect(const char* text, uint32_t severity) { s_messages += std::to_string(severity) + ":" + text + ";"; }

// Distinct non-null addresses with no object behind them, such as 0x1010 for Frame(1) and 0x2010
// for Texture(1): the registry may store and compare them but not read through them.
CSimpleFrame* Frame(int i) { return reinterpret_cast<CSimpleFrame*>(static_cast<intptr_t>(0x1000 + 16 * i)); }
CSimpleTexture* Texture(int i) { return reinterpret_cast<CSimpleTexture*>(static_cast<intptr_t>(0x2000 + 16 * i)); }

TEST(SimpleFrameRegistry, NamesPerKindAndContext) {
  SysMsgInitialize();
  SysMsgSetCallback(Collect);
  EXPECT_EQ(SimpleFrameRegistry_AddFrame("UIParent", Frame(1), 0), 1);
  EXPECT_EQ(SimpleFrameRegistry_AddFrame("UIParent", Frame(2), 0), 0);
  SysMsgSetCallback(nullptr);
  EXPECT_NE(s_messages.find("1:Warning, trying to add duplicate frame \"UIParent\" in context 0!"), std::string::npos)
      << s_messages;
  EXPECT_EQ(SimpleFrameRegistry_FindFrame("UIParent", 0), Frame(1));
  EXPECT_EQ(SimpleFrameRegistry_AddTexture("UIParent", Texture(1), 0), 1);
  EXPECT_EQ(SimpleFrameRegistry_FindTexture("UIParent", 0), Texture(1));
  EXPECT_EQ(SimpleFrameRegistry_FindFrame("uiparent", 0), nullptr);
  EXPECT_EQ(SimpleFrameRegistry_FindFrame("UIParent", 7), nullptr);
  // Neither an unknown context nor an empty name may remove anything or fail; only the third call
  // matches the entry.
  SimpleFrameRegistry_RemoveFrame("UIParent", 9);
  SimpleFrameRegistry_RemoveFrame("", 0);
  SimpleFrameRegistry_RemoveFrame("UIParent", 0);
  EXPECT_EQ(SimpleFrameRegistry_FindFrame("UIParent", 0), nullptr);
  EXPECT_EQ(SimpleFrameRegistry_FindTexture("UIParent", 0), Texture(1));
  SimpleFrameRegistry_Destroy();
  EXPECT_EQ(SimpleFrameRegistry_FindTexture("UIParent", 0), nullptr);
}

TEST(SimpleFrameRegistry, MissingNamesAreFatal) {
  // Each call runs in a child process that must die with the given word in its error output, so
  // the registry of the test process stays unchanged.
  EXPECT_DEATH(SimpleFrameRegistry_AddFrame("", Frame(1), 0), "name");
  EXPECT_DEATH(SimpleFrameRegistry_FindFrame(nullptr, 0), "name");
  EXPECT_DEATH(SimpleFrameRegistry_AddFrame("X", nullptr, 0), "object");
}

}  // namespace
