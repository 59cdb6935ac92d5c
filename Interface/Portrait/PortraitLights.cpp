// The two portrait lights, the device lights made from them and the console
// commands that adjust them. The values live for the whole run.
#include <cmath>
#include <cstdio>

#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "Gx/GxApi/GxApi.h"
#include "Portrait.h"
#include "PortraitInternal.h"
#include "SStr.h"

namespace {

using NQuorrel::C3Vector;

// The values after the two switches are position, ambient colour, direct colour, ambient intensity
// and direct intensity. A position need not have unit length: the first one, (1, 0.5, 1), has
// length 1.5 and reaches the device as about (0.667, 0.333, 0.667).
PORTRAITLIGHT s_portraitLights[NUM_PORTRAIT_LIGHTS] = {
    {1, 1, C3Vector(1.0f, 0.5f, 1.0f), C3Vector(0.25f, 0.75f, 1.0f), C3Vector(0.99f, 0.66f, 0.33f), 0.33f, 3.0f},
    {1, 1, C3Vector(-1.0f, -1.0f, 1.0f), C3Vector(0.0f, 0.0f, 0.0f), C3Vector(0.02f, 0.53f, 0.68f), 0.0f, 0.5f},
};

// SetVector and PortraitDeviceLight compare a length against this same bound, so a vector the
// command accepts is also one the device light can be scaled from.
const float kMinLightVector = 1.1920929e-7f;
// Colours far above 1 keep the low byte of their scaled value; the bound keeps
// the conversion defined.
const float kMaxColor = 16777216.0f;

// Scales 0..1 to 0..255, rounded to nearest: 0.5 gives 128.0 and so 128, while 2.0 gives 510
// (0x1FE), whose low byte is 254.
uint8_t ColorByte(float c) {
  // Written as a negated comparison so that NaN becomes 0 along with zero and the negatives.
  if (!(c > 0.0f)) return 0;
  // 16777216 * 255 is 4278190080, which still fits 32 bits; converting a larger value to uint32_t
  // would be undefined.
  if (c > kMaxColor) c = kMaxColor;
  return uint8_t(uint32_t(double(c) * 255.0 + 0.5));
}

// The colour vector holds red, green, blue in x, y, z, while CImVector is built from blue, green,
// red, alpha, hence the reversed order.
NQuorrel::CImVector ColorOf(const C3Vector& c) {
  return NQuorrel::CImVector(ColorByte(c.z), ColorByte(c.y), ColorByte(c.x), 255);
}

// The cast turns a negative index into a huge one (-1 becomes 4294967295), so one comparison
// covers both ends of the range.
bool ValidIndex(int32_t index) { return uint32_t(index) < NUM_PORTRAIT_LIGHTS; }

// Returns 1, the same value the handlers return after a change, so a caller learns of the refusal
// from the console line and not from the result.
int32_t InvalidSyntax() {
  ConsoleWrite("Invalid syntax", ERROR_COLOR);
  return 1;
}

// sscanf has to be given a string, so a null argument pointer is replaced before any parsing.
const char* Text(const char* arguments) { return arguments ? arguments : ""; }

int32_t LightInfo(const char*, const char* arguments) {
  const int32_t index = SStrToInt(Text(arguments));
  // Checked before the reference below is formed, so the array is not indexed out of range.
  if (!ValidIndex(index)) {
    ConsoleWrite("Invalid index", ERROR_COLOR);
    return 1;
  }
  const PORTRAITLIGHT& p = s_portraitLights[index];
  char line[256];
  SStrPrintf(line, sizeof(line), "Portrait light %d(%s) is %s", index, p.omni ? "omni" : "directional",
             p.enabled ? "on" : "off");
  ConsoleWrite(line, DEFAULT_COLOR);
  // The same vector is a place for an omni light and a direction otherwise, so its label follows
  // the switch.
  SStrPrintf(line, sizeof(line), "%s: (%.2f, %.2f, %.2f)", p.omni ? "Position" : "Direction", double(p.position.x),
             double(p.position.y), double(p.position.z));
  ConsoleWrite(line, DEFAULT_COLOR);
  SStrPrintf(line, sizeof(line), "Ambient intensity: %.2f, RGB: (%.2f, %.2f, %.2f)", double(p.ambientIntensity),
             double(p.ambientColor.x), double(p.ambientColor.y), double(p.ambientColor.z));
  ConsoleWrite(line, DEFAULT_COLOR);
  SStrPrintf(line, sizeof(line), "Directional intensity: %.2f, RGB: (%.2f, %.2f, %.2f)", double(p.directIntensity),
             double(p.directColor.x), double(p.directColor.y), double(p.directColor.z));
  ConsoleWrite(line, DEFAULT_COLOR);
  return 1;
}

// "index flag" into one of the two switches.
int32_t SetSwitch(const char* arguments, int32_t PORTRAITLIGHT::*field) {
  int32_t index = 0, flag = 0;
  // The count is tested first: a line with one number, or none, is refused before its index is
  // looked at.
  if (sscanf(Text(arguments), "%d %d", &index, &flag) != 2 || !ValidIndex(index)) return InvalidSyntax();
  // Any nonzero flag is stored as 1.
  s_portraitLights[index].*field = flag != 0;
  return 1;
}

// "index x y z" of finite values; a light's position must have a length.
int32_t SetVector(const char* arguments, C3Vector PORTRAITLIGHT::*field, bool needsLength) {
  int32_t index = 0;
  float x = 0, y = 0, z = 0;
  if (sscanf(Text(arguments), "%d %f %f %f", &index, &x, &y, &z) != 4 || !ValidIndex(index)) return InvalidSyntax();
  const C3Vector v(x, y, z);
  // "%f" also reads "nan" and "inf" as numbers, so a line with four good fields can still carry a
  // value that must not be stored.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return InvalidSyntax();
  // Finite components can still give a length that overflows, so the length is tested too. Colours
  // skip this test because black, (0, 0, 0), is a proper colour.
  if (needsLength && !(v.Mag() > kMinLightVector && std::isfinite(v.Mag()))) return InvalidSyntax();
  // Reached after every check has passed, so a refused line leaves the light as it was.
  s_portraitLights[index].*field = v;
  return 1;
}

// The value has to be finite but has no range: negative and large intensities are stored as given.
int32_t SetIntensity(const char* arguments, float PORTRAITLIGHT::*field) {
  int32_t index = 0;
  float value = 0;
  if (sscanf(Text(arguments), "%d %f", &index, &value) != 2 || !ValidIndex(index) || !std::isfinite(value))
    return InvalidSyntax();
  s_portraitLights[index].*field = value;
  return 1;
}

// These wrappers give each command its handler signature and use a member pointer to pick the
// field the shared setter writes.
int32_t LightEnable(const char*, const char* a) { return SetSwitch(a, &PORTRAITLIGHT::enabled); }
int32_t LightOmni(const char*, const char* a) { return SetSwitch(a, &PORTRAITLIGHT::omni); }
int32_t LightDirPos(const char*, const char* a) { return SetVector(a, &PORTRAITLIGHT::position, true); }
int32_t LightAmbColor(const char*, const char* a) { return SetVector(a, &PORTRAITLIGHT::ambientColor, false); }
int32_t LightDirColor(const char*, const char* a) { return SetVector(a, &PORTRAITLIGHT::directColor, false); }
int32_t LightAmbIntens(const char*, const char* a) { return SetIntensity(a, &PORTRAITLIGHT::ambientIntensity); }
int32_t LightDirIntens(const char*, const char* a) { return SetIntensity(a, &PORTRAITLIGHT::directIntensity); }

}  // namespace

