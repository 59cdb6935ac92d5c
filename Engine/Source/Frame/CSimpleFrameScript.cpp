// The frame class's script methods. Every number from a script is checked before
// use: conversions saturate, NaN gives 0, levels stay within 0..kMaxLevel, and
// anchors that name no frame, the frame itself or close a cycle are script errors.
#include "Base/ScreenUnits.h"
#include "CSimpleFontString.h"
#include "CSimpleFrame.h"
#include "CSimpleRegionScript.h"
#include "CSimpleTexture.h"
#include "CSimpleTop.h"
#include "FrameScriptApi.h"
#include "FrameXMLValues.h"
#include "SErr.h"
#include "SStr.h"

namespace {

CSimpleFrame* This(lua_State* L) { return FrameScript_GetThis<CSimpleFrame>(L); }

using regionscript::Number;
using regionscript::ToLayout;
using regionscript::ToScript;

// Edges are stored with the frame's scale applied. Dividing by it gives the frame's own units: at
// scale 2 an edge of 0.4 is converted as 0.2. An edge not yet known becomes nil, so scripts must
// expect that.
void PushEdge(lua_State* L, CSimpleFrame* frame, float v) {
  if (LayoutIsUndefined(v)) {
    FrameScriptApi_PushNil(L);
  } else {
    FrameScriptApi_PushNumber(L, ToScript(v / frame->m_layoutScale));
  }
}

// The frame named by argument index, checked as an anchor target of frame.
CLayoutFrame* AnchorTarget(lua_State* L, CSimpleFrame* frame, int index) {
  const char* name = FrameScriptApi_ToString(L, index);
  CLayoutFrame* relative = frame->GetLayoutFrameByName(name);
  // An error does not return to this function, so the checks below can rely on a frame that
  // exists. The self test comes before the cycle test to give the more exact message. Names are
  // cut at 100 characters in all three.
  if (!relative) FrameScriptApi_Error(L, "Couldn't find frame named '%.100s'", name);
  if (relative == frame) FrameScriptApi_Error(L, "Error: %.100s is anchored to itself", name);
  if (!frame->CanAnchorTo(relative)) FrameScriptApi_Error(L, "Error: anchoring to %.100s makes a cycle", name);
  return relative;
}

int GetParent(lua_State* L) {
  CSimpleFrame* f = This(L);
  if (f->m_parent && f->m_parent->m_name) {
    // The parent is found through the global that bears its name, so an unnamed parent gives nil
    // just as a missing one does.
    FrameScriptApi_PushGlobal(L, f->m_parent->m_name);
  } else {
    FrameScriptApi_PushNil(L);
  }
  return 1;
}

int GetName(lua_State* L) {
  CSimpleFrame* f = This(L);
  return FrameScriptApi_PushStringOrNil(L, f->m_name);
}

int GetFrameLevel(lua_State* L) {
  FrameScriptApi_PushNumber(L, This(L)->m_level);
  return 1;
}

int SetFrameLevel(lua_State* L) {
  CSimpleFrame* f = This(L);
  int32_t level = FrameScriptApi_SaturateInt(Number(L, 2, "Usage: SetFrameLevel(level)"));
  // Negative levels become 0 rather than an error: -5 sets level 0.
  f->SetFrameLevel(level < 0 ? 0 : level, false);
  return 0;
}

int RegisterEvent(lua_State* L) {
  CSimpleFrame* f = This(L);
  if (!FrameScriptApi_IsString(L, 2)) FrameScriptApi_Error(L, "Usage: RegisterEvent(\"event\")");
  f->RegisterScriptEvent(FrameScriptApi_ToString(L, 2));
  return 0;
}

int UnregisterEvent(lua_State* L) {
  CSimpleFrame* f = This(L);
  if (!FrameScriptApi_IsString(L, 2)) FrameScriptApi_Error(L, "Usage: UnregisterEvent(\"event\")");
  f->UnregisterScriptEvent(FrameScriptApi_ToString(L, 2));
  return 0;
}

int SetAlpha(lua_State* L) {
  CSimpleFrame* f = This(L);
  double alpha = Number(L, 2, "Usage: SetAlpha(alpha)");
  // Written as a negated range test so that NaN would fail it too. The product is truncated: 0.5
  // gives 127, which GetAlpha returns as about 0.498, so a script should not compare for equality.
  if (!(alpha >= 0.0 && alpha <= 1.0)) FrameScriptApi_Error(L, "Alpha must be in the range of 0.0 to 1.0");
  f->SetFrameAlpha(uint8_t(alpha * 255.0));
  return 0;
}

int GetAlpha(lua_State* L) {
  FrameScriptApi_PushNumber(L, This(L)->m_alpha / 255.0);
  return 1;
}

int GetScale(lua_State* L) {
  FrameScriptApi_PushNumber(L, This(L)->m_layoutScale);
  return 1;
}

int SetScale(lua_State* L) {
  CSimpleFrame* f = This(L);
  double scale = Number(L, 2, "Usage: SetScale(scale)");
  // Beyond float range a scale would become infinite and every edge undefined.
  if (!(scale > 0.0) || !(scale < 1e30)) FrameScriptApi_Error(L, "Scale must be > 0");
  f->SetFrameScale(float(scale), false);
  return 0;
}

int SetID(lua_State* L) {
  CSimpleFrame* f = This(L);
  // Stored as a whole number, so a fraction is lost on the way back through GetID. Negative values
  // are accepted here, unlike in the XML attribute.
  f->m_id = FrameScriptApi_SaturateInt(Number(L, 2, "Usage: SetID(ID)"));
  return 0;
}

int GetID(lua_State* L) {
  FrameScriptApi_PushNumber(L, This(L)->m_id);
  return 1;
}

int Show(lua_State* L) {
  CSimpleFrame* f = This(L);
  // m_shown records what the script asked for, apart from m_visible, and is set before the call.
  // IsShown reads the first and IsVisible the second.
  f->m_shown = 1;
  f->Show();
  return 0;
}

int Hide(lua_State* L) {
  CSimpleFrame* f = This(L);
  f->m_shown = 0;
  f->Hide();
  return 0;
}

int IsVisible(lua_State* L) {
  FrameScriptApi_PushFlag(L, This(L)->m_visible != 0);
  return 1;
}

int IsShown(lua_State* L) {
  FrameScriptApi_PushFlag(L, This(L)->m_shown != 0);
  return 1;
}

int Raise(lua_State* L) {
  This(L)->Raise();
  return 0;
}

int Lower(lua_State* L) {
  This(L);
  return 0;
}

int SetMinResize(lua_State* L) {
  CSimpleFrame* f = This(L);
  const char* usage = "Usage: SetMinResize(minWidth, minHeight)";
  // Both numbers are read before either limit is stored, so a bad second argument leaves the old
  // pair whole. SetMaxResize does the same.
  double w = Number(L, 2, usage), h = Number(L, 3, usage);
  f->m_minResizeWidth = ToLayout(w);
  f->m_minResizeHeight = ToLayout(h);
  return 0;
}

int SetMaxResize(lua_State* L) {
  CSimpleFrame* f = This(L);
  const char* usage = "Usage: SetMaxResize(maxWidth, maxHeight)";
  double w = Number(L, 2, usage), h = Number(L, 3, usage);
  f->m_maxResizeWidth = ToLayout(w);
  f->m_maxResizeHeight = ToLayout(h);
  return 0;
}

// The script moves of one frame at a time start from the last pointer position.
void StartMovingFrom(CSimpleFrame* f, uint32_t point) {
  CSimpleTop* top = f->m_top;
  BRASK_VALIDATE(top, "top");
  // Only one frame moves at a time; a request made during another move is ignored without an
  // error.
  if (top->m_moveFrame) return;
  float x = 0.0f, y = 0.0f;
  // The stored pointer position is in normalized screen coordinates and has to be converted before
  // the move can use it as its start.
  ScreenNormToDiagonal(top->m_lastMouseEvent.x, top->m_lastMouseEvent.y, &x, &y);
  top->StartMovingOrSizing(f, 3, x, y, point);
}

int StartMoving(lua_State* L) {
  CSimpleFrame* f = This(L);
  // The movable flag comes from the XML attribute of that name; a frame without it raises an error
  // instead of ignoring the call.
  if (!(f->m_frameFlags & CSimpleFrame::FLAG_MOVABLE))
    FrameScriptApi_Error(L, "Frame %s is not movable", f->m_name ? f->m_name : "<unnamed>");
  StartMovingFrom(f, FRAMEPOINT_CENTER);
  return 0;
}

int StartSizing(lua_State* L) {
  CSimpleFrame* f = This(L);
  if (!(f->m_frameFlags & CSimpleFrame::FLAG_RESIZABLE))
    FrameScriptApi_Error(L, "Frame %s is not resizable", f->m_name ? f->m_name : "<unnamed>");
  int32_t point = FRAMEPOINT_BOTTOMRIGHT;
  // A missing or unknown point falls back to the bottom right corner. The default is assigned
  // again because a failed conversion need not have left the variable alone.
  if (!FrameScriptApi_IsString(L, 2) || !FrameXML_StringToFramePoint(FrameScriptApi_ToString(L, 2), &point))
    point = FRAMEPOINT_BOTTOMRIGHT;
  StartMovingFrom(f, uint32_t(point));
  return 0;
}

int StopMovingOrSizing(lua_State* L) {
  CSimpleFrame* f = This(L);
  // Stops the move only if it is this frame's own, so one script cannot end the move of another
  // frame by mistake.
  if (f->m_top && f->m_top->m_moveFrame == f) f->m_top->StopMovingOrSizing();
  return 0;
}

int IsUserPlaced(lua_State* L) {
  FrameScriptApi_PushFlag(L, (This(L)->m_frameFlags & CSimpleFrame::FLAG_USER_PLACED) != 0);
  return 1;
}

int GetCenter(lua_State* L) {
  CSimpleFrame* f = This(L);
  PushEdge(L, f, f->GetCenterX());
  PushEdge(L, f, f->GetCenterY());
  // The count tells Lua that two results were pushed, x first. Each is nil on its own if that
  // coordinate is undefined.
  return 2;
}

int GetLeft(lua_State* L) {
  CSimpleFrame* f = This(L);
  PushEdge(L, f, f->GetLeft());
  return 1;
}

int GetRight(lua_State* L) {
  CSimpleFrame* f = This(L);
  PushEdge(L, f, f->GetRight());
  return 1;
}

int GetTop(lua_State* L) {
  CSimpleFrame* f = This(L);
  PushEdge(L, f, f->GetTop());
  return 1;
}

int GetBottom(lua_State* L) {
  CSimpleFrame* f = This(L);
  PushEdge(L, f, f->GetBottom());
  return 1;
}

int SetWidth(lua_State* L) {
  CSimpleFrame* f = This(L);
  f->SetWidth(ToLayout(Number(L, 2, "Usage: SetWidth(width)")));
  return 0;
}

int SetHeight(lua_State* L) {
  CSimpleFrame* f = This(L);
  f->SetHeight(ToLayout(Number(L, 2, "Usage: SetHeight(height)")));
  return 0;
}

int SetPoint(lua_State* L) {
  CSimpleFrame* f = This(L);
  // Point and frame are both required; there is no default target such as the parent.
  if (!FrameScriptApi_IsString(L, 2) || !FrameScriptApi_IsString(L, 3)) {
    FrameScriptApi_Error(L, "Usage: SetPoint(\"point\" \"frame\" [, relativePoint] [, offsetX, offsetY])");
  }
  int32_t point = 0;
  if (!FrameXML_StringToFramePoint(FrameScriptApi_ToString(L, 2), &point))
    FrameScriptApi_Error(L, "Unknown frame point");
  CLayoutFrame* relative = AnchorTarget(L, f, 3);
  // Without a fourth argument the frame is anchored to the same point of the target, so TOPLEFT
  // meets TOPLEFT.
  int32_t relativePoint = point;
  float x = 0.0f, y = 0.0f;
  if (FrameScriptApi_IsString(L, 4)) {
    if (!FrameXML_StringToFramePoint(FrameScriptApi_ToString(L, 4), &relativePoint)) {
      FrameScriptApi_Error(L, "Unknown frame point");
    }
    // Offsets are read only after a relative point and only as a pair. If either one is missing or
    // not a number, both stay 0.
    if (FrameScriptApi_IsNumber(L, 5) && FrameScriptApi_IsNumber(L, 6)) {
      x = ToLayout(FrameScriptApi_ToNumber(L, 5));
      y = ToLayout(FrameScriptApi_ToNumber(L, 6));
    }
  }
  // All arguments have been checked by now, so a script error leaves the existing anchors as they
  // were.
  f->SetPoint(uint32_t(point), relative, uint32_t(relativePoint), x, y, true);
  return 0;
}

int SetAllPoints(lua_State* L) {
  CSimpleFrame* f = This(L);
  if (!FrameScriptApi_IsString(L, 2)) FrameScriptApi_Error(L, "Usage: SetAllPoints(\"frame\")");
  // The same target checks as in SetPoint apply, so neither call can close an anchor cycle.
  f->SetAllPoints(AnchorTarget(L, f, 2), true);
  return 0;
}

int ClearAllPoints(lua_State* L) {
  This(L)->ClearAllPoints(true);
  return 0;
}

int RegisterForDrag(lua_State* L) {
  CSimpleFrame* f = This(L);
  static const char* const names[] = {"LeftButton", "MiddleButton", "RightButton"};
  uint32_t mask = 0;
  // Arguments are read until the first one that isn't a string. Unknown names are skipped without
  // an error, and case doesn't matter.
  for (int i = 2; FrameScriptApi_IsString(L, i); ++i) {
    const char* text = FrameScriptApi_ToString(L, i);
    for (uint32_t b = 0; b < 3; ++b) {
      // The order of names gives the bits 1, 2 and 4, the button values that GetButtonName knows
      // and the mouse handlers test. Left and right together give 1 | 4 = 5.
      if (SStrCmpI(text, names[b], SSTR_UNBOUNDED) == 0) mask |= 1u << b;
    }
  }
  // The new mask replaces the old one, so a call without names turns dragging off.
  f->m_dragButtons = mask;
  return 0;
}

bool OnOff(lua_State* L, const char* usage) {
  // Numbers are tested first so that they are judged by value: 0 is off and anything else is on.
  // Other strings go through the same parser as XML flags.
  if (FrameScriptApi_IsNumber(L, 2)) return FrameScriptApi_ToNumber(L, 2) != 0.0;
  if (FrameScriptApi_IsString(L, 2)) return FrameXML_StringToBool(FrameScriptApi_ToString(L, 2));
  // The error call does not return, which is why no value follows it.
  FrameScriptApi_Error(L, "%s", usage);
}

int EnableMouse(lua_State* L) {
  CSimpleFrame* f = This(L);
  if (OnOff(L, "Usage: EnableMouse(0|1)")) {
    f->EnableEvent(SIMPLE_EVENT_MOUSE, -1);
  } else {
    f->DisableEvent(SIMPLE_EVENT_MOUSE);
  }
  return 0;
}

int EnableKeyboard(lua_State* L) {
  CSimpleFrame* f = This(L);
  if (OnOff(L, "Usage: EnableKeyboard(0|1)")) {
    // Keys and characters are separate event kinds and are switched together, so a frame with the
    // keyboard enabled gets both.
    f->EnableEvent(SIMPLE_EVENT_KEY, -1);
    f->EnableEvent(SIMPLE_EVENT_CHAR, -1);
  } else {
    f->DisableEvent(SIMPLE_EVENT_KEY);
    f->DisableEvent(SIMPLE_EVENT_CHAR);
  }
  return 0;
}

// The strings are the names scripts call, so changing one breaks the scripts that use it. The
// array's length is taken with sizeof, so a new row needs no other change. In GetSize, true
// selects the width and false the height.
const FrameScript_Method kMethods[] = {
    {"GetParent", GetParent},
    {"GetName", GetName},
    {"GetFrameLevel", GetFrameLevel},
    {"SetFrameLevel", SetFrameLevel},
    {"RegisterEvent", RegisterEvent},
    {"UnregisterEvent", UnregisterEvent},
    {"SetAlpha", SetAlpha},
    {"GetAlpha", GetAlpha},
    {"GetScale", GetScale},
    {"SetScale", SetScale},
    {"SetID", SetID},
    {"GetID", GetID},
    {"Show", Show},
    {"Hide", Hide},
    {"IsVisible", IsVisible},
    {"IsShown", IsShown},
    {"Raise", Raise},
    {"Lower", Lower},
    {"SetMinResize", SetMinResize},
    {"SetMaxResize", SetMaxResize},
    {"StartMoving", StartMoving},
    {"StartSizing", StartSizing},
    {"StopMovingOrSizing", StopMovingOrSizing},
    {"IsUserPlaced", IsUserPlaced},
    {"GetCenter", GetCenter},
    {"GetLeft", GetLeft},
    {"GetRight", GetRight},
    {"GetTop", GetTop},
    {"GetBottom", GetBottom},
    {"GetWidth", regionscript::GetSize<CSimpleFrame, true>},
    {"SetWidth", SetWidth},
    {"GetHeight", regionscript::GetSize<CSimpleFrame, false>},
    {"SetHeight", SetHeight},
    {"SetPoint", SetPoint},
    {"SetAllPoints", SetAllPoints},
    {"ClearAllPoints", ClearAllPoints},
    {"RegisterForDrag", RegisterForDrag},
    {"EnableMouse", EnableMouse},
    {"EnableKeyboard", EnableKeyboard},
};

}  // namespace

