// Data made by the system's own bzip2 tool decompresses through the dispatch.
#include "SComp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

TEST(SCompTool, DecompressesBzip2ToolOutput) {
  // The process id keeps test runs in parallel from sharing files.
  std::string base = testing::TempDir() + "SCompToolTest_" + std::to_string(getpid());
  std::string payload;
  for (int i = 0; i < 20000; ++i) payload += "line " + std::to_string(i % 97) + "\n";
  // The temporary stream closes at the end of this statement, so the data is on disk before bzip2
  // reads it.
  std::ofstream(base + ".txt", std::ios::binary) << payload;
  std::string cmd = "bzip2 -c -9 '" + base + ".txt' > '" + base + ".bz2'";
  if (system(cmd.c_str()) != 0) GTEST_SKIP() << "bzip2 tool not available";

  std::ifstream in(base + ".bz2", std::ios::binary);
  // The tool writes a bare bzip2 stream, so the mask byte that the dispatch expects goes in front.
  std::vector<uint8_t> packed{SCOMP_BZIP2};
  packed.insert(packed.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Both files go before the first assertion, so a failed check leaves none behind.
  remove((base + ".txt").c_str());
  remove((base + ".bz2").c_str());

  std::vector<uint8_t> out(payload.size());
  uint32_t outSize = static_cast<uint32_t>(out.size());
  ASSERT_EQ(SCompDecompress(out.data(), &outSize, packed.data(), static_cast<uint32_t>(packed.size()), "tool"), 1);
  ASSERT_EQ(outSize, payload.size());
  EXPECT_EQ(std::string(out.begin(), out.end()), payload);

  // The same stream cut short fails cleanly.
  outSize = static_cast<uint32_t>(out.size());
  // The cut leaves the mask byte intact, so the failure comes from the bzip2 stream.
  EXPECT_EQ(SCompDecompress(out.data(), &outSize, packed.data(), static_cast<uint32_t>(packed.size() / 2), "tool"), 0);
}
