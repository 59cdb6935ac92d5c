/*
 * Checks the graphics settings from the console variables to the running device. Variables fill a
 * pending format, the device start fits it to the monitor and the card's recommendation, and a
 * refusal by the device leads to a lower format or back to the last good one. The monitor, the
 * card and the device are fakes whose limits are file-level variables that a test changes as it
 * goes. Start() has to run before StartDevice(), because it loads the settings file and registers
 * the variables that the device start reads.
 */
#include "ConsoleClient.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "ClientDBRecords.h"
#include "ClientHardware.h"
#include "ConsoleClientInternal.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "SReg.h"
#include "TestConsole.h"

namespace {

// The monitor's modes. They are fetched anew when a resolution is checked, so a test can swap the
// monitor between two settings.
std::vector<CGxMonitorMode> s_modes;
void TestModes(TSGrowableArray<CGxMonitorMode>* modes) {
  for (const CGxMonitorMode& m : s_modes) *modes->New() = m;
}

CGxMonitorMode Mode(int32_t w, int32_t h, uint32_t bpp, uint32_t hz) {
  CGxMonitorMode m;
  m.m_size = {w, h};
  m.m_bpp = bpp;
  m.m_refreshRate = hz;
  return m;
}

// A recording device that accepts only formats up to a colour and depth format.
uint32_t s_maxColor = 3, s_maxDepth = 7, s_tmus = 2;
class LimitedDevice : public CGxDeviceRecording {
public:
  explicit LimitedDevice(const CGxCaps* caps) : CGxDeviceRecording(caps) {}
  // Returning 0 refuses the format. The base class isn't called then, so the recording device
  // doesn't take the refused format over.
  int32_t DeviceSetFormat(const CGxFormat& format) override {
    if (format.m_colorFormat > s_maxColor || format.m_depthFormat > s_maxDepth) return 0;
    return CGxDeviceRecording::DeviceSetFormat(format);
  }
};
CGxDevice* LimitedFactory(uint32_t) {
  CGxCaps caps{};
  caps.m_numTmus = s_tmus;
  return new LimitedDevice(&caps);
}

// The ids of s_rows[2], so detection finds a listed card unless a test changes them.
uint16_t s_vendor = 0x1002, s_device = 0x5159;
bool FakePci(uint16_t* vendor, uint16_t* device) {
  *vendor = s_vendor;
  *device = s_device;
  return true;
}

// The video table during each test. A test may still edit a row after SetUp, as the one for the
// settings file does with row 2, and expects the next detection to see it.
VideoHardwareRec s_rows[3];

// Puts the fakes in place and resets the console's graphics state, which outlives a single test,
// so that no test sees the formats or overrides of the one before.
class ConsoleClientTest : public ConsoleTestBase {
protected:
  void SetUp() override {
    ConsoleTestBase::SetUp();
    // The list holds the edge cases: 1024x768 with 60 and 70 Hz only, no 1152x864 or 1600x1200,
    // one widescreen size that is accepted, and two sizes, 2560x1080 and 512x384, that
    // gxResolution refuses.
    s_modes = {Mode(640, 480, 16, 60),   Mode(640, 480, 32, 60),   Mode(800, 600, 32, 60),  Mode(800, 600, 32, 75),
               Mode(1024, 768, 32, 60),  Mode(1024, 768, 32, 70),  Mode(1280, 800, 32, 60), Mode(1280, 1024, 32, 60),
               Mode(1920, 1080, 32, 60), Mode(2560, 1080, 32, 60), Mode(512, 384, 32, 60)};
    ConsoleSetMonitorSource(TestModes, nullptr);
    s_maxColor = 3;
    s_maxDepth = 7;
    s_tmus = 2;
    GxDevSetFactory(LimitedFactory);
    HardwareSetPciDetect(FakePci);
    s_rows[0] = VideoHardwareRec{};
    s_rows[1] = VideoHardwareRec{};
    s_rows[1].m_vendorID = 0xFFFF;
    s_rows[2] = VideoHardwareRec{};
    s_rows[2].m_vendorID = 0x1002;
    s_rows[2].m_deviceID = 0x5159;
    // Index 4 of the recommended formats: 1024x768 with colour format 1 and depth format 5.
    s_rows[2].m_formatIdx = 4;
    // Pairs of slot and value. Slot 1 is valid, slot 9 is out of range and must be dropped.
    s_rows[2].m_oglOverrides = "1,0;9,5";
    // Rows 0 and 1 were zeroed and hold null text pointers; each row gets real strings, whichever
    // one detection picks.
    for (VideoHardwareRec& r : s_rows) {
      if (!r.m_oglOverrides) r.m_oglOverrides = "";
      r.m_d3dOverrides = "";
    }
    HardwareSetVideoTable(s_rows, 3);
    CONSOLEGXSTATE& s = ConsoleGxState();
    for (uint32_t i = 0; i < CONSOLE_NUM_GX_OVERRIDES; ++i) s.overrideSet[i] = false;
    s.pending = s.lastGood = ConsoleGxMinimumFormat();
    // Commands have to be up before Start() initializes the variables; TearDown goes the other way
    // round.
    ConsoleCommandInitialize();
  }
  // The device goes first, then the variables, then the commands. The table, the probe and the
  // monitor source are cleared so that nothing keeps pointing at this file's fakes.
  void TearDown() override {
    ConsoleDeviceDestroy();
    CVar_Destroy();
    ConsoleCommandDestroy();
    HardwareSetVideoTable(nullptr, 0);
    HardwareSetPciDetect(nullptr);
    ConsoleSetMonitorSource(nullptr, nullptr);
    ConsoleTestBase::TearDown();
  }
  // The file has to be written before CVar_Initialize loads it. ConsoleGxRegister comes last, as
  // the stored values are checked while the variables are registered.
  void Start(const std::string& config) {
    ConsoleTestWriteFile(ConsoleTestPrefPath() + "/KTF/Config.ktf", config);
    CVar_Initialize("Config.ktf");
    ConsoleGxRegister();
  }
  // Tells whether the variable took the value, by watching its m_modified counter. The output is
  // cleared first, so a following ConsoleTestSaw finds only the messages of this call. The
  // variable must be registered, since the lookup isn't checked for null.
  bool Set(const char* name, const char* value) {
    ConsoleTestClearOutput();
    CVar* var = CVar_Lookup(name);
    uint32_t before = var->m_modified;
    CVar_Set(var, value, true, false, false);
    return var->m_modified != before;
  }
  // Runs the device start with the stderr and stdout chatter swallowed.
  void StartDevice() {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    ConsoleDeviceInitialize("Kelvoran", 1);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
  }
};

// Each accepted size of the fake monitor appears once, however many refresh rates or colour depths
// it is listed with.
const char s_wideList[] =
    "invalid resolution, must be one of 640x480, 800x600, 1024x768, 1280x800, 1280x1024, 1920x1080";

// The cases run in order on one pending format. A refused value leaves it alone, so at the end it
// holds the last accepted value of each variable.
TEST_F(ConsoleClientTest, SettingsIntoThePendingFormat) {
  Start("");
  struct Case {
    const char* var;
    const char* value;
    bool accepted;
    const char* message;
  };
  const Case cases[] = {
      {"gxColorBits", "24", true, "set pending gxRestart"},
      {"gxColorBits", "30", true, "set pending gxRestart"},
      {"gxColorBits", "32", false, "Color bits must be 16, 24, or 30"},
      {"gxColorBits", "13", false, "Color bits must be 16, 24, or 30"},
      {"gxColorBits", "abc", false, "Color bits must be 16, 24, or 30"},
      {"gxDepthBits", "32", true, "set pending gxRestart"},
      {"gxDepthBits", "30", false, "Depth bits must be 16, 24, or 32"},
      {"gxRefresh", "85", true, "set pending gxRestart"},
      {"gxRefresh", "144", false,
       "unsupported refresh rate, must be one of 60, 70, 72, 75, 85, 90, 100, 120, 160, 180, 200"},
      {"gxApi", "opengl", true, nullptr},
      {"gxApi", "Direct3D", true, nullptr},
      {"gxApi", "vulkan", false, "unsupported api, must be one of 'OpenGL', 'Direct3D'"},
      {"gxResolution", "1280x800", true, "set pending gxRestart"},
      {"gxResolution", "1920x1080", true, "set pending gxRestart"},
      {"gxResolution", "2560x1080", false, s_wideList},
      {"gxResolution", "512x384", false, s_wideList},
      {"gxResolution", "abc", false, s_wideList},
      {"gxResolution", "1280x800", true, "set pending gxRestart"},
      {"gxVSync", "0", true, "set pending gxRestart"},
      {"gxWindow", "1", true, "set pending gxRestart"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.var) + " " + c.value);
    EXPECT_EQ(Set(c.var, c.value), c.accepted);
    // A case without a message expects silence: gxApi is taken without the note about a pending
    // restart.
    if (c.message) {
      EXPECT_TRUE(ConsoleTestSaw(c.message)) << ConsoleTestOutputText();
    } else {
      EXPECT_TRUE(ConsoleTestOutput().empty());
    }
  }
  const CGxFormat& p = ConsoleGxPendingFormat();
  // The format stores indexes, not bits: 30 colour bits are 3, and 32 depth bits are 7.
  EXPECT_EQ(p.m_colorFormat, 3u);
  EXPECT_EQ(p.m_depthFormat, 7u);
  EXPECT_EQ(p.m_refreshRate, 85u);
  EXPECT_EQ(p.m_size.x, 1280);
  EXPECT_EQ(p.m_size.y, 800);
  EXPECT_EQ(p.m_vsync, 0);
  EXPECT_EQ(p.m_window, 1);
  // Latched: the value waits until applied.
  EXPECT_STREQ(CVar_Lookup("gxColorBits")->m_stringValue, "16");
  ConsoleApplyGxLatched();
  EXPECT_STREQ(CVar_Lookup("gxColorBits")->m_stringValue, "30");

