// The device start: format choice, creation with step-down and fallbacks,
// "gxRestart", and fitting a format to the monitor's modes.
#include "ConsoleClient.h"

#include <cstdlib>

#include "ClientHardware.h"
#include "ConsoleClientInternal.h"
#include "ConsoleOutput.h"
#include "ConsoleVar.h"
#include "Gx/GxApi/GxApi.h"
#include "Os/OsSystem.h"
#include "SErr.h"
#include "SStr.h"

namespace {

const CGxFormat s_minimumFormat{false, {640, 480}, CGxFormat::Fmt_Rgb565, CGxFormat::Fmt_Ds160, 60, true, true, false};
const CGxFormat s_desktopDefault{false, {800, 600}, CGxFormat::Fmt_ArgbX888, CGxFormat::Fmt_Ds24X, 60, true,
                                 true,  false};

// Bits per pixel of the colour formats, for matching monitor modes.
const uint32_t s_FormatTobpp[4] = {16, 32, 32, 32};
// Standard sizes, largest first: the fallbacks for a size the monitor lacks.
const int32_t s_standardSizes[7][2] = {{1600, 1200}, {1280, 1024}, {1280, 960}, {1152, 864},
                                       {1024, 768},  {800, 600},   {640, 480}};

CONSOLEGXOPTIONS s_options;
CONSOLEMONITORMODES s_monitorModes = nullptr;
CONSOLEDESKTOPMODE s_desktopMode = nullptr;
CONSOLEVIDEOOPTIONS s_videoOptions = nullptr;

CONSOLEGXSTATE& MakeState() {
  static CONSOLEGXSTATE* state = [] {
    static CONSOLEGXSTATE s;
    s.pending = s.lastGood = s_minimumFormat;
    s.desktop = s_desktopDefault;
    return &s;
  }();
  return *state;
}

bool MonitorHasSize(int32_t w, int32_t h) {
  const TSGrowableArray<CGxMonitorMode>& modes = ConsoleGxState().monitorModes;
  for (uint32_t i = 0; i < modes.Count(); ++i)
    if (modes[i].m_size.x == w && modes[i].m_size.y == h) return true;
  return false;
}

// Tells the player why no device could be made (the message box also goes to
// standard error). The caller returns false and the start-up ends the program
// with a non-zero status.
void ReportStartFailure(const char* logLine, const char* message) {
  GxLog("%s", logLine);
  OsMessageBox(nullptr, OsMessageBoxStyle(0), message, "Kelvoran");
}

// One creation attempt for an interface: the raised request, stepped down while
// creation fails, then the desktop format once. True with the device made.
bool AttemptCreate(uint32_t api) {
  CONSOLEGXSTATE& s = ConsoleGxState();
  CGxFormat format = s.pending;
  ConsoleFormatRaise(format, *g_hardwareDefaults.m_format);
  bool triedDesktop = false;
  for (;;) {
    ValidateFormatMonitor(format);
    // No window-event callback exists on this platform's OS layer yet.
    if (GxDevCreate(api, nullptr, format)) break;
    if (ConsoleFormatStepDown(format)) continue;
    if (triedDesktop) return false;
    triedDesktop = true;
    format = s.desktop;
  }
  s.pending = format;
  s.lastGood = format;
  // The variables show the format made; the settings file keeps the player's.
  ConsoleSetGxCVarsForRun(format);
  return true;
}

// Writes the graphics settings the settings file gave (their start-up values) back
// over the hardware recommendation; their callbacks fill the pending format again.
void RestoreFileSettings() {
  CONSOLEGXSTATE& s = ConsoleGxState();
  for (CVar* var : {s.colorBits, s.depthBits, s.resolution, s.refresh, s.vsync, s.window})
    if (var && var->m_createdBySet && var->m_resetValue) CVar_Set(var, var->m_resetValue, true, false, false);
  ConsoleApplyGxLatched();
}

// Sets a format on the device; on success it becomes the pending and last good one.
bool TrySet(CGxFormat format) {
  ValidateFormatMonitor(format);
  if (!GxDevSetFormat(format)) return false;
  ConsoleGxState().pending = format;
  ConsoleGxState().lastGood = format;
  return true;
}

}  // namespace

CONSOLEGXSTATE& ConsoleGxState() { return MakeState(); }

void ConsoleDeviceSetOptions(const CONSOLEGXOPTIONS& options) { s_options = options; }

void ConsoleSetMonitorSource(CONSOLEMONITORMODES modes, CONSOLEDESKTOPMODE desktop) {
  s_monitorModes = modes;
  s_desktopMode = desktop;
}

