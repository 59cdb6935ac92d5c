/*
 * Checks how detected hardware becomes default video settings: a video row and a processor row are
 * chosen, recorded in the registry, turned into HWDEFAULTS and written to console variables. A
 * fake PCI probe and hand-made rows stand in for the card and its table, so each case fixes its
 * own input. The PCI tests read small directory trees and id lists written to the temporary
 * directory instead. The DetectTest cases depend on the registry, because detection compares its
 * result with the one stored before.
 */
#include "ClientHardware.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ClientDBRecords.h"
#include "ClientHardwarePci.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "DetailDoodad.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "Os/OsSystem.h"
#include "SReg.h"
#include "Services/Particle/ParticleDensity.h"
#include "TestConsole.h"
#include "World.h"
#include "WorldVideoOptions.h"

namespace {

// A row with every level column set to level and the given format.
VideoHardwareRec Row(int32_t vendor, int32_t device, int32_t level = 0, int32_t format = 0) {
  // The braces zero the whole row first, so a column with no parameter here, such as m_maxLights,
  // stays 0 until a test sets it.
  VideoHardwareRec r{};
  r.m_vendorID = vendor;
  r.m_deviceID = device;
  r.m_farclipIdx = r.m_lodDistIdx = r.m_frillIdx = r.m_doodadAnimIdx = r.m_waterLodIdx = r.m_particleIdx =
      r.m_unitDrawDistIdx = r.m_cullIdx = level;
  r.m_formatIdx = format;
  r.m_oglOverrides = "";
  r.m_d3dOverrides = "";
  return r;
}

// A processor row has six columns. A test points m_cpuRow at s_cpu0 or s_cpu1 to get the lower or
// the higher value of a level.
const int32_t s_cpu0[6] = {0, 0, 0, 0, 0, 0};
const int32_t s_cpu1[6] = {1, 1, 1, 1, 1, 1};

// The answer FakePci gives. It is kept outside the function because the probe receives nothing but
// its two output pointers; a test sets it before each detection.
uint16_t s_vendor, s_device;
bool s_pciFound;
// The ids are written even when the result says that no card was found.
bool FakePci(uint16_t* vendor, uint16_t* device) {
  *vendor = s_vendor;
  *device = s_device;
  return s_pciFound;
}

// A level column of the video row selects an entry, and the processor row selects between two
// values of that entry: level 0 expects a farclip of 200 with s_cpu0 and 250 with s_cpu1, level 3
// expects 450 and 500. The format column is independent of the level and decides the size, for
// example index 4 for a width of 1024.
TEST(HardwareDefaults, TablesByRowAndProcessorClass) {
  struct Case {
    int32_t level, format;
    bool cpu1;
    float farclip, lodDist;
    int32_t frill;
    uint8_t doodad;
    int32_t water;
    float particle, unitDist, smallCull, distCull;
    int32_t width;
  };
  const Case cases[] = {
      {0, 0, false, 200, 80, 8, 0, 0, 0.3f, 35, 0.08f, 350, 640},
      {0, 1, true, 250, 80, 8, 0, 0, 0.4f, 50, 0.08f, 350, 800},
      {3, 4, false, 450, 100, 24, 0, 0, 1.0f, 300, 0.04f, 500, 1024},
      {3, 6, true, 500, 100, 24, 1, 1, 1.0f, 300, 0.04f, 500, 1600},
      {1, 2, false, 300, 80, 12, 0, 0, 0.5f, 50, 0.07f, 400, 640},
      // Outside data beyond the tables: clamped to the last and the first entries.
      {100, 9, false, 500, 100, 24, 1, 1, 1.0f, 300, 0.04f, 500, 1600},
      {-7, -1, false, 200, 80, 8, 0, 0, 0.3f, 35, 0.08f, 350, 640},
      {0x7FFFFFFF, 0x7FFFFFFF, true, 500, 100, 24, 1, 1, 1.0f, 300, 0.04f, 500, 1600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " format " << c.format << " cpu1 " << c.cpu1);
    VideoHardwareRec row = Row(1, 2, c.level, c.format);
    row.m_terrainMipLevel = 1;
    row.m_fullAlpha = 1;
    // This one is a flag: the 5 has to come out as 1 below, while m_maxLights and m_baseMipLevel
    // keep their numbers.
    row.m_trilinear = 5;
    row.m_maxLights = 4;
    row.m_specular = 0;
    row.m_baseMipLevel = 2;
    HWINFO info{};
    info.m_videoRow = &row;
    info.m_cpuRow = c.cpu1 ? s_cpu1 : s_cpu0;
    HWDEFAULTS d;
    HardwareBuildDefaults(&d, &info);
    EXPECT_FLOAT_EQ(d.m_farclip, c.farclip);
    EXPECT_FLOAT_EQ(d.m_lodDist, c.lodDist);
    EXPECT_EQ(d.m_frillDensity, c.frill);
    // On from level 2 with either processor row, and at level 1 only with the higher one: level 3
    // expects 1 even with s_cpu0, level 1 with s_cpu0 expects 0.
    EXPECT_EQ(d.m_doodadAnim, c.level >= 1 && (c.cpu1 || c.level >= 2) ? 1 : 0);
    EXPECT_EQ(d.m_waterLOD, c.level >= 1 && (c.cpu1 || c.level >= 2) ? 1 : 0);
    EXPECT_FLOAT_EQ(d.m_particleDensity, c.particle);
    EXPECT_FLOAT_EQ(d.m_unitDrawDist, c.unitDist);
    EXPECT_FLOAT_EQ(d.m_smallCull, c.smallCull);
    EXPECT_FLOAT_EQ(d.m_distCull, c.distCull);
    // An ASSERT leaves the whole test here, so the next line can't read through a null format.
    ASSERT_NE(d.m_format, nullptr);
    EXPECT_EQ(d.m_format->m_size.x, c.width);
    EXPECT_EQ(d.m_terrainMipLevel, 1);
    EXPECT_EQ(d.m_fullAlpha, 1);
    EXPECT_EQ(d.m_trilinear, 1);
    EXPECT_EQ(d.m_maxLights, 4);
    EXPECT_EQ(d.m_specular, 0);
    EXPECT_EQ(d.m_baseMip, 2);
    HWDEFAULTS f{};
    HardwareSetRecommendedFormat(&f, &info);
    // Compares pointers: both functions must refer to the same table entry, not merely to equal
    // formats.
    EXPECT_EQ(f.m_format, d.m_format);
  }
}

// With both row pointers null the result equals that of level 0, format 0 and s_cpu0 in the test
// above: farclip 200, particle density 0.3, width 640. The light count is 0, as it is otherwise
// copied from the row.
TEST(HardwareDefaults, NoRowGivesTheMinimum) {
  HWINFO info{};  // no video row, no processor row
  HWDEFAULTS d;
  HardwareBuildDefaults(&d, &info);
  EXPECT_FLOAT_EQ(d.m_farclip, 200);
  EXPECT_FLOAT_EQ(d.m_lodDist, 80);
  EXPECT_EQ(d.m_frillDensity, 8);
  EXPECT_EQ(d.m_doodadAnim, 0);
  EXPECT_FLOAT_EQ(d.m_particleDensity, 0.3f);
  EXPECT_FLOAT_EQ(d.m_distCull, 350);
  EXPECT_EQ(d.m_maxLights, 0);
  EXPECT_EQ(d.m_format, &HardwareRecommendedFormat(0));
  EXPECT_EQ(d.m_format->m_size.x, 640);
  EXPECT_EQ(d.m_format->m_colorFormat, 0u);
  EXPECT_EQ(d.m_format->m_depthFormat, 4u);
  EXPECT_EQ(d.m_format->m_refreshRate, 60u);
  EXPECT_STREQ(HardwareGetOverrides(&info, 0), "");
}

// A row's m_formatIdx is an index into this list, so moving an entry changes what the listed cards
// get. Index 0 and index 6 are also the ends to which indexes outside the list are clamped.
TEST(HardwareDefaults, RecommendedFormats) {
  struct F {
    int32_t w, h;
    uint32_t color, depth;
  };
  const F want[] = {{640, 480, 0, 4},  {800, 600, 0, 4},   {640, 480, 1, 5},  {800, 600, 1, 5},
                    {1024, 768, 1, 5}, {1280, 1024, 1, 5}, {1600, 1200, 1, 5}};
  // The bound has to match the length of want; a larger one would read past its end.
  for (int32_t i = 0; i < 7; ++i) {
    const CGxFormat& f = HardwareRecommendedFormat(i);
    EXPECT_EQ(f.m_size.x, want[i].w) << i;
    EXPECT_EQ(f.m_size.y, want[i].h) << i;
    EXPECT_EQ(f.m_colorFormat, want[i].color) << i;
    EXPECT_EQ(f.m_depthFormat, want[i].depth) << i;
    EXPECT_EQ(f.m_refreshRate, 60u);
    EXPECT_EQ(f.m_window, 0);
    EXPECT_EQ(f.m_vsync, 1);
    EXPECT_EQ(f.m_flag0, 1);
    EXPECT_EQ(f.m_flag1, 0);
  }
}

// Runs detection against FakePci, starting each test without any recorded hardware.
class DetectTest : public ConsoleTestBase {
protected:
  void SetUp() override {
    ConsoleTestBase::SetUp();
    // Without stored values the first detection of a test counts as a first start and reports a
    // change.
    SRegDeleteKey("Kelvoran\\Client");
    // The setter returns the probe that was installed before, which TearDown puts back so that
    // later tests don't get FakePci.
    m_previous = HardwareSetPciDetect(FakePci);
  }
  void TearDown() override {
    HardwareSetPciDetect(m_previous);
    ConsoleTestBase::TearDown();
  }
  HWPCIDETECT m_previous = nullptr;
};

// The search leaves out row 0, and a card that isn't found uses row 1, the 0xFFFF row. After each
// miss info holds the ids 0xFFFF and 0 instead of the card's own, even where a one-row table makes
// row 0, with other ids, the row used.
TEST_F(DetectTest, RowMatchingAndFallback) {
  // Row 0 lists a card too, but is never matched.
  const std::vector<VideoHardwareRec> rows = {Row(0x10DE, 0x0110, 3), Row(0xFFFF, 0, 1), Row(0x1002, 0x5159, 2)};
  struct Case {
    bool found;
    uint16_t vendor, device;
    int32_t count;  // rows of the table used
    uint32_t index;
    bool hasRow;
    uint16_t vendorAfter, deviceAfter;
    bool reported;  // the unlisted-card report
  };
  const Case cases[] = {
      {true, 0x1002, 0x5159, 3, 2, true, 0x1002, 0x5159, false},
      {true, 0x10DE, 0x0110, 3, 1, true, 0xFFFF, 0, true},   // only in row 0: fallback row
      {true, 0x8086, 0x1234, 3, 1, true, 0xFFFF, 0, true},   // unlisted
      {true, 0, 0x1234, 3, 1, true, 0xFFFF, 0, false},       // vendor 0: no report
      {false, 0, 0, 3, 1, true, 0xFFFF, 0, false},           // no card found
      {true, 0x1002, 0x5159, 1, 0, true, 0xFFFF, 0, true},   // no fallback row: row 0
      {true, 0x1002, 0x5159, 0, 0, false, 0xFFFF, 0, true},  // empty table (a wrong magic): no row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.vendor << ":" << c.device << " rows " << c.count);
    s_pciFound = c.found;
    s_vendor = c.vendor;
    s_device = c.device;
    HWINFO info;
    bool changed = false;
    // Both streams are captured because the two messages go different ways: the warning to stdout,
    // the report of the unlisted card to stderr.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // An empty table is passed as a null pointer with count 0, so detection has to look at the
    // count before it reads a row.
    DetectHardwareRows(c.count ? rows.data() : nullptr, c.count, &info, &changed);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(info.m_videoIdx, c.index);
    EXPECT_EQ(info.m_videoRow, c.hasRow ? &rows[c.index] : nullptr);
    EXPECT_EQ(info.m_videoVendorID, c.vendorAfter);
    EXPECT_EQ(info.m_videoDeviceID, c.deviceAfter);
    EXPECT_EQ(info.m_cpuIdx, 0u);  // the microsecond clock
    ASSERT_NE(info.m_cpuRow, nullptr);
    EXPECT_EQ(info.m_cpuRow[5], 0);
    // Row 2 is the only row that a case here really matches, so another index means a fallback.
    bool fellBack = c.index != 2;
    EXPECT_EQ(out.find("Warning: Unknown video card: 0x") != std::string::npos, fellBack) << out;
    // Every fallback prints the warning, but the report also needs a card with a vendor id: with
    // vendor 0 or no card found there is nothing to send.
    EXPECT_EQ(err.find("Send to Orm: Vendor id = 0x") != std::string::npos, c.reported) << err;
    // The defaults never read through a missing row.
    HWDEFAULTS d;
    HardwareBuildDefaults(&d, &info);
    EXPECT_NE(d.m_format, nullptr);
  }
}

// The four detections build on each other through the registry: first start, same card, other
// card, one value deleted. Changing their order changes the expected flags.
TEST_F(DetectTest, RegistryRecordsTheClassification) {
  const std::vector<VideoHardwareRec> rows = {Row(0, 0), Row(0xFFFF, 0), Row(0x1002, 0x5159)};
  s_pciFound = true;
  s_vendor = 0x1002;
  s_device = 0x5159;
  HWINFO info;
  bool changed = false;
  // This capture spans the first two detections, so the later check proves that neither a first
  // start nor unchanged hardware asks the question.
  testing::internal::CaptureStderr();
  DetectHardwareRows(rows.data(), 3, &info, &changed);
  EXPECT_TRUE(changed) << "first start";
  int32_t value = -1;
  ASSERT_TRUE(SRegLoadValue("Kelvoran\\Client", "HWVideoIdx", 0, &value));
  EXPECT_EQ(value, 2);
  for (const char* name : {"HWCpuIdx", "HWMemIdx", "HWSoundIdx"}) {
    EXPECT_TRUE(SRegLoadValue("Kelvoran\\Client", name, 0, &value)) << name;
    EXPECT_EQ(value, 0) << name;
  }
  // changed is still true from the first call, so detection has to write false itself when nothing
  // differs.
  DetectHardwareRows(rows.data(), 3, &info, &changed);
  EXPECT_FALSE(changed) << "same hardware";
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("Hardware changed."), std::string::npos);

