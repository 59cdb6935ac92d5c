// Files as I/O unit chains, and operations on names.
#include "Os/OsFile.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>

#include "Os/Linux/OsFileState.h"
#include "SErr.h"
#include "SStr.h"

namespace {

// stat follows links, so a link whose target is gone counts as missing; a directory counts as
// present.
bool ExistsPath(const char* path) {
  struct stat st;
  return stat(path, &st) == 0;
}

// buffer must hold OS_PATH_CHARS and is also the return value. Reading tries prefpath first and
// falls back to datapath; writing uses the one write root.
char* Resolve(const char* name, bool forRead, char* buffer) {
  return OsFileResolvePath(name, forRead ? "r" : "w", buffer, OS_PATH_CHARS);
}

}  // namespace

// The handle is the cursor unit stacked on the file unit; OsCloseFile releases the whole chain
// through it.
HOSFILE OsCreateFileChain(const IOCursorUnitParams& cursorParameters, const IOFileUnitParams& fileParameters) {
  IOUnit* file = IOFileUnit::Create(fileParameters, nullptr);
  if (!file) return nullptr;
  return IOCursorUnit::Create(cursorParameters, file);
}

// Reduces the dispositions to two, create always or open existing, by testing for the file first.
// Any other value left after the switch fails the validation.
HOSFILE OsCreateFile(const char* fileName, uint32_t desiredAccess, uint32_t shareMode, uint32_t createDisposition,
                     uint32_t flagsAndAttributes) {
  BRASK_VALIDATE(fileName, "fileName");
  BRASK_VALIDATE(desiredAccess, "desiredAccess");
  char path[OS_PATH_CHARS];
  switch (createDisposition) {
    case OS_CREATE_NEW:
      // The read lookup covers both roots, so a file that exists just under datapath also blocks
      // creation.
      if (ExistsPath(Resolve(fileName, true, path))) return nullptr;
      createDisposition = OS_CREATE_ALWAYS;
      break;
    case OS_OPEN_ALWAYS:
      createDisposition = ExistsPath(Resolve(fileName, true, path)) ? OS_OPEN_EXISTING : OS_CREATE_ALWAYS;
      break;
    case OS_TRUNCATE_EXISTING:
      // The file may be found under either root, but the empty one is created under the write
      // root. With writes going to prefpath, a datapath original stays as it was and is hidden by
      // the new file.
      if (!ExistsPath(Resolve(fileName, true, path))) return nullptr;
      createDisposition = OS_CREATE_ALWAYS;
      break;
    default: break;
  }
  BRASK_VALIDATE(createDisposition == OS_CREATE_ALWAYS || createDisposition == OS_OPEN_EXISTING,
                 "(createDisposition == OS_CREATE_ALWAYS) || (createDisposition == OS_OPEN_EXISTING)");
  if (createDisposition == OS_CREATE_ALWAYS) {
    Resolve(fileName, false, path);
  } else {
    // Writing to an existing file needs a copy under the write root; one that lies only under
    // datapath is refused when writes go to prefpath. The check fills path, so it is resolved
    // again below.
    if ((desiredAccess & OS_GENERIC_WRITE) && !ExistsPath(Resolve(fileName, false, path))) return nullptr;
    Resolve(fileName, true, path);
  }
  IOFileUnitParams params{path, desiredAccess, shareMode, createDisposition, flagsAndAttributes};
  return OsCreateFileChain(IOCursorUnitParams{}, params);
}

void OsCloseFile(HOSFILE file) {
  if (file) IOUnit::ReleaseChain(file);
}

// A short read still returns true, so use *bytesRead for the amount. End of file gives 0 bytes and
// false, the same answer as a null handle.
bool OsReadFile(HOSFILE file, void* buffer, uint32_t bytes, uint32_t* bytesRead) {
  BRASK_VALIDATE(buffer, "buffer");
  BRASK_VALIDATE(bytesRead, "bytesRead");
  *bytesRead = 0;
  if (!file) return false;
  *bytesRead = file->Read(buffer, bytes);
  return *bytesRead != 0;
}

// True means at least one byte was written; compare *bytesWritten with bytes to detect a short
// write.
bool OsWriteFile(HOSFILE file, const void* buffer, uint32_t bytes, uint32_t* bytesWritten) {
  BRASK_VALIDATE(buffer, "buffer");
  BRASK_VALIDATE(bytesWritten, "bytesWritten");
  *bytesWritten = 0;
  if (!file) return false;
  *bytesWritten = file->Write(buffer, bytes);
  return *bytesWritten != 0;
}

// 0 stands for an empty file, a null handle and a failed query alike.
uint64_t OsGetFileSize(HOSFILE file) {
  int64_t size = 0;
  if (!file || !file->GetSize(&size)) return 0;
  return static_cast<uint64_t>(size);
}

int64_t OsSetFilePointer(HOSFILE file, int32_t distanceLow, int32_t* distanceHigh, uint32_t method) {
  if (!file) return -1;
  // The low half is cast to unsigned so its sign does not spread over the high half: high 1 and
  // low -1 give 0x1FFFFFFFF. Without distanceHigh the low half is signed, and -1 means one byte
  // back. *distanceHigh is not written back.
  int64_t distance =
      distanceHigh ? (static_cast<int64_t>(*distanceHigh) << 32) | static_cast<uint32_t>(distanceLow) : distanceLow;
  return file->Seek(distance, method);
}

bool OsFlushFile(HOSFILE file) { return file && file->Flush(); }

bool OsSetEndOfFile(HOSFILE file) { return file && file->SetEndOfFile(); }

