// The video card's PCI identity: the first display-class device on the PCI bus
// (from the kernel's device list), the fallback warning for an unknown card and
// the report of a card the video-card table does not list.
#pragma once

#include <cstdint>

// Where the kernel lists the PCI devices, one directory each.
#define HW_PCI_DEVICES_DIR "/sys/bus/pci/devices"

// The first device (in name order) of directory whose class is a display
// controller (base class 0x03): true and its vendor and device ids, else false.
bool HardwarePciDetectIn(const char* directory, uint16_t* vendorID, uint16_t* deviceID);
// The same over HW_PCI_DEVICES_DIR.
bool HardwarePciDetect(uint16_t* vendorID, uint16_t* deviceID);

// Writes "Warning: Unknown video card: ..." with the card's ids to standard
// output and sets *deviceID to 0.
void HardwarePciDetectFallback(uint16_t vendorID, uint16_t* deviceID);

// Replaces the PCI ID list the report names vendors and devices from (the public
// list's text form; null restores the system's copy). Returns nothing.
void HardwareSetPciIdsPath(const char* path);
// The report text for an unlisted card: the two ids, then the vendor's and the
// device's names when the PCI ID list knows them. Cut to size characters.
void HardwareUnlistedCardText(uint16_t vendorID, uint16_t deviceID, char* text, uint32_t size);
// Shows that text through the OS message box, title "Send to Orm".
void HardwareReportUnlistedCard(uint16_t vendorID, uint16_t deviceID);
