// The video card's report: the fallback warning for an unknown card and the report
// of a card the video-card table does not list. The card itself is read by the OS
// layer (OsPciFindDisplay).
#pragma once

#include <cstdint>

// Writes "Warning: Unknown video card: ..." with the card's ids to standard
// output and sets *deviceID to 0.
void HardwarePciDetectFallback(uint16_t vendorID, uint16_t* deviceID);

// The report text for an unlisted card: the two ids, then the vendor's and the
// device's names when the PCI ID list knows them. Cut to size characters.
void HardwareUnlistedCardText(uint16_t vendorID, uint16_t deviceID, char* text, uint32_t size);
// Shows that text through the OS message box, title "Send to Orm".
void HardwareReportUnlistedCard(uint16_t vendorID, uint16_t deviceID);