  s_vendor = 0x8086;  // another card: the question's answer 0 is "yes"
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  DetectHardwareRows(rows.data(), 3, &info, &changed);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(changed);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(": Hardware changed.  Reload default settings?"),
            std::string::npos);
  ASSERT_TRUE(SRegLoadValue("Kelvoran\\Client", "HWVideoIdx", 0, &value));
  // The card 0x8086 isn't in the table and gets row 1, so the stored index goes from 2 to 1, and
  // that difference is the change.
  EXPECT_EQ(value, 1);

  SRegDeleteValue("Kelvoran\\Client", "HWSoundIdx");  // one value missing counts as a change
  DetectHardwareRows(rows.data(), 3, &info, &changed);
  EXPECT_TRUE(changed);
  HWINFO copy{};
  EXPECT_TRUE(DetectHardwareGetInfo(&copy));
}

// The tree has the form of Linux's PCI device directory: a directory per device with the files
// class, vendor and device. A display device has a class starting with 0x03, and the lowest bus
// address wins: 01:00.0 is chosen over 02:00.0 although it was created later.
TEST(HardwarePci, FirstDisplayDeviceOfTheBus) {
  // The process id keeps test runs at the same time out of each other's directories.
  std::string root = testing::TempDir() + "ClientGxPci_" + std::to_string(getpid());
  std::filesystem::remove_all(root);
  auto device = [&](const char* name, const char* cls, const char* vendor, const char* dev) {
    std::string d = root + "/" + name;
    std::filesystem::create_directories(d);
    ConsoleTestWriteFile(d + "/class", cls);
    ConsoleTestWriteFile(d + "/vendor", vendor);
    ConsoleTestWriteFile(d + "/device", dev);
  };
  uint16_t vendor = 0, dev = 0;
  // Must come before the first device() call, which creates the root directory.
  EXPECT_FALSE(OsPciFindDisplayIn(root.c_str(), &vendor, &dev));  // no directory
  device("0000:00:00.0", "0x060000\n", "0x8086\n", "0x1111\n");   // host bridge
  EXPECT_FALSE(OsPciFindDisplayIn(root.c_str(), &vendor, &dev));
  device("0000:02:00.0", "0x030000\n", "0x1002\n", "0x5159\n");
  device("0000:01:00.0", "0x030200\n", "0x10de\n", "0x0110\n");
  // Sorts before both display devices, so it would win if an unreadable class were not skipped.
  device("0000:00:05.0", "garbage\n", "0x10de\n", "0x0111\n");
  ASSERT_TRUE(OsPciFindDisplayIn(root.c_str(), &vendor, &dev));
  EXPECT_EQ(vendor, 0x10DE);
  EXPECT_EQ(dev, 0x0110);
  std::filesystem::remove_all(root);
}

