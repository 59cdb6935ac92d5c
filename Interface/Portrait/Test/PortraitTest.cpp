// Portraits over a recording device, the texture manager, a texture region and
// units of the object mirror with a recording model layer: the queue of units
// waiting for their models and its events, the temporary pictures, picture
// files, the mask files and the light commands.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "CSimpleFrame.h"
#include "CSimpleTexture.h"
#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "Gx/CGxDevice/CGxTypes.h"
#include "ModelDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Portrait.h"
#include "PortraitInternal.h"
#include "ScriptEventIds.h"
#include "ScriptEvents.h"
#include "Services/Texture/Texture.h"
#include "TestConsole.h"
#include "TestFiles.h"
#include "TestQepWriter.h"
#include "TestRegion.h"
#include "TestTgaWriter.h"
#include "UnitTestTables.h"

using testupdate::Create;
using testupdate::Fields;
using testupdate::Move;

namespace {

const uint64_t kCreature = 0xF130000000000100ull;
const uint64_t kPlayer = 0x0000000000000042ull;
// No test creates an object with this guid, so looking it up finds nothing.
const uint64_t kGone = 0xF130000000000999ull;
const uint32_t kCreatureDisplay = 77;
const char kMaskTga[] = "Interface\\CharacterFrame\\TempPortraitAlphaMaskSmall.tga";
const char kMaskQep[] = "Interface\\CharacterFrame\\TempPortraitAlphaMaskSmall.qep";
// Without an extension, which is how the temporary picture's texture is compared; the files on
// disk end in ".tga".
const char kFemaleOrc[] = "Interface\\CharacterFrame\\TemporaryPortrait-Female-Orc";
// A made-up handle that points at nothing. The model functions installed below hand it out and do
// not look into it.
HMODEL const kModel = reinterpret_cast<HMODEL>(uintptr_t(0x200));

// These four are globals because the model functions and hooks are plain function pointers and
// cannot capture a fixture. SetUp resets them for each test.
bool s_loaded = true;
HCAMERA s_camera = nullptr;
std::vector<std::pair<uint64_t, uint32_t>> s_events;
std::vector<std::pair<std::string, uint32_t>> s_lines;

// Stands in for the game's event signalling and keeps the order of the calls, which the queue test
// compares.
void Signal(uint64_t guid, uint32_t eventId) { s_events.emplace_back(guid, eventId); }
// Collects console output with its colour, so that a test can tell an error from ordinary text.
void Capture(const char* text, uint32_t color) { s_lines.emplace_back(text, color); }

// Built from a range, so zero bytes inside a picture are kept and do not end the string.
std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A 64 x 64 (or other) direct QEP picture of 32-bit pixels, each b = i, g = 7, r = 9, a = 200.
Bytes QepPicture(uint32_t side) {
  QepSpec spec;
  spec.width = spec.height = side;
  Bytes level;
  // Blue counts up from 0 and wraps after 255, so mask byte 1 read from this file is 1.
  for (uint32_t i = 0; i < side * side; ++i) level.insert(level.end(), {uint8_t(i), 7, 9, 200});
  spec.levels.push_back(level);
  return QepBytes(spec);
}

// A colour-mapped 8-bit Targa of side x side whose index of pixel i is i * 3.
Bytes TgaIndexMask(uint16_t side) {
  TgaSpec spec;
  spec.imageType = 1;
  spec.width = spec.height = side;
  spec.depth = 8;
  spec.mapLength = 256;
  for (int i = 0; i < 256; ++i) spec.map.insert(spec.map.end(), {uint8_t(i), uint8_t(i), uint8_t(i)});
  // A step of 3, unlike the QEP's step of 1, makes byte 1 tell which file a mask came from: 3 for
  // the Targa, 1 for the QEP. Values wrap, so pixel 86 (258) holds 2.
  for (uint32_t i = 0; i < uint32_t(side) * side; ++i) spec.data.push_back(uint8_t(i * 3));
  return TgaBytes(spec);
}

class PortraitTest : public RegionTest {
protected:
  // The statics and the model functions are set before a test creates its first unit, since every
  // unit in these tests uses the made-up model.
  void SetUp() override {
    RegionTest::SetUp();
    UnitTestLoadTables();
    objtest::EnterWorld(&m_client);
    s_loaded = true;
    s_camera = nullptr;
    s_events.clear();
    s_lines.clear();
    MODELDOUBLE models = {};
    models.objectCreateModel = [](const char*, uint32_t, uint32_t) { return kModel; };
    // Read at each call, so a test can let the model finish loading halfway through.
    models.modelIsLoaded = [](HMODEL, int32_t) { return s_loaded; };
    // With s_camera null no portrait can be rendered, which is the state each test starts from.
    models.modelGetCamera = [](HMODEL, int32_t) { return s_camera; };
    ModelDoubleInstall(&models);
    const PORTRAITHOOKS hooks = {Signal};
    PortraitSetHooks(&hooks);
    ConsoleSetWriteHandler(Capture);
    // The commands stay registered for the run, as in the game.
    ConsoleTestDestroyAtExit();
    PortraitRegisterLightCommands();
    // The lights outlive a test, so their values are saved here and written back in TearDown.
    for (uint32_t i = 0; i < NUM_PORTRAIT_LIGHTS; ++i) m_lights[i] = PortraitLight(i);
    Load("<Frame name=\"F\"/>");
    // One file for each sex word, all for the race "Orc"; the test of the temporary picture
    // expects them by these names.
    for (const char* sex : {"Male", "Female", "NOSEX"})
      WriteTga(std::string("Interface\\CharacterFrame\\TemporaryPortrait-") + sex + "-Orc.tga", 8, 8);
    m_region = new CSimpleTexture(Frame("F"), DRAWLAYER_ARTWORK, true);
  }
  // Portraits and the region are released while the world and the installed functions still exist.
  void TearDown() override {
    PortraitShutdown();
    delete m_region;
    for (uint32_t i = 0; i < NUM_PORTRAIT_LIGHTS; ++i) PortraitLight(i) = m_lights[i];
    // kModel is no real model, so it is taken off the units before leaving the world destroys
    // them.
    for (CGUnit_C* unit : m_units) unit->m_model = nullptr;
    objtest::LeaveWorld();
    ConsoleSetWriteHandler(nullptr);
    PortraitSetHooks(nullptr);
    ModelDoubleInstall(nullptr);
    RegionTest::TearDown();
  }