  // Without widescreen support the fixed list applies.
  Set("widescreen", "0");
  EXPECT_FALSE(Set("gxResolution", "1280x800"));
  EXPECT_TRUE(
      ConsoleTestSaw("invalid resolution, must be one of 640x480, 800x600, 1024x768, 1152x864, 1280x960, "
                     "1280x1024, 1600x1200"));
  EXPECT_TRUE(Set("gxResolution", "1152x864"));
  // A graphics layer that lists no modes leaves the fixed list.
  Set("widescreen", "1");
  s_modes.clear();
  EXPECT_TRUE(Set("gxResolution", "1600x1200"));
}

// Stored values go through the same checks as typed ones. "abc" and "13" are refused and replaced
// by the defaults, while "75hz" is read up to its first letter and the variable's text becomes
// "75".
TEST_F(ConsoleClientTest, DamagedSettingsFallBackToTheDefaults) {
  Start("SET gxResolution \"abc\"\nSET gxColorBits \"13\"\nSET gxRefresh \"75hz\"\nSET gxDepthBits \"24\"\n");
  EXPECT_STREQ(CVar_Lookup("gxResolution")->m_stringValue, "640x480");
  EXPECT_STREQ(CVar_Lookup("gxColorBits")->m_stringValue, "16");
  EXPECT_STREQ(CVar_Lookup("gxRefresh")->m_stringValue, "75");
  EXPECT_STREQ(CVar_Lookup("gxDepthBits")->m_stringValue, "24");
  EXPECT_TRUE(ConsoleTestSaw("gxColorBits: stored value \"13\" is not valid, using the default \"16\""));
  const CGxFormat& p = ConsoleGxPendingFormat();
  EXPECT_EQ(p.m_size.x, 640);
  EXPECT_EQ(p.m_colorFormat, 0u);
  EXPECT_EQ(p.m_depthFormat, 5u);
  EXPECT_EQ(p.m_refreshRate, 75u);
}

