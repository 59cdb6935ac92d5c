/*
 * Drives entry to the world, leaving it and the server messages about it without a server, by
 * calling the shell's functions directly and feeding hand-built message bodies to
 * ClientWorldMessage. The evidence collects in shared lists: g_steps holds the named module steps
 * in call order, g_sent the outgoing messages and g_timers the scheduled callbacks, which run when
 * a test calls RunTimers. Tests clear g_steps before the part they judge, since a step is looked
 * up by its first occurrence. Console output and the module globals supply the rest of the checks.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "AccountData/AccountData.h"
#include "Base/CDataStore.h"
#include "CGCorpse_C.h"
#include "CGGameObject_C.h"
#include "CGItem_C.h"
#include "CSimpleFontString.h"
#include "ClientServices/ClientServices.h"
#include "ClientServices/SupportInfo.h"
#include "ClientWorld.h"
#include "ClientWorldTestSupport.h"
#include "ConsoleOutput.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FrameScriptObject.h"
#include "FrameXML.h"
#include "FriendList/FriendList.h"
#include "GameUI.h"
#include "GameUIServices.h"
#include "Gx/GxApi/GxApi.h"
#include "LoadingScreen.h"
#include "Loot.h"
#include "Movement.h"
#include "ObjectMgrClient.h"
#include "ObjectMirror.h"
#include "ScriptEvents.h"
#include "SimpleFrameRegistry.h"
#include "Tooltip.h"
#include "TooltipInstall.h"
#include "WorldEntryDouble.h"

namespace {

class ClientWorld : public WorldTestBase {};

// Returns the handler's own result, which is 1 even for many dropped messages, so tests also check
// the console or the timers. The store dies here; a test that must check that the message was read
// to its end builds its own.
int32_t Deliver(NETMESSAGE id, const std::vector<uint8_t>& body) {
  CDataStore msg;
  MakeMessage(&msg, body);
  return ClientWorldMessage(nullptr, id, 0, &msg);
}

// The 20-byte body shared by SMSG_NEW_WORLD and SMSG_LOGIN_VERIFY_WORLD: a 32-bit map and four
// floats. The tests for wrong lengths cut or extend exactly this.
std::vector<uint8_t> NewWorldBody(uint32_t map, float x, float y, float z, float facing) {
  std::vector<uint8_t> body;
  PutU32(body, map);
  PutF32(body, x);
  PutF32(body, y);
  PutF32(body, z);
  PutF32(body, facing);
  return body;
}

const float kPlace[3] = {1.0f, 2.0f, 3.0f};

// Where a step was seen, or -1.
int Seen(const std::string& step) {
  // The first occurrence counts, so a step left over from an earlier phase would hide a later one
  // of the same name.
  for (size_t i = 0; i < g_steps.size(); ++i)
    if (g_steps[i] == step) return int(i);
  // Below every real index, so a step that did not run fails the greater-than check in
  // ExpectOrder.
  return -1;
}

// A step that must come after another, and why.
struct After {
  const char* step;
  const char* after;
  const char* why;
};

// Checks a partial order: steps without an entry in the list may run anywhere between the others.
void ExpectOrder(const std::vector<After>& order) {
  for (const After& o : order) {
    // Without this check a missing predecessor, at -1, would let any step that ran pass as coming
    // after it.
    EXPECT_GE(Seen(o.after), 0) << o.after;
    EXPECT_GT(Seen(o.step), Seen(o.after)) << o.step << " after " << o.after << ": " << o.why;
  }
}

// Compared with the steps of one successful entry. A new dependency between modules gets its own
// row here, with the reason that is printed on failure.
const std::vector<After> kEntryOrder = {
    {"ClntObjMgrCreate", "ObjectMgrCreateHeaps", "the objects come from the heaps"},
    {"ClntObjMgrSetConnection", "ClntObjMgrCreate", "the manager exists before it is given the connection"},
    {"ClntObjMgrRegisterHandlers", "ClntObjMgrSetConnection", "its handlers go onto that connection"},
    {"ClntObjMgrSetMapID", "ClntObjMgrCreate", "and the map"},
    {"GameUIInitialize", "AccountDataEnterWorld", "the interface loads the account's saved data"},
    {"ChatFrameInitialize", "GameUIInitialize", "the interface's own steps run within its start"},
    {"ObjectClientInitialize", "ClntObjMgrCreate", "the objects' modules work through the manager"},
    {"UnitClientInitialize", "ObjectClientInitialize", "units are objects"},
    {"EventRegisterEx(MovementIdleHandler, 2.0)", "MovementGlobalsCreate", "the idle pass moves through the globals"},
    {"WorldLoadMap", "LoadingScreenSetProgress", "the loading screen shows while the map loads"},
    {"LoadingScreenClearProgress", "WorldLoadMap", "and until it is loaded"},
};

// Largely the entry's order reversed: users of a module end before the module does. The rows hold
// only for a leave that goes on to the glue screens, as the last two need them.
const std::vector<After> kLeaveOrder = {
    {"ObjectClientDestroy", "UnitClientShutdown", "units end before the objects' module"},
    {"MovementGlobalsDestroy", "ClntObjMgrDestroyObjects", "the movers die before the movement globals"},
    {"ClntObjMgrDestroy", "ClntObjMgrDestroyObjects", "an empty manager is destroyed"},
    {"ObjectMgrFreeHeaps", "ClntObjMgrDestroy", "the heaps outlive the manager"},
    {"AccountDataLeaveWorld", "GameUIShutdown", "the interface saves the account's data as it ends"},
    {"LoadingScreenDisable", "WorldUnloadMap", "the map is gone before the glue screens return"},
    {"GlueMgrEnterGlue", "LoadingScreenDisable", "the loading screen is down before the glue screens"},
    {"charselect", "GlueMgrEnterGlue", "the glue manager shows the screen"},
};

// Stands in for the world's map loader and refuses every map.
bool LoadNothing(uint32_t) { return false; }

// A map the world cannot load: the entry leaves again to the character list, with
// the reason for the glue screens and on the console.
TEST_F(ClientWorld, AMapThatCannotBeLoadedReturnsToTheCharacterListWithItsReason) {
  WORLDENTRYDOUBLE world = {};
  world.loadMap = LoadNothing;
  WorldEntryDoubleSet(&world);
  // Map 1 is in the map table, as the successful entries below show, so this failure comes from
  // the loader and not from the table lookup. The two cases carry different reasons.
  EXPECT_FALSE(ClientEnterWorld(1, kPlace));
  EXPECT_FALSE(ClientIsInWorld());
  EXPECT_STREQ(ClientWorldGlueScreen(), "charselect");
  EXPECT_STREQ(ClientWorldEntryFailure(), "The map 1 cannot be loaded: see Logs\\World.log");
  EXPECT_TRUE(ConsoleTestSaw(ClientWorldEntryFailure(), ERROR_COLOR));
  // The failed entry has to undo what it had already built: neither an object manager nor a loaded
  // interface may remain.
  EXPECT_EQ(ClntObjMgrGetCurrent(), nullptr);
  EXPECT_FALSE(GameUIIsLoaded());
}

TEST_F(ClientWorld, EntryAndLeaveBringTheModulesUpAndDownInTheirDependencyOrder) {
  // Fog is switched off first, so that finding it on after the entry proves the entry set it.
  GxMasterEnableSet(GxMasterEnable_Fog, 0);
  ASSERT_TRUE(ClientEnterWorld(1, kPlace));
  EXPECT_TRUE(ClientIsInWorld());
  ExpectOrder(kEntryOrder);
  // In the world: the object mirror, the movement and the game interface are up.
  EXPECT_NE(ClntObjMgrGetCurrent(), nullptr);
  EXPECT_TRUE(MovementGlobalsExist());
  EXPECT_TRUE(GameUIIsLoaded());
  EXPECT_EQ(GameUIPlayerHasControl(), 1);
  EXPECT_EQ(GxMasterEnableGet(GxMasterEnable_Fog), 1u);
  // The coins and the violence level are set up on the way in.
  EXPECT_EQ(MoneyDenominationValue(2), 10000);
  EXPECT_NE(CVar_LookupRegistered("violenceLevel"), nullptr);

  // Drops the entry's steps, so that the front of the list is the first step of the leave.
  g_steps.clear();
  ClientLeaveWorld(true, true, true);
  ExpectOrder(kLeaveOrder);
  // No world idle runs during the teardown.
  ASSERT_FALSE(g_steps.empty());
  EXPECT_EQ(g_steps.front(), "EventUnregister(ClientIdleInWorld)");
  EXPECT_FALSE(ClientIsInWorld());
  EXPECT_EQ(ClntObjMgrGetCurrent(), nullptr);
  EXPECT_FALSE(MovementGlobalsExist());
  EXPECT_FALSE(GameUIIsLoaded());

  // A second leave does nothing.
  g_steps.clear();
  ClientLeaveWorld(false, true, false);
  EXPECT_TRUE(g_steps.empty());
  EXPECT_STREQ(ClientWorldGlueScreen(), "charselect");
}

TEST_F(ClientWorld, LeaveWithoutGlueScreenStopsAfterHidingTheLoadingScreen) {
  ASSERT_TRUE(ClientEnterWorld(1, kPlace));
  g_steps.clear();
  // With these arguments nothing may follow LoadingScreenDisable, whereas the full leave goes on
  // to GlueMgrEnterGlue.
  ClientLeaveWorld(false, false, false);
  ASSERT_FALSE(g_steps.empty());
  EXPECT_EQ(g_steps.back(), "LoadingScreenDisable");
}

// The glue screens showed an empty message box: the entry's reason names the map,
// and the damage of a map table that failed its load.
TEST_F(ClientWorld, UnknownMapFailsTheEntryInsteadOfEndingTheProgram) {
  // The lookup in the map table fails before any loading, and the entry returns false with a
  // reason in place of a fatal error.
  EXPECT_FALSE(ClientEnterWorld(77, kPlace));
  EXPECT_TRUE(ConsoleTestSaw("Bad zone ID 77", ERROR_COLOR));
  EXPECT_FALSE(ClientIsInWorld());
  EXPECT_STREQ(ClientWorldGlueScreen(), "charselect");
  EXPECT_STREQ(ClientWorldEntryFailure(), "The map 77 is not in DBFilesClient\\Map.dbc");
  ClientDBLoadError("%s: the file ends inside its header", MapRec::GetFilename());
  // Another unknown ID, 78 after 77, shows that the reason is written anew for each failure. With
  // a load error recorded for the table, that error replaces the plain "is not in" text.
  EXPECT_FALSE(ClientEnterWorld(78, kPlace));
  EXPECT_STREQ(ClientWorldEntryFailure(),
               "The map 78 cannot be entered: DBFilesClient\\Map.dbc: the file ends inside its header");
}

TEST_F(ClientWorld, NewWorldAcknowledgesOnceOnTheNextTurn) {
  ASSERT_TRUE(ClientEnterWorld(1, kPlace));
  g_steps.clear();
  // The handler only schedules the transfer, with a delay of 0. Nothing is sent and no module is
  // touched while the message is still being handled.
  EXPECT_EQ(Deliver(SMSG_NEW_WORLD, NewWorldBody(530, 10.0f, 20.0f, 30.0f, 1.5f)), 1);
  EXPECT_TRUE(g_sent.empty());
  EXPECT_TRUE(g_steps.empty());
  ASSERT_EQ(g_timers.size(), 1u);
  EXPECT_EQ(g_timers[0].delay, 0u);
  // The player regains control at the end of the transfer.
  GameUISetPlayerHasControl(0);
  // Setting the control flag records a step itself, which would otherwise stand at the front of
  // the transfer's steps.
  g_steps.clear();
  RunTimers();
  EXPECT_EQ(GameUIPlayerHasControl(), 1);
  ASSERT_EQ(g_sent.size(), 1u);
  // The acknowledgement is a lone 32-bit 220, low byte first, with no data after it.
  EXPECT_EQ(g_sent[0].bytes, (std::vector<uint8_t>{220, 0, 0, 0}));
  EXPECT_EQ(ClientWorldNewMap(), 530u);
  float position[3], facing;
  ClientWorldNewPosition(position, &facing);
  EXPECT_EQ(position[0], 10.0f);
  EXPECT_EQ(position[2], 30.0f);
  EXPECT_EQ(facing, 1.5f);
  // The in-world state is dropped before anything is torn down, and control comes back as the last
  // act, once the new map is up.
  EXPECT_EQ(g_steps.front(), "ClientServices_SetInWorld(0)");
  ASSERT_GE(g_steps.size(), 2u);
  EXPECT_EQ(g_steps[g_steps.size() - 2], "GameUISetPlayerHasControl");
  EXPECT_EQ(g_steps.back(), "CGInputControl::SetActiveMover");  // the game UI's, within that step
  // The timer fires once: a second turn must not acknowledge again.
  RunTimers();
  EXPECT_EQ(g_sent.size(), 1u);
}

TEST_F(ClientWorld, LoginVerifyWorldReloadsOnlyAnotherMapAndNeverAcknowledges) {
  ASSERT_TRUE(ClientEnterWorld(1, kPlace));
  // The player is already on map 1, so no reload is scheduled; map 530 below schedules one, but
  // without an acknowledgement.
  EXPECT_EQ(Deliver(SMSG_LOGIN_VERIFY_WORLD, NewWorldBody(1, 0, 0, 0, 0)), 1);
  EXPECT_TRUE(g_timers.empty());
  EXPECT_EQ(Deliver(SMSG_LOGIN_VERIFY_WORLD, NewWorldBody(530, 0, 0, 0, 0)), 1);
  ASSERT_EQ(g_timers.size(), 1u);
  RunTimers();
  EXPECT_TRUE(g_sent.empty());
  EXPECT_EQ(ClientWorldNewMap(), 530u);
  // A short message is dropped instead of reusing the last place.
  std::vector<uint8_t> shortBody = NewWorldBody(1, 0, 0, 0, 0);
  // Ten of the 20 bytes: the map and x are whole and y is cut after two bytes. The map, 1, differs
  // from the current 530, so accepting the message would show as a new timer.
  shortBody.resize(10);
  EXPECT_EQ(Deliver(SMSG_LOGIN_VERIFY_WORLD, shortBody), 1);
  EXPECT_TRUE(g_timers.empty());
}

TEST_F(ClientWorld, BadNewWorldMessagesAreReportedAndIgnored) {
  std::vector<uint8_t> longBody = NewWorldBody(1, 0, 0, 0, 0);
  // One byte too many, 21 instead of 20: the length must match exactly, and the message still
  // counts as handled.
  longBody.push_back(0);
  EXPECT_EQ(Deliver(SMSG_NEW_WORLD, longBody), 1);
  EXPECT_TRUE(ConsoleTestSaw("Bad SMSG_NEW_WORLD\n"));
  // A well-formed body whose map, 99, is not in the table. This case returns 0, unlike the wrong
  // length above.
  EXPECT_EQ(Deliver(SMSG_NEW_WORLD, NewWorldBody(99, 0, 0, 0, 0)), 0);
  EXPECT_TRUE(ConsoleTestSaw("Bad SMSG_NEW_WORLD zoneID\n"));
  EXPECT_TRUE(g_timers.empty());
}

// Keeps the arguments of the game event it hears in the global "heard".
class PlayedListener : public FrameScript_Object {
public:
  // The listener offers no methods to scripts; it exists only to receive events.
  int FindScriptMethod(lua_State*, const char*) override { return 0; }
};

TEST_F(ClientWorld, PlayedTimePrintsDurationsAndTellsTheInterface) {
  PlayedListener listener;
  listener.m_onEvent = FrameScript_CompileFunction("heard = event .. ':' .. arg1 .. ',' .. arg2", "listener");
  listener.RegisterScriptEvent("TIME_PLAYED_MSG");
  std::vector<uint8_t> body;
  // The total comes first, then the time at this level. 90061 s = 86400 + 3600 + 60 + 1, printed
  // as 1d 1h 1m 1s.
  PutU32(body, 90061);
  PutU32(body, 5);
  EXPECT_EQ(Deliver(SMSG_PLAYED_TIME, body), 1);
  EXPECT_EQ(ConsoleTestOutputText(), "Time played:\nTotal: 1d 1h 1m 1s\nLevel: 0d 0h 0m 5s");
  const char* heard = nullptr;
  ASSERT_TRUE(FrameScript_GetGlobalString("heard", &heard));
  // The interface receives the raw seconds, not the text printed on the console.
  EXPECT_STREQ(heard, "TIME_PLAYED_MSG:90061,5");
  // The listener lives on the stack, so it must leave the event's list before it goes out of
  // scope, and its compiled function is released by hand.
  listener.UnregisterAllScriptEvents();
  FrameScript_ReleaseFunction(listener.m_onEvent);
}

TEST_F(ClientWorld, QueriesPrintDegrees) {
  std::vector<uint8_t> position;
  // Only the fourth value is an angle: pi radians print as 180, while the coordinates print
  // unchanged.
  for (float v : {1.0f, 2.5f, -3.0f, 3.14159265f}) PutF32(position, v);
  Deliver(SMSG_QUERY_OBJECT_POSITION, position);
  std::vector<uint8_t> rotation;
  for (float v : {1.57079633f, 0.0f}) PutF32(rotation, v);
  Deliver(SMSG_QUERY_OBJECT_ROTATION, rotation);
  EXPECT_EQ(ConsoleTestOutputText(), "1, 2.5, -3, 180\nfacing: 90 degrees, anchor: 0 degrees");
}

// One record is 4 + 3 * 64 = 196 bytes, with the fields padded by zeros. Each string may have at
// most 64 characters; one of exactly 64 leaves its field without a terminator.
std::vector<uint8_t> LookupRecord(uint32_t id, const std::string& a, const std::string& b, const std::string& c) {
  std::vector<uint8_t> record;
  PutU32(record, id);
  for (const std::string* field : {&a, &b, &c}) {
    std::vector<uint8_t> bytes(64, 0);
    std::copy(field->begin(), field->end(), bytes.begin());
    record.insert(record.end(), bytes.begin(), bytes.end());
  }
  return record;
}

TEST_F(ClientWorld, DbLookupPrintsBoundedRecordsAndDropsShortOnes) {
  std::vector<uint8_t> none;
  PutU32(none, 0);
  Deliver(SMSG_DBLOOKUP, none);
  EXPECT_TRUE(ConsoleTestSaw("No results"));

  ConsoleTestClearOutput();
  std::vector<uint8_t> one;
  PutU32(one, 1);
  // The second field is full and unterminated. It prints as 63 characters, so the reader must
  // bound it by the field and not run on into the third.
  std::vector<uint8_t> record = LookupRecord(7, "Ab", std::string(64, 'x'), "c");
  one.insert(one.end(), record.begin(), record.end());
  // The result line also goes to stderr, there with a newline.
  testing::internal::CaptureStderr();
  Deliver(SMSG_DBLOOKUP, one);
  std::string err = testing::internal::GetCapturedStderr();
  std::string line = "[0007] \"Ab\" \"" + std::string(63, 'x') + "\" c";
  EXPECT_TRUE(ConsoleTestSaw(line));
  EXPECT_EQ(err, line + "\n");

  // More records announced than carried, including a count whose byte size wraps 32 bits.
  for (uint32_t count : {2u, 0x01500000u, 0xFFFFFFFFu}) {
    ConsoleTestClearOutput();
    std::vector<uint8_t> body;
    PutU32(body, count);
    body.insert(body.end(), record.begin(), record.end());
    CDataStore msg;
    MakeMessage(&msg, body);
    ClientWorldMessage(nullptr, SMSG_DBLOOKUP, 0, &msg);
    EXPECT_EQ(ConsoleTestOutputText(), "Bad SMSG_DBLOOKUP") << count;
    // A dropped message is still read to its end.
    EXPECT_TRUE(msg.IsRead());
  }
}

TEST_F(ClientWorld, TransferPendingChoosesTheLoadingScreen) {
  struct Case {
    std::vector<uint32_t> words;
    const char* screen;
  } cases[] = {
      {{530}, "LoadingScreenEnable"},
      {{530, 0, 1}, "LoadingScreenEnable"},
      {{530, 5, 0xFFFFFFFFu}, "LoadingScreenEnable"},
      {{530, 5, 1}, "LoadingScreenEnableTransfer"},
  };
  // Only the last case gets the transfer screen: it has all three words, the second is not 0 and
  // the third is not 0xFFFFFFFF. A body with the map alone is valid too.
  for (const Case& c : cases) {
    g_steps.clear();
    std::vector<uint8_t> body;
    for (uint32_t w : c.words) PutU32(body, w);
    Deliver(SMSG_TRANSFER_PENDING, body);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"GameUIPrepareTransfer", c.screen}));
    // Without the player on that transport: the new map's picture.
    EXPECT_TRUE(LoadingScreenIsShown());
    EXPECT_EQ(LoadingScreenCurrentMap(), 530);
    // Hides the screen again, so the next case proves that its own message showed it.
    LoadingScreenDisable();
  }
  EXPECT_TRUE(ConsoleTestSaw("World transfer pending..."));
  // An aborted transfer hides the loading screen again.
  Deliver(SMSG_TRANSFER_PENDING, {0x12, 0x02, 0, 0});
  EXPECT_TRUE(LoadingScreenIsShown());
  // The abort needs no data in its body.
  Deliver(SMSG_TRANSFER_ABORTED, {});
  EXPECT_FALSE(LoadingScreenIsShown());
}

// An interface whose game tooltip has room for three lines.
void WriteTooltipInterface() {
  // Builds six hidden font strings, a left and a right one for each of three lines. $parent
  // becomes the tooltip's name, giving GameTooltipTextLeft1 to GameTooltipTextRight3, and the
  // tooltip's line limit of 3 follows from them.
  std::string strings;
  for (int n = 1; n <= 3; ++n)
    for (const char* side : {"Left", "Right"})
      strings += std::string("<FontString name='$parentText") + side + std::to_string(n) + "' hidden='true'/>";
  const std::pair<std::string, std::string> files[] = {
      {"Interface/FrameXML/FrameXML.toc", "## Interface: 26\nTooltip.xml\n"},
      {"Interface/FrameXML/Tooltip.xml",
       "<Ui><Frame name='UIParent'/><GameTooltip name='GameTooltip' hidden='true'>"
       "<Layers><Layer level='ARTWORK'>" +
           strings + "</Layer></Layers></GameTooltip></Ui>"},
  };
  for (const auto& file : files) {
    std::filesystem::path path = ConsoleTestInstallPath() + "/" + file.first;
    std::filesystem::create_directories(path.parent_path());
    ConsoleTestWriteFile(path.string(), file.second);
  }
}

// The count is written as given, independent of the strings, so a test can announce more lines
// than it sends. Each string keeps its terminator.
std::vector<uint8_t> AiState(uint64_t guid, uint32_t count, std::initializer_list<const char*> lines) {
  std::vector<uint8_t> body;
  PutU64(body, guid);
  PutU32(body, count);
  for (const char* text : lines) body.insert(body.end(), text, text + strlen(text) + 1);
  return body;
}

// The lines go to the game tooltip only while it awaits them for that GUID, once;
// the first unreadable string ends them.
TEST_F(ClientWorld, AiStateLinesGoToTheTooltipAwaitingThem) {
  // The tooltip, the frame types and the interface files must be in place before the entry, which
  // loads the interface from them.
  TooltipInstall();
  FrameXMLRegisterBuiltins();
  RegisterGameFrameTypes();
  WriteTooltipInterface();
  ASSERT_TRUE(ClientEnterWorld(1, kPlace));
  CGTooltip* tooltip = TooltipGetGameTooltip();
  ASSERT_NE(tooltip, nullptr);
  ASSERT_EQ(tooltip->m_maxLines, 3u);
  Deliver(SMSG_DEBUG_AISTATE, AiState(0x42, 1, {"idle"}));
  EXPECT_EQ(tooltip->m_numLines, 0u);
  tooltip->m_debugGUID = 0x42;
  // A message for another GUID adds no line and leaves the wait for 0x42 standing.
  Deliver(SMSG_DEBUG_AISTATE, AiState(0x43, 1, {"idle"}));
  EXPECT_EQ(tooltip->m_numLines, 0u);
  EXPECT_EQ(tooltip->m_debugGUID, 0x42u);
  // Announces five lines but carries two whole ones and an unterminated third: the two are shown,
  // the fragment is not, and the message is still read to its end.
  std::vector<uint8_t> body = AiState(0x42, 5, {"one", "two"});
  body.insert(body.end(), {'c', 'u', 't'});  // no terminator
  CDataStore msg;
  MakeMessage(&msg, body);
  EXPECT_EQ(ClientWorldMessage(nullptr, SMSG_DEBUG_AISTATE, 0, &msg), 1);
  EXPECT_TRUE(msg.IsRead());
  ASSERT_EQ(tooltip->m_numLines, 2u);
  EXPECT_STREQ(tooltip->m_leftStrings[0]->GetText(), "one");
  EXPECT_STREQ(tooltip->m_leftStrings[1]->GetText(), "two");
  EXPECT_EQ(tooltip->m_debugGUID, 0u);
  // The first answer cleared the awaited GUID, so a repeated one adds nothing.
  Deliver(SMSG_DEBUG_AISTATE, AiState(0x42, 1, {"again"}));
  EXPECT_EQ(tooltip->m_numLines, 2u);
  // The interface is unloaded before the factories and the tooltip's installation that it was
  // built with are removed.
  ClientLeaveWorld(false, false, false);
  FrameXML_UnregisterFactories();
  TooltipRemove();
  // The interface's named frames stay registered by name until the registry goes, as at
  // the program's end.
  SimpleFrameRegistry_Destroy();
}

// An announced transfer resets what the player was doing: the spell being cast is cancelled.
TEST_F(ClientWorld, ATransferPendingResetsThePlayersActions) {
  // Static because the hook is a lambda without captures and cannot reach a local; cleared in case
  // the test runs more than once in the process.
  static std::vector<uint32_t> s_cancels;
  s_cancels.clear();
  const GAMEUIWORLDHOOKS saved = GameUIWorld();
  // Starts from the installed table, so that only the cancel hook changes; the saved table goes
  // back at the end.
  GAMEUIWORLDHOOKS ui = saved;
  ui.spellCancelCurrent = [](bool, bool, uint32_t reason) { s_cancels.push_back(reason); };
  GameUIWorldSetHooks(&ui);
  // The four bytes are map 530, or 0x0212, low byte first.
  Deliver(SMSG_TRANSFER_PENDING, {0x12, 0x02, 0, 0});
  EXPECT_EQ(s_cancels, std::vector<uint32_t>{19});
  LoadingScreenDisable();
  GameUIWorldSetHooks(&saved);
}

TEST_F(ClientWorld, LoggingTogglesReportStartAndStop) {
  Deliver(MSG_MOVE_TOGGLE_LOGGING, {});
  Deliver(MSG_MOVE_TOGGLE_LOGGING, {});
  Deliver(MSG_MOVE_TOGGLE_FALL_LOGGING, {});
  EXPECT_EQ(g_steps,
            (std::vector<std::string>{"MovementToggleLogging", "MovementToggleLogging", "MovementToggleFallLogging"}));
}

// The name loses what follows its last dot, then gains the process ID, padded to at least four
// digits, and ".txt". An overlong name is cut, not the suffix: 251 + 4 + 4 characters and the
// terminator fill the 260-byte buffer.
TEST(ClientWorldNames, MovementLogName) {
  struct Case {
    std::string configured;
    uint32_t pid;
    std::string name;
  } cases[] = {
      {"Moves.log", 42, "Moves0042.txt"},
      {"Moves", 42, "Moves0042.txt"},
      {"a.b.c", 123456, "a.b123456.txt"},
      {std::string(300, 'n'), 7, std::string(251, 'n') + "0007.txt"},
  };
  for (const Case& c : cases) {
    char buffer[260];
    ClientMovementLogName(c.configured.c_str(), c.pid, buffer, sizeof(buffer));
    EXPECT_EQ(buffer, c.name) << c.configured;
  }
}

TEST(ClientWorldNames, FormatDuration) {
  char text[64];
  FormatDuration(text, sizeof(text), 90061);
  EXPECT_STREQ(text, "1d 1h 1m 1s");
  // The largest 32-bit value must be taken as unsigned: 4294967295 s = 49710 * 86400 + 23295, and
  // 23295 s is 6h 28m 15s.
  FormatDuration(text, sizeof(text), 0xFFFFFFFFu);
  EXPECT_STREQ(text, "49710d 6h 28m 15s");
}

}  // namespace

TEST_F(ClientWorld, EntryOnAConnectionBuildsTheObjectMirrorAndItsMovement) {
  ClientServices_Initialize(nullptr);
  ASSERT_TRUE(ClientEnterWorld(1, kPlace));
  ASSERT_NE(ClntObjMgrGetCurrent(), nullptr);
  EXPECT_EQ(ClntObjMgrGetMapID(), 1u);
  EXPECT_TRUE(MovementGlobalsExist());
  // The social lists and the account data come up on the connection (the game UI
  // reaches them through the tables the program installs: ClientHooksTest).
  EXPECT_NE(g_friendList, nullptr);
  EXPECT_EQ(s_accountData[0].pending, 1);
  EXPECT_EQ(PlayerGetCurrentMapId(), 1u);
  // The movement log opens at the shell's name for it.
  ASSERT_TRUE(MovementToggleLog());
  MovementLog("line\n");
  // The toggle returns whether the log is now on. Switching it off comes before the file is opened
  // for reading and removed.
  EXPECT_FALSE(MovementToggleLog());
  FILE* log = fopen(ClientMovementLogFile(), "r");
  ASSERT_NE(log, nullptr);
  fclose(log);
  remove(ClientMovementLogFile());
  // A transfer rebuilds both for the new map.
  CDataStore msg;
  MakeMessage(&msg, NewWorldBody(530, 1, 2, 3, 0));
  ClientWorldMessage(nullptr, SMSG_NEW_WORLD, 0, &msg);
  // Finishes the transfer by a direct call, in place of the timer that the message scheduled.
  ClientFinishWorldTransfer(0);
  EXPECT_EQ(ClntObjMgrGetMapID(), 530u);
  // The new manager's objects still report their changes to the modules.
  EXPECT_TRUE(MirrorHasTypeHandler(ID_ITEM, ITEM_WORD_OWNER * 4));
  // Handlers are looked up by byte offset, so the field's word index is multiplied by 4. They must
  // be registered again after a transfer, because the object manager is a new one.
  EXPECT_TRUE(MirrorHasTypeHandler(ID_CORPSE, CORPSE_WORD_FLAGS * 4));
  EXPECT_TRUE(MirrorHasTypeHandler(LEVEL_GAMEOBJECT, GAMEOBJECT_WORD_STATE * 4));
  EXPECT_EQ(PlayerGetCurrentMapId(), 530u);
  EXPECT_TRUE(MovementGlobalsExist());
  // The leave comes before the connection's services are destroyed, as the object manager and the
  // friend list were set up on that connection.
  ClientLeaveWorld(true, true, false);
  EXPECT_EQ(ClntObjMgrGetCurrent(), nullptr);
  EXPECT_FALSE(MovementGlobalsExist());
  EXPECT_EQ(g_friendList, nullptr);
  ClientServices_Destroy();
}
