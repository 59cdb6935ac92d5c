#include "Os/OsSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "SProcess.h"
#include "SStr.h"

namespace {

const uint32_t kPathChars = 4096;

// The browsers tried when BROWSER is not set, in order, with their arguments.
// They are started without a shell, whose exit status would have told whether a
// "-remote" request reached a running copy; the plain forms always open the address.
struct Browser {
  const char* program;
  const char* arguments;
} const kBrowsers[] = {
    {"gnome-moz-remote", "--newwin %s"}, {"netscape", "%s"}, {"galeon", "%s"}, {"konqueror", "%s"}, {"mozilla", "%s"},
    {"opera", "-newwindow %s"},
};

// The address as one argument word: blanks, control characters and bytes above
// 0x7E are sent %-escaped, so the word cannot split. False when it does not fit
// in size characters.
bool EscapeAddress(const char* address, char* buffer, uint32_t size) {
  static const char hex[] = "0123456789ABCDEF";
  uint32_t out = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(address); *p; ++p) {
    bool escape = *p <= 0x20 || *p >= 0x7F;
    uint32_t need = escape ? 3 : 1;
    if (out + need >= size) return false;
    if (escape) {
      buffer[out++] = '%';
      buffer[out++] = hex[*p >> 4];
      buffer[out++] = hex[*p & 15];
    } else {
      buffer[out++] = char(*p);
    }
  }
  buffer[out] = 0;
  return true;
}

// Appends word to line with a separating blank; false when it does not fit.
bool AppendWord(char* line, uint32_t size, const char* word) {
  uint32_t length = SStrLen(line);
  uint32_t wordLength = SStrLen(word);
  if (length + 1 + wordLength >= size) return false;
  if (length) line[length++] = ' ';
  memcpy(line + length, word, wordLength + 1);
  return true;
}

// Builds the program and its argument line from a template: its first word is
// the program, each "%s" in the others stands for the address (appended when no
// word has one). Quotes and a trailing "&" are shell syntax and are dropped.
bool BuildCommand(const char* templ, const char* address, char* program, char* arguments) {
  program[0] = 0;
  arguments[0] = 0;
  bool placed = false;
  const char* p = templ;
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) break;
    char word[SPROCESS_MAX_WORD];
    uint32_t length = 0;
    for (; *p && *p != ' ' && *p != '\t'; ++p) {
      if (*p == '"' || *p == '\'') continue;
      if (p[0] == '%' && p[1] == 's') {
        uint32_t addressLength = SStrLen(address);
        if (length + addressLength >= sizeof(word)) return false;
        memcpy(word + length, address, addressLength);
        length += addressLength;
        placed = true;
        ++p;
        continue;
      }
      if (length + 1 >= sizeof(word)) return false;
      word[length++] = *p;
    }
    word[length] = 0;
    if (!length) continue;
    if (!program[0]) {
      SStrCopy(program, word, SPROCESS_MAX_PATH);
    } else if (!(SStrCmp(word, "&") == 0 && !*p) && !AppendWord(arguments, SPROCESS_MAX_PATH, word)) {
      return false;
    }
  }
  if (!program[0]) return false;
  return placed || AppendWord(arguments, SPROCESS_MAX_PATH, address);
}

// Only web addresses are opened: they come from UI scripts and add-ons, and
// another scheme (file:, javascript:, a browser's own) or a leading '-', which a
// browser takes for an option, must not reach the browser.
bool IsWebAddress(const char* address) {
  static const char* const kSchemes[] = {"http://", "https://"};
  for (const char* scheme : kSchemes) {
    if (SStrCmpI(address, scheme, SStrLen(scheme)) == 0) return true;
  }
  return false;
}

}  // namespace

bool OsFindProgramInPath(const char* name) {
  const char* path = getenv("PATH");
  if (!name || !*name || !path) return false;
  const char* home = getenv("HOME");
  if (!home) home = ".";
  for (const char* entry = path;;) {
    const char* end = strchr(entry, ':');
    size_t length = end ? size_t(end - entry) : strlen(entry);
    char directory[kPathChars] = "";
    const char* rest = entry;
    if (length && *rest == '~') {
      SStrCopy(directory, home, sizeof(directory));
      ++rest;
      --length;
    }
    uint32_t used = SStrLen(directory);
    if (used + length < sizeof(directory)) {
      memcpy(directory + used, rest, length);
      directory[used + length] = 0;
      // An empty entry is the working directory.
      if (!directory[0]) SStrCopy(directory, ".", sizeof(directory));
      char candidate[kPathChars];
      if (SStrPrintf(candidate, sizeof(candidate), "%s/%s", directory, name) < sizeof(candidate) - 1) {
        struct stat info;
        if (stat(candidate, &info) == 0 && S_ISREG(info.st_mode) && access(candidate, X_OK) == 0) return true;
      }
    }
    if (!end) return false;
    entry = end + 1;
  }
}

bool OsLaunchUrl(const char* address) {
  if (!address || !IsWebAddress(address)) return false;
  char escaped[SPROCESS_MAX_WORD];
  if (!EscapeAddress(address, escaped, sizeof(escaped))) return false;

  char templ[kPathChars];
  const char* browser = getenv("BROWSER");
  if (browser && *browser) {
    SStrCopy(templ, browser, sizeof(templ));
  } else {
    templ[0] = 0;
    for (const Browser& candidate : kBrowsers) {
      if (!OsFindProgramInPath(candidate.program)) continue;
      SStrPrintf(templ, sizeof(templ), "%s %s", candidate.program, candidate.arguments);
      break;
    }
    if (!templ[0]) return false;
  }
  // Both live on the heap: a program path may be SPROCESS_MAX_PATH long.
  char* program = new char[SPROCESS_MAX_PATH];
  char* arguments = new char[SPROCESS_MAX_PATH];
  bool result = BuildCommand(templ, escaped, program, arguments) && SProcessLaunch(program, arguments) == 1;
  delete[] program;
  delete[] arguments;
  return result;
}