// Names come from a list in the pci.ids format: vendors at the start of a line, their devices
// after one tab, subsystems after two, and device classes on lines starting with C.
TEST(HardwarePci, UnlistedCardText) {
  std::string ids = testing::TempDir() + "ClientGxPciIds_" + std::to_string(getpid());
  ConsoleTestWriteFile(ids,
                       "# comment\n1002  Advanced Micro Devices, Inc. [AMD/ATI]\n\t5159  RV100 [Radeon 7000]\n"
                       "\t\t1002 0908  subsystem\n10de  NVIDIA Corporation\n\t0110  NV11 [GeForce2 MX]\n"
                       "C 03  Display controller\n\t00  VGA compatible controller\n");
  OsPciSetIdsPath(ids.c_str());
  struct Case {
    uint16_t vendor, device;
    const char* text;
  };
  // Device 5159 is listed under vendor 1002 only, so together with 10DE it gets no name: the
  // device is looked up within its vendor's block. For an unknown vendor both name lines are left
  // out, but the empty line after the ids stays.
  const Case cases[] = {
      {0x10DE, 0x0110,
       "Vendor id = 0x10DE\nDevice id = 0x0110\n\nVendor name = NVIDIA Corporation\nDevice name = NV11 [GeForce2 "
       "MX]\n"},
      {0x10DE, 0x5159, "Vendor id = 0x10DE\nDevice id = 0x5159\n\nVendor name = NVIDIA Corporation\n"},
      {0x1234, 0x0003, "Vendor id = 0x1234\nDevice id = 0x0003\n\n"},
  };
  for (const Case& c : cases) {
    char text[1024];
    HardwareUnlistedCardText(c.vendor, c.device, text, sizeof(text));
    EXPECT_STREQ(text, c.text);
  }
  // Room for seven characters and the terminator: a text that is too long is cut, and still
  // terminated.
  char small[8];
  HardwareUnlistedCardText(0x10DE, 0x0110, small, sizeof(small));
  EXPECT_STREQ(small, "Vendor ");
  // Drops the test's path before the file is removed, so that later lookups don't go to a missing
  // file.
  OsPciSetIdsPath(nullptr);
  std::filesystem::remove(ids);
}