  // Creates the unit by an object update and gives it kModel directly, without waiting for a load.
  // The unit is remembered so that TearDown can take the handle away again.
  CGUnit_C* Unit(uint64_t guid, uint8_t typeId, Fields fields) {
    objtest::DispatchUpdate(&m_client, {Create(guid, typeId, Move(), fields)});
    CGUnit_C* unit = static_cast<CGUnit_C*>(ClntObjMgrObjectPtr(guid, __FILE__, __LINE__));
    EXPECT_NE(unit, nullptr);
    if (unit) {
      unit->m_model = kModel;
      m_units.push_back(unit);
    }
    return unit;
  }
  // A female player of the race whose file string is "Orc".
  CGUnit_C* FemaleOrc() { return Unit(kPlayer, 4, {{UNIT_FIELD_BYTES_0, TEST_CORPSE_RACE | 1u << 16}}); }
  // False for a region without a texture, so it also fails when nothing was set.
  bool Shows(const char* file) const { return m_region->m_texture && TextureIsFile(m_region->m_texture, file); }

  NetClient m_client;
  CSimpleTexture* m_region = nullptr;
  std::vector<CGUnit_C*> m_units;
  PORTRAITLIGHT m_lights[NUM_PORTRAIT_LIGHTS];
};

TEST_F(PortraitTest, AQueuedUnitWaitsForItsModelsThenFiresBothEventsOncePerFrameItIsReady) {
  CGUnit_C* unit = Unit(kCreature, 3, {{UNIT_FIELD_DISPLAYID, kCreatureDisplay}});
  // PortraitMarkDirty takes a pointer, so the guid is copied into a variable first.
  const uint64_t guid = unit->GetGUID();
  PortraitMarkDirty(&guid);
  // Marked a second time on purpose: the single pair of events at the end shows that a guid is
  // queued once.
  PortraitMarkDirty(&guid);
  // Holds the model back, so the first update must leave the unit in the queue.
  s_loaded = false;
  PortraitUpdateDirty();
  EXPECT_TRUE(s_events.empty()) << "an attached model still loads";
  // While queued, the region is left as the caller cleared it.
  PortraitSetUnit(m_region, unit);
  EXPECT_EQ(m_region->m_texture, nullptr);
  s_loaded = true;
  PortraitUpdateDirty();
  // A second update after the events must add nothing, which shows that the unit has left the
  // queue.
  PortraitUpdateDirty();
  // The order matters too: the portrait event comes before the model event.
  const std::vector<std::pair<uint64_t, uint32_t>> once = {{guid, EVENT_UNIT_PORTRAIT_UPDATE},
                                                           {guid, EVENT_UNIT_MODEL_CHANGED}};
  EXPECT_EQ(s_events, once) << "marked twice, queued once";
}

TEST_F(PortraitTest, AUnitThatIsGoneIsHandledAtOnceButNothingWhileTheWindowHasNoArea) {
  // The guid has no object, so there is no model to wait for.
  PortraitMarkDirty(&kGone);
  const CGxRect window = m_device->m_defWindowRect;
  // An empty rectangle gives the window no area; the update must then keep the queue instead of
  // dropping it.
  m_device->m_defWindowRect = CGxRect{};
  PortraitUpdateDirty();
  EXPECT_TRUE(s_events.empty());
  m_device->m_defWindowRect = window;
  PortraitUpdateDirty();
  // One portrait event and one model event, fired after the window has its area back.
  EXPECT_EQ(s_events.size(), 2u);
}

TEST_F(PortraitTest, ACreatureWithoutAPortraitCameraGetsNoTextureAndNothingIsCached) {
  CGUnit_C* unit = Unit(kCreature, 3, {{UNIT_FIELD_DISPLAYID, kCreatureDisplay}});
  WriteTga("Interface\\Any.tga", 8, 8);
  // The region gets a texture first, so the null below shows that the request cleared it.
  m_region->SetTexture("Interface\\Any.tga", false);
  PortraitSetUnit(m_region, unit);
  EXPECT_EQ(m_region->m_texture, nullptr);
  // A render clears the scene before it draws, so a count of zero means that none was started.
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Clear), 0u) << "nothing rendered";
}