uint32_t OsGetFileAttributes(const char* fileName) {
  BRASK_VALIDATE(fileName, "fileName");
  char path[OS_PATH_CHARS];
  struct stat st;
  if (stat(Resolve(fileName, true, path), &st) != 0) return OS_FILE_ATTRIBUTE_INVALID;
  if (S_ISDIR(st.st_mode)) return OS_FILE_ATTRIBUTE_DIRECTORY;
  if (S_ISREG(st.st_mode)) return OS_FILE_ATTRIBUTE_NORMAL;
  // Devices, pipes and sockets end here; OsFileExists accepts this 0 as a file.
  return 0;
}

// The time is in nanoseconds since the Unix epoch.
bool OsGetFileWriteTime(const char* fileName, uint64_t* time) {
  BRASK_VALIDATE(fileName && time, "fileName");
  char path[OS_PATH_CHARS];
  struct stat st;
  if (stat(Resolve(fileName, true, path), &st) != 0) return false;
  *time = uint64_t(st.st_mtim.tv_sec) * 1000000000u + uint64_t(st.st_mtim.tv_nsec);
  return true;
}

bool OsFileExists(const char* name) {
  if (!name || !*name) return false;
  uint32_t a = OsGetFileAttributes(name);
  return a != OS_FILE_ATTRIBUTE_INVALID && a != OS_FILE_ATTRIBUTE_DIRECTORY;
}

bool OsDirectoryExists(const char* name) {
  return name && *name && OsGetFileAttributes(name) == OS_FILE_ATTRIBUTE_DIRECTORY;
}

// Removes the copy under the write root. With writes going to prefpath, a datapath file of the
// same name remains and is what later reads find.
bool OsDeleteFile(const char* fileName) {
  BRASK_VALIDATE(fileName, "fileName");
  char path[OS_PATH_CHARS];
  return unlink(Resolve(fileName, false, path)) == 0;
}

bool OsMoveFile(const char* existingFileName, const char* newFileName) {
  BRASK_VALIDATE(existingFileName, "existingFileName");
  BRASK_VALIDATE(newFileName, "newFileName");
  char from[OS_PATH_CHARS];
  char to[OS_PATH_CHARS];
  // Both names resolve under the write root, and rename replaces an existing target file.
  return rename(Resolve(existingFileName, false, from), Resolve(newFileName, false, to)) == 0;
}

bool OsCopyFile(const char* existingFileName, const char* newFileName) {
  BRASK_VALIDATE(existingFileName, "existingFileName");
  BRASK_VALIDATE(newFileName, "newFileName");
  char from[OS_PATH_CHARS];
  char to[OS_PATH_CHARS];
  FILE* in = fopen(Resolve(existingFileName, true, from), "rb");
  if (!in) return false;
  FILE* out = fopen(Resolve(newFileName, false, to), "wb");
  if (!out) {
    fclose(in);
    return false;
  }
  bool ok = true;
  char buffer[4096];
  size_t n;
  while (ok && (n = fread(buffer, 1, sizeof(buffer), in)) > 0) ok = fwrite(buffer, 1, n, out) == n;
  // fread returns 0 both at the end and on an error; ferror tells them apart.
  ok = !ferror(in) && ok;
  fclose(in);
  // fclose writes out buffered data and can fail on a full disk, so it counts towards the result.
  // It comes before ok in the test so that the file is closed after an earlier failure too.
  ok = fclose(out) == 0 && ok;
  if (!ok) unlink(to);
  return ok;
}

bool OsCreateDirectory(const char* pathName, bool recursive) {
  BRASK_VALIDATE(pathName, "pathName");
  char path[OS_PATH_CHARS];
  Resolve(pathName, false, path);
  struct stat st;
  if (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) return true;
  if (recursive) {
    uint32_t prefChars = SStrLen(g_osFile.prefpath);
    // OsFileInitialize already made prefpath, so the walk starts behind it. Otherwise the first
    // character is skipped, since cutting at a leading '/' would leave an empty path.
    char* p = !SStrCmp(path, g_osFile.prefpath, prefChars) ? path + prefChars : path;
    if (p == path && *p) ++p;
    for (; *p; ++p) {
      if (*p != '/') continue;
      *p = '\0';
      // The path is cut at this '/' for the test and then restored. For "/a/b/c" the loop ensures
      // "/a" and "/a/b", and the last mkdir makes "/a/b/c".
      bool ok = (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) || mkdir(path, 0755) == 0;
      *p = '/';
      if (!ok) return false;
    }
  }
  return mkdir(path, 0755) == 0;
}

// rmdir refuses a directory that still has entries; OsRemoveDirectoryTree empties it first.
bool OsRemoveDirectory(const char* pathName) {
  BRASK_VALIDATE(pathName, "pathName");
  char path[OS_PATH_CHARS];
  return rmdir(Resolve(pathName, false, path)) == 0;
}

uint64_t OsGetDiskFreeSpace(const char* pathName) {
  char path[OS_PATH_CHARS];
  if (pathName[0] == '/') {
    SStrCopy(path, pathName, sizeof(path));
  } else {
    Resolve(pathName, false, path);
  }
  // A relative root such as "." leaves a relative path, for which the answer is 0.
  if (path[0] != '/') return 0;
  // Shorten the path component by component until it names something that exists.
  while (!ExistsPath(path)) {
    char* last = SStrChrR(path, '/');
    if (!last) return 0;
    // The search has reached the root: "/x" is cut to "/", which needs no further test.
    if (last == path) {
      path[1] = '\0';
      break;
    }
    *last = '\0';
  }
  struct statvfs vfs;
  if (statvfs(path, &vfs) != 0) return 0;
  return static_cast<uint64_t>(vfs.f_bavail) * vfs.f_bsize;
}
