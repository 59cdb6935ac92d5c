// The graphics variables: registration, the change callbacks that fill the
// pending format, the device override texts, and writing a format back.
#include "ConsoleClient.h"

#include <cstdio>

#include "ConsoleClientInternal.h"
#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "ConsoleVar.h"
#include "SErr.h"
#include "SStr.h"

namespace {

const char s_setPending[] = "set pending gxRestart";

// The sizes allowed without widescreen support.
const int32_t s_fixedSizes[7][2] = {{640, 480},  {800, 600},   {1024, 768}, {1152, 864},
                                    {1280, 960}, {1280, 1024}, {1600, 1200}};
// The default "75" has to stay in this list, and the loop that builds the refusal message counts
// the same 11 entries.
const int32_t s_refreshRates[11] = {60, 70, 72, 75, 85, 90, 100, 120, 160, 180, 200};
// Indexed by the colour format, 0 to 3. Two formats share "24", so either of them, written to
// gxColorBits and read back by the callback, becomes Fmt_ArgbX888.
const char* const s_colorText[4] = {"16", "24", "24", "30"};
// Two depth formats share "24" as well, and both come back from the callback as Fmt_Ds24X.
const char* const s_depthText[4] = {"16", "24", "24", "32"};  // depth formats 4 to 7

// Set by a callback that refused its value, so that registration can tell a
// damaged stored value (the callback's result is not handed back there).
bool s_refused = false;

// The false result lets a callback end with a plain return of this call; the flag carries the same
// news to Register.
bool Refuse(const char* message) {
  ConsoleWrite(message, DEFAULT_COLOR);
  s_refused = true;
  return false;
}

bool Accept() {
  ConsoleWrite(s_setPending, DEFAULT_COLOR);
  return true;
}

// The whole text as a decimal integer; false for anything else ("abc", "16x", "").
bool ParseInt(const char* text, int32_t* value) {
  // %n stores how many characters were read, so the number must reach the end of the text: "16x"
  // gives consumed 2, and text[2] is 'x', not the terminator. The && order keeps consumed from
  // being used as an index while it is still -1.
  int consumed = -1;
  return text && sscanf(text, "%d%n", value, &consumed) == 1 && text[consumed] == '\0';
}

struct SIZE2 {
  int32_t w, h;
};

// The sizes gxResolution accepts.
void AllowedSizes(TSGrowableArray<SIZE2>* sizes) {
  CONSOLEGXSTATE& s = ConsoleGxState();
  // A null widescreen, the state before registration, counts as on.
  if (!s.widescreen || s.widescreen->m_intValue) {
    TSGrowableArray<CGxMonitorMode> modes;
    ConsoleListMonitorModes(&modes);
    for (uint32_t i = 0; i < modes.Count(); ++i) {
      int32_t w = modes[i].m_size.x, h = modes[i].m_size.y;
      // Nothing smaller than 640 x 480 is offered.
      if (w <= 639 || h <= 479) continue;
      float ratio = float(w) / float(h);
      // The range runs from just under 5:4 to just over 16:9: 1280 x 1024 (1.25) and 1366 x 768
      // (about 1.7786) pass, 2560 x 1080 (about 2.37) does not.
      if (ratio < 1.248f || ratio > 1.7797778f) continue;
      // Only neighbours are compared, so a size listed once per refresh rate is taken once as long
      // as its modes stand together in the list.
      if (sizes->Count() && sizes->Ptr()[sizes->Count() - 1].w == w && sizes->Ptr()[sizes->Count() - 1].h == h)
        continue;
      *sizes->New() = SIZE2{w, h};
    }
    // A graphics layer that lists no modes would otherwise leave no size at all.
    if (sizes->Count()) return;
  }
  for (const auto& size : s_fixedSizes) *sizes->New() = SIZE2{size[0], size[1]};
}

bool ResolutionCallback(CVar*, const char*, const char* value, uintptr_t) {
  int32_t w = -1, h = -1;
  char separator = 0;
  // A part that cannot be read leaves -1, which matches no allowed size. The separator may be any
  // single character: "800x600" gives w 800 and h 600.
  sscanf(value, "%d%c%d", &w, &separator, &h);
  TSGrowableArray<SIZE2> sizes;
  AllowedSizes(&sizes);
  for (uint32_t i = 0; i < sizes.Count(); ++i) {
    if (sizes[i].w == w && sizes[i].h == h) {
      ConsoleGxState().pending.m_size = {w, h};
      return Accept();
    }
  }
  char message[1024];
  uint32_t used = SStrPrintf(message, sizeof(message), "invalid resolution, must be one of ");
  // The list can be as long as the monitor's modes, so the loop stops once the buffer is used up;
  // otherwise the size left, an unsigned value, would wrap.
  for (uint32_t i = 0; i < sizes.Count() && used < sizeof(message); ++i)
    used += SStrPrintf(message + used, sizeof(message) - used, i ? ", %dx%d" : "%dx%d", sizes[i].w, sizes[i].h);
  return Refuse(message);
}

bool ColorBitsCallback(CVar*, const char*, const char* value, uintptr_t) {
  int32_t bits = 0;
  if (ParseInt(value, &bits) && (bits == 16 || bits == 24 || bits == 30)) {
    // Only pending changes here; the running device keeps its format until gxRestart.
    ConsoleGxState().pending.m_colorFormat = bits == 16   ? CGxFormat::Fmt_Rgb565
                                             : bits == 24 ? CGxFormat::Fmt_ArgbX888
                                                          : CGxFormat::Fmt_Argb2101010;
    return Accept();
  }
  return Refuse("Color bits must be 16, 24, or 30");
}

bool DepthBitsCallback(CVar*, const char*, const char* value, uintptr_t) {
  int32_t bits = 0;
  if (ParseInt(value, &bits) && (bits == 16 || bits == 24 || bits == 32)) {
    ConsoleGxState().pending.m_depthFormat = bits == 16   ? CGxFormat::Fmt_Ds160
                                             : bits == 24 ? CGxFormat::Fmt_Ds24X
                                                          : CGxFormat::Fmt_Ds320;
    return Accept();
  }
  return Refuse("Depth bits must be 16, 24, or 32");
}

bool RefreshCallback(CVar*, const char*, const char* value, uintptr_t) {
  int32_t rate = 0;
  // The rate is checked against the fixed list alone, not against what the monitor offers;
  // ValidateFormatMonitor adjusts the rate to the monitor modes.
  if (ParseInt(value, &rate)) {
    for (int32_t allowed : s_refreshRates) {
      if (rate == allowed) {
        ConsoleGxState().pending.m_refreshRate = uint32_t(rate);
        return Accept();
      }
    }
  }
  char message[1024];
  uint32_t used = SStrPrintf(message, sizeof(message), "unsupported refresh rate, must be one of ");
  for (uint32_t i = 0; i < 11; ++i)
    used += SStrPrintf(message + used, sizeof(message) - used, i ? ", %d" : "%d", s_refreshRates[i]);
  return Refuse(message);
}

bool ApiCallback(CVar*, const char*, const char* value, uintptr_t) {
  // The comparison ignores case, so the default "direct3d" passes. Nothing goes into the pending
  // format, and unlike the other latched variables no pending message is written.
  if (!SStrCmpI(value, "OpenGL", 16) || !SStrCmpI(value, "Direct3D", 16)) return true;
  return Refuse("unsupported api, must be one of 'OpenGL', 'Direct3D'");
}

bool VSyncCallback(CVar*, const char*, const char* value, uintptr_t) {
  ConsoleGxState().pending.m_vsync = SStrToInt(value) != 0;
  return Accept();
}

bool WindowCallback(CVar*, const char*, const char* value, uintptr_t) {
  ConsoleGxState().pending.m_window = SStrToInt(value) != 0;
  return Accept();
}

bool OverrideCallback(CVar*, const char*, const char* value, uintptr_t) {
  // The text is accepted whatever it holds; pairs that do not parse or name no slot are dropped
  // one by one.
  ConsoleParseGxOverrides(value);
  return true;
}

// CVar_Register runs the callback with the stored value but does not hand back its result, so
// s_refused is cleared before the call and read after it. Only a callback sets the flag, so
// callback is not null inside the branch below.
CVar* Register(const char* name, const char* help, uint32_t flags, const char* value, CVARHANDLER callback) {
  s_refused = false;
  CVar* var = CVar_Register(name, help, flags, value, callback, CATEGORY_GRAPHICS, false, 0);
  // Taken when the callback refused the stored value, or the default itself where nothing was
  // stored.
  if (s_refused && var->m_defaultValue) {
    // The stored value came from the settings file, which is outside data: fall
    // back to the default rather than keep a value no format can hold. Without a
    // stored value the default itself was refused (this monitor lacks that size):
    // it is kept all the same, so that the variable has a value to save.
    // The stored text stays what the settings file keeps (a size this monitor lacks
    // may suit the next): the default stands in for this run only.
    uint32_t modified = var->m_modified;
    if (var->m_stringValue) {
      ConsoleWriteFormat("%s: stored value \"%s\" is not valid, using the default \"%s\"", name, var->m_stringValue,
                         var->m_defaultValue);
      CVar_SetForRun(var, var->m_defaultValue);
      CVar_ApplyLatched(var);
    }
    // An unchanged counter means the default was not taken up above, or that there was no stored
    // text to replace. The default is then set directly and the callback is called by hand, so
    // that the pending format gets its chance to follow; a second refusal is ignored.
    if (var->m_modified == modified) {
      CVar_Default(var);
      callback(var, var->m_stringValue, var->m_stringValue, 0);
    }
  }
  s_refused = false;
  return var;
}

// With forRun the settings file keeps the player's own value; otherwise text becomes the
// variable's new setting.
void SetText(CVar* var, const char* text, bool forRun) {
  if (forRun)
    CVar_SetForRun(var, text);
  else
    CVar_Set(var, text, true, false, false);
}

void SetNumber(CVar* var, int32_t number, bool forRun) {
  char text[32];
  SStrPrintf(text, sizeof(text), "%d", number);
  SetText(var, text, forRun);
}

// The asserts guard the two table lookups: depth format 7, for example, reads s_depthText[3],
// "32". The variables must be registered before this runs. gxApi is not part of a format and is
// not written, yet a value latched for it earlier is applied by the last call along with the rest.
void WriteFormat(const CGxFormat& format, bool forRun) {
  BRASK_ASSERT(format.m_colorFormat <= CGxFormat::Fmt_Argb2101010);
  BRASK_ASSERT(format.m_depthFormat >= CGxFormat::Fmt_Ds160 && format.m_depthFormat <= CGxFormat::Fmt_Ds320);
  CONSOLEGXSTATE& s = ConsoleGxState();
  SetText(s.colorBits, s_colorText[format.m_colorFormat], forRun);
  SetText(s.depthBits, s_depthText[format.m_depthFormat - CGxFormat::Fmt_Ds160], forRun);
  char size[32];
  SStrPrintf(size, sizeof(size), "%dx%d", format.m_size.x, format.m_size.y);
  SetText(s.resolution, size, forRun);
  SetNumber(s.refresh, int32_t(format.m_refreshRate), forRun);
  SetNumber(s.vsync, format.m_vsync, forRun);
  SetNumber(s.window, format.m_window, forRun);
  ConsoleApplyGxLatched();
}

}  // namespace

