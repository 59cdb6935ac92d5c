#include "ConsoleScript.h"

#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "Os/OsFile.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"

namespace {

#define SCRIPT_PATH_CHARS 260u
#define RECORD_BUFFER_CHARS 8192u
#define RECORD_LINE_CHARS 260u
#define LISTING_WORD_CHARS 80u
// Scripts are small; anything larger is treated as unreadable rather than loaded whole.
#define MAX_SCRIPT_FILE_BYTES (16u << 20)

SCRIPTRECORDSTATE s_recordState = SCRIPT_RECORD_IDLE;
char s_recordFileName[SCRIPT_PATH_CHARS];
char s_recordBuffer[RECORD_BUFFER_CHARS];
uint32_t s_recordLength;
uint32_t s_scriptDepth;
// The paths of the scripts running now, outermost first.
char s_runningScripts[MAX_SCRIPT_DEPTH][SCRIPT_PATH_CHARS];
// Lines the outermost run may still execute; whether its stop was reported.
uint32_t s_runLinesLeft;
bool s_runStopReported;

bool IsRunning(const char* path) {
  for (uint32_t i = 0; i < s_scriptDepth; ++i)
    if (!SStrCmpI(s_runningScripts[i], path)) return true;
  return false;
}

void RecordReset(SCRIPTRECORDSTATE state) {
  s_recordState = state;
  s_recordBuffer[0] = '\0';
  s_recordLength = 0;
}

// True for a name that could leave the KTF folder ('/' separates directories on this platform as '\' does).
bool HasPathChars(const char* name) {
  if (SStrStr(name, "..") || SStrChr(name, '\\') || SStrChr(name, '/')) {
    ConsoleWrite("File Name cannot contain '\\' or '..'", ERROR_COLOR);
    return true;
  }
  return false;
}

// Reads a whole file into a new terminated buffer; the caller frees it with SMemFree.
char* LoadTextFile(const char* path) {
  HOSFILE file = OsCreateFile(path, OS_GENERIC_READ, 0, OS_OPEN_EXISTING, OS_FILE_ATTRIBUTE_NORMAL);
  if (!file) return nullptr;
  uint64_t size = OsGetFileSize(file);
  if (size > MAX_SCRIPT_FILE_BYTES) {
    OsCloseFile(file);
    return nullptr;
  }
  char* text = static_cast<char*>(SMemAlloc(static_cast<uint32_t>(size) + 1, __FILE__, __LINE__));
  uint32_t total = 0;
  uint32_t got = 0;
  while (total < size && OsReadFile(file, text + total, static_cast<uint32_t>(size) - total, &got) && got) total += got;
  OsCloseFile(file);
  if (total != size) {
    SMemFree(text, __FILE__, __LINE__);
    return nullptr;
  }
  text[total] = '\0';
  return text;
}

// Copies the whole of the file at path into out; false when it cannot be read or written whole.
bool CopyFileInto(const char* path, HOSFILE out) {
  HOSFILE in = OsCreateFile(path, OS_GENERIC_READ, 0, OS_OPEN_EXISTING, OS_FILE_ATTRIBUTE_NORMAL);
  if (!in) return false;
  uint64_t size = OsGetFileSize(in);
  uint64_t total = 0;
  char piece[4096];
  uint32_t got = 0;
  bool ok = true;
  while (ok && OsReadFile(in, piece, sizeof(piece), &got) && got) {
    uint32_t put = 0;
    ok = OsWriteFile(out, piece, got, &put) && put == got;
    total += got;
  }
  OsCloseFile(in);
  return ok && total == size;
}

// Loads a script, reporting a failure; null when it cannot be read.
char* LoadScript(const char* path) {
  char* text = LoadTextFile(path);
  if (!text) ConsoleWriteFormatColor("Unable to load file %s", ERROR_COLOR, path);
  return text;
}

// The next non-empty line of a script, cut to the line limit; false at the end.
bool NextScriptLine(const char** cursor, char (&line)[MAX_SCRIPT_LINE + 1]) {
  while (**cursor) {
    SStrTokenize(cursor, line, sizeof(line), "\r\n");
    if (line[0]) return true;
  }
  return false;
}

// The checks and path shared by "new" and "append": the recording name is kept,
// path receives its script path.
bool PrepareRecording(const char* command, const char* arguments, char (&path)[SCRIPT_PATH_CHARS]) {
  if (!*arguments) {
    ConsoleWrite("Invalid number of parameters", ERROR_COLOR);
    ConsoleCommandShowHelp(command);
    return false;
  }
  if (!ConsoleCheckScriptName(arguments)) return false;
  SStrCopy(s_recordFileName, arguments, sizeof(s_recordFileName));
  SStrCopy(path, s_recordFileName, sizeof(path));
  return ConsoleBuildScriptPath(path, sizeof(path));
}

int32_t CommandNew(const char* command, const char* arguments) {
  char path[SCRIPT_PATH_CHARS];
  if (!PrepareRecording(command, arguments, path)) return 0;
  if (OsFileExists(path)) {
    ConsoleWrite("File exists are you sure you want to Overwrite Y/N ?", WARNING_COLOR);
    RecordReset(SCRIPT_RECORD_CONFIRM);
    return 0;
  }
  if (char* slash = SStrChrR(path, '\\')) *slash = '\0';
  if (OsDirectoryExists(path)) {
    RecordReset(SCRIPT_RECORD_NEW);
    ConsoleWrite("Begin Typing the commands", ECHO_COLOR);
    return 1;
  }
  ConsoleWrite("Error! KTF folder does not exist.", ERROR_COLOR);
  RecordReset(SCRIPT_RECORD_IDLE);
  return 0;
}

int32_t CommandAppend(const char* command, const char* arguments) {
  char path[SCRIPT_PATH_CHARS];
  if (!PrepareRecording(command, arguments, path)) return 0;
  if (OsFileExists(path)) {
    RecordReset(SCRIPT_RECORD_APPEND);
    ConsoleWrite("Begin Typing the commands", ECHO_COLOR);
    return 1;
  }
  ConsoleWriteFormatColor("Unable to find file %s", ERROR_COLOR, path);
  RecordReset(SCRIPT_RECORD_IDLE);
  return 0;
}

int32_t CommandEnd(const char* command, const char* arguments) {
  if (s_recordState != SCRIPT_RECORD_APPEND && s_recordState != SCRIPT_RECORD_END_NEW) {
    ConsoleWrite("You must type 'new' 'filename' to begin creating an Exec file", WARNING_COLOR);
    return 1;
  }
  char path[SCRIPT_PATH_CHARS];
  SStrCopy(path, s_recordFileName, sizeof(path));
  if (!ConsoleBuildScriptPath(path, sizeof(path))) {
    RecordReset(SCRIPT_RECORD_IDLE);
    return 1;
  }
  // Appending too writes the whole file beside the old one: a cut write keeps it.
  HOSFILE file = OsReplaceFileOpen(path);
  if (!file || (s_recordState != SCRIPT_RECORD_END_NEW && !CopyFileInto(path, file))) {
    OsReplaceFileAbandon(file, path);
    ConsoleWrite("Error trying to create the file.", ERROR_COLOR);
  } else {
    uint32_t written = 0;
    if (s_recordLength) OsWriteFile(file, s_recordBuffer, s_recordLength, &written);
    // Nothing recorded still leaves the file, and says nothing was written; a failed
    // write keeps the file from before.
    bool failed = s_recordLength && !written;
    if (failed)
      OsReplaceFileAbandon(file, path);
    else if (!OsReplaceFileCommit(file, path))
      written = 0;
    if (written)
      ConsoleWrite("File written successfully", ECHO_COLOR);
    else
      ConsoleWrite("Error Writing ExecFile", ERROR_COLOR);
  }
  RecordReset(SCRIPT_RECORD_IDLE);
  return 1;
}

int32_t CommandType(const char* command, const char* arguments) {
  if (!*arguments) {
    ConsoleWrite("Invalid number of parameters", ERROR_COLOR);
    ConsoleCommandShowHelp(command);
    return 0;
  }
  if (!ConsoleCheckScriptName(arguments)) return 0;
  char path[SCRIPT_PATH_CHARS];
  SStrCopy(path, arguments, sizeof(path));
  if (!ConsoleBuildScriptPath(path, sizeof(path))) return 0;
  char* text = LoadScript(path);
  if (!text) return 0;
  const char* cursor = text;
  char line[MAX_SCRIPT_LINE + 1];
  while (NextScriptLine(&cursor, line)) ConsoleWrite(line, DEFAULT_COLOR);
  SMemFree(text, __FILE__, __LINE__);
  return 1;
}

int32_t CommandDirKtf(const char* command, const char* arguments) {
  char* text = LoadTextFile("ktfdir.txt");
  if (!text) {
    ConsoleWrite("Unable to open ktfDir.txt", ERROR_COLOR);
    return 0;
  }
  ConsoleWrite("The ktf files are :", ECHO_COLOR);
  const char* cursor = text;
  char word[LISTING_WORD_CHARS];
  while (*cursor) {
    SStrTokenize(&cursor, word, sizeof(word), " \r\n");
    ConsoleWrite(word, ECHO_COLOR);  // an empty word (trailing separators) writes nothing
  }
  ConsoleWrite("[end]", ECHO_COLOR);
  SMemFree(text, __FILE__, __LINE__);
  return 1;
}

}  // namespace

