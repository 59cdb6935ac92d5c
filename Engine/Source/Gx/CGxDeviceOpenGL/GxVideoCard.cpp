// The PCI ids of the display controller, from the kernel's PCI list.
#include "Gx/CGxDeviceOpenGL/GxApiOpenGl.h"

#include <cstdio>

// Stops at the first VGA-class device in the list. When the list cannot be opened or nothing
// matches, both outputs keep their values, so the caller must set them beforehand.
void GxVideoCardRead(const char* pciRoot, uint32_t* vendorId, uint32_t* deviceId) {
  char path[1024];
  snprintf(path, sizeof(path), "%s/devices", pciRoot);
  FILE* list = fopen(path, "r");
  if (!list) return;
  char line[1024];
  while (fgets(line, sizeof(line), list)) {
    unsigned int busDevFn = 0;
    unsigned int ids = 0;
    if (sscanf(line, "%x %x", &busDevFn, &ids) != 2) continue;
    // The first field packs bus, device and function: 0x00fa gives bus 00, device 1f, function 2,
    // hence the file 00/1f.2.
    snprintf(path, sizeof(path), "%s/%02x/%02x.%d", pciRoot, (busDevFn >> 8) & 0xFF, (busDevFn >> 3) & 0x1F,
             int(busDevFn & 7));
    FILE* config = fopen(path, "rb");
    if (!config) continue;  // counts as a device of another class
    unsigned char header[12];
    size_t got = fread(header, 1, sizeof(header), config);
    fclose(config);
    if (got < sizeof(header)) continue;
    // Bytes 10 and 11 of the PCI header are the subclass and the base class: 0x00 then 0x03 makes
    // 0x0300, a VGA-compatible controller.
    uint32_t deviceClass = uint32_t(header[10]) | uint32_t(header[11]) << 8;
    if (deviceClass == 0x0300) {
      *vendorId = ids >> 16;
      *deviceId = ids & 0xFFFF;
      break;
    }
  }
  fclose(list);
}

int32_t GxVideoCardIdGet(uint32_t* vendorId, uint32_t* deviceId, uint32_t* word0, uint32_t* word1) {
  *vendorId = 0xFFFF;
  *deviceId = 0xFFFF;
  *word0 = 0;
  *word1 = 0;
  GxVideoCardRead("/proc/bus/pci", vendorId, deviceId);
  // The result is 1 even when no card was found; the ids are then still 0xFFFF.
  return 1;
}

int32_t GxVideoCardUnknown(uint32_t* deviceId) {
  uint32_t vendor = 0;
  uint32_t device = 0;
  uint32_t words[2];
  GxVideoCardIdGet(&vendor, &device, &words[0], &words[1]);
  printf("Warning: Unknown video card: 0x%.4x, 0x%.4x\n", vendor, device);
  *deviceId = 0;
  return 1;
}

int32_t GxDesktopModeGet(CGxMonitorMode* mode) { return 0; }
