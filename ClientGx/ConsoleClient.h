// The graphics settings and the start of the graphics device: the graphics
// variables (gxResolution, gxColorBits, gxDepthBits, gxRefresh, gxApi, gxVSync,
// gxWindow, gxOverride, hwDetect, widescreen), whose callbacks check a new value
// and store it into the pending format, the command "gxRestart" that applies the
// pending format to the running device, and the device creation at client start
// with its step-down and fallbacks. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Gx/CGxDevice/CGxTypes.h"

// Device override slots (GxDevOverride ids) the override texts may set.
#define CONSOLE_NUM_GX_OVERRIDES 6u

// The command-line options the device start reads; the program entry fills them
// from its option table before client initialisation.
struct CONSOLEGXOPTIONS {
  bool hwDetect = false;      // "hwdetect"
  bool openGl = false;        // "opengl"
  bool d3d = false;           // "d3d"
  bool swTnl = false;         // "swtnl": no hardware transform and lighting
  bool noFixLag = false;      // "nofixlag"
  bool windowed = false;      // "windowed"
  char gxOverride[256] = {};  // "gxoverride": slot and value pairs
};
void ConsoleDeviceSetOptions(const CONSOLEGXOPTIONS& options);

// What the graphics layer reports about the monitor: its modes, and the desktop's
// mode (false when it reports none). Until installed there are no modes and no
// desktop mode.
typedef void (*CONSOLEMONITORMODES)(TSGrowableArray<CGxMonitorMode>* modes);
typedef bool (*CONSOLEDESKTOPMODE)(CGxMonitorMode* mode);
void ConsoleSetMonitorSource(CONSOLEMONITORMODES modes, CONSOLEDESKTOPMODE desktop);

// Registers the video-option variables once the device exists; installed by the
// module that owns them (until then nothing is registered there).
typedef void (*CONSOLEVIDEOOPTIONS)();
void ConsoleSetVideoOptionsRegistrar(CONSOLEVIDEOOPTIONS registrar);

// Registers the graphics variables and "gxRestart". Each variable's callback runs
// once with its stored value; a stored value the callback refuses (a damaged
// settings file) is replaced by the default, with a console message.
void ConsoleGxRegister();

// Runs once during client initialisation, after the settings file was read:
// registers the variables, detects the hardware, decides the format and creates
// the device. A device that cannot be created, or one with fewer than two texture
// units, is reported (message box and standard error) and gives false; the
// start-up then ends the program with a non-zero status. True with the device made.
bool ConsoleDeviceInitialize(const char* title, int32_t unused);
// Destroys the device and forgets it.
void ConsoleDeviceDestroy();

// Adjusts size and refresh rate of format to the monitor modes read last
// (ConsoleReadMonitorModes). A colour format above 3 is fatal.
void ValidateFormatMonitor(CGxFormat& format);
// Lists the monitor modes anew (the list ValidateFormatMonitor uses).
void ConsoleReadMonitorModes();

// Writes format into the graphics variables, then ConsoleApplyGxLatched.
void ConsoleSetGxCVarsFromFormat(const CGxFormat& format);
// The same for a format the device fell back to for this run: the settings file
// keeps what the player set (CVar_SetForRun).
void ConsoleSetGxCVarsForRun(const CGxFormat& format);
// Applies the latched values of gxColorBits, gxDepthBits, gxResolution, gxRefresh,
// gxApi, gxVSync and gxWindow, in that order.
void ConsoleApplyGxLatched();
// Reads "slot,value;slot,value..." pairs; slots 0 to 5 are marked set, others ignored.
void ConsoleParseGxOverrides(const char* text);

// Raises a small request to the recommendation (800 x 600, 24-bit depth, 24-bit colour).
void ConsoleFormatRaise(CGxFormat& format, const CGxFormat& recommended);
// One step down after a failed creation; false when there is none left.
bool ConsoleFormatStepDown(CGxFormat& format);

// The minimum format (640 x 480, 16-bit colour and depth, 60 Hz).
const CGxFormat& ConsoleGxMinimumFormat();
// The formats the settings and the device work with.
const CGxFormat& ConsoleGxPendingFormat();
const CGxFormat& ConsoleGxLastGoodFormat();
// True and the value when an override text set the slot.
bool ConsoleGxOverride(uint32_t slot, uint32_t* value);
