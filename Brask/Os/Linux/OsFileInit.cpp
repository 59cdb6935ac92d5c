// Program start-up directories and the paths the file layer keeps.
#include "Os/OsFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "Os/Linux/OsFileState.h"
#include "SErr.h"
#include "SStr.h"

OsFileState g_osFile;

namespace {

// Finds the program file for an argv[0] without '/' along PATH: the first
// executable "<entry>/./<name>" wins; "~" at an entry's start stands for home.
void SearchPath(const char* name, const char* home, char* candidate, uint32_t chars) {
  // The bare name is the answer when PATH is unset or no entry matches; realpath then looks for it
  // in the working directory.
  SStrCopy(candidate, name, chars);
  const char* path = getenv("PATH");
  if (!path) return;
  const char* entry = path;
  while (true) {
    const char* end = SStrChr(entry, ':');
    uint32_t len = end ? static_cast<uint32_t>(end - entry) : SStrLen(entry);
    char test[OS_PATH_CHARS] = "";
    const char* e = entry;
    if (len && *e == '~') {
      SStrCopy(test, home, sizeof(test));
      ++e, --len;
    }
    // Shorter entries add nothing, so an empty entry or "." tests "./name" in the working
    // directory. "/usr/bin" with "game" tests "/usr/bin/./game".
    if (len >= 2) {
      uint32_t at = SStrLen(test);
      if (at + len + 1 < sizeof(test)) {
        // The entry ends at ':' and not at a terminator, so len + 1 bounds the copy to its own
        // characters.
        SStrCopy(test + at, e, len + 1);
        SStrAppend(test, "/", sizeof(test));
      }
    }
    SStrAppend(test, "./", sizeof(test));
    SStrAppend(test, name, sizeof(test));
    if (access(test, X_OK) == 0) {
      SStrCopy(candidate, test, chars);
      return;
    }
    if (!end) return;
    entry = end + 1;
  }
}

// Joins the arguments with blanks and quotes those that contain one: game, -name, a b becomes game
// -name "a b". Quotes inside an argument are not escaped, so the line cannot always be split back
// exactly.
void KeepCommandLine(char** argv) {
  char* out = g_osFile.commandLine;
  out[0] = '\0';
  for (char** arg = argv; *arg; ++arg) {
    if (arg != argv) SStrAppend(out, " ", OS_PATH_CHARS);
    bool quote = SStrChr(*arg, ' ') != nullptr;
    if (quote) SStrAppend(out, "\"", OS_PATH_CHARS);
    SStrAppend(out, *arg, OS_PATH_CHARS);
    if (quote) SStrAppend(out, "\"", OS_PATH_CHARS);
  }
}

}  // namespace

void OsFileInitialize(char** argv, bool useProgramDirectory, bool writeToDataDirectory) {
  BRASK_ASSERT(argv && argv[0]);
  char resolved[PATH_MAX];
  // A relative argv[0] resolves against the starting directory, so this and the realpath below
  // must run before chdir.
  SStrCopy(g_osFile.programPath, realpath(argv[0], resolved) ? resolved : argv[0], OS_PATH_CHARS);
  SErrSetAppName(g_osFile.programPath);

  const char* home = getenv("HOME");
  if (!home) home = ".";

  char candidate[OS_PATH_CHARS];
  const char* slash = SStrChrR(argv[0], '/');
  if (slash) {
    SStrCopy(g_osFile.programName, slash + 1, OS_PATH_CHARS);
    SStrCopy(candidate, argv[0], sizeof(candidate));
  } else {
    SStrCopy(g_osFile.programName, argv[0], OS_PATH_CHARS);
    SearchPath(argv[0], home, candidate, sizeof(candidate));
  }

  g_osFile.datapath[0] = '\0';
  if (!useProgramDirectory) {
    SStrCopy(g_osFile.datapath, ".", OS_PATH_CHARS);
  } else if (realpath(candidate, resolved)) {
    // Cutting the file name leaves its folder: "/opt/game/run" gives "/opt/game". "/run" would
    // leave an empty string, hence the "/" below.
    char* last = SStrChrR(resolved, '/');
    if (last) *last = '\0';
    SStrCopy(g_osFile.datapath, resolved[0] ? resolved : "/", OS_PATH_CHARS);
  }

  if (!g_osFile.datapath[0]) {
    if (chdir("/") != 0) SErrFatal("Couldn't change to install directory");
  } else if (chdir(g_osFile.datapath) != 0) {
    SErrFatal("Couldn't change to install directory");
  }
  g_osFile.writeToData = writeToDataDirectory;

  // mkdir makes one level at a time, so the parent comes first. With HOME=/home/u and a program
  // named game the result is /home/u/.quillmar/game. The results are ignored because both folders
  // normally exist after the first run.
  SStrPrintf(g_osFile.prefpath, OS_PATH_CHARS, "%s/.quillmar", home);
  mkdir(g_osFile.prefpath, 0700);
  SStrAppend(g_osFile.prefpath, "/", OS_PATH_CHARS);
  SStrAppend(g_osFile.prefpath, g_osFile.programName, OS_PATH_CHARS);
  mkdir(g_osFile.prefpath, 0755);

  KeepCommandLine(argv);
}

const char* OsGetCommandLine() { return g_osFile.commandLine; }

// Must pick the same root as OsFileResolvePath does for writing, or callers would look for written
// files in the wrong place.
const char* OsGetWritePath() { return g_osFile.writeToData ? g_osFile.datapath : g_osFile.prefpath; }

void OsCopyWritePath(char* buffer, uint32_t size) { SStrCopy(buffer, OsGetWritePath(), size); }

void OsCopyDataPath(char* buffer, uint32_t size) { SStrCopy(buffer, g_osFile.datapath, size); }

const char* OsGetPrefPath() { return g_osFile.prefpath; }

void OsCopyPrefPath(char* buffer, uint32_t size) { SStrCopy(buffer, g_osFile.prefpath, size); }

void OsCopyExecutablePath(char* buffer, uint32_t size) { SStrCopy(buffer, g_osFile.programPath, size); }

bool OsGetWorkingDirectory(char* buffer, uint32_t size) {
  if (!size || !getcwd(buffer, size)) return false;
  SStrAppend(buffer, "/", size);
  return true;
}

bool OsSetCurrentDirectory(const char* pathName) {
  BRASK_VALIDATE(pathName, "pathName");
  // An empty name counts as success and leaves the directory alone.
  if (!*pathName) return true;
  char path[OS_PATH_CHARS];
  SStrCopy(path, pathName, sizeof(path));
  // The name is normalized but not joined to prefpath or datapath: a relative one starts from the
  // process's working directory.
  OsFileNormalizePath(path);
  return chdir(path) == 0;
}

bool OsGetCurrentDirectory(uint32_t size, char* buffer) {
  char cwd[OS_PATH_CHARS];
  if (!getcwd(cwd, sizeof(cwd))) return false;
  uint32_t len = SStrLen(cwd);
  if (len > 1 && cwd[len - 1] == '/') cwd[--len] = '\0';
  for (uint32_t i = 0; i + 1 < len; ++i)
    if (cwd[i] == '/') cwd[i] = '\\';
  SStrCopy(buffer, cwd, size);
  return true;
}