bool ConsoleCheckScriptName(const char* name) {
  BRASK_VALIDATE(name, "name");
  if (HasPathChars(name)) return false;
  const char* dot = SStrChrR(name, '.');
  if (dot && SStrCmpI(dot, ".ktf")) {
    ConsoleWrite("Only '.ktf' extensions are allowed", ERROR_COLOR);
    return false;
  }
  return true;
}

bool ConsoleBuildScriptPath(char* name, uint32_t size) {
  BRASK_VALIDATE(name, "name");
  char path[SCRIPT_PATH_CHARS];
  SStrCopy(path, "KTF\\", sizeof(path));
  SStrAppend(path, name, sizeof(path));
  const char* dot = SStrChrR(name, '.');
  if (!dot) {
    SStrAppend(path, ".ktf", sizeof(path));
  } else if (SStrCmpI(dot, ".ktf")) {
    ConsoleWrite("File must have '.ktf' extension", ERROR_COLOR);
    return false;
  }
  // A cut path would name a different file.
  uint32_t length = SStrLen(path);
  if (length + 1 >= sizeof(path) || length + 1 > size) {
    ConsoleWrite("File Name is too long", ERROR_COLOR);
    return false;
  }
  SStrCopy(name, path, size);
  return true;
}

SCRIPTRECORDSTATE ConsoleRecordGetState() { return s_recordState; }

