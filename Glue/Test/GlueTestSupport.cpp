/*
 * Builds and takes down the surroundings each glue test runs in, and gives the tests ways to look
 * at the result. The installation's files are written once per program, while the interpreter, the
 * client services and the glue manager are created anew for each test. Events pass through a
 * recorder into one global list that Events and Saw read, and the shell's calls go to fakes that
 * note them in static members. SetUp resets those records and installs recorder, fakes and hooks
 * before the manager starts; TearDown removes the manager first.
 */
#include "GlueTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CGlueMgr.h"
#include "ClientServices/ClientServices.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "FrameScript.h"
#include "FrameXML.h"
#include "GlueScriptEvents.h"
#include "GlueShellDouble.h"
#include "Net/NetClient.h"
#include "SFile.h"
#include "SLog.h"
#include "SimpleFrameRegistry.h"
#include "TestConsole.h"

// Grows with each event through Record and is emptied by SetUp and ClearEvents, so a check covers
// the time since the last of these.
std::vector<GlueEvent> g_glueEvents;
std::vector<std::string> GlueTest::s_shell;
bool GlueTest::s_loadingShown = false;
// What the world entry fake returns. SetUp makes it false, so a test that wants the entry to
// succeed must set it afterwards.
bool GlueTest::s_enterWorldResult = false;

namespace {

void Record(uint32_t id, const char* arg1, const char* arg2) {
  g_glueEvents.push_back({GlueScriptEventName(id), arg1 ? arg1 : "<none>", arg2 ? arg2 : "<none>"});
}

// Keeps the shown flag as well as the record, so that FakeLoadingShown answers according to the
// last enable or disable.
void FakeLoadingEnable(int32_t map) {
  GlueTest::s_shell.push_back("LoadingScreenEnable(" + std::to_string(map) + ")");
  GlueTest::s_loadingShown = true;
}
bool FakeLoadingShown() { return GlueTest::s_loadingShown; }
void FakeLoadingDisable() {
  GlueTest::s_shell.push_back("LoadingScreenDisable");
  GlueTest::s_loadingShown = false;
}
bool FakeEnterWorld(uint32_t map, const float position[3]) {
  std::ostringstream line;
  line << "ClientEnterWorld(" << map << "," << position[0] << "," << position[1] << "," << position[2] << ")";
  GlueTest::s_shell.push_back(line.str());
  return GlueTest::s_enterWorldResult;
}
// Nothing is ever outstanding, so code that waits for reads to finish goes on at once.
bool FakeReadsPending() { return false; }
void FakeFlush() { GlueTest::s_shell.push_back("FlushCaches"); }

// The texts of the keys the glue manager shows, in the tests' own words.
const char* const kStrings = R"(
LOGIN_ENTER_NAME = "Enter your account name"
LOGIN_ENTER_PASSWORD = "Enter your password"
LOGIN_STATE_CONNECTING = "Connecting"
LOGIN_STATE_HANDSHAKING = "Handshaking"
LOGIN_STATE_AUTHENTICATING = "Authenticating"
LOGIN_STATE_AUTHENTICATED = "Authenticated"
LOGIN_STATE_PATCH_REQUIRED = "A patch is required"
LOGIN_UNKNOWN_ACCOUNT = "Unknown account"
LOGIN_INCORRECT_PASSWORD = "Wrong password"
LOGIN_FAILED = "Login failed"
LOGIN_SERVER_DOWN = "Server down"
LOGIN_SUSPENDED = "Suspended"
RESPONSE_CONNECTED = "Connected"
CSTATUS_CONNECTING = "Connecting to the realm"
CSTATUS_AUTHENTICATING = "Authenticating at the realm"
AUTH_OK = "Realm accepted"
AUTH_FAILED = "Realm refused"
AUTH_WAIT_QUEUE = "Place in line: %d"
RESPONSE_CANCELLED = "Cancelled"
RESPONSE_FAILED_TO_CONNECT = "No connection"
REALM_LIST_IN_PROGRESS = "Fetching realms"
REALM_LIST_SUCCESS = "Realms fetched"
REALM_LIST_FAILED = "Realm list failed"
REALM_LIST_INVALID = "Realm list damaged"
REALM_LIST_REALM_NOT_FOUND = "Realm not found"
CHAR_LIST_RETRIEVING = "Fetching characters"
CHAR_LIST_RETRIEVED = "Characters fetched"
CHAR_LIST_FAILED = "Character list failed"
CHAR_DELETE_IN_PROGRESS = "Deleting"
CHAR_DELETE_SUCCESS = "Deleted"
CHAR_DELETE_FAILED = "Not deleted"
CHAR_LOGIN_DISABLED = "Login disabled"
QUEUE_TIME_LEFT = "About %d min left"
QUEUE_TIME_LEFT_SECONDS = "About %d s left"
QUEUE_TIME_LEFT_UNKNOWN = "Time left unknown"
BETA_BUILD = "Beta"
ASSERTIONS_ENABLED_BUILD = "Checked"
DISCONNECTED = "Disconnected"
PATCH_FAILED_MESSAGE = "The patch failed"
PATCH_FAILED_DISK_FULL = "Needs %d MB"
)";

