// Files replaced whole: written beside, synced, renamed over.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "Os/Linux/OsFileState.h"
#include "Os/OsFile.h"
#include "SErr.h"
#include "SStr.h"

namespace {

// The real path of fileName and of its temporary file; false when the temporary
// name would not fit.
bool Paths(const char* fileName, char* path, char* temporary) {
  OsFileResolvePath(fileName, "w", path, OS_PATH_CHARS);
  if (SStrLen(path) + sizeof(OS_REPLACE_SUFFIX) > OS_PATH_CHARS) return false;
  SStrPrintf(temporary, OS_PATH_CHARS, "%s%s", path, OS_REPLACE_SUFFIX);
  return true;
}

// Through a descriptor of its own: the file unit's stream is closed by then, and
// syncing any descriptor of a file pushes all of its data.
bool Sync(const char* path, int flags) {
  int fd = open(path, flags | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  return close(fd) == 0 && ok;
}

}  // namespace

HOSFILE OsReplaceFileOpen(const char* fileName) {
  BRASK_VALIDATE(fileName, "fileName");
  char path[OS_PATH_CHARS];
  char temporary[OS_PATH_CHARS];
  if (!Paths(fileName, path, temporary)) return nullptr;
  IOFileUnitParams params{temporary, OS_GENERIC_WRITE, 0, OS_CREATE_ALWAYS, 0};
  return OsCreateFileChain(IOCursorUnitParams{}, params);
}

bool OsReplaceFileCommit(HOSFILE file, const char* fileName) {
  BRASK_VALIDATE(fileName, "fileName");
  if (!file) return false;
  bool ok = OsFlushFile(file);
  OsCloseFile(file);
  char path[OS_PATH_CHARS];
  char temporary[OS_PATH_CHARS];
  if (!Paths(fileName, path, temporary)) return false;
  ok = ok && Sync(temporary, O_RDONLY) && rename(temporary, path) == 0;
  if (!ok) {
    unlink(temporary);
    return false;
  }
  // The new name reaches the disk with its folder; the file is whole either way.
  char* slash = SStrChrR(path, '/');
  if (slash && slash != path) {
    *slash = '\0';
    Sync(path, O_RDONLY | O_DIRECTORY);
  }
  return true;
}

void OsReplaceFileAbandon(HOSFILE file, const char* fileName) {
  BRASK_VALIDATE(fileName, "fileName");
  if (!file) return;
  OsCloseFile(file);
  char path[OS_PATH_CHARS];
  char temporary[OS_PATH_CHARS];
  if (Paths(fileName, path, temporary)) unlink(temporary);
}
