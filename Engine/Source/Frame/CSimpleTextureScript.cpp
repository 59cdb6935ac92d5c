// The texture class's script methods.
#include "CSimpleRegionScript.h"
#include "CSimpleTexture.h"
#include "FrameXML.h"

using namespace regionscript;

namespace {

CSimpleTexture* This(lua_State* L) { return FrameScript_GetThis<CSimpleTexture>(L); }

// This is the alpha as set, without the frame's. SetAlpha truncates, so 0.5 is stored as 127 and
// reads back as about 0.498. A gradient reads as 1, because GetVertexColor answers white for it.
int GetAlpha(lua_State* L) {
  FrameScriptApi_PushNumber(L, This(L)->GetVertexColor().a / 255.0);
  return 1;
}

// "orientation", then the two colours (with alphas when withAlpha).
int Gradient(lua_State* L, bool withAlpha, const char* usage) {
  CSimpleTexture* t = This(L);
  int32_t orientation = 0;
  if (!FrameScriptApi_IsString(L, 2) || !FrameXML_StringToOrientation(FrameScriptApi_ToString(L, 2), &orientation))
    FrameScriptApi_Error(L, "%s", usage);
  // The second colour starts at argument 6 without alphas and at 7 with them.
  int step = withAlpha ? 4 : 3;
  CImVector minColor = ReadColor(L, 3), maxColor = ReadColor(L, 3 + step);
  // ReadColor takes any number after the blue as alpha. Without alphas that slot holds the second
  // colour's red, so both alphas are overwritten here.
  if (!withAlpha) minColor.a = maxColor.a = 255;
  t->SetGradient(uint32_t(orientation), minColor, maxColor);
  return 0;
}

int SetGradient(lua_State* L) {
  return Gradient(L, false, "Usage: SetGradient(\"orientation\", minR, minG, minB, maxR, maxG, maxB)");
}

int SetGradientAlpha(lua_State* L) {
  return Gradient(L, true, "Usage: SetGradientAlpha(\"orientation\", minR, minG, minB, minA, maxR, maxG, maxB, maxA)");
}

int SetTexture(lua_State* L) {
  CSimpleTexture* t = This(L);
  // Numbers are tested first, so a numeric first argument selects a solid colour. Anything that is
  // neither number nor string becomes a null file, which removes the texture.
  if (FrameScriptApi_IsNumber(L, 2)) {
    t->SetColorTexture(ReadColor(L, 2));
    return 0;
  }
  const char* file = FrameScriptApi_IsString(L, 2) ? FrameScriptApi_ToString(L, 2) : nullptr;
  // Scripts name interface images only.
  if (file && *file && !FrameXML_IsInterfacePath(file)) FrameScriptApi_Error(L, "Invalid texture path: %.200s", file);
  t->SetTexture(file, false);
  return 0;
}

// Missing or non-numeric arguments count as 0. The top goes into miny because the rectangle holds
// v, which is 0 at the top edge. The values are not sorted, so left above right mirrors an
// uncropped texture.
int SetTexCoord(lua_State* L) {
  CSimpleTexture* t = This(L);
  auto arg = [L](int i) { return FrameScriptApi_IsNumber(L, i) ? float(FrameScriptApi_ToNumber(L, i)) : 0.0f; };
  float left = arg(2), right = arg(3), top = arg(4), bottom = arg(5);
  t->SetTexCoord(CRect{top, left, bottom, right});
  return 0;
}

// SetSize converts from script units and raises the usage text when argument 2 is not a number.
int SetWidth(lua_State* L) {
  SetSize(L, This(L), true, "Usage: SetWidth(width)");
  return 0;
}

int SetHeight(lua_State* L) {
  SetSize(L, This(L), false, "Usage: SetHeight(height)");
  return 0;
}

// Scripts reach a method only through its row here. Templates shared with other region classes are
// instantiated for CSimpleTexture; the rest are local functions.
const FrameScript_Method kMethods[] = {
    {"GetAlpha", GetAlpha},
    {"GetName", regionscript::GetName<CSimpleTexture>},
    {"SetVertexColor", regionscript::SetVertexColor<CSimpleTexture>},
    {"SetGradient", SetGradient},
    {"SetGradientAlpha", SetGradientAlpha},
    {"SetAlpha", regionscript::SetAlpha<CSimpleTexture>},
    {"Show", regionscript::Show<CSimpleTexture>},
    {"Hide", regionscript::Hide<CSimpleTexture>},
    {"IsVisible", regionscript::IsVisible<CSimpleTexture>},
    {"SetTexture", SetTexture},
    {"SetTexCoord", SetTexCoord},
    {"SetPoint", regionscript::SetPoint<CSimpleTexture>},
    {"ClearAllPoints", regionscript::ClearAllPoints<CSimpleTexture>},
    {"GetWidth", regionscript::GetSize<CSimpleTexture, true>},
    {"SetWidth", SetWidth},
    {"GetHeight", regionscript::GetSize<CSimpleTexture, false>},
    {"SetHeight", SetHeight},
};

}  // namespace

// Fills the table that FindScriptMethod searches, so it has to run before scripts call methods on
// textures.
void CSimpleTexture::RegisterScriptMethods() {
  FrameScript_RegisterObjectMethods(kMethods, sizeof(kMethods) / sizeof(kMethods[0]), &s_methods);
}

void CSimpleTexture::UnregisterScriptMethods() { FrameScript_UnregisterObjectMethods(&s_methods); }