bool ConsoleRecordLine(const char* line) {
  BRASK_VALIDATE(line, "line");
  if (s_recordState == SCRIPT_RECORD_CONFIRM) {
    if (line[0] == 'y') {
      ConsoleWrite("Begin Typing the commands", ECHO_COLOR);
      s_recordState = SCRIPT_RECORD_NEW;
    } else if (line[0] == 'n') {
      ConsoleWrite("Canceled File Creation", ECHO_COLOR);
      s_recordState = SCRIPT_RECORD_IDLE;
    } else {
      ConsoleWrite("You must type 'y' to confirm overwrite. Process aborted!", ERROR_COLOR);
      s_recordState = SCRIPT_RECORD_IDLE;
    }
    return false;
  }
  if (s_recordState != SCRIPT_RECORD_NEW && s_recordState != SCRIPT_RECORD_APPEND) return true;
  if (!SStrCmpI(line, "end")) {
    if (s_recordState == SCRIPT_RECORD_NEW) s_recordState = SCRIPT_RECORD_END_NEW;
    return true;
  }
  // A long line is cut but keeps its line feed, so it never runs into the next one.
  char text[RECORD_LINE_CHARS];
  uint32_t length = SStrCopy(text, line, sizeof(text) - 1);
  text[length++] = '\n';
  text[length] = '\0';
  // Only whole lines are kept: a cut one would record a different command.
  if (s_recordLength + length < sizeof(s_recordBuffer)) {
    SStrCopy(s_recordBuffer + s_recordLength, text, sizeof(s_recordBuffer) - s_recordLength);
    s_recordLength += length;
  }
  return false;
}