// A player whose portrait cannot be drawn, without a camera or in a window
// smaller than the picture, shows the temporary picture of its race and sex.
TEST_F(PortraitTest, APlayerThatCannotBeDrawnGetsTheTemporaryPictureOfItsRaceAndSex) {
  CGUnit_C* player = FemaleOrc();
  PortraitSetUnit(m_region, player);
  EXPECT_TRUE(Shows(kFemaleOrc));
  // Emptied between the two halves, so the second check cannot pass on the picture from the first.
  m_region->SetTexture(nullptr, false);
  // Another made-up handle. PortraitRenderModel refuses the small window before it uses the
  // camera.
  s_camera = reinterpret_cast<HCAMERA>(uintptr_t(0x300));
  // 32 pixels cannot hold the 64-pixel picture.
  m_device->m_defWindowRect.maxX = m_device->m_defWindowRect.maxY = 32.0f;
  PortraitSetUnit(m_region, player);
  EXPECT_TRUE(Shows(kFemaleOrc));
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Clear), 0u) << "nothing rendered";
}

// Each row gives a race, a sex and the picture expected, or null where the region must stay empty.
TEST_F(PortraitTest, TheTemporaryPictureNeedsARaceOfTheTableAndASexBelowThree) {
  struct Case {
    uint32_t race, sex;
    const char* file;
  };
  // Sexes 0, 1 and 2 choose Male, Female and NOSEX, and 3 is refused. The race has to be compared
  // whole: 0x1000002 would become 2 if its high byte were dropped.
  const Case cases[] = {
      {TEST_CORPSE_RACE, 1, kFemaleOrc},
      {TEST_CORPSE_RACE, 0, "Interface\\CharacterFrame\\TemporaryPortrait-Male-Orc"},
      {TEST_CORPSE_RACE, 2, "Interface\\CharacterFrame\\TemporaryPortrait-NOSEX-Orc"},
      {TEST_CORPSE_RACE, 3, nullptr},
      {0, 0, nullptr},
      {0x1000002u, 0, nullptr},
      {TEST_PLAYER_RACE, 0, nullptr},  // a race row with an empty file string
  };
  for (const Case& c : cases) {
    // A refused request leaves no trace of its own, so the picture of the previous case has to go
    // first.
    m_region->SetTexture(nullptr, false);
    // Guid 0 belongs to no unit, so the result depends on race and sex alone.
    PortraitSetTemporary(m_region, c.race, c.sex, 0);
    if (c.file)
      EXPECT_TRUE(Shows(c.file)) << c.race << " " << c.sex;
    else
      EXPECT_EQ(m_region->m_texture, nullptr) << c.race << " " << c.sex;
  }
}

