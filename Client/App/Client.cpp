#include "Client.h"

#include <cstdarg>
#include <cstdio>

#include "Base/EngineInit.h"
#include "Base/ScreenUnits.h"
#include "BraskInit.h"
#include "ClientArchives.h"
#include "ClientGame.h"
#include "ClientHooks.h"
#include "ConsoleClient.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "Evt/EvtInput.h"
#include "Gx/CGxDeviceOpenGL/GxApiOpenGl.h"
#include "Os/OsFile.h"
#include "Os/OsInput.h"
#include "Os/OsTime.h"
#include "SCmd.h"
#include "SFile.h"
#include "SOption.h"
#include "SReg.h"
#include "SStr.h"
#include "SimpleFrameRegistry.h"
#include "WorldVideoOptions.h"

HEVENTCONTEXT g_clientContext;
NQuorrel::CRandom g_clientRandom;

namespace {

#define CLIENT_PATH_CHARS 1024u
#define CLIENT_OPTION_COUNT 18u
#define CLIENT_IDLE_TIME_MS 10u

const ARGLIST s_clientOptionTable[CLIENT_OPTION_COUNT] = {
    {CMD_TYPE_FLAG, CMD_640X480, "640x480", nullptr},
    {CMD_TYPE_FLAG, CMD_800X600, "800x600", nullptr},
    {CMD_TYPE_FLAG, CMD_1024X768, "1024x768", nullptr},
    {CMD_TYPE_FLAG, CMD_1280X960, "1280x960", nullptr},
    {CMD_TYPE_FLAG, CMD_1280X1024, "1280x1024", nullptr},
    {CMD_TYPE_FLAG, CMD_1600X1200, "1600x1200", nullptr},
    {CMD_TYPE_FLAG, CMD_16BIT, "16bit", nullptr},
    {CMD_TYPE_FLAG, CMD_UPTODATE, "uptodate", nullptr},
    {CMD_TYPE_FLAG, CMD_NOSOUND, "nosound", nullptr},
    {CMD_TYPE_FLAG, CMD_NOFIXLAG, "nofixlag", nullptr},
    {CMD_TYPE_FLAG, CMD_D16, "d16", nullptr},
    {CMD_TYPE_FLAG, CMD_D24, "d24", nullptr},
    {CMD_TYPE_FLAG, CMD_D32, "d32", nullptr},
    {CMD_TYPE_FLAG, CMD_WINDOWED, "windowed", nullptr},
    {CMD_TYPE_FLAG, CMD_HWDETECT, "hwdetect", nullptr},
    {CMD_TYPE_FLAG, CMD_SKIPTOS, "skiptos", nullptr},
    {CMD_TYPE_FLAG, CMD_KEEPSESSION, "keepsession", nullptr},
    {CMD_TYPE_STRING, CMD_GXOVERRIDE, "gxoverride", nullptr},
};

char s_launchDirectory[CLIENT_PATH_CHARS];

// The command-line switches that choose how the graphics device is made.
CONSOLEGXOPTIONS GraphicsOptions() {
  CONSOLEGXOPTIONS options;
  options.hwDetect = SCmdGetBool(CMD_HWDETECT) != 0;
  options.openGl = CmdLineGetBool(ENGINE_CMD_OPENGL);
  options.d3d = CmdLineGetBool(ENGINE_CMD_D3D);
  options.swTnl = CmdLineGetBool(ENGINE_CMD_SWTNL);
  options.noFixLag = SCmdGetBool(CMD_NOFIXLAG) != 0;
  options.windowed = SCmdGetBool(CMD_WINDOWED) != 0;
  SCmdGetString(CMD_GXOVERRIDE, options.gxOverride, sizeof(options.gxOverride));
  return options;
}

void MonitorModes(TSGrowableArray<CGxMonitorMode>* modes) { GxMonitorModesGet(*modes); }

bool DesktopMode(CGxMonitorMode* mode) { return GxDesktopModeGet(mode) != 0; }

// Why the client could not start, for the player: the process ends right after.
void ReportStartupFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ReportStartupFailure(const char* format, ...) {
  char text[CLIENT_PATH_CHARS];
  va_list args;
  va_start(args, format);
  SStrVPrintf(text, sizeof(text), format, args);
  va_end(args);
  fprintf(stderr, "Kelvoran: %s\n", text);
}

// How far ClientInitialize got, for the teardown of a failed start.
enum STARTSTAGE {
  START_COMMAND_LINE,
  START_ARCHIVES,
  START_CONSOLE,
};

void UndoStart(STARTSTAGE stage) {
  if (stage >= START_CONSOLE) {
    CVar_Destroy();
    ConsoleCommandSetQuitHandler(nullptr);
    ConsoleCommandDestroy();
  }
  if (stage >= START_ARCHIVES) ClientCloseArchives();
  SCmdDestroy();
}

}  // namespace

void ClientSetLaunchDirectory(const char* directory) {
  s_launchDirectory[0] = '\0';
  if (!directory || !*directory) return;
  SStrCopy(s_launchDirectory, directory, sizeof(s_launchDirectory));
  uint32_t length = SStrLen(s_launchDirectory);
  if (s_launchDirectory[length - 1] != '/') SStrAppend(s_launchDirectory, "/", sizeof(s_launchDirectory));
}

