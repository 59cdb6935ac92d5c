// Front-end functions of the OpenGL platform: the video modes SDL offers and the PCI ids of
// the display controller.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Gx/CGxDevice/CGxTypes.h"

// The full-screen OpenGL formats (width and height set, everything else 0), or null when
// there is none. The list is static and refilled by every call. api 1 is fatal.
TSGrowableArray<CGxFormat>* GxFormatListGet(uint32_t api);
// The full-screen OpenGL modes at the desktop's depth, smallest area first; false when none.
int32_t GxMonitorModesGet(TSGrowableArray<CGxMonitorMode>& modes);
// The desktop's mode is not known on this platform: always 0.
int32_t GxDesktopModeGet(CGxMonitorMode* mode);
// Vendor and device id of the first VGA-compatible display controller (both 0xFFFF when none
// is found); the two further words are set to 0. Returns 1.
int32_t GxVideoCardIdGet(uint32_t* vendorId, uint32_t* deviceId, uint32_t* word0, uint32_t* word1);
// Prints the ids as an unknown card and sets deviceId to 0. Returns 1.
int32_t GxVideoCardUnknown(uint32_t* deviceId);
// The search under a PCI directory laid out like "/proc/bus/pci" (a "devices" list and
// "%02x/%02x.%d" configuration files); the ids stay untouched when no card is found.
void GxVideoCardRead(const char* pciRoot, uint32_t* vendorId, uint32_t* deviceId);

class CGxDevice;

// The OpenGL device's factory for GxDevSetFactory, and its installation; the program
// entry installs it before the device is created.
CGxDevice* GxDeviceOpenGlCreate(uint32_t api);
void GxDeviceOpenGlInstall();
