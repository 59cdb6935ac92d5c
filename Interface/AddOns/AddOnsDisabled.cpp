// The account's list of disabled add-ons: KTF\Account\<account>\DisabledAddOns.txt.
// It is the player's own file, read and written through the OS layer where it was
// saved (the data file system's map of files may predate it).
#include "AddOnsInternal.h"
#include "ClientServices/ClientServices.h"
#include "Os/OsFile.h"
#include "SStr.h"

namespace {

// A longer list is read up to here: names of add-ons, which a folder listing bounds.
constexpr uint32_t kDisabledListBytes = 1u << 20;

// The account's folder; false when no account is logged in or its name could
// leave KTF\Account (a separator, "..", a device name): then nothing is read or
// written.
bool AccountFolder(char* buffer, uint32_t size) {
  const char* account = ClientServices_GetAccountName();
  if (!OsPathIsBareFileName(account)) return false;
  SStrPrintf(buffer, size, "KTF\\Account\\%s", account);
  return true;
}

void Disable(const char* name, void*) { AddOnSetDisabled(name, true); }

}  // namespace

void AddOnsLoadDisabledList() {
  char folder[ADDON_PATH_CHARS];
  if (!AccountFolder(folder, sizeof(folder))) return;
  char path[ADDON_PATH_CHARS];
  SStrPrintf(path, sizeof(path), "%s\\DisabledAddOns.txt", folder);
  HOSFILE file = OsCreateFile(path, OS_GENERIC_READ, 0, OS_OPEN_EXISTING, 0);
  if (!file) return;
  uint64_t length = OsGetFileSize(file);
  uint32_t size = length < kDisabledListBytes ? uint32_t(length) : kDisabledListBytes;
  char* text = static_cast<char*>(SMemAlloc(size ? size : 1, __FILE__, __LINE__, 0));
  uint32_t read = 0;
  for (uint32_t got = 0; read < size && OsReadFile(file, text + read, size - read, &got);) read += got;
  OsCloseFile(file);
  AddOnsReadDisabledNames(text, read, Disable, nullptr);
  SMemFree(text, __FILE__, __LINE__, 0);
}

void AddOnsSaveDisabledList() {
  char folder[ADDON_PATH_CHARS];
  if (!AccountFolder(folder, sizeof(folder))) return;
  if (!OsDirectoryExists(folder)) OsCreateDirectory(folder, true);
  char path[ADDON_PATH_CHARS];
  SStrPrintf(path, sizeof(path), "%s\\DisabledAddOns.txt", folder);
  HOSFILE file = OsReplaceFileOpen(path);
  if (!file) return;
  ADDONTABLE& table = AddOnsTable();
  for (UIADDON* addOn = table.Head(); addOn; addOn = table.Next(addOn)) {
    if (!addOn->m_disabled) continue;
    uint32_t written = 0;
    OsWriteFile(file, addOn->Name(), SStrLen(addOn->Name()), &written);
    OsWriteFile(file, "\r\n", 2, &written);
  }
  // A failed write fails the commit, which keeps the list from before.
  OsReplaceFileCommit(file, path);
}