int32_t ConsoleCommandRun(const char* command, const char* arguments) {
  BRASK_VALIDATE(command, "command");
  BRASK_VALIDATE(arguments, "arguments");
  const char* cursor = arguments;
  char fileName[SCRIPT_PATH_CHARS];
  char option[SCRIPT_PATH_CHARS];
  SStrTokenize(&cursor, fileName, sizeof(fileName), " \t");
  SStrTokenize(&cursor, option, sizeof(option), " \t");
  if (!fileName[0]) {
    ConsoleWrite("Invalid number of parameters", ERROR_COLOR);
    ConsoleCommandShowHelp(command);
    return 0;
  }
  bool verbose = !SStrCmpI(option, "verbose");
  // The same directory check as the other script commands: an unknown word typed
  // or read from a file lands here too.
  if (HasPathChars(fileName)) return 0;
  if (!ConsoleBuildScriptPath(fileName, sizeof(fileName))) return 0;
  if (s_scriptDepth >= MAX_SCRIPT_DEPTH) {
    ConsoleWriteFormatColor("Scripts nested too deeply (%u): %s not run", ERROR_COLOR, MAX_SCRIPT_DEPTH, fileName);
    return 0;
  }
  if (IsRunning(fileName)) {
    ConsoleWriteFormatColor("Script %s is already running: not run again", ERROR_COLOR, fileName);
    return 0;
  }
  char* text = LoadScript(fileName);
  if (!text) return 0;

  if (!s_scriptDepth) {
    s_runLinesLeft = MAX_SCRIPT_RUN_LINES;
    s_runStopReported = false;
  }
  SStrCopy(s_runningScripts[s_scriptDepth++], fileName, SCRIPT_PATH_CHARS);
  const char* lines = text;
  char line[MAX_SCRIPT_LINE + 1];
  while (NextScriptLine(&lines, line)) {
    if (!s_runLinesLeft) {
      if (!s_runStopReported)
        ConsoleWriteFormatColor("Scripts stopped: %s ran more than %u lines", ERROR_COLOR, s_runningScripts[0],
                                MAX_SCRIPT_RUN_LINES);
      s_runStopReported = true;
      break;
    }
    --s_runLinesLeft;
    if (verbose) ConsoleWriteFormatColor("Executing ->%s", ECHO_COLOR, line);
    ConsoleCommandExecute(line, false);
  }
  --s_scriptDepth;
  SMemFree(text, __FILE__, __LINE__);
  return 1;
}

void ConsoleScriptRegisterCommands() {
  RecordReset(SCRIPT_RECORD_IDLE);
  s_scriptDepth = 0;
  ConsoleCommandRegister("run", ConsoleCommandRun, CATEGORY_CONSOLE, "[File Name] Runs a ktf file from the KTF folder");
  ConsoleCommandRegister("new", CommandNew, CATEGORY_CONSOLE, "[File Name] starts recording a new script");
  ConsoleCommandRegister("append", CommandAppend, CATEGORY_CONSOLE,
                         "[File Name] adds command to the end of an existing file");
  ConsoleCommandRegister("end", CommandEnd, CATEGORY_CONSOLE, "Stops recording script");
  ConsoleCommandRegister("type", CommandType, CATEGORY_CONSOLE, "[File Name] types the script to the console");
  ConsoleCommandRegister("dirktf", CommandDirKtf, CATEGORY_CONSOLE, "Lists the KTF files");
}
