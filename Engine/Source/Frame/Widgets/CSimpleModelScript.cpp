// The model frame's script methods. Numbers are checked before use: a zero or
// non-finite light direction is a usage error, colour components are limited to
// 0..1.
#include <cmath>

#include "CSimpleModel.h"
#include "FrameScriptApi.h"
#include "Gx/GxApi/GxApi.h"
#include "WidgetScript.h"

namespace {

// Filled by RegisterScriptMethods and searched by FindScriptMethod.
FrameScript_MethodTable s_classMethods;

CSimpleModel* This(lua_State* L) { return FrameScript_GetThis<CSimpleModel>(L); }

// A missing or non-numeric argument counts as 0 here. Methods that must refuse one use
// WidgetScript_Number with a usage text.
double Arg(lua_State* L, int index) {
  return FrameScriptApi_IsNumber(L, index) ? FrameScriptApi_ToNumber(L, index) : 0.0;
}

// The first test is written so that NaN also gives 0. Both tests come before the cast, which keeps
// the converted number within a byte; 0.5 gives 127.5 + 0.5 = 128.
uint8_t Channel(double c) {
  if (!(c > 0.0)) return 0;
  if (c >= 1.0) return 255;
  return uint8_t(c * 255.0 + 0.5);
}

// Reads red, green and blue from three arguments in a row, starting at index, and hands them over
// in reverse because CImVector takes blue first.
NQuorrel::CImVector Colour(lua_State* L, int index, uint8_t alpha) {
  return NQuorrel::CImVector(Channel(Arg(L, index + 2)), Channel(Arg(L, index + 1)), Channel(Arg(L, index)), alpha);
}

int SetModel(lua_State* L) {
  CSimpleModel* model = This(L);
  if (!FrameScriptApi_IsString(L, 2)) FrameScriptApi_Error(L, "Usage: SetModel(\"file\")");
  const char* file = FrameScriptApi_ToString(L, 2);
  // SetModel's outcome is read from m_model: still null afterwards means the file could not be
  // used.
  model->SetModel(file, nullptr);
  if (!model->m_model) FrameScriptApi_Error(L, "Invalid model file: %.480s", file);
  return 0;
}

int ClearModel(lua_State* L) {
  This(L)->SetModelHandle(nullptr);
  return 0;
}

// Coordinates left out become 0, with no usage error, so a call without arguments puts the model
// at the origin.
int SetPosition(lua_State* L) {
  CSimpleModel* model = This(L);
  model->m_position = NQuorrel::C3Vector(float(Arg(L, 2)), float(Arg(L, 3)), float(Arg(L, 4)));
  return 0;
}

int SetFacing(lua_State* L) {
  CSimpleModel* model = This(L);
  model->m_facing = float(WidgetScript_Number(L, 2, "Usage: SetFacing(facing)"));
  return 0;
}

int SetScale(lua_State* L) {
  CSimpleModel* model = This(L);
  model->m_scale = float(WidgetScript_Number(L, 2, "Usage: SetScale(scale)"));
  return 0;
}

int SetSequence(lua_State* L) {
  CSimpleModel* model = This(L);
  model->SetSequence(FrameScriptApi_SaturateInt(WidgetScript_Number(L, 2, "Usage: SetSequence(sequence)")));
  return 0;
}

int SetSequenceTime(lua_State* L) {
  CSimpleModel* model = This(L);
  const char* usage = "Usage: SetSequenceTime(sequence, time)";
  // Both numbers are read before the model is touched, so a bad time leaves the running sequence
  // alone.
  int32_t id = FrameScriptApi_SaturateInt(WidgetScript_Number(L, 2, usage));
  int32_t time = FrameScriptApi_SaturateInt(WidgetScript_Number(L, 3, usage));
  model->SetSequenceTime(id, time);
  return 0;
}

int SetAlpha(lua_State* L) {
  CSimpleModel* model = This(L);
  // The low 8 bits of the value: 1 gives 1 of 255, unlike the frame method.
  double v = WidgetScript_Number(L, 2, "Usage: SetAlpha(alpha)");
  // The mask wraps and does not clamp: 255 stays 255, 256 gives 0.
  model->SetFrameAlpha(uint8_t(uint32_t(FrameScriptApi_SaturateInt(v)) & 0xFFu));
  return 0;
}

int SetCamera(lua_State* L) {
  CSimpleModel* model = This(L);
  model->SetCameraIndex(FrameScriptApi_SaturateInt(WidgetScript_Number(L, 2, "Usage: SetCamera(index)")));
  return 0;
}

// The light is built in a local and given to the model at the end, so a usage error on the way
// leaves the model's present light as it was. What an argument after the seventh means depends on
// the ones before it.
int SetLight(lua_State* L) {
  CSimpleModel* model = This(L);
  const char* usage =
      "Usage: SetLight(enabled[, omni, dirX, dirY, dirZ, ambIntensity[, ambR, ambG, ambB], dirIntensity[, dirR, "
      "dirG, dirB]])";
  CGxLight light;
  // Sets the starting values; a colour the script leaves out keeps the one from here.
  GxLightInit(&light);
  light.m_isEnabled = FrameScriptApi_SaturateInt(WidgetScript_Number(L, 2, usage)) != 0;
  // For a disabled light the remaining arguments are neither needed nor looked at.
  if (!light.m_isEnabled) {
    model->SetLight(light);
    return 0;
  }
  // Checks the five fixed arguments up front, so that Arg below cannot turn a missing one into a
  // silent 0.
  for (int i = 3; i <= 7; ++i) WidgetScript_Number(L, i, usage);
  light.m_isPoint = FrameScriptApi_SaturateInt(Arg(L, 3)) != 0;
  NQuorrel::C3Vector direction(float(Arg(L, 4)), float(Arg(L, 5)), float(Arg(L, 6)));
  // One test of the length covers all three components, as an infinite or NaN component makes the
  // length non-finite too.
  float length = direction.Mag();
  // The direction must have a length to be normalised.
  if (!std::isfinite(length) || !(length > 0.0f)) FrameScriptApi_Error(L, "%s", usage);
  // The unit direction is kept in m_position for both kinds of light: (0, 3, 4) has length 5 and
  // is stored as (0, 0.6, 0.8).
  light.m_position = NQuorrel::C3Vector(direction.x / length, direction.y / length, direction.z / length);
  light.m_ambIntensity = float(Arg(L, 7));
  // Index of the next unread argument, moved on by the lambda when it takes a colour.
  int next = 8;
  // A colour is taken if its intensity is not 0 and three numbers follow; otherwise nothing is
  // consumed. With ambient intensity 0, argument 8 is the directional intensity. With 0.5 and an
  // ambient colour in 8 to 10, it is argument 11.
  auto colour = [&](NQuorrel::CImVector* out, float intensity) {
    if (std::fabs(intensity) >= 2.3841858e-7f && FrameScriptApi_IsNumber(L, next) &&
        FrameScriptApi_IsNumber(L, next + 1) && FrameScriptApi_IsNumber(L, next + 2)) {
      *out = Colour(L, next, 0xFF);
      next += 3;
    }
  };
  colour(&light.m_ambColor, light.m_ambIntensity);
  light.m_dirIntensity = float(WidgetScript_Number(L, next, usage));
  ++next;
  colour(&light.m_dirColor, light.m_dirIntensity);
  model->SetLight(light);
  return 0;
}

int GetPosition(lua_State* L) {
  CSimpleModel* model = This(L);
  FrameScriptApi_PushNumber(L, model->m_position.x);
  FrameScriptApi_PushNumber(L, model->m_position.y);
  FrameScriptApi_PushNumber(L, model->m_position.z);
  return 3;
}

int GetFacing(lua_State* L) {
  FrameScriptApi_PushNumber(L, This(L)->m_facing);
  return 1;
}

int GetScale(lua_State* L) {
  FrameScriptApi_PushNumber(L, This(L)->m_scale);
  return 1;
}

int AdvanceTime(lua_State* L) {
  This(L)->AdvanceTime();
  return 0;
}

int ReplaceIconTexture(lua_State* L) {
  CSimpleModel* model = This(L);
  if (!FrameScriptApi_IsString(L, 2)) FrameScriptApi_Error(L, "Usage: ReplaceIconTexture(\"texture\")");
  model->ReplaceIconTexture(FrameScriptApi_ToString(L, 2));
  return 0;
}

// Setting the colour is what turns fog on; the near and far setters store their distances without
// touching the flag. Alpha is optional and defaults to 255.
int SetFogColor(lua_State* L) {
  CSimpleModel* model = This(L);
  uint8_t alpha = FrameScriptApi_IsNumber(L, 5) ? Channel(FrameScriptApi_ToNumber(L, 5)) : 255;
  NQuorrel::CImVector c = Colour(L, 2, alpha);
  // Draw unpacks this same layout, so the two must change together. Colour 1, 0.5, 0 without alpha
  // is stored as 0xFFFF8000.
  model->m_fogColor = (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
  model->m_modelFlags |= CSimpleModel::MODEL_FOG;
  return 0;
}

int SetFogNear(lua_State* L) {
  CSimpleModel* model = This(L);
  model->m_fogNear = float(WidgetScript_Number(L, 2, "Usage: SetFogNear(value)"));
  return 0;
}

int SetFogFar(lua_State* L) {
  CSimpleModel* model = This(L);
  model->m_fogFar = float(WidgetScript_Number(L, 2, "Usage: SetFogFar(value)"));
  return 0;
}

// Colour and distances are kept, and the next SetFogColor brings the fog back with the old
// distances.
int ClearFog(lua_State* L) {
  This(L)->m_modelFlags &= ~CSimpleModel::MODEL_FOG;
  return 0;
}

// The names scripts call. A new method needs an entry here; the count is taken from the array's
// size.
const FrameScript_Method kMethods[] = {
    {"SetModel", SetModel},
    {"ClearModel", ClearModel},
    {"SetPosition", SetPosition},
    {"SetFacing", SetFacing},
    {"SetScale", SetScale},
    {"SetSequence", SetSequence},
    {"SetSequenceTime", SetSequenceTime},
    {"SetAlpha", SetAlpha},
    {"SetCamera", SetCamera},
    {"SetLight", SetLight},
    {"GetPosition", GetPosition},
    {"GetFacing", GetFacing},
    {"GetScale", GetScale},
    {"AdvanceTime", AdvanceTime},
    {"ReplaceIconTexture", ReplaceIconTexture},
    {"SetFogColor", SetFogColor},
    {"SetFogNear", SetFogNear},
    {"SetFogFar", SetFogFar},
    {"ClearFog", ClearFog},
};

}  // namespace

void CSimpleModel::RegisterScriptMethods() {
  FrameScript_RegisterObjectMethods(kMethods, sizeof(kMethods) / sizeof(kMethods[0]), &s_classMethods);
}

void CSimpleModel::UnregisterScriptMethods() { FrameScript_UnregisterObjectMethods(&s_classMethods); }

// The model's own table is searched first, so its SetAlpha hides the frame's method of that name.
// The base is asked when nothing was pushed.
int CSimpleModel::FindScriptMethod(lua_State* L, const char* name) {
  return FrameScript_PushObjectMethod(L, name, &s_classMethods) || CSimpleFrame::FindScriptMethod(L, name);
}