void ConsoleSetVideoOptionsRegistrar(CONSOLEVIDEOOPTIONS registrar) { s_videoOptions = registrar; }

void ConsoleListMonitorModes(TSGrowableArray<CGxMonitorMode>* modes) {
  modes->SetCount(0);
  if (s_monitorModes) s_monitorModes(modes);
}

void ConsoleReadMonitorModes() { ConsoleListMonitorModes(&ConsoleGxState().monitorModes); }

const CGxFormat& ConsoleGxMinimumFormat() { return s_minimumFormat; }
const CGxFormat& ConsoleGxPendingFormat() { return ConsoleGxState().pending; }
const CGxFormat& ConsoleGxLastGoodFormat() { return ConsoleGxState().lastGood; }

void ValidateFormatMonitor(CGxFormat& fmt) {
  BRASK_ASSERT(fmt.m_colorFormat < (sizeof(s_FormatTobpp) / sizeof(s_FormatTobpp[0])));
  uint32_t bpp = s_FormatTobpp[fmt.m_colorFormat];
  const TSGrowableArray<CGxMonitorMode>& modes = ConsoleGxState().monitorModes;

  if (!MonitorHasSize(fmt.m_size.x, fmt.m_size.y)) {
    int32_t w = fmt.m_size.x, h = fmt.m_size.y;
    for (const auto& size : s_standardSizes) {
      if (size[0] >= w || size[1] >= h) continue;
      w = size[0];
      h = size[1];
      if (MonitorHasSize(w, h)) {
        fmt.m_size = {w, h};
        break;
      }
    }
  }

  bool found = false;
  uint32_t lowest = 0;
  for (uint32_t i = 0; i < modes.Count(); ++i) {
    const CGxMonitorMode& mode = modes[i];
    if (mode.m_size.x != fmt.m_size.x || mode.m_size.y != fmt.m_size.y || mode.m_bpp != bpp) continue;
    if (mode.m_refreshRate == fmt.m_refreshRate) return;
    if (!found || mode.m_refreshRate < lowest) lowest = mode.m_refreshRate;
    found = true;
  }
  if (!found) {
    GxLog("ValidateFormatMonitor(): unable to find monitor refresh");
    lowest = 60;
  }
  GxLog("ValidateFormatMonitor(): invalid refresh rate %d, set to %d", int32_t(fmt.m_refreshRate), int32_t(lowest));
  fmt.m_refreshRate = lowest;
}

void ConsoleFormatRaise(CGxFormat& format, const CGxFormat& recommended) {
  if (format.m_size.x < 800 && format.m_size.y < 600 && recommended.m_size.x >= 800 && recommended.m_size.y >= 600)
    format.m_size = {800, 600};
  if (format.m_depthFormat <= CGxFormat::Fmt_Ds160 && recommended.m_depthFormat > CGxFormat::Fmt_Ds160)
    format.m_depthFormat = CGxFormat::Fmt_Ds24X;
  if (format.m_colorFormat == CGxFormat::Fmt_Rgb565 && recommended.m_colorFormat > CGxFormat::Fmt_Rgb565)
    format.m_colorFormat = CGxFormat::Fmt_ArgbX888;
}

bool ConsoleFormatStepDown(CGxFormat& format) {
  if (format.m_colorFormat == CGxFormat::Fmt_Rgb565) return false;
  if (format.m_depthFormat > CGxFormat::Fmt_Ds160) {
    --format.m_depthFormat;
    return true;
  }
  --format.m_colorFormat;
  format.m_depthFormat = format.m_colorFormat == CGxFormat::Fmt_Rgb565 ? CGxFormat::Fmt_Ds160 : CGxFormat::Fmt_Ds320;
  return true;
}