// A monitor without the coded default size still gets every graphics variable
// written by the first exit (the settings file then holds the default).
TEST_F(ConsoleClientTest, FirstExitSavesEveryGraphicsVariable) {
  // The only mode is not the default 640x480, so the default would fail the check against the
  // monitor's list.
  s_modes = {Mode(1280, 1024, 32, 60)};
  // Start() isn't used here because it writes a settings file, and this test needs a start without
  // one.
  ConsoleTestResetKtf();
  CVar_Initialize("Config.ktf");
  ConsoleGxRegister();
  EXPECT_STREQ(CVar_Lookup("gxResolution")->m_stringValue, "640x480");
  // A setting that was never stored takes its default quietly; it must not be reported as a
  // damaged value.
  EXPECT_FALSE(ConsoleTestSaw("gxResolution: stored value \"\" is not valid, using the default \"640x480\""));
  ASSERT_TRUE(CVar_SaveConfig());
  std::string saved = ConsoleTestReadFile(ConsoleTestPrefPath() + "/KTF/Config.ktf");
  for (const char* name : {"gxColorBits", "gxDepthBits", "gxResolution", "gxRefresh", "gxApi", "gxVSync", "gxWindow",
                           "gxOverride", "hwDetect", "widescreen"})
    EXPECT_NE(saved.find(std::string("SET ") + name + " \""), std::string::npos) << name << "\n" << saved;
}