// Callbacks run during registration, so widescreen must come before gxResolution: AllowedSizes
// reads it to choose between the monitor's sizes and the fixed ones.
void ConsoleGxRegister() {
  CONSOLEGXSTATE& s = ConsoleGxState();
  // Latched variables hold a new value back until ConsoleApplyGxLatched; gxOverride and hwDetect
  // are saved but not latched.
  const uint32_t latched = CVAR_FLAG_SAVE | CVAR_FLAG_LATCH;
  s.widescreen = Register("widescreen", "Allow widescreen support", 0, "1", nullptr);
  s.colorBits = Register("gxColorBits", "color bits", latched, "16", ColorBitsCallback);
  s.depthBits = Register("gxDepthBits", "depth bits", latched, "16", DepthBitsCallback);
  s.resolution = Register("gxResolution", "resolution", latched, "640x480", ResolutionCallback);
  s.refresh = Register("gxRefresh", "refresh rate", latched, "75", RefreshCallback);
  s.api = Register("gxApi", "graphics api", latched, "direct3d", ApiCallback);
  s.vsync = Register("gxVSync", "vsync on or off", latched, "1", VSyncCallback);
  s.window = Register("gxWindow", "toggle fullscreen/window", latched, "0", WindowCallback);
  s.gxOverride = Register("gxOverride", "gx overrides", CVAR_FLAG_SAVE, "", OverrideCallback);
  s.hwDetect = Register("hwDetect", "do hardware detection", CVAR_FLAG_SAVE, "1", nullptr);
  ConsoleCommandRegister("gxRestart", ConsoleGxRestartCommand, CATEGORY_GRAPHICS, nullptr);
  ConsoleCommandRegister("gxFillCount", ConsoleGxFillCountCommand, CATEGORY_DEBUG, nullptr);
}