// One frame that shows what the scripts hear: it takes every screen it is told.
const char* const kToc = "## Interface: 26\nGlueScreens.xml\n";
// The event handler runs in the real interpreter. The globals start as nil, which can't be joined
// to a string, hence the (screens or "") form. Calling SetCurrentScreen from the script closes the
// circle a real screen would: the program announces a screen, the script confirms it.
const char* const kScreens = R"(<Ui>
  <Frame name="GlueParent">
    <Scripts>
      <OnLoad>this:RegisterEvent("SET_GLUE_SCREEN") this:RegisterEvent("OPEN_STATUS_DIALOG")</OnLoad>
      <OnEvent>
        if event == "SET_GLUE_SCREEN" then SetCurrentScreen(arg1) screens = (screens or "") .. arg1 .. ";" end
        if event == "OPEN_STATUS_DIALOG" then dialogs = (dialogs or "") .. arg1 .. ":" .. (arg2 or "") .. ";" end
      </OnEvent>
    </Scripts>
  </Frame>
</Ui>
)";

}  // namespace

// The test framework calls this once for each suite, and several suites can share the fixture; the
// static flag limits the work to the first of them.
void GlueTest::SetUpTestSuite() {
  static bool s_ready = false;
  if (s_ready) return;
  s_ready = true;
  const std::string& install = ConsoleTestInstallPath();
  std::filesystem::create_directories(install + "/Data");
  // ConnectionLog reads from this folder.
  std::filesystem::create_directories(ConsoleTestPrefPath() + "/Logs");
  ASSERT_TRUE(SFileSetBaseDir((install + "/").c_str()));
  SFileSetDataDir("Data");
  SFileDisableArchiveDiskSearch();
  SFileEnableFileMap(0);
  Write("Interface\\GlueXML\\GlueStrings.lua", kStrings);
  Write("Interface\\GlueXML\\GlueXML.toc", kToc);
  Write("Interface\\GlueXML\\GlueScreens.xml", kScreens);
  Write("Kel.ini", "[Kel Config]\nRegion=2\nLanguage=fr\nCountry=FR\n");
}

void GlueTest::SetUp() {
  g_glueEvents.clear();
  s_shell.clear();
  s_loadingShown = false;
  s_enterWorldResult = false;
  // Installed before CGlueMgr::Initialize, so events sent during start-up are recorded too.
  GlueScriptEventsSetRecorder(Record);
  const GLUESHELLDOUBLE fakes = {FakeLoadingEnable, FakeLoadingShown, FakeLoadingDisable,
                                 FakeEnterWorld,    FakeReadsPending, FakeFlush};
  GlueShellDoubleSet(&fakes);
  // Console variables outlive a test, as they are destroyed only at the end of the program. It is
  // therefore registered once and merely set to 1 again in later tests.
  CVar* readTOS = CVar_Lookup("readTOS");
  if (!readTOS) readTOS = CVar_Register("readTOS", "terms read", 0, "0", nullptr, 0, false, 0);
  CVar_Set(readTOS, "1", true, false, false);
  FrameScript_Initialize();
  // Collects every script error in one global, each followed by a line end. It is defined before
  // the glue interface loads, so that loading errors are caught as well.
  FrameScript_ExecuteText("errors = '' function _ERRORMESSAGE(m) errors = errors .. m .. '\\n' end", "setup");
  FrameXMLRegisterBuiltins();
  ClientServices_Initialize(nullptr);
  ClientServicesSetHooks(GlueServicesHooks());
  // As the program does: the screens hear a lost world connection.
  NETCLIENTHOOKS net = {};
  net.disconnected = CGlueMgr::NetDisconnectHandler;
  NetClientSetHooks(&net);
  CGlueMgr::Initialize();
  // Every reload rebuilds the interpreter: the error handler comes with the strings.
}