bool ConsoleDeviceInitialize(const char* title, int32_t) {
  CONSOLEGXSTATE& s = ConsoleGxState();
  ConsoleGxRegister();

  bool hwChanged = false;
  DetectHardware(&g_hardwareInfo, &hwChanged);
  bool hwDetect = s_options.hwDetect || s.hwDetect->m_intValue != 0;
  bool hwDetectFromFile = s.hwDetect->m_createdBySet;
  CVar_Set(s.hwDetect, "0", true, false, false);

  ConsoleReadMonitorModes();
  CGxFormat minimum = s_minimumFormat;
  ValidateFormatMonitor(minimum);

  CGxMonitorMode desktop;
  if (s_desktopMode && s_desktopMode(&desktop)) {
    s.desktop.m_size = desktop.m_size;
    s.desktop.m_colorFormat = desktop.m_bpp > 16 ? CGxFormat::Fmt_ArgbX888 : CGxFormat::Fmt_Rgb565;
    s.desktop.m_refreshRate = desktop.m_refreshRate;
  }
  GxLog("ConsoleDeviceInitialize(): hwDetect = %d, hwChanged = %d", int32_t(hwDetect), int32_t(hwChanged));

  if (hwDetect || hwChanged) {
    HardwareBuildDefaults(&g_hardwareDefaults, &g_hardwareInfo);
    s.pending = *g_hardwareDefaults.m_format;
    // Asked for (the option, a hwDetect the settings file sets, a confirmed hardware
    // change), the recommendation replaces every setting; otherwise (a first start,
    // a file without hwDetect) only those the settings file does not hold.
    bool asked = s_options.hwDetect || (hwDetectFromFile && hwDetect) || (hwChanged && !HardwareFirstDetection());
    ConsoleSetGxCVarsFromFormat(s.pending);
    if (!asked) RestoreFileSettings();
  } else {
    HardwareSetRecommendedFormat(&g_hardwareDefaults, &g_hardwareInfo);
  }

  uint32_t api = SStrCmpI(s.api->m_stringValue ? s.api->m_stringValue : "", "OpenGl") ? GxApi_D3d : GxApi_OpenGl;
  if (s_options.openGl) api = GxApi_OpenGl;
  if (s_options.d3d) api = GxApi_D3d;
  s.pending.m_flag0 = !s_options.swTnl;
  s.pending.m_flag1 = !s_options.noFixLag;
  if (s.window->m_intValue || s_options.windowed) {
    s.pending.m_window = 1;
    s.desktop.m_window = 1;
  }

  bool created = false;
  for (uint32_t attempt = 0; attempt < 2 && !created; ++attempt) {
    uint32_t tryApi = (api + attempt) % GxApis_Last;
    // Only the OpenGL device exists on this platform.
    if (tryApi != GxApi_OpenGl) continue;
    created = AttemptCreate(tryApi);
  }
  if (!created) {
    ReportStartFailure("ConsoleDeviceInitialize(): no output device available!",
                       "Kelvoran was unable to start up 3D acceleration.");
    return false;
  }
  if (GxCaps().m_numTmus <= 1) {
    GxDevDestroy(g_theGxDevicePtr);
    ReportStartFailure("ConsoleDeviceInitialize(): output device does not have dual TMUs!",
                       "Your 3D accelerator card is not supported by Kelvoran. Please install a 3D accelerator card "
                       "with dual-TMU support.");
    return false;
  }

  ConsoleParseGxOverrides(HardwareGetOverrides(&g_hardwareInfo, GxDevApi()));
  ConsoleParseGxOverrides(s_options.gxOverride);
  for (uint32_t slot = 0; slot < CONSOLE_NUM_GX_OVERRIDES; ++slot)
    if (s.overrideSet[slot]) GxDevOverride(slot, s.overrideValue[slot]);

  if (GxDevWindowHandle()) OsSetWindowCaption(GxDevWindowHandle(), title ? title : "");

  if (s_videoOptions) s_videoOptions();
  if (hwDetect || hwChanged) ConsoleApplyHardwareDefaults();
  return true;
}

void ConsoleDeviceDestroy() { GxDevDestroy(g_theGxDevicePtr); }

int32_t ConsoleGxRestartCommand(const char*, const char*) {
  CONSOLEGXSTATE& s = ConsoleGxState();
  // Before the device exists (or after it is gone) the pending format simply waits.
  if (!g_theGxDevicePtr) {
    ConsoleWrite("no graphics device to restart", DEFAULT_COLOR);
    return 1;
  }
  if (TrySet(s.pending)) {
    ConsoleApplyGxLatched();
    return 1;
  }
  ConsoleWrite("unable to set requested display mode", DEFAULT_COLOR);
  if (!TrySet(s.lastGood)) {
    ConsoleWrite("unable to set last good mode", DEFAULT_COLOR);
    if (!TrySet(s.desktop)) {
      ConsoleWrite("unable to set default format", DEFAULT_COLOR);
      if (!TrySet(s_minimumFormat)) {
        SErrSetFatalLocation(__FILE__, __LINE__);
        SErrFatal("unable to set fallback mode");
      }
    }
  }
  ConsoleSetGxCVarsForRun(s.pending);
  return 1;
}