TEST_F(PortraitTest, PictureFilesAreCachedByExactPathAndOnlyAPortraitSizedQepIsRead) {
  Write("Interface\\Icons\\Face.qep", AsText(QepPicture(64)));
  // Differs from the file above in the case of one letter, to show that the cache compares paths
  // exactly.
  Write("Interface\\Icons\\face.qep", AsText(QepPicture(64)));
  Write("Interface\\Icons\\Small.qep", AsText(QepPicture(32)));
  PortraitSetFromFile(m_region, "Interface\\Icons\\Face.qep");
  HTEXTURE face = m_region->m_texture;
  ASSERT_NE(face, nullptr);
  // Pictures from files are named "Portrait2", unlike rendered ones, which are named "Portrait1".
  EXPECT_STREQ(TextureGetName(face), "Portrait2");
  m_region->SetTexture(nullptr, false);
  PortraitSetFromFile(m_region, "Interface\\Icons\\Face.qep");
  // The region was emptied in between, so the equal handle comes from the cache.
  EXPECT_EQ(m_region->m_texture, face);
  PortraitSetFromFile(m_region, "Interface\\Icons\\face.qep");
  HTEXTURE other = m_region->m_texture;
  EXPECT_NE(other, face) << "a path of other case is another entry";
  // A missing file or one of another size leaves the region as it was, every time.
  for (const char* path : {"Interface\\Icons\\Missing.qep", "Interface\\Icons\\Small.qep"}) {
    // Asked twice, because the second request may be answered from the entry the first one left.
    for (int request = 0; request < 2; ++request) {
      PortraitSetFromFile(m_region, path);
      EXPECT_EQ(m_region->m_texture, other) << path;
    }
  }
}

// Leaving the world empties the caches; the commands, registered again on the
// next entry, still work, and the lights keep their changes.
TEST_F(PortraitTest, AfterLeavingTheWorldTheCachesAreEmptyAndTheLightsKeepTheirChanges) {
  // Asked for before the file exists, so the caches remember it as missing.
  PortraitSetFromFile(m_region, "Interface\\Icons\\Late.qep");
  EXPECT_EQ(m_region->m_texture, nullptr);
  // 0.25 differs from the initial 0.5 and is exact in binary, so it can be compared with == below.
  ConsoleCommandExecute("PLightDirIntens 1 0.25", false);
  // The file is written after this call, so the texture found later shows that the remembered miss
  // is gone.
  PortraitShutdown();
  PortraitRegisterLightCommands();
  Write("Interface\\Icons\\Late.qep", AsText(QepPicture(64)));
  PortraitSetFromFile(m_region, "Interface\\Icons\\Late.qep");
  EXPECT_NE(m_region->m_texture, nullptr) << "the missing file's entry went with the caches";
  EXPECT_EQ(PortraitLight(1).directIntensity, 0.25f);
  s_lines.clear();
  ConsoleCommandExecute("PLightInfo 1", false);
  // LightInfo writes four lines for a valid index; a command that no longer worked would not.
  EXPECT_EQ(s_lines.size(), 4u);
}