// The size is settled first, then the refresh rate. A size the monitor lacks goes down to the next
// standard size it offers, and a rate missing for that size becomes the lowest one listed. From
// 1440x900 the result is 1024x768, because 1280x800 would fit but is not a standard size.
TEST_F(ConsoleClientTest, ValidateFormatMonitor) {
  // ValidateFormatMonitor works on the list read here; without a device start the test has to read
  // it itself.
  ConsoleReadMonitorModes();
  struct Case {
    int32_t w, h;
    uint32_t color, hz;
    int32_t wantW, wantH;
    uint32_t wantHz;
  };
  const Case cases[] = {
      {1024, 768, 1, 60, 1024, 768, 60},
      {1024, 768, 1, 75, 1024, 768, 60},  // only 60 and 70: the lowest
      {1152, 864, 1, 60, 1024, 768, 60},  // missing: the next standard size offered
      {1600, 1200, 1, 60, 1280, 1024, 60},
      {1280, 800, 1, 60, 1280, 800, 60},
      {1440, 900, 1, 60, 1024, 768, 60},  // 1152x864 is smaller but missing: on to 1024x768
      {640, 480, 0, 75, 640, 480, 60},
      {320, 200, 0, 60, 320, 200, 60},  // nothing smaller: unchanged, no refresh found
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "@" << c.hz);
    CGxFormat f = ConsoleGxMinimumFormat();
    f.m_size = {c.w, c.h};
    f.m_colorFormat = c.color;
    f.m_refreshRate = c.hz;
    ValidateFormatMonitor(f);
    EXPECT_EQ(f.m_size.x, c.wantW);
    EXPECT_EQ(f.m_size.y, c.wantH);
    EXPECT_EQ(f.m_refreshRate, c.wantHz);
  }
}