int ApplicationMain() {
  BraskInitialize();
  ClientEnsureSendErrorLogs();
  int status = CLIENT_EXIT_OK;
  if (ClientPreInitialize()) {
    if (ClientInitialize()) {
      IEvtSchedulerProcess();
      ClientDestroy();
      // A lost display or window closes the program the normal way, but not as a success.
      if (OsInputGetCloseStatus()) status = CLIENT_EXIT_DISPLAY_LOST;
    } else {
      status = CLIENT_EXIT_STARTUP_FAILED;
    }
  }
  ClientPostDestroy();
  BraskDestroy();
  return status;
}

void ClientEnsureSendErrorLogs() {
  int32_t value;
  if (!SRegLoadValue("Kelvoran\\Client", "SendErrorLogs", 0, &value))
    SRegSaveValue("Kelvoran\\Client", "SendErrorLogs", 0, 1);
}

bool ClientSetDataPath() {
  SFileDisableArchiveDiskSearch();
  SFileSetDefaultOpenFlags(3);

  const char* option = CmdLineGetString(ENGINE_CMD_DATADIR);
  char directory[CLIENT_PATH_CHARS];
  if (option[0]) {
    // The OS layer has changed to the program's directory, so a relative path
    // typed by the player is taken from where the program was started.
    bool relative = OsPathIsRelative(option) && s_launchDirectory[0];
    SStrPrintf(directory, sizeof(directory), "%s%s", relative ? s_launchDirectory : "", option);
    uint32_t length = SStrLen(directory);
    if (directory[length - 1] != '/' && directory[length - 1] != '\\') SStrAppend(directory, "/", sizeof(directory));
  } else if (!OsGetWorkingDirectory(directory, sizeof(directory))) {
    ReportStartupFailure("Couldn't read the working directory");
    return false;
  }

  if (!OsSetCurrentDirectory(directory)) {
    ReportStartupFailure("Couldn't change to the data directory \"%s\"", directory);
    return false;
  }
  if (!SFileSetBaseDir(directory)) {
    ReportStartupFailure("The data directory's path is too long: \"%s\"", directory);
    return false;
  }
  SFileSetDataDir("Data\\");
  return true;
}

bool ClientPreInitialize() { return true; }

bool ClientInitialize() {
  uint32_t one = 1;
  SOptionSetValue(SOPTION_POSITIONAL_FORMAT, &one, sizeof(one));
  SOptionSetValue(SOPTION_11, &one, sizeof(one));

  // The command line comes before the data directory, which its "datadir" option chooses.
  ClientProcessCommandLine();
  if (!ClientSetDataPath()) {
    UndoStart(START_COMMAND_LINE);
    return false;
  }

  if (!ClientOpenArchives()) {
    char directory[CLIENT_PATH_CHARS];
    if (!OsGetWorkingDirectory(directory, sizeof(directory))) directory[0] = '\0';
    ReportStartupFailure(
        "Couldn't open the data archives in \"%sData/\": this is no game installation (start the client with "
        "-datadir and the installation's directory)",
        directory);
    UndoStart(START_ARCHIVES);
    return false;
  }

  ConsoleCommandInitialize();
  ConsoleCommandSetQuitHandler(ClientPostClose);
  // Before the graphics device: the settings file's graphics variables decide how it is made.
  CVar_Initialize("Config.ktf");

  ConsoleDeviceSetOptions(GraphicsOptions());
  ConsoleSetMonitorSource(MonitorModes, DesktopMode);
  ConsoleSetVideoOptionsRegistrar(WorldRegisterVideoOptions);
  GxDeviceOpenGlInstall();
  // The device start reports why it failed itself.
  if (!ConsoleDeviceInitialize("Kelvoran", 1)) {
    UndoStart(START_CONSOLE);
    return false;
  }

  EngineInitialize();
  // Every module's function tables, the scheduler's input (the window's keyboard
  // and mouse) among them; positions in the screen's units.
  ClientHooksInstall();
  EvtInputSetScreenConversion(ScreenNormToDiagonal, ScreenDiagonalToNorm);
  IEvtSchedulerInitialize(1, 0);
  g_clientRandom.SetSeed(OsGetTickCount());
  g_clientContext = EvtContextCreate(1, ClientOnInitialize, ClientOnDestroy, CLIENT_IDLE_TIME_MS, 0);
  return true;
}

void ClientDestroy() {
  SimpleFrameRegistry_Destroy();
  IEvtSchedulerDestroy();
  g_clientContext = 0;
  EngineDestroy();
  ConsoleDeviceDestroy();
  // After the device is gone: the settings file holds the variables as the game left them.
  CVar_Destroy();
  ConsoleCommandSetQuitHandler(nullptr);
  ConsoleCommandDestroy();
  ClientCloseArchives();
  SCmdDestroy();
  ClientHooksRemove();
}

void ClientPostDestroy() {}

int32_t ClientProcessCommandLine() {
  SCmdRegisterOptionList(s_clientOptionTable, CLIENT_OPTION_COUNT);
  return CmdLineRegisterAndParse() ? 1 : 0;
}

void ClientPostClose() { EventPostCloseCurrent(); }