// Each case gives the files present and the first two mask bytes they should lead to.
TEST_F(PortraitTest, TheMaskComesFromTheTargaElseAPortraitSizedQepElseIsOpaque) {
  struct Case {
    const char* what;
    Bytes tga, qep;
    uint8_t first, second;  // mask bytes 0 and 1
  };
  // An empty byte list means that the file is not written. Byte 1 names the source: 3 is the
  // Targa, 1 the QEP and 255 the opaque fallback.
  const Case cases[] = {
      {"no file", {}, {}, 255, 255},
      {"an 8-bit Targa", TgaIndexMask(64), QepPicture(64), 0, 3},
      {"a Targa of another size, then the QEP's blue bytes", TgaIndexMask(32), QepPicture(64), 0, 1},
      {"a QEP of another size", {}, QepPicture(32), 255, 255},
  };
  for (const Case& c : cases) {
    // Removes the files of the previous case, which would otherwise be found first.
    std::filesystem::remove_all(sfiletest::Root() + "inst/Interface/CharacterFrame");
    if (!c.tga.empty()) Write(kMaskTga, AsText(c.tga));
    if (!c.qep.empty()) Write(kMaskQep, AsText(c.qep));
    uint8_t mask[PORTRAIT_PIXELS];
    // 0x55 is none of the expected values, so a byte left unwritten would show.
    memset(mask, 0x55, sizeof(mask));
    // Calls the reader directly, because PortraitGetAlphaMask would keep the first case's mask for
    // all the others.
    PortraitReadAlphaMask(mask);
    EXPECT_EQ(mask[0], c.first) << c.what;
    EXPECT_EQ(mask[1], c.second) << c.what;
  }
}

// Refused lines must print one error and leave light 1 as it was; accepted lines print nothing.
TEST_F(PortraitTest, LightCommandsChangeALightOnlyForAWellFormedLine) {
  struct Case {
    const char* line;
    const char* error;  // null: accepted
  };
  // PLightInfo reports a bad index in words of its own, while the setters call it a syntax error.
  // "nan" does parse as a number and is refused by the test for finite values.
  const Case cases[] = {
      {"PLightInfo 2", "Invalid index"},
      {"PLightInfo -1", "Invalid index"},
      {"PLightEnable 2 1", "Invalid syntax"},
      {"PLightEnable 1", "Invalid syntax"},
      {"PLightEnable -1 1", "Invalid syntax"},
      {"PLightOmni x 1", "Invalid syntax"},
      {"PLightDirPos 0 0 0 0", "Invalid syntax"},  // a light needs a direction
      {"PLightDirPos 0 nan 1 1", "Invalid syntax"},
      {"PLightAmbColor 0 1 1", "Invalid syntax"},
      {"PLightDirIntens 1", "Invalid syntax"},
      {"PLightEnable 1 0", nullptr},
      {"PLightDirPos 1 0 0 2", nullptr},
      {"PLightAmbIntens 0 0.5", nullptr},
  };
  for (const Case& c : cases) {
    s_lines.clear();
    // A copy and not a reference, so it keeps the values from before the command.
    const PORTRAITLIGHT before = PortraitLight(1);
    // The result is 1 for refused and accepted lines alike; the console text tells them apart.
    EXPECT_EQ(ConsoleCommandExecute(c.line, false), 1) << c.line;
    if (c.error) {
      ASSERT_EQ(s_lines.size(), 1u) << c.line;
      EXPECT_EQ(s_lines[0], std::make_pair(std::string(c.error), uint32_t(ERROR_COLOR))) << c.line;
      EXPECT_EQ(memcmp(&before, &PortraitLight(1), sizeof(before)), 0) << c.line;
    } else {
      EXPECT_TRUE(s_lines.empty()) << c.line;
    }
  }
  // Checked after the loop, so these are the effects of the three accepted lines together.
  EXPECT_EQ(PortraitLight(1).enabled, 0);
  EXPECT_EQ(PortraitLight(1).position.z, 2.0f);
  EXPECT_EQ(PortraitLight(0).ambientIntensity, 0.5f);
  CGxLight light;
  // PLightEnable 1 0 has switched the light off, so there is no device light to fill although its
  // direction, (0, 0, 2), is a proper one.
  EXPECT_FALSE(PortraitDeviceLight(1, &light)) << "switched off";
}

