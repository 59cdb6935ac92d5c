/*
 * Passes messages through one gate to two outlets, a log file and a callback. The printf forms and
 * status objects are turned into plain text and end in SysMsgAdd, which tests the enabled switch,
 * the severity range and the category mask. These settings are shared by the whole program, and
 * the setters keep the range from turning upside down. The log has to be opened separately;
 * without one, messages still reach the callback.
 */
#include "Services/SysMsg/SysMsg.h"

#include <cstdio>

#include "Base/Status.h"
#include "Os/OsFile.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"

namespace {

struct Severity {
  const char* name;
  uint8_t red, green, blue;
  float value;
};
// Indexed by severity number, so the order of the rows must match the severity constants.
const Severity kSeverities[SYSMSG_NUMTYPES] = {
    {"INFO", 255, 255, 255, 10.0f},
    {"WARNING", 255, 255, 127, 15.0f},
    {"ERROR", 255, 127, 127, 15.0f},
    {"FATAL", 127, 255, 255, 20.0f},
};

int32_t s_sysMsgEnabled = 1;
uint32_t s_sysMsgMinSeverity = 0;
uint32_t s_sysMsgMaxSeverity = 3;
uint32_t s_sysMsgFilter = 0xFFFFFFFFu;
HOSFILE s_sysMsgLogFile = nullptr;
SYSMSGCALLBACK s_sysMsgCallback = nullptr;

}  // namespace

// Returns 1 for a dropped message as well, so the result does not tell whether it was delivered.
int32_t SysMsgAdd(const char* text, uint32_t severity, uint32_t categories) {
  BRASK_ASSERT(text);  // "msg"
  BRASK_ASSERT(severity < SYSMSG_NUMTYPES);
  // Both ends of the range are included. One shared category bit is enough to pass, and a message
  // with no category bits is dropped under every mask.
  if (severity < s_sysMsgMinSeverity || severity > s_sysMsgMaxSeverity || !(categories & s_sysMsgFilter) ||
      !s_sysMsgEnabled || !text[0])
    return 1;
  // The line is made only for an open log: the object mirror reports every block.
  if (s_sysMsgLogFile) {
    char letters[32];
    static const char kLetters[] = "GWUAMOS";
    // Each category has a fixed column: bits 0 and 2 give "G-U----".
    for (uint32_t bit = 0; bit < 7; ++bit) letters[bit] = categories & (1u << bit) ? kLetters[bit] : '-';
    letters[7] = 0;
    char line[512];
    SStrPrintf(line, sizeof(line), "%s|%s|%s\r\n", letters, kSeverities[severity].name, text);
    uint32_t written = 0;
    OsWriteFile(s_sysMsgLogFile, line, SStrLen(line), &written);
    // On disk at once: a crash must not take the lines that explain it.
    OsFlushFile(s_sysMsgLogFile);
  }
  // Stands outside the log branch, so the callback gets the bare text whether or not a log is
  // open.
  if (s_sysMsgCallback) s_sysMsgCallback(text, severity);
  return 1;
}

int32_t SysMsgVPrintf(uint32_t severity, uint32_t categories, const char* format, va_list args) {
  BRASK_ASSERT(format);
  char text[256];
  // Text beyond 255 characters is cut off.
  vsnprintf(text, sizeof(text), format, args);
  text[255] = 0;
  return SysMsgAdd(text, severity, categories);
}

int32_t SysMsgPrintf(uint32_t severity, uint32_t categories, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int32_t result = SysMsgVPrintf(severity, categories, format, args);
  va_end(args);
  return result;
}

// An ok status adds nothing. Otherwise the whole text becomes one message under the status's
// highest severity.
int32_t SysMsgAddStatus(const CStatus& status, uint32_t categories) {
  if (status.IsOk()) return 1;
  char* text = status.GetTextAlloc(0);
  int32_t severity = status.GetMaxSeverity();
  // Texture and loader statuses use severities 0 to 3; anything else is out of the range.
  if (severity >= 0 && severity < int32_t(SYSMSG_NUMTYPES)) SysMsgAdd(text, uint32_t(severity), categories);
  // The text was allocated for this call, so it is freed even when the severity is out of range
  // and nothing was added.
  SMemFree(text, __FILE__, __LINE__, 0);
  return 1;
}