// The manager goes first, while the services and the interpreter it works with still exist.
// Recorder and fakes go last, so events and shell calls made during the shutdown still reach them.
void GlueTest::TearDown() {
  CGlueMgr::Destroy();
  ClientServices_Destroy();
  // Keeps the account name of one test from being there in the next.
  ClientServices_ClearAccountName();
  ClientServicesSetHooks(nullptr);
  NetClientSetHooks(nullptr);
  FrameXML_FreeDocuments();
  FrameXML_UnregisterFactories();
  SimpleFrameRegistry_Destroy();
  FrameScript_Destroy();
  GlueScriptEventsSetRecorder(nullptr);
  GlueShellDoubleSet(nullptr);
}

// "Interface\\GlueXML\\GlueXML.toc" lands in Interface/GlueXML below the installation folder, not
// in Data. Missing folders are made, an existing file is replaced, and binary mode keeps line ends
// as given.
void GlueTest::Write(const std::string& name, const std::string& text) {
  std::string path = name;
  for (char& c : path)
    if (c == '\\') c = '/';
  std::string full = ConsoleTestInstallPath() + "/" + path;
  std::filesystem::create_directories(std::filesystem::path(full).parent_path());
  std::ofstream(full, std::ios::binary) << text;
}

bool GlueTest::Run(const std::string& code) { return FrameScript_ExecuteText(code.c_str(), "test") == 1; }

// Numbers come back as their text, such as "2". A global without a text gives "nil", which a
// script string "nil" would give too.
std::string GlueTest::Global(const char* name) {
  const char* text = nullptr;
  return FrameScript_GetGlobalString(name, &text) ? text : "nil";
}

std::string GlueTest::Errors() { return Global("errors"); }

std::string GlueTest::Events() const {
  std::string all;
  for (const GlueEvent& e : g_glueEvents) {
    if (!all.empty()) all += ' ';
    all += e.name;
    // The second argument is shown only when there is a first one.
    if (e.arg1 != "<none>") all += "(" + e.arg1 + (e.arg2 != "<none>" ? "," + e.arg2 : "") + ")";
  }
  return all;
}

void GlueTest::ClearEvents() { g_glueEvents.clear(); }

bool GlueTest::Saw(const std::string& name, const std::string& arg1, const std::string& arg2) const {
  for (const GlueEvent& e : g_glueEvents)
    if (e.name == name && (arg1 == "*" || e.arg1 == arg1) && (arg2 == "*" || e.arg2 == arg2)) return true;
  return false;
}

// The log gathers the lines of all tests in the program, so a caller that wants only its own takes
// the length before and cuts there. Lines still held in memory are flushed first; a missing file
// gives an empty string.
std::string GlueTest::ConnectionLog() {
  SLogFlushAll();
  std::ifstream in(ConsoleTestPrefPath() + "/Logs/connection.log", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The services and the tests register console variables and commands.
class GlueConsoleTeardown : public ::testing::Environment {
public:
  // Runs once after the last test, since variables and commands are shared by all of them.
  void TearDown() override {
    CVar_Destroy();
    ConsoleCommandDestroy();
  }
};
::testing::Environment* const s_console = ::testing::AddGlobalTestEnvironment(new GlueConsoleTeardown);
