#include "ClientArchives.h"

#include <cstdlib>

#include "BTPLArray.h"
#include "Os/OsFile.h"
#include "SErr.h"
#include "SFile.h"
#include "SMem.h"
#include "SStr.h"

namespace {

#define PATCH_ARCHIVE_PATTERN "patch.VEK"
#define ARCHIVE_PATH_CHARS 520u

const char* const s_baseArchiveNames[NUM_DATA_ARCHIVES] = {
    "Data\\model.VEK", "Data\\texture.VEK",   "Data\\terrain.VEK", "Data\\wmo.VEK",    "Data\\sound.VEK",
    "Data\\misc.VEK",  "Data\\interface.VEK", "Data\\fonts.VEK",   "Data\\speech.VEK", "Data\\dbc.VEK",
};

// Every opened archive, patch archives first; base archive n at s_patchCount + n.
TSGrowableArray<SArchive*> s_archives;
uint32_t s_patchCount;

// A patch archive found by the listing: its file name (the sort key) and the
// path it is opened by.
struct PatchName {
  char* name;
  char* path;
};

struct PatchList {
  TSGrowableArray<PatchName> names;
  const char* openPrefix;  // put in front of a found name to open it
};

bool HasName(const TSGrowableArray<PatchName>& names, const char* name) {
  for (uint32_t i = 0; i < names.Count(); ++i)
    if (!SStrCmpI(names[i].name, name)) return true;
  return false;
}

int32_t AddPatchName(const OS_FILE_DATA* entry, void* parameter) {
  PatchList* list = static_cast<PatchList*>(parameter);
  if (entry->attributes & OS_FILE_ATTRIBUTE_DIRECTORY) return 0;
  // The per-user folder is listed first; its copy hides the installation's.
  if (HasName(list->names, entry->name)) return 0;
  char path[ARCHIVE_PATH_CHARS];
  SStrPrintf(path, sizeof(path), "%s%s", list->openPrefix, entry->name);
  PatchName* added = list->names.New();
  added->name = SSTR_DUP(entry->name);
  added->path = SSTR_DUP(path);
  return 0;  // go on listing
}

int ComparePatchNamesDescending(const void* a, const void* b) {
  return SStrCmpI(static_cast<const PatchName*>(b)->name, static_cast<const PatchName*>(a)->name);
}

// Lists the patch archives. The data directory is the working directory by now
// (the base directory of the file system), which need not be the installation
// directory the OS layer's own roots point at, so both folders are listed by
// absolute path.
void FindPatchArchives(PatchList* list) {
  char directory[ARCHIVE_PATH_CHARS];
  const char* pref = OsGetPrefPath();
  if (pref && *pref) {
    SStrPrintf(directory, sizeof(directory), "%s/Data/", pref);
    list->openPrefix = directory;
    OsFileList(directory, PATCH_ARCHIVE_PATTERN, AddPatchName, list, false);
  }
  char working[ARCHIVE_PATH_CHARS];
  if (OsGetWorkingDirectory(working, sizeof(working))) {
    SStrPrintf(directory, sizeof(directory), "%sData/", working);
    // Opened like the base archives, by their name below the base directory.
    list->openPrefix = "Data\\";
    OsFileList(directory, PATCH_ARCHIVE_PATTERN, AddPatchName, list, false);
  }
  list->openPrefix = nullptr;
}

}  // namespace

bool ClientOpenArchives() {
  // A second start (the tests) begins from an empty list.
  ClientCloseArchives();
  s_archives.SetCount(0);
  s_patchCount = 0;

  PatchList patches;
  FindPatchArchives(&patches);
  uint32_t found = patches.names.Count();
  if (found > 1) qsort(&patches.names[0], found, sizeof(PatchName), ComparePatchNamesDescending);

  s_archives.SetCount(found + NUM_DATA_ARCHIVES);
  for (uint32_t i = 0; i < s_archives.Count(); ++i) s_archives[i] = nullptr;
  int32_t priority = static_cast<int32_t>(found + NUM_DATA_ARCHIVES);

  for (uint32_t i = 0; i < found; ++i) {
    SArchive* archive = nullptr;
    if (!SArchiveOpen(patches.names[i].path, priority, 0, &archive)) continue;
    s_archives[s_patchCount++] = archive;
    --priority;
  }

  uint32_t opened = 0;
  for (uint32_t n = 0; n < NUM_DATA_ARCHIVES; ++n) {
    SArchive* archive = nullptr;
    if (SArchiveOpen(s_baseArchiveNames[n], priority, 0, &archive)) {
      s_archives[s_patchCount + n] = archive;
      ++opened;
    }
    // A base archive keeps its priority whether it opened or not.
    --priority;
  }

  for (uint32_t i = 0; i < found; ++i) {
    SMemFree(patches.names[i].name, __FILE__, __LINE__, 0);
    SMemFree(patches.names[i].path, __FILE__, __LINE__, 0);
  }
  return opened != 0;
}

SArchive* ClientGetDataArchive(uint32_t archive) {
  BRASK_VALIDATE(archive < NUM_DATA_ARCHIVES, "archive < NUM_DATA_ARCHIVES");
  uint32_t slot = s_patchCount + archive;
  return slot < s_archives.Count() ? s_archives[slot] : nullptr;
}

uint32_t ClientGetPatchArchiveCount() { return s_patchCount; }

void ClientCloseArchives() {
  for (uint32_t i = 0; i < s_archives.Count(); ++i) {
    if (!s_archives[i]) continue;
    SArchiveClose(s_archives[i]);
    s_archives[i] = nullptr;
  }
}

void ClientListInterfaceArchive(SARCHIVEENUMCALLBACK callback, void* parameter) {
  if (SArchive* archive = ClientGetDataArchive(DATA_ARCHIVE_INTERFACE)) SArchiveEnumFiles(archive, callback, parameter);
}
