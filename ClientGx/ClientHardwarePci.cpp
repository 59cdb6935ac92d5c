/*
 * Reports video cards the table does not list, by a warning on standard output or by a message box
 * whose text is built separately so that it can be had without showing it.
 */
#include "ClientHardwarePci.h"

#include <cstdio>

#include "Os/OsSystem.h"
#include "SStr.h"

void HardwarePciDetectFallback(uint16_t vendorID, uint16_t* deviceID) {
  printf("Warning: Unknown video card: 0x%.4x, 0x%.4x\n", vendorID, *deviceID);
  fflush(stdout);
  *deviceID = 0;
}

void HardwareUnlistedCardText(uint16_t vendorID, uint16_t deviceID, char* text, uint32_t size) {
  char vendor[256], device[256];
  OsPciDeviceNames(vendorID, deviceID, vendor, sizeof(vendor), device, sizeof(device));
  uint32_t used = SStrPrintf(text, size, "Vendor id = 0x%04X\nDevice id = 0x%04X\n\n", vendorID, deviceID);
  // Each further line is added only while room is left, and the device's name appears only when
  // the vendor's is known too.
  if (vendor[0] && used < size) used += SStrPrintf(text + used, size - used, "Vendor name = %s\n", vendor);
  if (vendor[0] && device[0] && used < size) SStrPrintf(text + used, size - used, "Device name = %s\n", device);
}

void HardwareReportUnlistedCard(uint16_t vendorID, uint16_t deviceID) {
  char text[1024];
  HardwareUnlistedCardText(vendorID, deviceID, text, sizeof(text));
  OsMessageBox(nullptr, OsMessageBoxStyle(0), text, "Send to Orm");
}
