/*
 * Tests the frame counters, the overlay that shows them and the sender that ships them to a
 * collector. The counter tests feed made-up frames and check averages, peaks and text lines. The
 * overlay tests remove or supply the stock font file and count the draw events of a recording
 * device. The sender tests set the host in the registry and talk to a real port, skipping
 * themselves when it is taken.
 */
#include "Services/PERF/Perf.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "SFile.h"
#include "SReg.h"
#include "Services/STOCK/ScrnStock.h"
#include "Services/Screen/Screen.h"
#include "TestGxuFont.h"

namespace {
float Peak(uint32_t id) {
  float peak = 0.0f;
  PerfGetStats(id, nullptr, &peak);
  return peak;
}

// Accumulates one frame in which only counter 0 is not zero.
void Frame(float first) {
  float v[PERF_COUNTERS] = {};
  v[0] = first;
  PerfAccumulate(v);
}

// The lines read the device's counters.
class PerfTest : public FontFixture {};
}  // namespace

TEST_F(PerfTest, PeakHeldSixtyFourFramesThenDecays) {
  Frame(150.0f);
  EXPECT_FLOAT_EQ(Peak(0), 150.0f);
  char lines[PERF_LINES][512];
  PerfBuildLines(lines);
  EXPECT_NE(strstr(lines[5], "|cffff0000evnt"), nullptr) << lines[5];
  for (int i = 0; i < 64; ++i) Frame(0.0f);
  EXPECT_FLOAT_EQ(Peak(0), 150.0f);
  // The 65th zero frame ends the hold. Each frame then takes a tenth off: 150 to 135, then 121.5.
  Frame(0.0f);
  EXPECT_FLOAT_EQ(Peak(0), 135.0f);
  Frame(0.0f);
  EXPECT_FLOAT_EQ(Peak(0), 121.5f);
  // A steady value settles at 8/7 of itself.
  PerfResetValues();
  // 200 frames are enough for the average to come within 0.001 of 7 * 8/7 = 8.
  for (int i = 0; i < 200; ++i) Frame(7.0f);
  float average = 0.0f;
  PerfGetStats(0, &average, nullptr);
  EXPECT_NEAR(average, 8.0f, 1e-3f);
}

TEST_F(PerfTest, ModesCycleAndClearTheAverages) {
  EXPECT_STREQ(PerfGetModeName(), "ms per frame");
  Frame(5.0f);
  PerfNextMode();
  EXPECT_STREQ(PerfGetModeName(), "percentage CPU");
  // Starts at -1 so that a call that writes nothing fails the check.
  float average = -1.0f;
  PerfGetStats(0, &average, nullptr);
  EXPECT_EQ(average, 0.0f);
  PerfNextMode();
  EXPECT_STREQ(PerfGetModeName(), "calls per frame");
  PerfNextMode();
  EXPECT_STREQ(PerfGetModeName(), "ms per frame");
  // 5 is no valid state and must read back as not paused.
  PerfSetPaused(5);
  EXPECT_EQ(PerfGetPaused(), 0u);
  PerfSetPaused(1);
  EXPECT_EQ(PerfGetPaused(), 1u);
  // The pause state outlives the test, so it is put back.
  PerfSetPaused(0);
}

TEST_F(PerfTest, CounterLinesEndWithOther) {
  char lines[PERF_LINES][512];
  PerfBuildLines(lines);
  // Eight lines of four counters; the last holds only the 29th.
  EXPECT_NE(strstr(lines[12], " othr @"), nullptr) << lines[12];
  // The first comma is followed by one character and the end, so the line holds a single counter.
  EXPECT_EQ(strchr(lines[12], ',') + 2, lines[12] + strlen(lines[12]));
  EXPECT_NE(strstr(lines[11], "p3  "), nullptr);
  EXPECT_STREQ(PerfGetShortName(2), "net ");
  EXPECT_EQ(strncmp(lines[4], "sound CPU 0%", 12), 0);
  EXPECT_EQ(strncmp(lines[13], " ", 1) == 0 || isdigit(lines[13][0]), true);
}

namespace {
class StockTest : public FontFixture {
protected:
  void SetUp() override {
    FontFixture::SetUp();
    GxuFontDestroy();  // the stock fonts start the font module themselves
  }
  // The overlay goes before the stock fonts, and the font module that SetUp stopped runs again
  // before the base class tears down.
  void TearDown() override {
    PerfDestroy();
    ScrnStockDestroy();
    GxuFontInitialize();
    FontFixture::TearDown();
  }
};
}  // namespace

TEST_F(StockTest, MissingFontGivesNoStockFontAndNoDrawing) {
  std::string fonts = GxuFontTestRoot() + "fonts";
  remove((fonts + "/FRIZQT__.TTF").c_str());
  // The file system keeps a map of files, which must be dropped after the font is removed or added
  // on disk.
  SFileInvalidateFileMap();
  testing::internal::CaptureStderr();
  ScrnStockInitialize();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ScrnStockGet(0), nullptr);
  EXPECT_EQ(ScrnStockGet(1), nullptr);
  // One message for the one file.
  EXPECT_NE(err.find("FRIZQT__.TTF"), std::string::npos);
  // First and last match at the same place means the name appears once, although two stock fonts
  // ask for the file.
  EXPECT_EQ(err.find("FRIZQT__.TTF"), err.rfind("FRIZQT__.TTF"));
  PerfInitialize();
  PerfSetDisplay(1);
  // Forgets earlier events, so the count covers this paint alone.
  m_device->ClearEvents();
  ScrnPaint();
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 0u);
  PerfSetDisplay(0);
}

