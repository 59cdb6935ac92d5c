// The program's first painted frame: with a screenshot request that closes the
// program, the frame is written under Screenshots in the per-user folder. The
// performance display switched on before the start is off in it: the console
// window switches it off when it starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Client.h"
#include "ClientAppTestEnv.h"
#include "Evt/EvtApi.h"
#include "Os/OsFile.h"
#include "Services/PERF/Perf.h"
#include "Services/Screen/Screen.h"

namespace {

void CloseOnShot(int32_t result) {
  if (result != 1) _exit(3);
  EventPostCloseCurrent();
}

void RunWithOverlay(const std::string& dataDir) {
  static std::string program, dir;
  program = AppTestProgramDir() + "/KelClient";
  dir = dataDir;
  static char arg1[] = "-datadir";
  static char arg3[] = "-windowed";
  static char* argv[] = {&program[0], arg1, &dir[0], arg3, nullptr};
  OsFileInitialize(argv, true, false);
  PerfSetDisplay(1);
  ScrnSetScreenshotCallback(CloseOnShot);
  exit(ApplicationMain());
}

TEST(ClientScreen, FirstFrameIsWrittenWithoutTheOverlay) {
  GTEST_FLAG_SET(death_test_style, "fast");
  std::string dir = AppTestMakeInstallation("Screen");
  std::ifstream font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  std::stringstream bytes;
  bytes << font.rdbuf();
  AppTestWriteArchive(dir + "/Data/fonts.VEK", {{"which.txt", "fonts"}, {"Fonts\\FRIZQT__.TTF", bytes.str()}});
  std::string shots = AppTestPrefPath() + "/Screenshots";
  std::filesystem::remove_all(shots);
  std::string ktf = AppTestPrefPath() + "/KTF/";
  AppTestWriteFile(ktf + "autoexec.ktf", "set fromScreenTest 1\n");
  EXPECT_EXIT(RunWithOverlay(dir), testing::ExitedWithCode(0), "");

  std::string shot;
  if (std::filesystem::exists(shots))
    for (const auto& entry : std::filesystem::directory_iterator(shots)) shot = entry.path().string();
  ASSERT_FALSE(shot.empty()) << "no screenshot under " << shots;
  EXPECT_EQ(std::filesystem::path(shot).filename().string().rfind("KelScrnShot_", 0), 0u) << shot;
  std::string tga = AppTestReadFile(shot);
  ASSERT_GT(tga.size(), 18u + 26u);
  uint32_t w = uint8_t(tga[12]) | uint8_t(tga[13]) << 8, h = uint8_t(tga[14]) | uint8_t(tga[15]) << 8;
  ASSERT_EQ(tga.size(), 18u + size_t(w) * h * 3 + 26u);
  EXPECT_EQ(tga.substr(tga.size() - 18, 17), "TRUEVISION-XFILE.");
  bool topFirst = uint8_t(tga[17]) & 0x20;
  // No yellow pixels (red and green high, blue low) of the display in the top-left quarter.
  uint32_t yellow = 0;
  for (uint32_t row = 0; row < h / 4; ++row) {
    uint32_t fileRow = topFirst ? row : h - 1 - row;
    for (uint32_t x = 0; x < w / 2; ++x) {
      const uint8_t* p = reinterpret_cast<const uint8_t*>(tga.data()) + 18 + (size_t(fileRow) * w + x) * 3;
      if (p[2] > 160 && p[1] > 160 && p[0] < 100) ++yellow;
    }
  }
  EXPECT_EQ(yellow, 0u);
}

}  // namespace