TEST_F(ConsoleClientTest, RaiseStepDownAndOverrides) {
  struct Step {
    uint32_t color, depth;
    bool more;
    uint32_t nextColor, nextDepth;
  };
  // Depth goes down first: 3/7 becomes 3/6. At depth 4 the colour drops instead, and 3/4 starts
  // again with the full depth as 2/7, but 1/4 keeps its depth and becomes 0/4. Colour 0 is the
  // end: the result is false and the format stays as it was.
  const Step steps[] = {{3, 7, true, 3, 6}, {3, 4, true, 2, 7},  {1, 4, true, 0, 4},
                        {1, 5, true, 1, 4}, {0, 7, false, 0, 7}, {0, 4, false, 0, 4}};
  for (const Step& s : steps) {
    CGxFormat f = ConsoleGxMinimumFormat();
    f.m_colorFormat = s.color;
    f.m_depthFormat = s.depth;
    EXPECT_EQ(ConsoleFormatStepDown(f), s.more) << s.color << "/" << s.depth;
    EXPECT_EQ(f.m_colorFormat, s.nextColor);
    EXPECT_EQ(f.m_depthFormat, s.nextDepth);
  }
  CGxFormat f = ConsoleGxMinimumFormat();
  ConsoleFormatRaise(f, HardwareRecommendedFormat(0));
  EXPECT_EQ(f.m_size.x, 640);
  EXPECT_EQ(f.m_depthFormat, 4u);
  // Entry 4 is 1024x768, yet the size is raised no further than 800x600; colour and depth are
  // taken over in full.
  ConsoleFormatRaise(f, HardwareRecommendedFormat(4));
  EXPECT_EQ(f.m_size.x, 800);
  EXPECT_EQ(f.m_size.y, 600);
  EXPECT_EQ(f.m_depthFormat, 5u);
  EXPECT_EQ(f.m_colorFormat, 1u);

  ConsoleParseGxOverrides("1,0;9,5");
  // A second call adds to the first, so slot 1 stays set. The space around the separator is
  // accepted; a negative slot, a slot that isn't a number and a pair without a value are dropped
  // one by one without losing the rest.
  ConsoleParseGxOverrides("3,2 ; -1,4;x,1;5,");
  // Starts at a number that no override uses, so the 0 of slot 1 is seen to be really written.
  uint32_t value = 99;
  EXPECT_TRUE(ConsoleGxOverride(1, &value));
  EXPECT_EQ(value, 0u);
  EXPECT_TRUE(ConsoleGxOverride(3, &value));
  EXPECT_EQ(value, 2u);
  for (uint32_t slot : {0u, 2u, 4u, 5u, 9u}) EXPECT_FALSE(ConsoleGxOverride(slot, &value)) << slot;
}

// With no recorded hardware the start detects the card, takes format 4 of row 2 in place of the
// defaults, writes it to the variables and sets hwDetect to 0.
TEST_F(ConsoleClientTest, FirstStartTakesTheRecommendation) {
  SRegDeleteKey("Kelvoran\\Client");
  Start("");
  StartDevice();
  ASSERT_NE(g_theGxDevicePtr, nullptr);
  const CGxFormat& f = GxDevFormat();
  EXPECT_EQ(f.m_size.x, 1024);
  EXPECT_EQ(f.m_size.y, 768);
  EXPECT_EQ(f.m_colorFormat, 1u);
  EXPECT_EQ(f.m_depthFormat, 5u);
  EXPECT_EQ(f.m_refreshRate, 60u);
  EXPECT_EQ(f.m_flag0, 1);
  // The recommended format has 0 here, so the 1 is set on the way to the device.
  EXPECT_EQ(f.m_flag1, 1);
  EXPECT_STREQ(CVar_Lookup("gxResolution")->m_stringValue, "1024x768");
  EXPECT_STREQ(CVar_Lookup("gxColorBits")->m_stringValue, "24");
  EXPECT_STREQ(CVar_Lookup("hwDetect")->m_stringValue, "0");
  uint32_t value = 9;
  EXPECT_TRUE(ConsoleGxOverride(1, &value));  // the row's OpenGL overrides
  EXPECT_FALSE(ConsoleGxOverride(9, &value));
}

