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

class CGxDevice;

// The OpenGL device's factory for GxDevSetFactory, and its installation; the program
// entry installs it before the device is created.
CGxDevice* GxDeviceOpenGlCreate(uint32_t api);
void GxDeviceOpenGlInstall();