// Puts another font on disk under the stock font's file name, so that the stock fonts load and the
// overlay has something to draw with.
TEST_F(StockTest, OverlayDrawsYellowLinesInTheStockFont) {
  std::string fonts = GxuFontTestRoot() + "fonts";
  mkdir(fonts.c_str(), 0755);
  {
    std::ifstream in(DEJAVU_SANS, std::ios::binary);
    std::ofstream out(fonts + "/FRIZQT__.TTF", std::ios::binary);
    out << in.rdbuf();
  }
  SFileInvalidateFileMap();
  ScrnStockInitialize();
  ASSERT_TRUE(ScrnStockGet(0));
  ASSERT_TRUE(ScrnStockGet(1));
  EXPECT_FLOAT_EQ(ScrnStockGetHeight(1), 0.01953125f);
  HTEXTFONT first = ScrnStockGet(1);
  ScrnStockCreate(1, "fonts\\FRIZQT__.TTF");
  EXPECT_EQ(ScrnStockGet(1), first);  // same key: the shared font comes back
  PerfInitialize();
  PerfSetDisplay(1);
  m_device->ClearEvents();
  ScrnPaint();
  EXPECT_GE(m_device->Count(CGxDeviceRecording::Rec_Draw), 10u);
  PerfSetDisplay(0);
}

namespace {
// Points the sender at this machine for each test and clears the setting afterwards, so later
// tests do not inherit the host.
class SenderTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(SRegSaveString("Internal", "Engine PerfServer", 0, "127.0.0.1")); }
  void TearDown() override { SRegSaveString("Internal", "Engine PerfServer", 0, ""); }
};

// Tries the bind in a child process, whose exit frees the port again. Any failure, even a missing
// python3, counts as taken and skips the test.
bool PortFree(uint16_t port) {
  std::string cmd =
      "python3 -c \"import socket;s=socket.socket();s.setsockopt(socket.SOL_SOCKET,"
      "socket.SO_REUSEADDR,1);s.bind(('127.0.0.1'," +
      std::to_string(port) + "))\" 2>/dev/null";
  return system(cmd.c_str()) == 0;
}
}  // namespace

TEST_F(SenderTest, WithoutCollectorTheThreadEndsQuietly) {
  if (!PortFree(6123)) GTEST_SKIP() << "port 6123 is taken";
  EXPECT_EQ(PerfServerStart(), 1);
  EXPECT_EQ(PerfServerStart(), 1);  // nested
  // Only undoes the nested start; the thread stays until the second stop. The pause leaves time
  // for the connection attempt to fail.
  PerfServerStop();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(PerfServerConnected());
  PerfServerStop();
  float v[PERF_COUNTERS] = {};
  PerfSendSample(v);  // not connected: nothing
}

TEST_F(SenderTest, NoHostNoSender) {
  SRegSaveString("Internal", "Engine PerfServer", 0, "");
  EXPECT_EQ(PerfServerStart(), 0);
  // The failed start left the count at 0, so this returns at once.
  PerfServerStop();
}

TEST_F(SenderTest, CollectorReceivesHelloNamesSamplesAndText) {
  const char* script = getenv("PERF_COLLECTOR");
  ASSERT_TRUE(script);
  std::string cmd = std::string("python3 ") + script + " 6123 3";
  FILE* collector = popen(cmd.c_str(), "r");
  ASSERT_TRUE(collector);
  char line[256] = {};
  // Waits for the collector's first line, so that it is listening before the sender connects.
  ASSERT_TRUE(fgets(line, sizeof(line), collector));
  if (strncmp(line, "busy", 4) == 0) {
    pclose(collector);
    GTEST_SKIP() << "port 6123 is taken";
  }
  ASSERT_EQ(strncmp(line, "ready", 5), 0) << line;
  ASSERT_EQ(PerfServerStart(), 1);
  // Polls for up to 500 * 10 ms = 5 s. Connected also implies that the names are already queued.
  for (int i = 0; i < 500 && !PerfServerConnected(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(PerfServerConnected());
  float v[PERF_COUNTERS];
  for (uint32_t i = 0; i < PERF_COUNTERS; ++i) v[i] = float(i);
  for (int i = 0; i < 3; ++i) PerfSendSample(v);
  // Longer than the sender's 256-byte buffer, so the text arrives cut to 255 characters.
  PerfSendText(std::string(300, 'x').c_str());
  // Blocks until the collector gives its verdict, so the sender is stopped only after the packets
  // were judged.
  ASSERT_TRUE(fgets(line, sizeof(line), collector));
  EXPECT_STREQ(line, "OK\n");
  pclose(collector);
  PerfServerStop();
}
