// File lists by wildcard pattern over both roots, and removal of directory trees.
#include "Os/OsFile.h"

#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include "BTPLArray.h"
#include "Os/Linux/OsFileState.h"
#include "SErr.h"
#include "SStr.h"

namespace {

// Appends what the pattern matches. The pattern must contain a '/', because the base name is taken
// from behind the last one.
void Collect(const char* pattern, bool secondPass, TSGrowableArray<OS_FILE_DATA>& entries) {
  char text[OS_PATH_CHARS * 2 + 2];
  SStrCopy(text, pattern, sizeof(text));
  OsFileNormalizePath(text);
  glob_t found;
  if (glob(text, 0, nullptr, &found) != 0) {
    globfree(&found);
    return;
  }
  // Fixed before the loop, so second-pass names are compared with the first pass alone and not
  // with each other.
  uint32_t firstPassCount = entries.Count();
  for (size_t i = 0; i < found.gl_pathc; ++i) {
    struct stat st;
    // stat follows links, so links without a target are left out of the listing.
    if (stat(found.gl_pathv[i], &st) != 0) continue;
    const char* base = SStrChrR(found.gl_pathv[i], '/');
    BRASK_ASSERT(base != nullptr);
    ++base;
    if (secondPass) {
      bool seen = false;
      for (uint32_t k = 0; k < firstPassCount && !seen; ++k) seen = !SStrCmp(entries[k].name, base);
      if (seen) continue;
    }
    OS_FILE_DATA* e = entries.New();
    e->size = static_cast<uint32_t>(st.st_size);
    // The directory attribute wins over the hidden one, so the includeHidden filter does not hold
    // back a dot directory.
    e->attributes = S_ISDIR(st.st_mode) ? OS_FILE_ATTRIBUTE_DIRECTORY : (base[0] == '.' ? OS_FILE_ATTRIBUTE_HIDDEN : 0);
    SStrCopy(e->name, base, sizeof(e->name));
  }
  globfree(&found);
}

// What one level of RemoveTree shares with its callback. directory ends in '/', since RemoveEntry
// appends the entry name directly.
struct TreeParam {
  char directory[OS_PATH_CHARS];
  bool failed;
};

int32_t RemoveEntry(const OS_FILE_DATA* entry, void* parameter);

// Works on the contents and leaves the directory itself to the caller. It recurses through
// OsFileList and RemoveEntry, with a TreeParam of its own at each level.
bool RemoveTree(const char* resolvedDir) {
  TreeParam param;
  SStrCopy(param.directory, resolvedDir, sizeof(param.directory));
  param.failed = false;
  OsFileList(param.directory, "*", RemoveEntry, &param, false);
  return !param.failed;
}

int32_t RemoveEntry(const OS_FILE_DATA* entry, void* parameter) {
  TreeParam* tree = static_cast<TreeParam*>(parameter);
  char path[OS_PATH_CHARS];
  SStrPrintf(path, sizeof(path), "%s%s", tree->directory, entry->name);
  if (!SStrCmp(entry->name, ".") || !SStrCmp(entry->name, "..")) return 0;
  // The listing follows symbolic links; look at the entry itself so a link is
  // removed as a link and never descended into.
  struct stat st;
  if (lstat(path, &st) != 0) return 0;
  if (S_ISDIR(st.st_mode)) {
    char sub[OS_PATH_CHARS];
    SStrPrintf(sub, sizeof(sub), "%s/", path);
    if (!RemoveTree(sub) || !OsRemoveDirectory(path)) {
      tree->failed = true;
      // A nonzero result stops the listing, so the failure travels up through every level.
      return 1;
    }
    return 0;
  }
  // A failed delete is not recorded here; the leftover file makes the later rmdir of its folder
  // fail.
  OsDeleteFile(path);
  return 0;
}

}  // namespace

// Returns true when the callback stopped the listing with a nonzero result, and false when it ran
// to the end or found nothing.
bool OsFileList(const char* directory, const char* pattern, OSFILELISTCALLBACK callback, void* parameter,
                bool includeHidden) {
  char dir[OS_PATH_CHARS];
  SStrCopy(dir, directory, sizeof(dir));
  OsPathRemoveFileName(dir);
  SStrAppend(dir, pattern, sizeof(dir));

  // Entries are gathered before the first callback, so a callback may delete files without
  // disturbing the listing.
  TSGrowableArray<OS_FILE_DATA> entries;
  char text[OS_PATH_CHARS * 2 + 2];
  if (dir[0] == '/') {
    Collect(dir, false, entries);
  } else {
    // prefpath goes first so that its entries hide those of the same name under datapath, matching
    // the order in which reads resolve.
    SStrPrintf(text, sizeof(text), "%s/%s", g_osFile.prefpath, dir);
    Collect(text, false, entries);
    SStrPrintf(text, sizeof(text), "%s/%s", g_osFile.datapath, dir);
    Collect(text, true, entries);
  }
  for (uint32_t i = 0; i < entries.Count(); ++i) {
    if ((entries[i].attributes & OS_FILE_ATTRIBUTE_HIDDEN) && !includeHidden) continue;
    if (callback(&entries[i], parameter)) return true;
  }
  return false;
}

bool OsRemoveDirectoryTree(const char* pathName) {
  BRASK_VALIDATE(pathName, "pathName");
  // A link standing in the directory's place goes as a link: the tree it leads
  // to is not the directory's.
  char self[OS_PATH_CHARS];
  // Resolved without a trailing '/', which would make lstat follow the link.
  OsFileResolvePath(pathName, "w", self, sizeof(self));
  struct stat st;
  if (lstat(self, &st) == 0 && S_ISLNK(st.st_mode)) return unlink(self) == 0;
  char name[OS_PATH_CHARS];
  SStrPrintf(name, sizeof(name), "%s/", pathName);
  char resolved[OS_PATH_CHARS];
  OsFileResolvePath(name, "w", resolved, sizeof(resolved));
  SStrAppend(resolved, "/", sizeof(resolved));
  // The result is not needed: if anything is left inside, the rmdir below fails and reports it.
  RemoveTree(resolved);
  return OsRemoveDirectory(pathName);
}
