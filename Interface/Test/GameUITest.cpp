/*
 * Runs the whole life of the game interface against small files written for the purpose: load,
 * world entry and exit, reload, and shutdown. The UIParent frame in those files appends each event
 * it hears to the script global seen, so a test can read the order of events from one string. Heap
 * size and clock come from variables the tests set, and other steps are observed through recorders
 * and hooks. GameUIInitialize comes before world entry, and GameUIReload stands for one idle pass,
 * which reloads only on request but also checks the script heap.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "AddOns/AddOns.h"
#include "CSimpleTexture.h"
#include "ConsoleVar.h"
#include "FrameScript.h"
#include "FrameXML.h"
#include "GameUI.h"
#include "GameUIObjects.h"
#include "GameUIServices.h"
#include "GameUITestSupport.h"
#include "GameUIWorldViewHooks.h"
#include "ModelDouble.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "RecordingModel.h"
#include "SLog.h"
#include "SimpleFrameRegistry.h"
#include "StepDouble.h"
#include "Tutorials.h"
#include "UIBindings.h"
#include "UnitNamePlates.h"

namespace {

// The handler starts seen from an empty string when the global is still nil. The unknown element
// at the end is there to be met by the loader, and UIParent and GameTooltip must load in spite of
// it.
const char kFrames[] =
    "<Ui><Frame name='UIParent'><Scripts><OnLoad>"
    "this:RegisterEvent('VARIABLES_LOADED') this:RegisterEvent('PLAYER_ENTERING_WORLD') "
    "this:RegisterEvent('PLAYER_LEAVING_WORLD') this:RegisterEvent('MEMORY_EXHAUSTED')"
    "</OnLoad><OnEvent>seen = (seen or '') .. event .. ';'</OnEvent></Scripts></Frame>"
    "<Frame name='GameTooltip'/><Unknown/></Ui>";

// The probes are plain functions without captures, so the values they return have to live outside
// the fixture.
uint32_t s_heapKB = 0;
uint32_t s_tick = 0;

class GameUITest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    m_recorder.Stop();
    // Missing.xml is listed but never written, which gives the loader a file it can't open.
    WriteGameFile("Interface\\FrameXML\\FrameXML.toc", "## Interface: 26\n## Title: test\nUIParent.xml\nMissing.xml\n");
    // The version is read again here because the toc has just been written; a test that changes
    // the toc must repeat this call.
    AddOnsReadInterfaceVersion();
    WriteGameFile("Interface\\FrameXML\\UIParent.xml", kFrames);
    WriteGameFile("Interface\\FrameXML\\GlobalStrings.lua", "HELLO_TEXT = 'hello'");
    WriteGameFile("Interface\\FrameXML\\Bindings.xml", "<Bindings><Binding name='JUMP'>x = 1</Binding></Bindings>");
    // Logs of an earlier test would otherwise satisfy the searches, since Log() looks under this
    // path first.
    std::filesystem::remove_all(ConsoleTestPrefPath() + "/Logs");
    CVar_Initialize("GameUITest.ktf");
    FrameXMLRegisterBuiltins();
    s_heapKB = 0;
    // A clock that starts at 1000 makes deadlines easy to tell from 0, which means that none is
    // set.
    s_tick = 1000;
    GameUISetHeapProbe([] { return s_heapKB; });
    GameUISetTickProbe([] { return s_tick; });
  }
  void TearDown() override {
    // Some tests shut the interface down themselves, so this runs only if it is still loaded. It
    // comes first, while the frame factories, the frame registry and the console variables still
    // exist.
    if (GameUIIsLoaded()) GameUIShutdown();
    GameUISetHeapProbe(nullptr);
    GameUISetTickProbe(nullptr);
    FrameXML_UnregisterFactories();
    SimpleFrameRegistry_Destroy();
    CVar_Destroy();
    UiTest::TearDown();
  }
  // Returns the first log found, or the word "none", which then appears in the message of a failed
  // search.
  std::string Log() {
    for (const std::string& dir : {ConsoleTestPrefPath(), ConsoleTestInstallPath()}) {
      std::string path = dir + "/Logs/FrameXML.log";
      if (ConsoleTestFileExists(path)) return ConsoleTestReadFile(path);
    }
    return "none";
  }
};

}  // namespace

TEST_F(GameUITest, LoadingTheInterfaceWritesItsProblemsToTheLog) {
  GameUIInitialize();
  EXPECT_TRUE(GameUIIsLoaded());
  EXPECT_NE(GameUIGetUIParent(), nullptr);
  EXPECT_NE(GameUIGetGameTooltip(), nullptr);
  EXPECT_EQ(GameUIPlayerHasControl(), 1);
  EXPECT_EQ(Global("HELLO_TEXT"), "hello");
  // One event only: the variables are loaded, but without a player PLAYER_ENTERING_WORLD is not
  // sent.
  EXPECT_EQ(Global("seen"), "VARIABLES_LOADED;");
  // Log lines may still be buffered, so they are flushed before the file is read.
  SLogFlushAll();
  std::string log = Log();
  EXPECT_NE(log.find("Couldn't open Interface\\FrameXML\\Missing.xml"), std::string::npos) << log;
  EXPECT_NE(CVar_Lookup("targetNearestDistance"), nullptr);
  EXPECT_STREQ(CVar_Lookup("targetNearestDistance")->m_stringValue, "20.000000");
  // No player yet: nothing entered the world.
  EXPECT_FALSE(GameUIInWorld());
}

// Script errors while the interface is loaded went to no log.
TEST_F(GameUITest, ScriptErrorsInTheWorldGoToTheLogTheFirstHundredThenACount) {
  GameUIInitialize();
  for (int i = 1; i <= 103; ++i)
    FrameScript_ExecuteText(("error('fault ' .. " + std::to_string(i) + ")").c_str(), "Fault.lua");
  SLogFlushAll();
  std::string log = Log();
  // The line end belongs to the search: without it, "fault 1" would also be found in "fault 10" or
  // "fault 100".
  EXPECT_NE(log.find("fault 1\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("fault 100\r\n"), std::string::npos);
  EXPECT_EQ(log.find("fault 101"), std::string::npos);
  // Shutdown writes the count of what was left out: 103 errors less the 100 logged leaves 3.
  GameUIShutdown();
  log = Log();
  EXPECT_NE(log.find("3 more script errors were not logged"), std::string::npos) << log.substr(log.size() - 200);
}

namespace {

// What the interface's scripts had when a module step ran: whether the frames
// were loaded, and the events they had heard.
struct ModuleSeen {
  std::string name;
  bool loaded;
  std::string events;
};
// Filled by ObserveModules over a whole test, and shared, so a test clears it before it starts.
std::vector<ModuleSeen> s_modules;

bool EndsWith(const std::string& text, const std::string& suffix) {
  // The length is compared first because the subtraction is unsigned and would wrap for a text
  // shorter than the suffix.
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Keeps the fixture's record and adds the state at each module's phase call.
void ObserveModules(const char* name) {
  // This observer takes the place of the usual step recorder, so it must keep the step list
  // itself; WhileSoundsHeld reads that list.
  g_world.steps.push_back(name);
  const std::string step = name;
  for (const char* phase : {"Initialize", "EnterWorld", "LeaveWorld", "Shutdown"}) {
    if (!EndsWith(step, phase)) continue;
    // The string belongs to the interpreter and may change with the next event, so the record
    // keeps a copy; a global not yet set counts as no events.
    const char* events = nullptr;
    s_modules.push_back(
        {step, GameUIGetUIParent() != nullptr, FrameScript_GetGlobalString("seen", &events) ? events : ""});
  }
}
const STEPDOUBLE kModuleObserver = {ObserveModules};

// The module steps of a phase, with what they saw.
std::vector<ModuleSeen> Phase(const char* phase) {
  std::vector<ModuleSeen> seen;
  for (const ModuleSeen& m : s_modules)
    if (EndsWith(m.name, phase)) seen.push_back(m);
  return seen;
}

// Whether every step of the phase ran while the interface's sounds were held.
bool WhileSoundsHeld(const char* phase) {
  // A phase with no steps at all returns false, so a module that stopped running can't pass as
  // held. For suspend, a step, resume the answer is true; for suspend, resume, a step it is false.
  bool held = false, any = false;
  for (const std::string& step : g_world.steps) {
    if (step == "SoundInterfaceSuspendUISounds") held = true;
    if (step == "SoundInterfaceResumeUISounds") held = false;
    if (!EndsWith(step, phase)) continue;
    any = true;
    if (!held) return false;
  }
  return any;
}

}  // namespace

TEST_F(GameUITest, TheModulesRunAroundTheInterfaceAsItsScriptsNeed) {
  StepDoubleSet(&kModuleObserver);
  s_modules.clear();
  // Up before the frames load, so their scripts find them.
  GameUIInitialize();
  EXPECT_TRUE(WhileSoundsHeld("Initialize"));
  ASSERT_FALSE(Phase("Initialize").empty());
  for (const ModuleSeen& m : Phase("Initialize")) {
    EXPECT_FALSE(m.loaded) << m.name;
    // An empty string here means that not even VARIABLES_LOADED had been sent when the modules
    // came up.
    EXPECT_EQ(m.events, "") << m.name;
  }
  // Entering: the panels follow the scripts' entering event, once, then a dead
  // player's repop request.
  g_world.steps.clear();
  UiTestCreatePlayer(0x10);  // with no health
  // Collects the messages sent to the world from here on, across both entry calls below.
  UiTestWorldSends sends;
  GameUIEnterWorld();
  const size_t entered = Phase("EnterWorld").size();
  // A second entry must do nothing: no module step, no further event and no second repop request.
  GameUIEnterWorld();
  EXPECT_EQ(Phase("EnterWorld").size(), entered);
  EXPECT_EQ(Global("seen"), "VARIABLES_LOADED;PLAYER_ENTERING_WORLD;");
  ASSERT_GT(entered, 0u);
  for (const ModuleSeen& m : Phase("EnterWorld")) {
    EXPECT_TRUE(m.loaded) << m.name;
    EXPECT_EQ(m.events, "VARIABLES_LOADED;PLAYER_ENTERING_WORLD;") << m.name;
  }
  EXPECT_EQ(sends.Opcodes(), std::vector<uint32_t>{CMSG_REPOP_REQUEST});
  // Leaving: the panels leave before the scripts hear it, with the sounds held.
  g_world.steps.clear();
  GameUILeaveWorld();
  GameUILeaveWorld();
  EXPECT_EQ(Global("seen"), "VARIABLES_LOADED;PLAYER_ENTERING_WORLD;PLAYER_LEAVING_WORLD;");
  EXPECT_TRUE(WhileSoundsHeld("LeaveWorld"));
  ASSERT_FALSE(Phase("LeaveWorld").empty());
  // PLAYER_LEAVING_WORLD is absent from what the modules saw although seen holds it by now, which
  // proves that they ran before the event.
  for (const ModuleSeen& m : Phase("LeaveWorld"))
    EXPECT_EQ(m.events, "VARIABLES_LOADED;PLAYER_ENTERING_WORLD;") << m.name;
  // Shutting down: the frames are gone before their modules end.
  UiTestRemoveObject(0x10);
  g_world.steps.clear();
  GameUIShutdown();
  EXPECT_FALSE(GameUIIsLoaded());
  EXPECT_TRUE(WhileSoundsHeld("Shutdown"));
  ASSERT_FALSE(Phase("Shutdown").empty());
  for (const ModuleSeen& m : Phase("Shutdown")) EXPECT_FALSE(m.loaded) << m.name;
}

// Entering the world resets the input control; losing and regaining control of
// the player lets its mover go and takes it again.
TEST_F(GameUITest, TheInputControlFollowsEntryAndControl) {
  // Hooks are plain function pointers, so the lambdas can't capture and the list has to be static;
  // it is cleared in case the test is repeated.
  static std::vector<std::string> s_calls;
  s_calls.clear();
  GAMEUIWORLDVIEWHOOKS view = {};
  view.inputControlReset = [] { s_calls.push_back("reset"); };
  view.inputControlSetActiveMover = [] { s_calls.push_back("set"); };
  view.inputControlClearActiveMover = [] { s_calls.push_back("clear"); };
  GameUIWorldViewSetHooks(&view);
  GameUIInitialize();
  UiTestCreatePlayer(0x10, {{6 + 14, 100}});  // alive (UNIT_FIELD_HEALTH)
  GameUIEnterWorld();
  GameUISetPlayerHasControl(0);
  // Losing control twice must let the mover go only once, which is why "clear" appears a single
  // time below.
  GameUISetPlayerHasControl(0);
  GameUISetPlayerHasControl(1);
  EXPECT_EQ(s_calls, (std::vector<std::string>{"reset", "clear", "set"}));
  // The hooks live in a local variable, so they are taken out before it ends; the fixture shuts
  // the interface down only later.
  GameUIWorldViewSetHooks(nullptr);
}

TEST_F(GameUITest, ALivingPlayerEntersWithoutReleasingItsSpirit) {
  GameUIInitialize();
  UiTestCreatePlayer(0x10, {{6 + 14, 100}});  // alive (UNIT_FIELD_HEALTH)
  UiTestWorldSends sends;
  GameUIEnterWorld();
  // Health is above 0, so the repop request that a dead player sends on entry stays away.
  EXPECT_EQ(sends.Opcodes(), std::vector<uint32_t>{});
}

TEST_F(GameUITest, AReloadRunsOnTheNextIdleAndEntersTheWorldAgain) {
  GameUIInitialize();
  UiTestCreatePlayer(0x10, {{6 + 14, 100}});  // alive (UNIT_FIELD_HEALTH)
  GameUIEnterWorld();
  // The first load left the same string that the reload is expected to leave, so without this
  // reset a reload that never ran would go unnoticed.
  Run("seen = ''");
  GameUIRequestReload();
  EXPECT_TRUE(GameUIReloadRequested());
  // The request only sets a flag; the reload itself happens in this idle call, which also clears
  // the flag.
  GameUIReload(nullptr, nullptr);
  EXPECT_FALSE(GameUIReloadRequested());
  // A fresh interpreter: the frames' handlers start again.
  EXPECT_EQ(Global("seen"), "VARIABLES_LOADED;PLAYER_ENTERING_WORLD;");
  EXPECT_TRUE(GameUIInWorld());
}

// The name plates' frames are the interface's: a reload leaves the unit code's pool
// no plate whose frame went with the old interface.
TEST_F(GameUITest, AReloadEmptiesTheNamePlatePool) {
  GameUIInitialize();
  UiTestCreatePlayer(0x10, {{6 + 14, 100}});
  GameUIEnterWorld();
  auto* unit = static_cast<CGUnit_C*>(ClntObjMgrFindObject(0x10));
  ASSERT_NE(unit, nullptr);
  // Acquiring a plate and releasing it through the unit puts one frame of the present interface
  // into the pool.
  unit->m_namePlate = NamePlateAcquire();
  unit->ReleaseNamePlate();
  ASSERT_EQ(UnitNamePlatesFreeCount(), 1u);
  GameUIRequestReload();
  GameUIReload(nullptr, nullptr);
  EXPECT_EQ(UnitNamePlatesFreeCount(), 0u);
}

// The interface reads the object mirror's objects: their type masks and their unit
// blocks' words, 0 for an object that is not a unit, one not in view and a word past
// the object's fields.
TEST_F(GameUITest, TypesAndUnitWordsAreTheObjectMirrorsOwn) {
  const uint32_t kHealth = 14;
  UiTestCreatePlayer(0x10, {{OBJECT_FIELD_WORDS + kHealth, 77}});
  // The game object carries 5 in the word where a unit keeps its health, so a reader that forgot
  // to check the type would return 5 and not 0.
  UiTestCreateObject(0x40, LEVEL_GAMEOBJECT, {{OBJECT_FIELD_WORDS + kHealth, 5}});
  // The word 0xFFFFFFFF tests the range check itself: adding the offset of the unit block in 32
  // bits would wrap round to a small index inside the object, so the limit must hold before the
  // addition.
  const struct {
    uint64_t guid;
    uint32_t word, mask, value;
  } cases[] = {
      {0x10, kHealth, TYPEMASK_PLAYER, 77},
      {0x10, OBJECT_MAX_FIELDS, TYPEMASK_PLAYER, 0},
      {0x10, 0xFFFFFFFFu, TYPEMASK_PLAYER, 0},
      {0x40, kHealth, TYPEMASK_GAMEOBJECT, 0},
      {0x99, kHealth, 0, 0},
      {0, kHealth, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GameUIObjectTypeMask(c.guid), c.mask) << c.guid;
    EXPECT_EQ(GameUIUnitField(c.guid, c.word), c.value) << c.guid << " " << c.word;
  }
  // A later change has to show at once, so the value can't come from a copy made at the first
  // read.
  UiTestSetUnitFields(0x10, {{kHealth, 78}});
  EXPECT_EQ(GameUIUnitField(0x10, kHealth), 78u);
}

// The interface's calls on the mirror's objects: their positions and names, and a
// unit's interface watch, which the unit counts; nothing for an object not in view,
// and no watch of an object that is no unit.
TEST_F(GameUITest, PositionsNamesAndWatchesAreTheObjectMirrorsOwn) {
  UiTestCreatePlayer(0x10);
  UiTestSetPlayerName(0x10, "Kel");
  UiTestCreateObject(0x20, LEVEL_UNIT);
  UiTestSetPosition(0x20, 1.5f, -2.0f, 3.0f);
  UiTestSetCreatureName(0x20, "Boar");
  UiTestCreateObject(0x40, LEVEL_GAMEOBJECT);
  float at[3] = {};
  ASSERT_TRUE(GameUIObjectPosition(0x20, at));
  EXPECT_EQ(std::vector<float>(at, at + 3), (std::vector<float>{1.5f, -2.0f, 3.0f}));
  EXPECT_FALSE(GameUIObjectPosition(0x99, at));
  EXPECT_FALSE(GameUIObjectPosition(0, at));
  EXPECT_STREQ(GameUIObjectName(0x10), "Kel");
  EXPECT_STREQ(GameUIObjectName(0x20), "Boar");
  EXPECT_EQ(GameUIObjectName(0x99), nullptr);
  const auto* boar = static_cast<const CGUnit_C*>(GameUIUnit(0x20));
  // Watches are counted, not merely set: two on and one off leave 1, and the last one off brings
  // the count to 0.
  GameUIUnitScriptWatch(0x20, true);
  GameUIUnitScriptWatch(0x20, true);
  GameUIUnitScriptWatch(0x20, false);
  EXPECT_EQ(boar->m_uiWatchCount, 1u);
  // A game object and an id that belongs to no object are both passed over, and the boar's count
  // is not disturbed.
  GameUIUnitScriptWatch(0x40, true);
  GameUIUnitScriptWatch(0x99, true);
  GameUIUnitScriptWatch(0x20, false);
  EXPECT_EQ(boar->m_uiWatchCount, 0u);
}

// World entry waits for the active player's model and holds the player's interface
// watch until the world is left.
TEST_F(GameUITest, EnteringTheWorldWaitsForThePlayersModelAndWatchesIt) {
  static std::vector<HMODEL> s_waited;
  s_waited.clear();
  recmodel::Install();
  // Starts from the recording model just installed and replaces a single function, so the other
  // calls still reach the recorder; the order of these steps matters.
  MODELDOUBLE models = ModelDouble();
  models.modelWaitForLoad = [](HMODEL model) { s_waited.push_back(model); };
  ModelDoubleInstall(&models);
  GameUIInitialize();
  UiTestCreatePlayer(0x10, {{6 + 14, 100}});  // alive (UNIT_FIELD_HEALTH)
  const auto* player = static_cast<const CGUnit_C*>(GameUIUnit(0x10));
  ASSERT_NE(player->m_model, nullptr);
  // Taken before entry, so that a reference kept after the wait would show up as a difference.
  const int32_t refs = recmodel::Rec().Of(player->m_model)->refs;
  GameUIEnterWorld();
  EXPECT_EQ(s_waited, std::vector<HMODEL>{player->m_model});
  EXPECT_EQ(recmodel::Rec().Of(player->m_model)->refs, refs);  // the wait's reference given back
  EXPECT_EQ(player->m_uiWatchCount, 1u);
  GameUILeaveWorld();
  EXPECT_EQ(player->m_uiWatchCount, 0u);
  // The player is removed while the recording model is still installed, as its model belongs to
  // that recorder.
  UiTestRemoveObject(0x10);
  recmodel::Uninstall();
}

TEST_F(GameUITest, WindowSizesChooseFilterScaleAndAspect) {
  GameUIInitialize();
  GameUIOnWindowResize(1024, 768);
  EXPECT_EQ(CSimpleTexture::GetUITextureFilter(), GxTex_Nearest);
  // The scale is 768 divided by the window height: 768 / 768 = 1, and 768 / 1024 = 0.75 for the
  // next size.
  EXPECT_FLOAT_EQ(GameUIGetScale(), 1.0f);
  GameUIReload(nullptr, nullptr);  // the first size sets the aspect: one reload
  EXPECT_FALSE(GameUIReloadRequested());
  GameUIOnWindowResize(1280, 1024);
  EXPECT_EQ(CSimpleTexture::GetUITextureFilter(), GxTex_Linear);
  EXPECT_FLOAT_EQ(GameUIGetScale(), 0.75f);
  // 1280 x 1024 is really 5:4, but without the widescreen setting the aspect stays at 4:3, so no
  // reload is asked for.
  EXPECT_FLOAT_EQ(GameUIGetAspect(), 4.0f / 3.0f);
  EXPECT_FALSE(GameUIReloadRequested());
  CVar_Register("widescreen", nullptr, 0, "1", nullptr, 1, false, 0);
  CVar_Register("gxResolution", nullptr, 0, "1280x720", nullptr, 1, false, 0);
  // With widescreen on and a 1280x720 resolution the aspect becomes 16:9; the change of aspect is
  // what requests the reload.
  GameUIOnWindowResize(1280, 720);
  EXPECT_TRUE(GameUIReloadRequested());
  EXPECT_NEAR(GameUIGetAspect(), 16.0f / 9.0f, 1e-5);
}

TEST_F(GameUITest, TheTextureFilterIsNearestOnlyForWide4By3Windows) {
  GameUIInitialize();
  // 1027 x 770 is about 1.3338, close enough to 4:3 to count; 800 x 600 has the shape but is too
  // small, and 1280 x 720 is large enough but has another shape.
  const struct {
    int32_t width, height;
    EGxTexFilter filter;
  } cases[] = {{1024, 768, GxTex_Nearest}, {800, 600, GxTex_Linear},   {1600, 1200, GxTex_Nearest},
               {1027, 770, GxTex_Nearest}, {1280, 960, GxTex_Nearest}, {1280, 720, GxTex_Linear}};
  for (const auto& c : cases) {
    GameUIOnWindowResize(c.width, c.height);
    EXPECT_EQ(CSimpleTexture::GetUITextureFilter(), c.filter) << c.width << "x" << c.height;
  }
  // The filter is shared by all textures and outlasts the fixture, so it is put back for the tests
  // that follow.
  CSimpleTexture::SetUITextureFilter(GxTex_Linear);
}

TEST_F(GameUITest, TargetNearestDistanceStaysWithinOneToFifty) {
  GameUIInitialize();
  CVar* var = CVar_Lookup("targetNearestDistance");
  // Both ends of the range are allowed: 1 and 50 pass, while 0.5 and 51 are refused with a console
  // message.
  for (const char* bad : {"0.5", "51"}) EXPECT_FALSE(TargetNearestDistanceCheck(var, "20", bad, 0)) << bad;
  for (const char* good : {"1", "50"}) EXPECT_TRUE(TargetNearestDistanceCheck(var, "20", good, 0)) << good;
  EXPECT_TRUE(ConsoleTestSaw("TargetNearestDistance must be between 1 and 50.000000"));
}

TEST_F(GameUITest, TheScriptHeapGetsFifteenSecondsAboveItsLimit) {
  GameUIInitialize();
  Run("seen = ''");
  // Exactly 32768 KB is still within the limit; one more starts the countdown.
  s_heapKB = 32768;
  GameUIReload(nullptr, nullptr);
  EXPECT_EQ(GameUIGetMemoryDeadline(), 0u);
  s_heapKB = 32769;
  GameUIReload(nullptr, nullptr);
  // The clock stands at 1000, and 15 seconds are 15000 ticks, which gives 16000.
  EXPECT_EQ(GameUIGetMemoryDeadline(), 16000u);
  EXPECT_EQ(Global("seen"), "MEMORY_EXHAUSTED;");
  s_heapKB = 100;
  GameUIReload(nullptr, nullptr);
  // Falling below the limit cancels the deadline, so the next excess warns the scripts again and
  // counts from its own time: 5000 + 15000 = 20000.
  EXPECT_EQ(GameUIGetMemoryDeadline(), 0u);
  s_heapKB = 40000;
  s_tick = 5000;
  GameUIReload(nullptr, nullptr);
  EXPECT_EQ(GameUIGetMemoryDeadline(), 20000u);
  EXPECT_EQ(Global("seen"), "MEMORY_EXHAUSTED;MEMORY_EXHAUSTED;");
}

TEST_F(GameUITest, AddOnsLoadAfterTheInterfaceWithTheirDependenciesFirst) {
  // Alpha comes first by name but depends on Zeta, so the load order can't be the alphabetical
  // one.
  WriteGameFile("Interface\\AddOns\\Alpha\\Alpha.toc", "## Interface: 26\n## Dependencies: Zeta\nAlpha.xml\n");
  WriteGameFile("Interface\\AddOns\\Alpha\\Alpha.xml",
                "<Ui><Script>order = (order or '') .. 'Alpha:' .. HELLO_TEXT .. ';'</Script></Ui>");
  WriteGameFile("Interface\\AddOns\\Zeta\\Zeta.toc", "## Interface: 26\nZeta.xml\n");
  WriteGameFile("Interface\\AddOns\\Zeta\\Zeta.xml", "<Ui><Script>order = (order or '') .. 'Zeta;'</Script></Ui>");
  WriteGameFile("Interface\\AddOns\\Zeta\\Bindings.xml",
                "<Bindings><Binding name='ZETA_KEY'>x = 2</Binding></Bindings>");
  WriteGameFile("Interface\\AddOns\\Old\\Old.toc", "## Interface: 25\nOld.xml\n");
  // This script assigns the global outright, so loading Old at any point would spoil the expected
  // string.
  WriteGameFile("Interface\\AddOns\\Old\\Old.xml", "<Ui><Script>order = 'Old'</Script></Ui>");
  GameUIInitialize();
  // The files go as soon as they are loaded and before any check can end the test early, or later
  // tests would load these add-ons too.
  std::filesystem::remove_all(ConsoleTestInstallPath() + "/Interface/AddOns");
  // Alpha joins HELLO_TEXT into its entry, which works only if the interface's own strings were
  // loaded before the add-ons.
  EXPECT_EQ(Global("order"), "Zeta;Alpha:hello;");
  ASSERT_NE(CGUIBindings::GetActive(), nullptr);
  EXPECT_NE(CGUIBindings::GetActive()->FindCommand("ZETA_KEY"), nullptr);
  SLogFlushAll();
  std::string log = Log();
  size_t zeta = log.find("Loading add-on Zeta");
  EXPECT_NE(zeta, std::string::npos) << log;
  EXPECT_GT(log.find("Loading add-on Alpha"), zeta) << log;
  EXPECT_EQ(log.find("Loading add-on Old"), std::string::npos) << log;
}

TEST_F(GameUITest, AnInterfaceOfAnotherVersionLoadsNoFrames) {
  WriteGameFile("Interface\\FrameXML\\FrameXML.toc", "## Interface: 25\nUIParent.xml\n");
  // The fixture has already read version 26, so the changed toc has to be read again.
  AddOnsReadInterfaceVersion();
  GameUIInitialize();
  EXPECT_EQ(GameUIGetUIParent(), nullptr);
  SLogFlushAll();
  std::string log = Log();
  EXPECT_NE(log.find("declares interface version 25; this client needs 26"), std::string::npos) << log;
  EXPECT_NE(log.find("The interface defines no UIParent frame"), std::string::npos);
}
