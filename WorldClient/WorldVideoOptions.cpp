/*
 * Registers the world's video options from one table and turns each console value into a setting.
 * A new value reaches its row's callback as text; the callback parses it, checks it, reports on
 * the console and passes it on, returning false to refuse it. Some settings become bits in
 * CWorld::s_enables, others go to CWorld, g_mapOptions or the subsystem concerned. The far clip
 * and the two mip levels are also kept as variable pointers, so the world can read them back at
 * start.
 */
#include "WorldVideoOptions.h"

#include <cctype>

#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "ConsoleVar.h"
#include "DetailDoodad.h"
#include "Gx/GxApi/GxApi.h"
#include "MapOptions.h"
#include "MapPlace.h"
#include "Model/Render/ModelDraw.h"
#include "SStr.h"
#include "Services/Texture/Texture.h"
#include "World.h"
#include "WorldModelCalls.h"

namespace {

// Lets the parsers below take a null value as an empty text.
const char* Text(const char* value) { return value ? value : ""; }

int32_t Int(const char* value) { return SStrToInt(Text(value)); }

float Float(const char* value) { return SStrToFloat(Text(value)); }

// Whether the text starts with a number SStrToFloat reads: [-][digits][.]digit...
bool HasNumber(const char* text) {
  if (*text == '-') ++text;
  // The cast matters because isdigit is undefined for negative char values. "-.5" passes through
  // the test below, while "-", "." and "+1" count as having no number.
  if (std::isdigit(static_cast<unsigned char>(*text))) return true;
  return text[0] == '.' && std::isdigit(static_cast<unsigned char>(text[1]));
}

// A text without a number stands for the option's default.
float FloatOr(const char* value, float fallback) { return HasNumber(Text(value)) ? Float(value) : fallback; }

void Write(const char* text) { ConsoleWrite(text, DEFAULT_COLOR); }

// Both ends are included, and NaN fails.
bool InRange(float v, float lo, float hi) { return v >= lo && v <= hi; }

// Whether v lies in [lo, hi]; when it does not, says what the range is.
bool Accepted(float v, float lo, float hi, const char* range) {
  if (InRange(v, lo, hi)) return true;
  Write(range);
  return false;
}

// Sets or clears world enable bits.
void Enable(uint32_t bits, bool on) {
  if (on)
    CWorld::s_enables |= bits;
  else
    CWorld::s_enables &= ~bits;
}

// The device pointer is tested first because the capabilities are read from the device. A negative
// target means no pixel shaders.
bool HasPixelShaders() { return g_theGxDevicePtr && GxCaps().m_pixelShaderTarget >= 0; }

// The device's anisotropy limit: 1 when it cannot filter anisotropically at all, so
// that no texture asks it to. Before a device exists only the option's range counts.
int32_t DeviceMaxAnisotropy() {
  if (!g_theGxDevicePtr) return 16;
  const CGxCaps& caps = GxCaps();
  return caps.m_texFilterAnisotropic ? int32_t(caps.m_maxTexAnisotropy) : 1;
}

// A switch that says what it did and sets or clears enable bits.
bool Toggle(const char* value, uint32_t bits, const char* on, const char* off) {
  // Applies the bits even when nothing changed, and its result is always true, so a callback
  // returning it accepts every value.
  bool enable = Int(value) != 0;
  Write(enable ? on : off);
  Enable(bits, enable);
  return true;
}

bool LodChanged(CVar*, const char*, const char* value, uintptr_t) {
  return Toggle(value, CWorld::Enable_TerrainLod, "Terrain LOD enabled.", "Terrain LOD disabled.");
}

// The bit means "full alpha off": only a real change is applied and reported.
bool FullAlphaChanged(CVar*, const char*, const char* value, uintptr_t) {
  bool enable = Int(value) != 0;
  bool off = (CWorld::s_enables & CWorld::Enable_DoodadFullAlphaOff) != 0;
  // The bit is inverted, so enable equal to off means that a change is due. With all bits clear,
  // "1" is already in force and returns silently, while "0" sets the bit and reports.
  if (enable != off) return true;
  Write(enable ? "Full alpha on doodads enabled." : "Full alpha on doodads disabled.");
  Enable(CWorld::Enable_DoodadFullAlphaOff, !enable);
  ApplyDoodadFullAlpha(enable ? 1 : 0);
  return true;
}

bool DoodadAnimChanged(CVar*, const char*, const char* value, uintptr_t) {
  bool enable = Int(value) != 0;
  // Inverted like the full alpha bit: clear means animated, so the default "1" changes and prints
  // nothing while the bit is clear.
  bool off = (CWorld::s_enables & CWorld::Enable_DoodadAnimOff) != 0;
  if (enable != off) return true;
  Write(enable ? "Doodad animation enabled." : "Doodad animation disabled.");
  Enable(CWorld::Enable_DoodadAnimOff, !enable);
  return true;
}

bool MapShadowsChanged(CVar*, const char*, const char* value, uintptr_t) {
  return Toggle(value, CWorld::Enable_TerrainShadows, "Terrain shadows enabled.", "Terrain shadows disabled.");
}

// Refuses every value and touches no setting.
bool LightMapsChanged(CVar*, const char*, const char*, uintptr_t) { return false; }

// Corrects a bad value instead of refusing it. "abc" has no number and gives 100, while "300" is
// out of range, prints the message and gives 77. Acceptance is then decided by SetLodDistance.
bool LodDistChanged(CVar*, const char*, const char* value, uintptr_t) {
  float v = FloatOr(value, 100.0f);
  if (!InRange(v, 50.0f, 250.0f)) {
    Write("Lod distance must be in range 50.0f - 250.0f.");
    v = 77.0f;
  }
  return CWorld::SetLodDistance(v) != 0;
}

bool SmallCullChanged(CVar*, const char*, const char* value, uintptr_t) {
  // A text without a number gives 0.04, but a number out of range is refused and leaves the
  // threshold as it was.
  float v = FloatOr(value, 0.04f);
  if (!Accepted(v, 0.001f, 2.0f, "SmallCull must be in range 0.001 - 2.0.")) return false;
  CWorld::s_smallCull = v;
  return true;
}

bool DistCullChanged(CVar*, const char*, const char* value, uintptr_t) {
  const float most = 888.888916f;
  float v = Float(value);
  if (!InRange(v, 1.0f, most)) {
    // The limit is printed from the constant, so the message follows if the constant changes.
    ConsoleWriteFormat("DistCull must be in range 1.0 - %f.", double(most));
    return false;
  }
  CWorld::s_distCull = v;
  return true;
}

bool MaxLightsChanged(CVar*, const char*, const char* value, uintptr_t) {
  const int32_t most = 4;
  int32_t v = Int(value);
  if (v < 1 || v > most) {
    ConsoleWriteFormat("MaxLights must be in range 1 - %i.", most);
    return false;
  }
  CWorld::s_maxLights = v;
  return true;
}

// Negative levels pass: the maps are then kept at full size like level 0.
bool MipLevelChanged(const char* value, const char* changed, const char* range) {
  if (Int(value) >= 2) {
    Write(range);
    return false;
  }
  // Only checks and reports. The level stays in the variable and is read through
  // WorldVideoShadowLevel or WorldVideoAlphaLevel.
  Write(changed);
  return true;
}

bool ShadowLevelChanged(CVar*, const char*, const char* value, uintptr_t) {
  return MipLevelChanged(value, "Shadow mip level changed upon restart.", "Shadow mip level must be in range 0 - 1.");
}

bool AlphaLevelChanged(CVar*, const char*, const char* value, uintptr_t) {
  return MipLevelChanged(value, "Alpha mip level changed upon restart.", "Alpha mip level must be in range 0 - 1.");
}

bool TexLodBiasChanged(CVar*, const char*, const char* value, uintptr_t) {
  float v = Float(value);
  if (!Accepted(v, -1.0f, 1.0f, "TexLodBias must be in range -1.0 - 1.0.")) return false;
  // World and models hold the bias separately, so both must be told or they would filter
  // differently.
  CWorld::SetTexLodBias(v);
  ModelSetTextureLodBias(v);
  return true;
}

bool TrilinearChanged(CVar*, const char*, const char* value, uintptr_t) {
  Toggle(value, CWorld::Enable_Trilinear, "Trilinear filtering enabled upon restart.",
         "Trilinear filtering disabled upon restart.");
  // Only switching on changes the default filter; switching off clears the bit and leaves the
  // filter of the running session alone. At registration the anisotropic option comes later in the
  // table, so a level of 2 or more replaces this filter.
  if (Int(value)) TextureSetDefaultFilter(GxTex_LinearMipLinear);
  return true;
}

bool FrillDensityChanged(CVar*, const char*, const char* value, uintptr_t) {
  int32_t v = Int(value);
  if (v < 1 || v > 128) {
    Write("Frill Density must be in range 1 - 128.");
    return false;
  }
  DetailDoodadSetFrillDensity(v);
  return true;
}

bool FarClipChanged(CVar*, const char*, const char* value, uintptr_t) {
  float v = Float(value);
  if (!Accepted(v, 177.0f, 777.0f, "FarClip must be in range 177.0 - 777.0.")) return false;
  // The lower limit of the horizon far clip is computed from the world's far clip, so this option
  // is registered before horizonfarclip.
  CWorld::SetFarClip(v);
  return true;
}

bool NearClipChanged(CVar*, const char*, const char* value, uintptr_t) {
  float v = Float(value);
  if (!Accepted(v, 0.01f, 1.0f, "NearClip must be in range 0.01 - 1.0")) return false;
  CWorld::SetNearClip(v);
  return true;
}

// A shader switch: switching on needs a pixel-shader target.
bool ShaderSwitch(const char* value, const char* unsupported, const char* on, const char* off) {
  // Switching off is accepted without any support. Nothing is applied here: the caller stores the
  // setting only after true, so a refusal leaves it unchanged.
  if (Int(value) && !HasPixelShaders()) {
    Write(unsupported);
    return false;
  }
  Write(Int(value) ? on : off);
  return true;
}

bool SpecularChanged(CVar*, const char*, const char* value, uintptr_t) {
  if (!ShaderSwitch(value, "Specular unsupported on current API/HW.", "Specular enabled", "Specular disabled."))
    return false;
  Enable(CWorld::Enable_Specular, Int(value) != 0);
  return true;
}

bool MapObjOverbrightChanged(CVar*, const char*, const char* value, uintptr_t) {
  if (!ShaderSwitch(value, "MapObjOverbright unsupported on current API/HW.", "MapObjOverbright enabled",
                    "MapObjOverbright disabled."))
    return false;
  // Kept in the map options, not as an enable bit like the other two shader switches.
  g_mapOptions.mapObjOverbright = Int(value) != 0;
  return true;
}

bool MapObjLightLodChanged(CVar*, const char*, const char* value, uintptr_t) {
  int32_t v = Int(value);
  if (v < 0 || v > 2) {
    Write("MapObjLightLOD must be 0-2");
    return false;
  }
  g_mapOptions.mapObjLightLod = v;
  return true;
}

bool PixelShadersChanged(CVar*, const char*, const char* value, uintptr_t) {
  if (!ShaderSwitch(value, "Pixel shaders unsupported on current API/HW.", "Pixel shaders enabled.",
                    "Pixel shaders disabled."))
    return false;
  Enable(CWorld::Enable_PixelShaders, Int(value) != 0);
  return true;
}

bool ParticleDensityChanged(CVar*, const char*, const char* value, uintptr_t) {
  float v = Float(value);
  if (!Accepted(v, 0.3f, 1.0f, "Value must be between 0.3 and 1.0.")) return false;
  ParticleSetDensity(v);
  return true;
}

bool UnitDrawDistChanged(CVar*, const char*, const char* value, uintptr_t) {
  float v = Float(value);
  if (!Accepted(v, 20.0f, 300.0f, "Value must be between 20 and 300.")) return false;
  CWorld::s_unitDrawDist = v;
  return true;
}

bool WaterLodChanged(CVar*, const char*, const char* value, uintptr_t) {
  // Written before the check, so the level is 0 whether the value is accepted or refused; only a
  // value that parses to 0 is accepted.
  g_mapOptions.waterLod = 0;
  if (Int(value)) {
    Write("waterLOD fixed to 0");
    return false;
  }
  return true;
}

bool BaseMipChanged(CVar*, const char*, const char* value, uintptr_t) {
  int32_t v = Int(value);
  if (v != 0 && v != 1) {
    Write("BaseMip must be 0 or 1");
    return false;
  }
  // Without a device the value is still accepted, and only the variable keeps it.
  if (g_theGxDevicePtr) GxDevSetBaseMip(uint32_t(v));
  Write("Set upon game restart");
  return true;
}

bool AnisotropicChanged(CVar*, const char*, const char* value, uintptr_t) {
  int32_t v = Int(value);
  char text[1024];
  if (v < 1 || v > 16) {
    Write("Anisotropy must be between 1 and 16 inclusive");
    return false;
  }
  int32_t most = DeviceMaxAnisotropy();
  // The second limit comes from the device. If it allows 8, then 16 passes the range check above
  // but is refused here, with 8 named in the message. A device without anisotropic filtering has a
  // limit of 1, so only 1 gets through.
  if (v > most) {
    SStrPrintf(text, sizeof(text), "max anisotropy is %d, not set", most);
    Write(text);
    return false;
  }
  // Level 1 means off. It clears the bit but leaves the default filter alone, so a filter chosen
  // by the trilinear option survives.
  Enable(CWorld::Enable_Anisotropic, v >= 2);
  if (v >= 2) {
    Write("anisotropic enabled, set upon game restart");
    TextureSetDefaultFilter(GxTex_Anisotropic);
  } else {
    Write("anisotropic disabled, set upon game restart");
  }
  // Passed on for level 1 as well, so that lowering the option also lowers the limit held by the
  // texture manager and the world.
  TextureSetMaxAnisotropy(uint32_t(v));
  CWorld::SetAnisotropy(v);
  return true;
}

bool TextureLodDistChanged(CVar*, const char*, const char* value, uintptr_t) {
  // No number means full distance, 777, but any number out of range falls to the lowest: both "60"
  // and "1000" give 80.
  float v = FloatOr(value, 777.0f);
  if (!InRange(v, 80.0f, 777.0f)) {
    Write("Texure Lod distance must be in range 80.0f - 777.0f.");
    v = 80.0f;
  }
  return CWorld::SetTextureLodDistance(v) != 0;
}

// At least 528 yards beyond the far clip of the moment.
bool HorizonFarClipChanged(CVar*, const char*, const char* value, uintptr_t) {
  float v = Float(value);
  // With a far clip of 350 the range is 878 to 2112. The far clip option ends at 777, which puts
  // the lower limit at 1305 at most, so the range is never empty.
  float lowest = CWorld::s_farClip + 528.0f;
  if (!InRange(v, lowest, 2112.0f)) {
    char text[256];
    SStrPrintf(text, sizeof(text), "HorizonFarClip must be in range %f - %f.", double(lowest), 2112.0);
    Write(text);
    return false;
  }
  CWorld::SetHorizonFarClip(v);
  return true;
}

bool ShowFootprintsChanged(CVar*, const char*, const char* value, uintptr_t) {
  return Toggle(value, CWorld::Enable_Footprints, "Showing foot prints.", "Hiding foot prints.");
}

bool BspCacheChanged(CVar*, const char*, const char* value, uintptr_t) {
  // Decides by whether the cache exists, not by the previous value of the option. Setting 1 again
  // therefore empties a running cache, and setting 0 twice does no harm.
  bool exists = BspNodeCacheExists();
  if (Int(value)) {
    if (exists) {
      Write("Enabling BSP node cache (already enabled, so clearing content.)");
      BspNodeCacheClear();
    } else {
      Write("Enabling BSP node cache (first time - starting up)");
      BspNodeCacheCreate();
    }
  } else if (exists) {
    Write("Disabling BSP node cache.");
    BspNodeCacheDestroy();
  } else {
    Write("BSP node cache already disabled.");
  }
  return true;
}

bool TriangleStripsChanged(CVar*, const char*, const char* value, uintptr_t) {
  return Toggle(value, CWorld::Enable_TriangleStrips, "Triangle strips enabled on restart.",
                "Triangle strips disabled on restart.");
}

// One row per option. The value is the default as text, parsed by the same callback that handles
// console input, so it must satisfy that callback's checks.
struct VideoOption {
  const char* name;
  const char* help;
  const char* value;
  CVARHANDLER callback;
};

// In the order of registration.
const VideoOption kOptions[] = {
    {"lod", "Video option: Toggle Lod", "1", LodChanged},
    {"fullAlpha", "Video option: Toggle full alpha", "0", FullAlphaChanged},
    {"doodadAnim", "Video option: Toggle doodad anim", "1", DoodadAnimChanged},
    {"mapShadows", "Video option: Toggle map shadows", "1", MapShadowsChanged},
    {"lightMaps", "Video option: Toggle light maps", "1", LightMapsChanged},
    {"lodDist", "Video option: Set Lod distance", "100.0", LodDistChanged},
    {"SmallCull", "Object size culling", "0.04", SmallCullChanged},
    {"DistCull", "Object distance culling", "500", DistCullChanged},
    {"MaxLights", "Max number of hardware lights", "4", MaxLightsChanged},
    {"shadowLevel", "Terrain shadow map mip level", "1", ShadowLevelChanged},
    {"alphaLevel", "Terain alpha map mip level", "1", AlphaLevelChanged},
    {"texLodBias", "Texture LOD Bias", "0.5", TexLodBiasChanged},
    {"trilinear", "Enable Trilinear texture filtering", "0", TrilinearChanged},
    {"frillDensity", "Terrain frill density", "16", FrillDensityChanged},
    {"farclip", "Far clip plane distance", "350", FarClipChanged},
    {"nearclip", "Near clip plane distance", "0.1", NearClipChanged},
    {"specular", "Specularity", "0", SpecularChanged},
    {"mapObjOverbright", "Map object overbright", "1", MapObjOverbrightChanged},
    {"mapObjLightLOD", "Map object light LOD", "0", MapObjLightLodChanged},
    {"pixelShaders", "Use pixel shaders", "0", PixelShadersChanged},
    {"particleDensity", "Video option: Particle density", "1.0", ParticleDensityChanged},
    {"unitDrawDist", "Unit draw distance", "300.0", UnitDrawDistChanged},
    {"waterLOD", "Water geometry LOD", "0", WaterLodChanged},
    {"baseMip", "base mipmap level", "0", BaseMipChanged},
    {"anisotropic", "Anisotropic texture filtering", "1", AnisotropicChanged},
    {"textureLodDist", "Video option: texture detail", "777.0", TextureLodDistChanged},
    {"horizonfarclip", "Far clip plane distance for horizon", "2112", HorizonFarClipChanged},
    {"showfootprints", "toggles rendering of unit footprint splats", "1", ShowFootprintsChanged},
    {"bspcache", "BSP node caching", "1", BspCacheChanged},
    {"triangleStrips", "Use triangle strips to render", "1", TriangleStripsChanged},
};
// Fails the build when a row is added or dropped without updating the count here.
static_assert(sizeof(kOptions) / sizeof(kOptions[0]) == 30);

// Null until registration; the accessors at the end of the file then return the defaults.
CVar* s_farClip = nullptr;
CVar* s_shadowLevel = nullptr;
CVar* s_alphaLevel = nullptr;

}  // namespace

void WorldRegisterVideoOptions() {
  for (const VideoOption& o : kOptions) {
    // Initial values run through the callbacks inside this call, before the pointers below are
    // set. A callback must therefore use its value argument and not the accessors. Rows are
    // handled in table order, which decides what earlier options have already set.
    CVar* var = CVar_Register(o.name, o.help, CVAR_FLAG_SAVE, o.value, o.callback, CATEGORY_GRAPHICS, false, 0);
    // Rows are recognised by callback, not by name, so these three callbacks must each serve a
    // single row.
    if (o.callback == FarClipChanged) s_farClip = var;
    if (o.callback == ShadowLevelChanged) s_shadowLevel = var;
    if (o.callback == AlphaLevelChanged) s_alphaLevel = var;
  }
}

// The fallbacks here and in the two accessors below repeat the defaults in the table (350, 1 and
// 1) and must be changed together with them.
float WorldVideoFarClip() { return s_farClip ? s_farClip->m_floatValue : 350.0f; }

int32_t WorldVideoShadowLevel() { return s_shadowLevel ? s_shadowLevel->m_intValue : 1; }

int32_t WorldVideoAlphaLevel() { return s_alphaLevel ? s_alphaLevel->m_intValue : 1; }
