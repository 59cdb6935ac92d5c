// The patch screen's program side: a file the login server offers at login is
// downloaded through the login link into the per-user "Downloads" folder (the
// offered name "Patch" is stored as kel-patch.vek), its progress reported to the
// scripts, and, when the player applies it, its patch list is checked.
//
// Nothing downloaded is ever extracted or run: a patch list line that asks to
// extract or execute a file is refused, logged to the connection log and fails the
// apply (kind 6). A list of comment lines only succeeds and the program quits.
//
// Threads: main thread only (the login link's pieces reach PatchData from the
// services' poll); the download itself serialises its writes.
#pragma once

#include <cstdint>

struct SArchive;

#define PATCH_ARCHIVE_NAME "kel-patch.vek"
#define PATCH_LIST_NAME "prepatch.lst"
#define PATCH_PROGRESS_MS 251u
// The longest patch list line; longer lines are cut.
#define PATCH_LINE_CHARS 259u
// A larger patch list is not one.
#define PATCH_LIST_MAX_BYTES (1u << 20)

enum : uint32_t {
  PATCH_FAIL_DISK_FULL = 2,
  PATCH_FAIL_ARCHIVE = 4,
  PATCH_FAIL_LIST = 6,
};

namespace Patch {

// From the login poll in the patch-required state: the patch screen, a new
// download of the offered file and the answer to the offer. Before the offer has
// arrived the download waits for it in Poll; a login link that ends first fails
// the patch.
void Start();
// Every idle with the patch operation pending.
void Poll();
// The download stops (its part stays for a resume), the login link is dropped and
// the login screen shown.
void Cancel();
// Checks the downloaded archive's patch list: 0 when it passed (the program quits),
// else the failure kind, after the failure dialog; the archive is then deleted.
uint32_t Apply();
// Drops the login link, shows the login screen and the failure's text.
void Fail(uint32_t kind, uint32_t value);
// The last progress reported, 0 to 1.
float Progress();
// A piece of the offered file (nothing without a download).
void Data(const uint8_t* bytes, uint16_t count);
// Frees the download (the glue manager's teardown).
void Shutdown();

// The name an offered file is stored under: "Patch" (any case) is kel-patch.vek,
// any other name is kept (the download refuses names that are not bare).
void StoredName(const char* offered, char* out, uint32_t chars);
// Carries out a patch list's text of length bytes (need not be terminated): true
// when no line failed. log gets each refused line; may be null.
bool RunList(const char* text, uint32_t length, void (*log)(const char* line));
// The archive's prepatch.lst through RunList; a missing, unreadable or oversized
// list fails.
bool RunArchiveList(SArchive* archive, void (*log)(const char* line));

// The millisecond clock of the progress reports (the OS tick unless set; null
// restores it), so that tests run the clock.
void SetTickFunction(uint32_t (*tick)());

}  // namespace Patch