// Values reach the variables as text: floats with six decimals, such as "450.000000", and integers
// without any. A setting whose variable isn't registered is passed over and not created, as
// baseMip shows.
TEST_F(DetectTest, ApplyDefaultsWritesTheVideoVariables) {
  ConsoleCommandInitialize();
  CVar_Initialize("Config.ktf");
  const char* names[] = {"farclip",         "lodDist",      "shadowLevel", "alphaLevel",   "frillDensity", "fullAlpha",
                         "doodadAnim",      "trilinear",    "MaxLights",   "pixelShaders", "specular",     "waterLOD",
                         "particleDensity", "unitDrawDist", "SmallCull",   "DistCull"};  // baseMip not registered
  // Each variable starts as "x", which no expected value equals, so a variable that was not
  // written fails the check.
  for (const char* name : names) CVar_Register(name, nullptr, CVAR_FLAG_SAVE, "x", nullptr, 1, false, 0);
  VideoHardwareRec row = Row(1, 2, 3, 4);
  row.m_terrainMipLevel = 1;
  row.m_specular = 1;
  row.m_maxLights = 8;
  HWINFO info{};
  info.m_videoRow = &row;
  info.m_cpuRow = s_cpu0;
  // ConsoleApplyHardwareDefaults takes no argument and reads this global, so it has to be filled
  // first.
  HardwareBuildDefaults(&g_hardwareDefaults, &info);
  ConsoleApplyHardwareDefaults();
  // Goes by position with names: an entry added to one list needs its partner at the same place in
  // the other.
  const char* want[] = {"450.000000", "100.000000", "1", "1", "24",       "0",          "1",        "0",
                        "8",          "1",          "1", "1", "1.000000", "300.000000", "0.040000", "500.000000"};
  for (size_t i = 0; i < sizeof(names) / sizeof(names[0]); ++i)
    EXPECT_STREQ(CVar_Lookup(names[i])->m_stringValue, want[i]) << names[i];
  EXPECT_EQ(CVar_Lookup("baseMip"), nullptr);
  CVar_Destroy();
  ConsoleCommandDestroy();
}