// Also pins down light 0's initial values and the two decimals they are printed with.
TEST_F(PortraitTest, LightInfoShowsLightZeroWithoutAnArgument) {
  ConsoleCommandExecute("PLightInfo", false);
  const std::vector<std::pair<std::string, uint32_t>> lines = {
      {"Portrait light 0(omni) is on", DEFAULT_COLOR},
      {"Position: (1.00, 0.50, 1.00)", DEFAULT_COLOR},
      {"Ambient intensity: 0.33, RGB: (0.25, 0.75, 1.00)", DEFAULT_COLOR},
      {"Directional intensity: 3.00, RGB: (0.99, 0.66, 0.33)", DEFAULT_COLOR},
  };
  EXPECT_EQ(s_lines, lines);
}

// Colour bytes are the low 8 bits of c * 255 rounded; negative colours are 0; the
// vector becomes a unit vector.
TEST_F(PortraitTest, TheDeviceLightTakesColourBytesAndAUnitVector) {
  // Red 2.0 scales to 510, whose low byte is 254, and blue 1.0 to 255.
  ConsoleCommandExecute("PLightAmbColor 0 2.0 0 1", false);
  // Red -0.5 becomes 0 and green 0.5 becomes 128. Blue 1e30 is finite, so the command accepts it
  // and the conversion has to bound it.
  ConsoleCommandExecute("PLightDirColor 0 -0.5 0.5 1e30", false);
  // The length is 5, so the unit vector is (0, 0.6, 0.8).
  ConsoleCommandExecute("PLightDirPos 0 0 3 4", false);
  CGxLight light;
  ASSERT_TRUE(PortraitDeviceLight(0, &light));
  EXPECT_EQ(light.m_ambColor.r, 254);
  EXPECT_EQ(light.m_ambColor.b, 255);
  EXPECT_EQ(light.m_ambColor.a, 255);
  EXPECT_EQ(light.m_dirColor.r, 0);
  EXPECT_EQ(light.m_dirColor.g, 128);
  // Scaling by 1/5 rounds in float, hence a tolerance instead of equality.
  EXPECT_NEAR(light.m_position.y, 0.6f, 1e-6f);
  EXPECT_NEAR(light.m_position.z, 0.8f, 1e-6f);
  EXPECT_EQ(light.m_isPoint, 1);
}

// Needs no fixture, since it looks at the event names and at nothing of the world.
TEST(PortraitEvents, TheEventIdsAreThoseOfTheGameUnitEvents) {
  // Called before g_scriptEventNames is read below.
  ScriptEventNames();
  EXPECT_STREQ(g_scriptEventNames[EVENT_UNIT_PORTRAIT_UPDATE], "UNIT_PORTRAIT_UPDATE");
  EXPECT_STREQ(g_scriptEventNames[EVENT_UNIT_MODEL_CHANGED], "UNIT_MODEL_CHANGED");
}

}  // namespace
