// The data archives: which archives are opened, in which order and with which
// priority, so that a patch archive hides the same file in a base archive.
// Opened once during start-up, closed once during shutdown; main thread only.
// The file system reads them afterwards from any thread under its own locks.
#pragma once

#include <cstdint>

struct SArchive;

// Number of base archives.
#define NUM_DATA_ARCHIVES 10u

// Base archive indices, in decreasing priority.
enum : uint32_t {
  DATA_ARCHIVE_MODEL = 0,
  DATA_ARCHIVE_TEXTURE = 1,
  DATA_ARCHIVE_TERRAIN = 2,
  DATA_ARCHIVE_WMO = 3,
  DATA_ARCHIVE_SOUND = 4,
  DATA_ARCHIVE_MISC = 5,
  DATA_ARCHIVE_INTERFACE = 6,
  DATA_ARCHIVE_FONTS = 7,
  DATA_ARCHIVE_SPEECH = 8,
  DATA_ARCHIVE_DBC = 9,
};

// Opens the patch archives ("patch.VEK" in the folder "Data" of the per-user
// directory, else of the data directory), then the ten base archives below the
// file system's base directory. Priorities count down from (patches + 10), so
// without a patch the base archives get 10 down to 1. A missing or unreadable
// archive is skipped (its base slot stays null). Returns false when not one base
// archive could be opened: no game installation is there.
bool ClientOpenArchives();

// The opened base archive of that index, or null when it did not open (or the
// archives are closed). An index of NUM_DATA_ARCHIVES or more is fatal.
SArchive* ClientGetDataArchive(uint32_t archive);

// Every file the interface archive's listfile names, to the callback; nothing while
// that archive is not open. The macros' icon list reads it.
void ClientListInterfaceArchive(int32_t (*callback)(const char* name, void* parameter), void* parameter);

// The number of patch archives opened by ClientOpenArchives.
uint32_t ClientGetPatchArchiveCount();

// Closes every opened archive; the slots become null, the list keeps its size.
void ClientCloseArchives();
