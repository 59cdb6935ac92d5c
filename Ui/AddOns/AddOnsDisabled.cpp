// The account's list of disabled add-ons: KTF\Account\<account>\DisabledAddOns.txt.
#include "AddOnsInternal.h"
#include "ClientServices/ClientServices.h"
#include "Os/OsFile.h"
#include "SFile.h"
#include "SStr.h"

namespace {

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
  void* buffer = nullptr;
  uint32_t size = 0;
  if (!SFileLoadFile(path, &buffer, &size, 1, nullptr)) return;
  AddOnsReadDisabledNames(static_cast<const char*>(buffer), size, Disable, nullptr);
  SFileUnloadFile(buffer);
}

void AddOnsSaveDisabledList() {
  char folder[ADDON_PATH_CHARS];
  if (!AccountFolder(folder, sizeof(folder))) return;
  if (!OsDirectoryExists(folder)) OsCreateDirectory(folder, true);
  char path[ADDON_PATH_CHARS];
  SStrPrintf(path, sizeof(path), "%s\\DisabledAddOns.txt", folder);
  HOSFILE file = OsCreateFile(path, OS_GENERIC_WRITE, 0, OS_CREATE_ALWAYS, OS_FILE_ATTRIBUTE_NORMAL);
  if (!file) return;
  ADDONTABLE& table = AddOnsTable();
  for (UIADDON* addOn = table.Head(); addOn; addOn = table.Next(addOn)) {
    if (!addOn->m_disabled) continue;
    uint32_t written = 0;
    OsWriteFile(file, addOn->Name(), SStrLen(addOn->Name()), &written);
    OsWriteFile(file, "\r\n", 2, &written);
  }
  OsCloseFile(file);
}
