#include "WorldVideoOptions.h"

#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "ConsoleVar.h"
#include "SStr.h"
#include "World.h"
#include "WorldModelCalls.h"

namespace {

CVar* s_farClip = nullptr;
CVar* s_shadowLevel = nullptr;

bool ShadowLevelChanged(CVar*, const char*, const char* value, uintptr_t) {
  if (SStrToInt(value) >= 2) {
    ConsoleWrite("Shadow mip level must be in range 0 - 1.", DEFAULT_COLOR);
    return false;
  }
  ConsoleWrite("Shadow mip level changed upon restart.", DEFAULT_COLOR);
  return true;
}

bool FarClipChanged(CVar*, const char*, const char* value, uintptr_t) {
  float v = SStrToFloat(value);
  if (!(v >= 177.0f && v <= 777.0f)) {
    ConsoleWrite("FarClip must be in range 177.0 - 777.0.", DEFAULT_COLOR);
    return false;
  }
  CWorld::SetFarClip(v);
  return true;
}

// At least 528 yards beyond the far clip of the moment.
bool HorizonFarClipChanged(CVar*, const char*, const char* value, uintptr_t) {
  float v = SStrToFloat(value);
  float lowest = CWorld::s_farClip + 528.0f;
  if (!(v >= lowest && v <= 2112.0f)) {
    char text[256];
    SStrPrintf(text, sizeof(text), "HorizonFarClip must be in range %f - %f.", double(lowest), 2112.0);
    ConsoleWrite(text, DEFAULT_COLOR);
    return false;
  }
  CWorld::SetHorizonFarClip(v);
  return true;
}

// The console keeps the density from 0.3 up, though the setter takes 0 too.
bool ParticleDensityChanged(CVar*, const char*, const char* value, uintptr_t) {
  float v = SStrToFloat(value);
  if (!(v >= 0.3f && v <= 1.0f)) {
    ConsoleWrite("Value must be between 0.3 and 1.0.", DEFAULT_COLOR);
    return false;
  }
  ParticleSetDensity(v);
  return true;
}

CVar* Register(const char* name, const char* help, const char* value, CVARHANDLER callback) {
  return CVar_Register(name, help, CVAR_FLAG_SAVE, value, callback, CATEGORY_GRAPHICS, false, 0);
}

}  // namespace

void WorldRegisterVideoOptions() {
  s_shadowLevel = Register("shadowLevel", "Terrain shadow map mip level", "1", ShadowLevelChanged);
  s_farClip = Register("farclip", "Far clip plane distance", "350", FarClipChanged);
  Register("horizonfarclip", "Far clip plane distance for horizon", "2112", HorizonFarClipChanged);
  Register("particleDensity", "Video option: Particle density", "1.0", ParticleDensityChanged);
}

float WorldVideoFarClip() { return s_farClip ? s_farClip->m_floatValue : 350.0f; }

int32_t WorldVideoShadowLevel() { return s_shadowLevel ? s_shadowLevel->m_intValue : 1; }