void SysMsgSetEnabled(int32_t on) { s_sysMsgEnabled = on; }
int32_t SysMsgGetEnabled() { return s_sysMsgEnabled; }

// A minimum above the maximum pulls the maximum up with it: with a range of 0 to 1, setting 2
// gives 2 to 2.
void SysMsgSetMinSeverity(uint32_t minSeverity) {
  BRASK_ASSERT(minSeverity < SYSMSG_NUMTYPES);
  s_sysMsgMinSeverity = minSeverity;
  if (s_sysMsgMaxSeverity < minSeverity) s_sysMsgMaxSeverity = minSeverity;
}

// The mirror case: a maximum below the minimum pulls the minimum down.
void SysMsgSetMaxSeverity(uint32_t maxSeverity) {
  BRASK_ASSERT(maxSeverity < SYSMSG_NUMTYPES);
  s_sysMsgMaxSeverity = maxSeverity;
  if (s_sysMsgMinSeverity > maxSeverity) s_sysMsgMinSeverity = maxSeverity;
}

uint32_t SysMsgGetMinSeverity() { return s_sysMsgMinSeverity; }
uint32_t SysMsgGetMaxSeverity() { return s_sysMsgMaxSeverity; }
void SysMsgSetFilter(uint32_t mask) { s_sysMsgFilter = mask; }
uint32_t SysMsgGetFilter() { return s_sysMsgFilter; }
void SysMsgSetCallback(SYSMSGCALLBACK callback) { s_sysMsgCallback = callback; }

// Scales the bytes to the range 0 to 1, so 127 becomes about 0.498.
void SysMsgGetSeverityColor(uint32_t severity, float* red, float* green, float* blue) {
  BRASK_ASSERT(severity < SYSMSG_NUMTYPES);
  const Severity& s = kSeverities[severity];
  *red = s.red * (1.0f / 255.0f);
  *green = s.green * (1.0f / 255.0f);
  *blue = s.blue * (1.0f / 255.0f);
}

float SysMsgGetSeverityValue(uint32_t severity) {
  BRASK_ASSERT(severity < SYSMSG_NUMTYPES);
  return kSeverities[severity].value;
}

// Resets the filters only; an open log and the callback stay as they are.
void SysMsgInitialize() {
  s_sysMsgEnabled = 1;
  s_sysMsgMinSeverity = 0;
  s_sysMsgMaxSeverity = 3;
  s_sysMsgFilter = 0xFFFFFFFFu;
}

// The file name is joined straight to the directory, which must therefore end in a separator.
void SysMsgOpenLog(const char* directory) {
  BRASK_ASSERT(directory);
  char dir[260];
  SStrCopy(dir, directory, sizeof(dir));
  if (!OsDirectoryExists(dir)) OsCreateDirectory(dir, true);
  // Success is judged by looking again, not by the result of the creation call.
  if (!OsDirectoryExists(dir)) {
    SysMsgPrintf(SYSMSG_ERROR, SYSMSG_CAT_GENERAL, "Error cannot create directory %s", directory);
    return;
  }
  // Closed only now, so a failure above leaves the earlier log open and the error is written to
  // it.
  SysMsgCloseLog();
  // Takes the first free number from 000 to 999, so older logs are not overwritten. When all are
  // taken, no log is open.
  for (uint32_t n = 0; n < 1000; ++n) {
    char name[300];
    SStrPrintf(name, sizeof(name), "%sSysMsgLog%03d.txt", dir, int32_t(n));
    if (OsFileExists(name)) continue;
    s_sysMsgLogFile = OsCreateFile(name, OS_GENERIC_WRITE, 1, OS_OPEN_ALWAYS, OS_FILE_ATTRIBUTE_NORMAL);
    return;
  }
}

void SysMsgCloseLog() {
  if (s_sysMsgLogFile) OsCloseFile(s_sysMsgLogFile);
  // Null marks the log as closed, so a second close does nothing and SysMsgAdd skips the file.
  s_sysMsgLogFile = nullptr;
}

void SysMsgDestroy() {
  // Messages sent after this are dropped until the system is enabled again.
  s_sysMsgEnabled = 0;
  SysMsgCloseLog();
}
