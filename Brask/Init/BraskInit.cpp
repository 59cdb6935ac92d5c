// Base-library start-up and teardown.
#include "BraskInit.h"

#include "Os/OsFile.h"
#include "SErrCrash.h"
#include "SFile.h"
#include "SFile2.h"
#include "SLog.h"
#include "SReg.h"

void BraskInitialize() {
  SErrInitialize();
  if (!SLogIsInitialized()) SLogInitialize();
  // The OS layer lies below the file system and cannot hand it the per-user folder
  // itself; it has made the folder by now.
  const char* userDir = OsGetPrefPath();
  if (userDir && *userDir) SFileSetUserDir(userDir);
}

void BraskDestroy() {
  SRegDestroy();
  SErrDestroy();
  SLogDestroy();
  // The read thread goes before the archive layer's teardown: a read still queued
  // must not run on files that teardown has destroyed.
  SFileShutdown();
  SFileArcDestroy();
}