TEST_F(ConsoleClientTest, SecondStartKeepsThePlayersFormatAndStepsDown) {
  SRegDeleteKey("Kelvoran\\Client");
  Start("");
  StartDevice();
  // Ends the first run by hand in the order of TearDown. The registry is left alone, so the second
  // start finds known hardware and keeps the format in the settings file.
  ConsoleDeviceDestroy();
  CVar_Destroy();
  ConsoleCommandDestroy();
  ConsoleCommandInitialize();
  s_maxDepth = 5;  // 32-bit depth is refused: one step down
  Start(
      "SET gxResolution \"800x600\"\nSET gxColorBits \"30\"\nSET gxDepthBits \"32\"\nSET gxRefresh \"75\"\n"
      "SET hwDetect \"0\"\nSET gxWindow \"1\"\n");
  StartDevice();
  ASSERT_NE(g_theGxDevicePtr, nullptr);
  const CGxFormat& f = GxDevFormat();
  EXPECT_EQ(f.m_size.x, 800);
  EXPECT_EQ(f.m_refreshRate, 75u);
  EXPECT_EQ(f.m_colorFormat, 3u);
  // Following ConsoleFormatStepDown, 3/7 goes to 3/6 and then to 3/5, the first depth within the
  // limit. The colour is never lowered, and gxDepthBits is brought in line with the result.
  EXPECT_EQ(f.m_depthFormat, 5u);
  EXPECT_EQ(f.m_window, 1);
  EXPECT_STREQ(CVar_Lookup("gxDepthBits")->m_stringValue, "24");
  EXPECT_EQ(ConsoleGxLastGoodFormat().m_depthFormat, 5u);

  // gxRestart applies a new pending format, and falls back when the device refuses it.
  Set("gxResolution", "1024x768");
  EXPECT_EQ(ConsoleCommandExecute("gxRestart", false), 1);
  EXPECT_EQ(GxDevFormat().m_size.x, 1024);
  EXPECT_STREQ(CVar_Lookup("gxResolution")->m_stringValue, "1024x768");
  // The device still refuses depth formats above 5. Unlike the first start, a restart doesn't look
  // for a lower format but returns to the last good one and resets the variable.
  Set("gxDepthBits", "32");
  ConsoleTestClearOutput();
  // The result is 1 although the format was refused: it says that the command ran, not that the
  // mode was set.
  EXPECT_EQ(ConsoleCommandExecute("gxRestart", false), 1);
  EXPECT_TRUE(ConsoleTestSaw("unable to set requested display mode"));
  EXPECT_EQ(GxDevFormat().m_depthFormat, 5u);
  EXPECT_STREQ(CVar_Lookup("gxDepthBits")->m_stringValue, "24");
}

// The player's settings are saved as set: neither a recommendation the player did not
// ask for (a first start, a file without hwDetect) nor a format the device fell back
// to for this run is written over them; an asked-for detection is.
TEST_F(ConsoleClientTest, TheSettingsFileKeepsWhatThePlayerSet) {
  struct Case {
    const char* config;
    bool firstStart;
    bool lacks1024;  // the monitor lists no 1024x768: the device falls back to 800x600
    int32_t wantWidth;
    const char* wantSaved;
  };
  // In the third case widescreen 0 makes registration use the fixed list, so 1024x768 is accepted
  // there and only the device start lowers it to 800x600; the file keeps 1024x768. In the fifth
  // case hwDetect 1 asks for detection, so the card's 640x480 is both used and saved.
  const Case cases[] = {
      {"SET gxResolution \"1024x768\"\nSET widescreen \"0\"\n", true, false, 1024, "1024x768"},
      {"SET gxResolution \"1024x768\"\nSET widescreen \"0\"\n", false, false, 1024, "1024x768"},
      {"SET gxResolution \"1024x768\"\nSET widescreen \"0\"\nSET hwDetect \"0\"\n", false, true, 800, "1024x768"},
      // Refused at registration (widescreen lists the monitor's sizes): the default for the run.
      {"SET gxResolution \"1024x768\"\nSET hwDetect \"0\"\n", false, true, 640, "1024x768"},
      {"SET gxResolution \"1024x768\"\nSET hwDetect \"1\"\n", false, false, 640, "640x480"},
      {"", true, false, 640, "640x480"},
  };
  s_rows[2].m_formatIdx = 0;  // the card's recommendation: 640x480
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    SRegDeleteKey("Kelvoran\\Client");
    // Running detection once beforehand stores the hardware in the registry, so the start that
    // follows is not a first one.
    if (!c.firstStart) {
      HWINFO info;
      bool changed = false;
      DetectHardware(&info, &changed);
    }
    // Has to be set before Start(), because with widescreen on, registration already checks the
    // stored size against these modes.
    s_modes = {Mode(640, 480, 32, 60), Mode(800, 600, 32, 60), Mode(1280, 1024, 32, 60)};
    if (!c.lacks1024) s_modes.push_back(Mode(1024, 768, 32, 60));
    Start(c.config);
    StartDevice();
    ASSERT_NE(g_theGxDevicePtr, nullptr);
    EXPECT_EQ(GxDevFormat().m_size.x, c.wantWidth);
    ASSERT_TRUE(CVar_SaveConfig());
    std::string saved = ConsoleTestReadFile(ConsoleTestPrefPath() + "/KTF/Config.ktf");
    EXPECT_NE(saved.find(std::string("SET gxResolution \"") + c.wantSaved + "\""), std::string::npos) << saved;
    // Ends the case like TearDown, then brings the commands up again. The last pass does so too,
    // since TearDown expects them to be there.
    ConsoleDeviceDestroy();
    CVar_Destroy();
    ConsoleCommandDestroy();
    ConsoleCommandInitialize();
  }
}