// In "2,1;9,5" the first pair sets slot 2 to 1 and the second is ignored, as slot 9 is out of
// range. Pairs add to what is already set: a slot named twice keeps the last value, and one not
// named stays as it was.
void ConsoleParseGxOverrides(const char* text) {
  if (!text) return;
  CONSOLEGXSTATE& s = ConsoleGxState();
  while (*text) {
    const char* before = text;
    char slotText[256], valueText[256];
    SStrTokenize(&text, slotText, sizeof(slotText), " ,");
    SStrTokenize(&text, valueText, sizeof(valueText), " ;");
    if (slotText[0] && valueText[0]) {
      int32_t slot = 0, value = 0;
      // Both texts must be whole integers and the slot is checked before it indexes the arrays. A
      // negative value is kept as its unsigned pattern, so -1 reads back as 4294967295.
      if (ParseInt(slotText, &slot) && ParseInt(valueText, &value) && slot >= 0 &&
          slot < int32_t(CONSOLE_NUM_GX_OVERRIDES)) {
        s.overrideSet[slot] = true;
        s.overrideValue[slot] = uint32_t(value);
      }
    }
    if (text == before) break;  // nothing consumed: trailing separators only
  }
}

void ConsoleSetGxCVarsFromFormat(const CGxFormat& format) { WriteFormat(format, false); }

void ConsoleSetGxCVarsForRun(const CGxFormat& format) { WriteFormat(format, true); }

// Variables not yet registered are null and skipped, so an early call does nothing.
void ConsoleApplyGxLatched() {
  CONSOLEGXSTATE& s = ConsoleGxState();
  for (CVar* var : {s.colorBits, s.depthBits, s.resolution, s.refresh, s.api, s.vsync, s.window})
    if (var) CVar_ApplyLatched(var);
}

// The range check comes first so that a bad slot never reaches the arrays. value may be null to
// ask only whether the slot is set, and it is left untouched when the result is false.
bool ConsoleGxOverride(uint32_t slot, uint32_t* value) {
  CONSOLEGXSTATE& s = ConsoleGxState();
  if (slot >= CONSOLE_NUM_GX_OVERRIDES || !s.overrideSet[slot]) return false;
  if (value) *value = s.overrideValue[slot];
  return true;
}