// Fills the light and returns true, or returns false before touching it. An index past the end
// stands for light 0.
bool PortraitDeviceLight(uint32_t index, CGxLight* light) {
  const PORTRAITLIGHT& p = s_portraitLights[index < NUM_PORTRAIT_LIGHTS ? index : 0];
  const float length = p.position.Mag();
  // A light without a direction (the commands refuse one) stays off.
  if (!p.enabled || !(length > kMinLightVector) || !std::isfinite(length)) return false;
  // Comes before the assignments, so that they have the last word on the fields they set.
  GxLightInit(light);
  light->m_isEnabled = 1;
  light->m_isPoint = p.omni ? 1 : 0;
  // A point light stands at unit distance in the direction of its position.
  light->m_position = p.position * (1.0f / length);
  light->m_ambColor = ColorOf(p.ambientColor);
  light->m_dirColor = ColorOf(p.directColor);
  light->m_ambIntensity = p.ambientIntensity;
  light->m_dirIntensity = p.directIntensity;
  return true;
}

// Hands out the stored light itself: a write through the reference shows in the next
// PortraitSetDeviceLights call. An index past the end yields light 0.
PORTRAITLIGHT& PortraitLight(uint32_t index) { return s_portraitLights[index < NUM_PORTRAIT_LIGHTS ? index : 0]; }

// A light that is off is disabled explicitly, because its device slot may still be lit from
// earlier drawing.
void PortraitSetDeviceLights() {
  for (uint32_t i = 0; i < NUM_PORTRAIT_LIGHTS; ++i) {
    CGxLight light;
    if (PortraitDeviceLight(i, &light))
      GxLightSet(i, light, C3Vector(0.0f, 0.0f, 0.0f), 1);
    else
      GxLightEnable(i, 0);
  }
  // The portrait lights use slots 0 and 1; a light left on in slot 2 or 3 would add to the
  // picture.
  GxLightEnable(2, 0);
  GxLightEnable(3, 0);
}

void PortraitRegisterLightCommands() {
  // A name already registered keeps its command: a later world entry changes nothing.
  ConsoleCommandRegister("PLightInfo", LightInfo, 0, nullptr);
  ConsoleCommandRegister("PLightEnable", LightEnable, 0, nullptr);
  ConsoleCommandRegister("PLightOmni", LightOmni, 0, nullptr);
  // One command serves both kinds of light, since position and direction share a field.
  ConsoleCommandRegister("PLightDirPos", LightDirPos, 0, nullptr);
  ConsoleCommandRegister("PLightAmbColor", LightAmbColor, 0, nullptr);
  ConsoleCommandRegister("PLightDirColor", LightDirColor, 0, nullptr);
  ConsoleCommandRegister("PLightAmbIntens", LightAmbIntens, 0, nullptr);
  ConsoleCommandRegister("PLightDirIntens", LightDirIntens, 0, nullptr);
}
