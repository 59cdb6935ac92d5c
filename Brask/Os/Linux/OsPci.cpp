// The PCI devices as the kernel lists them in sysfs, and the names of the public PCI ID list.
#include "Os/OsSystem.h"

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "SStr.h"

namespace {

const char* const s_systemPciIds[] = {"/usr/share/misc/pci.ids", "/usr/share/hwdata/pci.ids", "/usr/share/pci.ids"};
char s_pciIdsPath[1024];

// A sysfs attribute holding one hexadecimal number ("0x10de\n"); false when unreadable.
bool ReadHex(const char* directory, const char* device, const char* attribute, uint32_t* value) {
  char path[1024];
  SStrPrintf(path, sizeof(path), "%s/%s/%s", directory, device, attribute);
  FILE* file = fopen(path, "r");
  if (!file) return false;
  char text[64] = {};
  bool ok = fgets(text, sizeof(text), file) != nullptr;
  fclose(file);
  if (!ok) return false;
  char* end = nullptr;
  unsigned long number = strtoul(text, &end, 16);
  if (end == text) return false;
  *value = uint32_t(number);
  return true;
}

FILE* OpenPciIds() {
  if (s_pciIdsPath[0]) return fopen(s_pciIdsPath, "r");
  for (const char* path : s_systemPciIds)
    if (FILE* file = fopen(path, "r")) return file;
  return nullptr;
}

// The name after "xxxx  " of a list line, without the line end.
void CopyName(const char* text, char* name, uint32_t size) {
  while (*text == ' ') ++text;
  SStrCopy(name, text, size);
  name[strcspn(name, "\r\n")] = '\0';
}

}  // namespace

void OsPciDeviceNames(uint16_t vendorID, uint16_t deviceID, char* vendor, uint32_t vendorSize, char* device,
                      uint32_t deviceSize) {
  vendor[0] = device[0] = '\0';
  FILE* file = OpenPciIds();
  if (!file) return;
  char line[512];
  bool inVendor = false;
  while (fgets(line, sizeof(line), file)) {
    if (line[0] == '#' || line[0] == '\n') continue;
    char* end = nullptr;
    if (line[0] != '\t') {
      // The device classes follow the vendors ("C 03  Display controller"); they are no vendor.
      if (line[0] == 'C' && line[1] == ' ') break;
      if (inVendor) break;
      unsigned long id = strtoul(line, &end, 16);
      if (end == line + 4 && id == vendorID) {
        inVendor = true;
        CopyName(end, vendor, vendorSize);
      }
    } else if (inVendor && line[1] != '\t') {
      unsigned long id = strtoul(line + 1, &end, 16);
      if (end == line + 5 && id == deviceID) {
        CopyName(end, device, deviceSize);
        break;
      }
    }
  }
  fclose(file);
}

bool OsPciFindDisplayIn(const char* directory, uint16_t* vendorID, uint16_t* deviceID) {
  DIR* dir = opendir(directory);
  if (!dir) return false;
  // The bus order is the order of the names (domain:bus:slot.function).
  char best[256] = {};
  uint32_t bestVendor = 0, bestDevice = 0;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    uint32_t pciClass = 0, vendor = 0, device = 0;
    if (!ReadHex(directory, entry->d_name, "class", &pciClass) || (pciClass >> 16) != 0x03) continue;
    if (!ReadHex(directory, entry->d_name, "vendor", &vendor) || !ReadHex(directory, entry->d_name, "device", &device))
      continue;
    if (best[0] && strcmp(entry->d_name, best) >= 0) continue;
    SStrCopy(best, entry->d_name, sizeof(best));
    bestVendor = vendor;
    bestDevice = device;
  }
  closedir(dir);
  if (!best[0]) return false;
  *vendorID = uint16_t(bestVendor);
  *deviceID = uint16_t(bestDevice);
  return true;
}

bool OsPciFindDisplay(uint16_t* vendorID, uint16_t* deviceID) {
  return OsPciFindDisplayIn(OS_PCI_DEVICES_DIR, vendorID, deviceID);
}

void OsPciSetIdsPath(const char* path) { SStrCopy(s_pciIdsPath, path ? path : "", sizeof(s_pciIdsPath)); }