// A value for this run shows in the variable while the file keeps the one before,
// until the player sets one.
TEST_F(ConsoleClientTest, AValueForTheRunIsNotSaved) {
  Start("SET gxDepthBits \"32\"\n");
  CVar* depth = CVar_Lookup("gxDepthBits");
  CVar_SetForRun(depth, "24");
  // The variable is latched, so the value for the run shows only once it is applied.
  CVar_ApplyLatched(depth);
  EXPECT_STREQ(depth->m_stringValue, "24");
  // This second value is still waiting when the file is saved; neither it nor the applied "24" may
  // replace the stored "32".
  CVar_SetForRun(depth, "16");
  ASSERT_TRUE(CVar_SaveConfig());
  EXPECT_NE(ConsoleTestReadFile(ConsoleTestPrefPath() + "/KTF/Config.ktf").find("SET gxDepthBits \"32\""),
            std::string::npos);
  EXPECT_TRUE(Set("gxDepthBits", "24"));
  ASSERT_TRUE(CVar_SaveConfig());
  EXPECT_NE(ConsoleTestReadFile(ConsoleTestPrefPath() + "/KTF/Config.ktf").find("SET gxDepthBits \"24\""),
            std::string::npos);
}

TEST_F(ConsoleClientTest, NoUsableDeviceFailsTheStart) {
  Start("");
  // A device with one texture unit is turned down as unsupported, whatever formats it would
  // accept.
  s_tmus = 1;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ConsoleDeviceInitialize("Kelvoran", 1));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Your 3D accelerator card is not supported by Kelvoran"),
            std::string::npos);
  // A failed start leaves no device behind, so the second attempt below begins from nothing.
  EXPECT_EQ(g_theGxDevicePtr, nullptr);
  s_tmus = 2;
  // The lowest step is colour 0 with depth 4, so a depth limit of 3 refuses each format until no
  // step is left.
  s_maxColor = 0;
  s_maxDepth = 3;  // nothing is accepted
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ConsoleDeviceInitialize("Kelvoran", 1));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Kelvoran: Kelvoran was unable to start up 3D acceleration."),
            std::string::npos);
}

TEST_F(ConsoleClientTest, RestartWithoutDeviceDoesNothing) {
  Start("");
  // The command is known and runs, hence 1, but it must not create a device of its own.
  EXPECT_EQ(ConsoleCommandExecute("gxRestart", false), 1);
  EXPECT_EQ(g_theGxDevicePtr, nullptr);
}

}  // namespace