void CSimpleFrame::RegisterScriptMethods() {
  FrameScript_RegisterObjectMethods(kMethods, sizeof(kMethods) / sizeof(kMethods[0]), &s_methods);
  // The drawing methods go into the same s_methods table, so the single unregister call covers
  // both sets.
  RegisterDrawScriptMethods();
}

void CSimpleFrame::UnregisterScriptMethods() { FrameScript_UnregisterObjectMethods(&s_methods); }

// Null hooks mean that no widget library is present, and the frame classes then work alone.
static void (*s_registerWidgetClasses)() = nullptr;
static void (*s_unregisterWidgetClasses)() = nullptr;

// Has to be called before the frame classes are registered, since the hook is read only at that
// moment. Passing null for either removes it.
void FrameScript_SetWidgetClasses(void (*registerClasses)(), void (*unregisterClasses)()) {
  s_registerWidgetClasses = registerClasses;
  s_unregisterWidgetClasses = unregisterClasses;
}

// The method tables of every frame-system class (the widget library adds its
// tables through its hook).
void FrameScript_RegisterFrameClasses() {
  CSimpleFrame::RegisterScriptMethods();
  CSimpleTexture::RegisterScriptMethods();
  CSimpleFontString::RegisterScriptMethods();
  // The hook runs last, when the tables of frames, textures and font strings are already in place.
  if (s_registerWidgetClasses) s_registerWidgetClasses();
}
void FrameScript_UnregisterFrameClasses() {
  CSimpleFrame::UnregisterScriptMethods();
  CSimpleTexture::UnregisterScriptMethods();
  CSimpleFontString::UnregisterScriptMethods();
  if (s_unregisterWidgetClasses) s_unregisterWidgetClasses();
}
