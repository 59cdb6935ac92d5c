// The font-string class's script methods.
#include "CSimpleFontString.h"
#include "CSimpleRegionScript.h"

using namespace regionscript;

namespace {

// The object is the first script argument, which is why the methods below read theirs from index
// 2.
CSimpleFontString* This(lua_State* L) { return FrameScript_GetThis<CSimpleFontString>(L); }

int SetAlphaGradient(lua_State* L) {
  CSimpleFontString* f = This(L);
  const char* usage = "Usage: SetAlphaGradient(start, length)";
  // Both numbers are converted to int32_t by saturation, so a script number beyond that range does
  // not overflow. The flag returned to the script is the font string's own answer.
  int32_t start = FrameScriptApi_SaturateInt(Number(L, 2, usage));
  int32_t length = FrameScriptApi_SaturateInt(Number(L, 3, usage));
  return FrameScriptApi_PushFlag(L, f->SetAlphaGradient(start, length));
}

int SetText(lua_State* L) {
  CSimpleFontString* f = This(L);
  // An argument that is not a string reaches the font string as a null text instead of raising an
  // error.
  f->SetText(FrameScriptApi_IsString(L, 2) ? FrameScriptApi_ToString(L, 2) : nullptr);
  return 0;
}

int GetText(lua_State* L) {
  CSimpleFontString* f = This(L);
  // No text and an empty text look the same to a script: both give nil.
  if (f->m_text && *f->m_text) {
    FrameScriptApi_PushString(L, f->m_text);
  } else {
    FrameScriptApi_PushNil(L);
  }
  return 1;
}

int SetTextColor(lua_State* L) {
  This(L)->SetVertexColor(ReadColor(L, 2));
  return 0;
}

int SetTextHeight(lua_State* L) {
  CSimpleFontString* f = This(L);
  float h = ToLayout(Number(L, 2, "Usage: SetTextHeight(pixelHeight)"));
  // The limits apply after conversion to layout units. The comparisons are negated so that a NaN,
  // which fails both of them, is refused as well.
  if (!(h > 0.0f) || !(h < 1.0f)) FrameScriptApi_Error(L, "Text height must be above 0 and below one screen");
  f->SetTextHeight(h);
  return 0;
}

int GetWidth(lua_State* L) {
  FrameScriptApi_PushNumber(L, ToScript(This(L)->GetWidth()));
  return 1;
}

int GetHeight(lua_State* L) {
  FrameScriptApi_PushNumber(L, ToScript(This(L)->GetHeight()));
  return 1;
}

int GetStringWidth(lua_State* L) {
  FrameScriptApi_PushNumber(L, ToScript(This(L)->GetStringWidth()));
  return 1;
}

int SetWidth(lua_State* L) {
  // The flag picks the dimension: true sets the width here, false sets the height in SetHeight.
  SetSize(L, This(L), true, "Usage: SetWidth(pixelWidth)");
  return 0;
}

int SetHeight(lua_State* L) {
  SetSize(L, This(L), false, "Usage: SetHeight(pixelHeight)");
  return 0;
}

uint32_t Justify(lua_State* L, const char* usage) {
  int32_t value = 0;
  // One parser serves both axes; the calling setter decides which justification is changed. A
  // non-string argument and an unknown word end in the same usage error. The usage text goes
  // through "%s" so that it is not read as a format itself.
  if (!FrameScriptApi_IsString(L, 2) || !FrameXML_StringToJustify(FrameScriptApi_ToString(L, 2), &value))
    FrameScriptApi_Error(L, "%s", usage);
  return uint32_t(value);
}

int SetJustifyH(lua_State* L) {
  CSimpleFontString* f = This(L);
  f->SetJustifyH(Justify(L, "Usage(SetJustifyH(\"justify\")"));
  return 0;
}

int SetJustifyV(lua_State* L) {
  CSimpleFontString* f = This(L);
  f->SetJustifyV(Justify(L, "Usage(SetJustifyV(\"justify\")"));
  return 0;
}

// Rows with the regionscript prefix use the shared region templates, instantiated for this class;
// the others are the functions above. The row count comes from the array's size, so a new method
// needs only its row here.
const FrameScript_Method kMethods[] = {
    {"GetName", regionscript::GetName<CSimpleFontString>},
    {"SetVertexColor", regionscript::SetVertexColor<CSimpleFontString>},
    {"SetAlpha", regionscript::SetAlpha<CSimpleFontString>},
    {"SetAlphaGradient", SetAlphaGradient},
    {"Show", regionscript::Show<CSimpleFontString>},
    {"Hide", regionscript::Hide<CSimpleFontString>},
    {"IsVisible", regionscript::IsVisible<CSimpleFontString>},
    {"SetText", SetText},
    {"GetText", GetText},
    {"SetTextColor", SetTextColor},
    {"SetTextHeight", SetTextHeight},
    {"SetWidth", SetWidth},
    {"GetWidth", GetWidth},
    {"GetStringWidth", GetStringWidth},
    {"SetHeight", SetHeight},
    {"GetHeight", GetHeight},
    {"SetPoint", regionscript::SetPoint<CSimpleFontString>},
    {"ClearAllPoints", regionscript::ClearAllPoints<CSimpleFontString>},
    {"SetJustifyH", SetJustifyH},
    {"SetJustifyV", SetJustifyV},
};

}  // namespace

void CSimpleFontString::RegisterScriptMethods() {
  FrameScript_RegisterObjectMethods(kMethods, sizeof(kMethods) / sizeof(kMethods[0]), &s_methods);
}

// The table is static and shared by the whole class, so this affects every font string at once.
void CSimpleFontString::UnregisterScriptMethods() { FrameScript_UnregisterObjectMethods(&s_methods); }
