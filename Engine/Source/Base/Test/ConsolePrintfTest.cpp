/*
 * Captures standard error to pin how ConsolePrintf expands its format and where it cuts long
 * output.
 */
#include "Base/ConsolePrintf.h"

#include <gtest/gtest.h>

#include <string>

TEST(ConsolePrintf, WritesFormattedTextToStandardError) {
  testing::internal::CaptureStderr();
  ConsolePrintf("AsyncTextureWait: %s %d%%\n", "foo.qep", 50);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "AsyncTextureWait: foo.qep 50%\n");
}

TEST(ConsolePrintf, CutsTextAt255Characters) {
  // 400 characters go in and 255 come out, with no mark for the cut.
  std::string longText(400, 'x');
  testing::internal::CaptureStderr();
  ConsolePrintf("%s", longText.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(255, 'x'));
}
