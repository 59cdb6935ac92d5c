/*
 * Registers the client's console commands and configuration variables and holds the handlers that
 * run when they change. A handler parses the new text, applies it to the system messages, the
 * error display, the graphics device or a local flag, and in most cases echoes the result to the
 * console. It returns true to accept the value and false to refuse it. The memory report and the
 * error log share LogsDirectory, so both end up in the same place.
 */
#include "ClientSettings.h"
#include "ClientServices/SupportInfo.h"

#include "Base/ConsolePrintf.h"
#include "Base/EngineInit.h"
#include "Base/MemLog.h"
#include "CGlueMgr.h"
#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "ConsoleVar.h"
#include "ErrorDisplay.h"
#include "GameUI.h"
#include "Gx/GxApi/GxApi.h"
#include "Os/OsFile.h"
#include "SStr.h"
#include "Services/SysMsg/SysMsg.h"

namespace {

// The highest index into s_severityNames; the two must change together.
#define MAX_SEVERITY 3u
#define FILTER_WORD_CHARS 64u
#define FILTER_LIST_CHARS 80u
#define LOG_PATH_CHARS 260u

// Indexed by severity, from 0 for informational messages to 3 for fatal errors.
const char* const s_severityNames[] = {"informational messages", "warnings", "errors", "fatal errors"};

struct FILTERWORD {
  const char* word;
  uint32_t bit;
};
// Each word stands for one bit of the message filter. No word has bit 0x40, so naming all seven
// gives 0xBF, which is not the same mask as "all".
const FILTERWORD s_filterWords[] = {{"general", 0x01}, {"world", 0x02},   {"ui", 0x04},      {"animation", 0x08},
                                    {"models", 0x10},  {"objects", 0x20}, {"movement", 0x80}};

// Tells the console which state was chosen and accepts every value, so a handler can return its
// result directly.
bool OnOff(const char* value, const char* on, const char* off) {
  ConsoleWrite(SStrToInt(value) ? on : off, DEFAULT_COLOR);
  return true;
}

// Shares the SysMsg switch with ShowErrorsChanged, so whichever of the two variables changed last
// decides whether system messages are enabled.
bool ErrorsChanged(CVar*, const char*, const char* value, uintptr_t) {
  int32_t on = SStrToInt(value);
  if (on) {
    ErrorDisplayEnable();
  } else {
    ErrorDisplayDisable();
  }
  ConsoleWrite(on ? "Error display enabled" : "Error display disabled", DEFAULT_COLOR);
  SysMsgSetEnabled(on);
  return true;
}

bool ShowErrorsChanged(CVar*, const char*, const char* value, uintptr_t) {
  int32_t on = SStrToInt(value);
  if (on) {
    ErrorDisplayShow();
  } else {
    ErrorDisplayHide();
  }
  ConsoleWrite(on ? "Error display shown" : "Error display hidden", DEFAULT_COLOR);
  SysMsgSetEnabled(on);
  return true;
}

// Describes the range now in force: 0 to 3 prints "Displaying all system messages", 1 to 3
// "Displaying warnings through fatal errors", and 2 to 2 "Displaying only errors".
void ShowRange() {
  uint32_t lo = SysMsgGetMinSeverity(), hi = SysMsgGetMaxSeverity();
  if (lo == 0 && hi == MAX_SEVERITY) {
    ConsoleWrite("Displaying all system messages", DEFAULT_COLOR);
    return;
  }
  char line[128];
  // The remainder keeps the index inside the four names whatever SysMsg returns.
  SStrPrintf(line, sizeof(line), "Displaying %s%s", lo == hi ? "only " : "", s_severityNames[lo % 4]);
  if (lo != hi) {
    SStrAppend(line, " through ", sizeof(line));
    SStrAppend(line, s_severityNames[hi % 4], sizeof(line));
  }
  ConsoleWrite(line, DEFAULT_COLOR);
}

bool SeverityChanged(const char* value, bool minimum) {
  // The unsigned cast lets one comparison catch both ends: "-1" becomes 0xFFFFFFFF, is above 3 and
  // is refused, and the message casts it back to print -1.
  uint32_t level = uint32_t(SStrToInt(value));
  if (level > MAX_SEVERITY) {
    ConsoleWriteFormat("%i is not valid, valid values are 0 - %i", int32_t(level), int32_t(MAX_SEVERITY));
    return false;
  }
  if (minimum) {
    SysMsgSetMinSeverity(level);
  } else {
    SysMsgSetMaxSeverity(level);
  }
  ShowRange();
  return true;
}

bool MinChanged(CVar*, const char*, const char* value, uintptr_t) { return SeverityChanged(value, true); }
bool MaxChanged(CVar*, const char*, const char* value, uintptr_t) { return SeverityChanged(value, false); }

// Reads the words from left to right into a mask that starts at 0. "world ui" gives 0x02 | 0x04 =
// 0x06; "all except objects" gives 0xFFFFFFFF & ~0x20 = 0xFFFFFFDF. Once "except" is seen, every
// later word removes its bits, so the order of the words matters.
bool FilterChanged(CVar*, const char*, const char* value, uintptr_t) {
  uint32_t mask = 0;
  bool excluding = false;
  char word[FILTER_WORD_CHARS];
  for (const char* p = value; *p;) {
    SStrTokenize(&p, word, sizeof(word), "\t\r\n\" ");
    // Separators at the end of the text can leave an empty word, which must not be reported as
    // unknown.
    if (!word[0]) continue;
    if (!SStrCmpI(word, "except")) {
      excluding = true;
    } else if (!SStrCmpI(word, "all")) {
      mask = excluding ? 0 : 0xFFFFFFFFu;
    } else {
      uint32_t bit = 0;
      for (const FILTERWORD& f : s_filterWords)
        if (!SStrCmpI(word, f.word)) bit = f.bit;
      // Leaves before SysMsgSetFilter, so one unknown word keeps the old filter whole, even when
      // the words before it were valid.
      if (!bit) {
        ConsoleWriteFormat("Unknown filter %s", word);
        ConsoleWrite("Filters: general world ui animation models objects all", DEFAULT_COLOR);
        ConsoleWrite("         use \"except\" to invert mask", DEFAULT_COLOR);
        ConsoleWrite("         i.e.: all except objects", DEFAULT_COLOR);
        return false;
      }
      mask = excluding ? mask & ~bit : mask | bit;
    }
  }
  SysMsgSetFilter(mask);
  if (mask == 0xFFFFFFFFu) {
    ConsoleWrite("Now filtering: all messages", DEFAULT_COLOR);
    return true;
  }
  // All seven words with their trailing spaces take 51 characters, which fits; a longer word list
  // may need a larger FILTER_LIST_CHARS.
  char list[FILTER_LIST_CHARS] = "";
  for (const FILTERWORD& f : s_filterWords) {
    if (!(mask & f.bit)) continue;
    SStrAppend(list, f.word, sizeof(list));
    SStrAppend(list, " ", sizeof(list));
  }
  ConsoleWriteFormat("Now filtering: %s", list);
  return true;
}

bool TargetInfoChanged(CVar*, const char*, const char* value, uintptr_t) {
  return OnOff(value, "Debug target tooltips enabled", "Debug target tooltips disabled");
}

bool GuidsChanged(CVar*, const char*, const char* value, uintptr_t) {
  return OnOff(value, "GUID tooltips enabled", "GUID tooltips disabled");
}

bool GammaChanged(CVar*, const char*, const char* value, uintptr_t) {
  CVar* desktop = CVar_Lookup("DesktopGamma");
  // The slider value reaches the device only while DesktopGamma is 0; otherwise it would overwrite
  // the desktop's ramp.
  if (desktop && desktop->m_intValue == 0 && g_theGxDevicePtr) GxDevGammaSet(SStrToFloat(value));
  return true;
}

// Turning it on copies the system's ramp to the device; turning it off goes back to the Gamma
// variable, or to 1.0 when that is not registered. Without a device the value is accepted and
// nothing is applied.
bool DesktopGammaChanged(CVar*, const char*, const char* value, uintptr_t) {
  if (!g_theGxDevicePtr) return true;
  if (SStrToInt(value)) {
    uint16_t ramp[768];
    GxDevSystemGammaRampGet(ramp);
    GxDevGammaRampSet(ramp);
  } else {
    CVar* gamma = CVar_Lookup("Gamma");
    GxDevGammaSet(gamma ? gamma->m_floatValue : 1.0f);
  }
  return true;
}

// A copy of the variable's state, so asking for it needs no lookup; its start value agrees with
// the default "1" in s_variables.
bool s_profanityFilter = true;

bool ProfanityChanged(CVar*, const char*, const char* value, uintptr_t) {
  s_profanityFilter = SStrToInt(value) != 0;
  return OnOff(value, "Profanity filter enabled", "Profanity filter disabled");
}

// The client's log directory: Logs\ below the data directory, else below the
// working directory.
void LogsDirectory(char* directory, uint32_t size) {
  const char* dataDir = CmdLineGetString(ENGINE_CMD_DATADIR);
  // An empty data directory counts as none and falls through to the working directory.
  if (dataDir && *dataDir) {
    SStrCopy(directory, dataDir, size);
  } else if (!OsGetWorkingDirectory(directory, size)) {
    directory[0] = '\0';
  }
  uint32_t length = SStrLen(directory);
  // The length test matters when no directory was found: the result is then the relative "Logs\",
  // where an added slash would point at the root.
  if (length && directory[length - 1] != '/' && directory[length - 1] != '\\') SStrAppend(directory, "/", size);
  SStrAppend(directory, "Logs\\", size);
}

void MemLine(const char* text) {
  ConsoleWrite(text, DEFAULT_COLOR);
  ConsolePrintf("%s\n", text);
}

// The command reaches scripts through the console, so its file stays inside Logs\:
// a bare file name, never a directory, a drive or "..".
bool IsBareFileName(const char* name) {
  for (const char* p = name; *p; ++p) {
    if (*p == '/' || *p == '\\' || *p == ':') return false;
  }
  return *name && !SStrStr(name, "..");
}

int32_t CmdMem(const char*, const char* arguments) {
  char name[LOG_PATH_CHARS];
  if (arguments && *arguments) {
    // Checking the length first keeps SStrCopy from cutting a long name short and writing to a
    // different file than the one asked for.
    if (SStrLen(arguments) >= LOG_PATH_CHARS || !IsBareFileName(arguments)) {
      ConsoleWriteFormat("mem: \"%.64s\" is not a file name; the report is written to Logs\\", arguments);
      return 1;
    }
    SStrCopy(name, arguments, sizeof(name));
  } else {
    MemLogMakeFileName(name, sizeof(name), nullptr);
  }
  char path[LOG_PATH_CHARS * 2];
  LogsDirectory(path, sizeof(path));
  // The directory has to exist before WriteLog opens a file in it.
  if (!OsDirectoryExists(path)) OsCreateDirectory(path, true);
  SStrAppend(path, name, sizeof(path));
  // The extra 32 characters hold the 23 of "Writing memory dump to " ahead of the longest path.
  char line[LOG_PATH_CHARS * 2 + 32];
  SStrPrintf(line, sizeof(line), "Writing memory dump to %s", path);
  MemLine(line);
  // The steps depend on their order: Init before Collect, the totals and the log once the data is
  // collected and sorted, and Free last, because WriteLog still reads the report.
  MemReport report;
  report.Init();
  report.Collect(false);
  report.Sort();
  SStrPrintf(line, sizeof(line), "    total: %u/%u", report.m_total.allocated, report.m_total.committed);
  MemLine(line);
  SStrPrintf(line, sizeof(line), "  average: %u/%u", report.m_average.allocated, report.m_average.committed);
  MemLine(line);
  report.WriteLog(path);
  report.Free();
  return 1;
}

// Whichever interface is up reloads on its next idle event; the other one's flag
// is dropped by its own idle poll or load.
int32_t CmdReloadUI(const char*, const char*) {
  CGlueMgr::RequestReload();
  GameUIRequestReload();
  return 1;
}

// The command's name chooses the kind: bug 0, suggestion 1, note 2.
int32_t CmdReport(const char* command, const char* arguments) {
  // The comparison ignores case, so the registered "Bug" matches "bug"; a name that is neither of
  // the first two falls to 2.
  uint32_t kind = !SStrCmpI(command, "bug") ? 0 : !SStrCmpI(command, "suggestion") ? 1 : 2;
  if (ClientServices_BuildSupportInfo(kind, arguments, ""))
    ConsoleWriteFormat("%s submitted", command);
  else
    ConsoleWriteFormat("%s submission failed", command);
  return 1;
}

// Registration and removal both walk this list, so a name added here is covered by both.
const char* const s_commands[] = {"Bug", "Suggestion", "Note"};

struct VARIABLE {
  const char* name;
  const char* help;
  const char* value;
  uint32_t category;
  // Null for a variable that is only remembered and has nothing to apply when it changes.
  CVARHANDLER callback;
};

// Rows are registered from top to bottom. DesktopGamma stands before Gamma because Gamma's handler
// looks it up and applies nothing while it is missing.
const VARIABLE s_variables[] = {
    {"Errors", nullptr, "0", 0, ErrorsChanged},
    {"ShowErrors", nullptr, "1", 0, ShowErrorsChanged},
    {"ErrorLevelMin", nullptr, "1", 0, MinChanged},
    {"ErrorLevelMax", nullptr, "3", 0, MaxChanged},
    {"ErrorFilter", nullptr, "all", 0, FilterChanged},
    {"debugTargetInfo", "Toggle debug target tooltips on or off", "0", 0, TargetInfoChanged},
    {"showGUIDs", "Toggle debug GUID tooltips on or off", "0", 0, GuidsChanged},
    {"DesktopGamma", nullptr, "0", 1, DesktopGammaChanged},
    {"Gamma", nullptr, "1.0", 1, GammaChanged},
    {"realmName", "Last realm connected to", "No Server Selected", 6, nullptr},
    // A realm on a private network until the player chooses one.
    {"realmAddress", "Address of last realm", "192.168.0.2:8085", 6, nullptr},
    {"readTOS", "Status of the TOS", "0", 4, nullptr},
    {"profanityFilter", "Toggle profanity filter", "1", 4, ProfanityChanged},
};

}  // namespace

// Zero closes the log; any other number opens it in the directory LogsDirectory builds.
bool ClientErrorFileLogChanged(CVar*, const char*, const char* value, uintptr_t) {
  if (!SStrToInt(value)) {
    SysMsgCloseLog();
    return true;
  }
  char directory[LOG_PATH_CHARS];
  LogsDirectory(directory, sizeof(directory));
  SysMsgOpenLog(directory);
  return true;
}

bool ClientProfanityFilterEnabled() { return s_profanityFilter; }

void ClientRegisterCommands() {
  for (const char* command : s_commands) ConsoleCommandRegister(command, CmdReport, 0, nullptr);
  ConsoleCommandRegister("mem", CmdMem, 0, nullptr);
  ConsoleCommandRegister("reloadUI", CmdReloadUI, 1, nullptr);
  for (const VARIABLE& v : s_variables) CVar_Register(v.name, v.help, 0, v.value, v.callback, v.category, false, 0);
}

// Takes back the commands only; the variables are not touched here.
void ClientUnregisterCommands() {
  for (const char* command : s_commands) ConsoleCommandUnregister(command);
  ConsoleCommandUnregister("mem");
  ConsoleCommandUnregister("reloadUI");
}
