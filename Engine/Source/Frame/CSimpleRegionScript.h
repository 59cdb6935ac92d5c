// The script methods textures and font strings share, as templates over the
// region class (each class's method table instantiates them; frames use the size
// getters too), the script unit conversions (1/768 of the screen height) and the
// number check. Internal to the frame library.
#pragma once

#include "Base/ScreenUnits.h"
#include "CSimpleRegion.h"
#include "FrameScriptApi.h"
#include "FrameScriptObject.h"
#include "FrameXMLValues.h"

namespace regionscript {

inline float ToLayout(double v) { return ScreenNormToDiagonalX(float(v) / (ScreenGetAspectCompensation() * 1024.0f)); }
inline double ToScript(float v) { return ScreenDiagonalToNormX(ScreenGetAspectCompensation() * v * 1024.0f); }

inline double Number(lua_State* L, int index, const char* usage) {
  if (!FrameScriptApi_IsNumber(L, index)) FrameScriptApi_Error(L, "%s", usage);
  return FrameScriptApi_ToNumber(L, index);
}

// r, g, b at index, index + 1, index + 2 and an optional alpha after them (1 when
// absent or not a number).
inline CImVector ReadColor(lua_State* L, int index) {
  double r = FrameScriptApi_ToNumber(L, index), g = FrameScriptApi_ToNumber(L, index + 1);
  double b = FrameScriptApi_ToNumber(L, index + 2);
  double a = FrameScriptApi_IsNumber(L, index + 3) ? FrameScriptApi_ToNumber(L, index + 3) : 1.0;
  return CImVector(CSimpleRegion_ColorByte(b), CSimpleRegion_ColorByte(g), CSimpleRegion_ColorByte(r),
                   CSimpleRegion_ColorByte(a));
}

template <class T>
int GetName(lua_State* L) {
  T* t = FrameScript_GetThis<T>(L);
  if (t->m_name && *t->m_name) {
    FrameScriptApi_PushString(L, t->m_name);
  } else {
    FrameScriptApi_PushNil(L);
  }
  return 1;
}

template <class T>
int SetVertexColor(lua_State* L) {
  T* t = FrameScript_GetThis<T>(L);
  CImVector c = ReadColor(L, 2);
  if (!FrameScriptApi_IsNumber(L, 5)) c.a = t->GetVertexColor().a;
  t->SetVertexColor(c);
  return 0;
}

template <class T>
int SetAlpha(lua_State* L) {
  T* t = FrameScript_GetThis<T>(L);
  double alpha = Number(L, 2, "Usage: SetAlpha(alpha)");
  CImVector c = t->GetVertexColor();
  // Truncated, unlike the colour components (0.5 gives 127).
  c.a = alpha > 0.0 ? uint8_t(FrameScriptApi_SaturateUInt(alpha * 255.0) & 0xFF) : 0;
  t->SetVertexColor(c);
  return 0;
}

template <class T>
int Show(lua_State* L) {
  T* t = FrameScript_GetThis<T>(L);
  // A region made by code without a frame cannot be shown (the frame holds the layers).
  if (t->m_frame) t->Show();
  return 0;
}

template <class T>
int Hide(lua_State* L) {
  FrameScript_GetThis<T>(L)->Hide();
  return 0;
}

template <class T>
int IsVisible(lua_State* L) {
  return FrameScriptApi_PushFlag(L, FrameScript_GetThis<T>(L)->m_shown);
}

template <class T>
int SetPoint(lua_State* L) {
  T* t = FrameScript_GetThis<T>(L);
  if (!FrameScriptApi_IsString(L, 2) || !FrameScriptApi_IsString(L, 3)) {
    FrameScriptApi_Error(L, "Usage: SetPoint(\"point\" \"frame\" [, relativePoint] [, offsetX, offsetY])");
  }
  int32_t point = 0;
  if (!FrameXML_StringToFramePoint(FrameScriptApi_ToString(L, 2), &point))
    FrameScriptApi_Error(L, "Unknown frame point");
  const char* name = FrameScriptApi_ToString(L, 3);
  CLayoutFrame* relative = t->GetLayoutFrameByName(name);
  if (!relative) FrameScriptApi_Error(L, "Couldn't find frame named '%.100s'", name);
  if (relative == static_cast<CLayoutFrame*>(t)) FrameScriptApi_Error(L, "Error: %.100s is anchored to itself", name);
  if (!t->CanAnchorTo(relative)) FrameScriptApi_Error(L, "Error: anchoring to %.100s makes a cycle", name);
  int32_t relativePoint = point;
  float x = 0.0f, y = 0.0f;
  if (FrameScriptApi_IsString(L, 4)) {
    if (!FrameXML_StringToFramePoint(FrameScriptApi_ToString(L, 4), &relativePoint))
      FrameScriptApi_Error(L, "Unknown frame point");
    if (FrameScriptApi_IsNumber(L, 5) && FrameScriptApi_IsNumber(L, 6)) {
      x = ToLayout(FrameScriptApi_ToNumber(L, 5));
      y = ToLayout(FrameScriptApi_ToNumber(L, 6));
    }
  }
  t->SetPoint(uint32_t(point), relative, uint32_t(relativePoint), x, y, true);
  return 0;
}

template <class T>
int ClearAllPoints(lua_State* L) {
  FrameScript_GetThis<T>(L)->ClearAllPoints(true);
  return 0;
}

// "GetWidth" / "GetHeight": the size set, else the laid-out rectangle's.
template <class T, bool kWidth>
int GetSize(lua_State* L) {
  T* t = FrameScript_GetThis<T>(L);
  float v = kWidth ? t->GetWidth() : t->GetHeight();
  CRect r;
  if (v == 0.0f && t->GetRect(&r)) v = kWidth ? r.maxx - r.minx : r.maxy - r.miny;
  FrameScriptApi_PushNumber(L, ToScript(v));
  return 1;
}

// "SetWidth" / "SetHeight" with the class's usage text.
inline void SetSize(lua_State* L, CSimpleRegion* region, bool width, const char* usage) {
  float v = ToLayout(Number(L, 2, usage));
  if (width) {
    region->SetWidth(v);
  } else {
    region->SetHeight(v);
  }
}

}  // namespace regionscript