// Once the world's options are registered, the profile's values reach the world, the
// detail doodads, the particles and the device through the options' own checks.
TEST_F(DetectTest, ApplyDefaultsReachTheWorldsOptions) {
  ConsoleCommandInitialize();
  CVar_Initialize("Config.ktf");
  GxDevSetFactory(GxDeviceRecordingCreate);
  // The device has to exist by the time the defaults are applied, because the base mip level ends
  // up in it and is read back with GxDevBaseMip.
  ASSERT_TRUE(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
  WorldRegisterVideoOptions();
  // Level 1 with s_cpu0 is the case that expects farclip 300, frill density 12 and particle
  // density 0.5 in the table test; here the same numbers are looked for where they are used.
  VideoHardwareRec row = Row(1, 2, 1);
  row.m_terrainMipLevel = 0;
  row.m_maxLights = 2;
  row.m_trilinear = 1;
  row.m_baseMipLevel = 1;
  HWINFO info{};
  info.m_videoRow = &row;
  info.m_cpuRow = s_cpu0;
  HardwareBuildDefaults(&g_hardwareDefaults, &info);
  ConsoleApplyHardwareDefaults();
  EXPECT_EQ(300.0f, CWorld::s_farClip);
  EXPECT_EQ(80.0f, CWorld::s_lodDist);
  EXPECT_EQ(0, WorldVideoShadowLevel());
  EXPECT_EQ(0, WorldVideoAlphaLevel());
  EXPECT_EQ(12, DetailDoodadFrillDensity());
  EXPECT_NE(0u, CWorld::s_enables & CWorld::Enable_Trilinear);
  EXPECT_EQ(2, CWorld::s_maxLights);
  EXPECT_EQ(0.5f, ParticleGetDensity());
  EXPECT_EQ(50.0f, CWorld::s_unitDrawDist);
  // An exact comparison: the value travels as the text "0.070000" and must read back as the same
  // float as 0.07f.
  EXPECT_EQ(0.07f, CWorld::s_smallCull);
  EXPECT_EQ(400.0f, CWorld::s_distCull);
  EXPECT_EQ(1u, GxDevBaseMip());
  CVar_Destroy();
  ConsoleCommandDestroy();
  GxDevDestroy(g_theGxDevicePtr);
}

}  // namespace
