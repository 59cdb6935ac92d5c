// The scrolling message frame's XML attributes, handler and script methods.
#include <cmath>

#include "Base/Status.h"
#include "CSimpleMessageScrollFrame.h"
#include "FrameScriptApi.h"
#include "FrameXML.h"
#include "FrameXMLValues.h"
#include "SStr.h"
#include "WidgetRegions.h"
#include "WidgetScript.h"
#include "XMLTree.h"

namespace {

// RegisterScriptMethods fills this table from kMethods, FindScriptMethod searches it, and
// UnregisterScriptMethods empties it, so registration has to come before any lookup by name.
FrameScript_MethodTable s_classMethods;

CSimpleMessageScrollFrame* This(lua_State* L) { return FrameScript_GetThis<CSimpleMessageScrollFrame>(L); }

// Each component times 255, plus 0.5, truncated, low 8 bits; below 0 (and NaN) gives 0.
uint8_t Channel(double c) {
  // The test is written as a negation so that NaN, which fails every comparison, also ends up at
  // 0. Worked values: 0.5 gives 128, 1.0 gives 255, and 2.0 gives 510, whose low byte is 254, so
  // large inputs wrap instead of clamping.
  if (!(c > 0.0)) return 0;
  if (c > 1e9) c = 1e9;
  // Past 2^32 / 255 the product no longer fits 32 bits; its low byte is the same in 64.
  return uint8_t(uint64_t(c * 255.0 + 0.5) & 0xFFu);
}

// Reads red, green, blue and an optional alpha from four consecutive arguments starting at index.
// The alpha is 255 when its argument is not a number. The vector takes blue first, hence the
// reversed argument order.
CImVector Colour(lua_State* L, int index) {
  uint8_t a = FrameScriptApi_IsNumber(L, index + 3) ? Channel(FrameScriptApi_ToNumber(L, index + 3)) : 255;
  return CImVector(Channel(FrameScriptApi_ToNumber(L, index + 2)), Channel(FrameScriptApi_ToNumber(L, index + 1)),
                   Channel(FrameScriptApi_ToNumber(L, index)), a);
}

// Both ends are included. Callers check here before Colour, which does not test the three colour
// arguments itself.
bool Numbers(lua_State* L, int from, int to) {
  for (int i = from; i <= to; ++i) {
    if (!FrameScriptApi_IsNumber(L, i)) return false;
  }
  return true;
}

int AddMessage(lua_State* L) {
  CSimpleMessageScrollFrame* frame = This(L);
  // A missing or empty text is ignored without a script error.
  if (!FrameScriptApi_IsString(L, 2)) return 0;
  const char* text = FrameScriptApi_ToString(L, 2);
  if (!*text) return 0;
  // Without three numeric colour components the line is added with null attributes and id 0, and
  // argument 6 is not looked at.
  if (!Numbers(L, 3, 5)) {
    frame->AddMessage(text, nullptr, 0);
    return 0;
  }
  // Starts from a copy of the frame's font attributes, so only the colour differs from an
  // uncoloured line. Arguments 1, 0.5, 0 after the text give red 255, green 128, blue 0 and alpha
  // 255.
  CSimpleFontStringAttributes attributes(&frame->m_fontAttributes);
  attributes.m_color = Colour(L, 3);
  // Argument 6 is the alpha and the message id at once.
  int32_t id = FrameScriptApi_IsNumber(L, 6) ? FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 6)) : 0;
  frame->AddMessage(text, &attributes, id);
  return 0;
}

// The bool from the frame's ScrollUp is dropped; the script receives no result. ScrollDown does
// the same.
int ScrollUp(lua_State* L) {
  This(L)->ScrollUp();
  return 0;
}
int ScrollDown(lua_State* L) {
  This(L)->ScrollDown();
  return 0;
}
int PageUp(lua_State* L) {
  This(L)->PageUp();
  return 0;
}
int PageDown(lua_State* L) {
  This(L)->PageDown();
  return 0;
}
int ScrollToTop(lua_State* L) {
  This(L)->ScrollToTop();
  return 0;
}
int ScrollToBottom(lua_State* L) {
  This(L)->ScrollToBottom();
  return 0;
}

int SetScrollFromBottom(lua_State* L) {
  CSimpleMessageScrollFrame* frame = This(L);
  if (FrameScriptApi_IsNumber(L, 2))
    frame->SetScrollFromBottom(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 2)));
  return 0;
}

// Returns whatever count PushFlag reports, since the return value of a script method is its number
// of results.
int AtBottom(lua_State* L) { return FrameScriptApi_PushFlag(L, This(L)->m_atBottom); }

int UpdateColorByID(lua_State* L) {
  CSimpleMessageScrollFrame* frame = This(L);
  // The id and all three colour components must be numbers, otherwise nothing changes. Argument 6
  // stays optional and is the alpha only.
  if (!Numbers(L, 2, 5)) return 0;
  frame->UpdateColorByID(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 2)), Colour(L, 3));
  return 0;
}

int GetFontHeight(lua_State* L) {
  // The height is stored in layout units and converted back to script units, the reverse of
  // SetFontHeight.
  FrameScriptApi_PushNumber(L, WidgetScript_ToScript(This(L)->m_fontAttributes.m_fontHeight));
  return 1;
}

int SetFontHeight(lua_State* L) {
  CSimpleMessageScrollFrame* frame = This(L);
  double height = WidgetScript_Number(L, 2, "Usage: SetFontHeight(pixelHeight)");
  // Infinite, NaN, zero and negative heights all become 0 before the conversion to layout units.
  frame->SetFontHeight(WidgetScript_ToLayout(std::isfinite(height) && height > 0.0 ? height : 0.0));
  return 0;
}

int GetNumMessages(lua_State* L) {
  FrameScriptApi_PushNumber(L, This(L)->m_numLines);
  return 1;
}

int GetNumLinesDisplayed(lua_State* L) {
  FrameScriptApi_PushNumber(L, This(L)->m_numDisplayed);
  return 1;
}

int GetCurrentScroll(lua_State* L) {
  FrameScriptApi_PushNumber(L, This(L)->GetCurrentScroll());
  return 1;
}

int GetCurrentLine(lua_State* L) {
  FrameScriptApi_PushNumber(L, This(L)->m_lastLine);
  return 1;
}

// The strings are the names scripts call. A new method needs only its function and a row here,
// because registration takes the count from the array size.
const FrameScript_Method kMethods[] = {
    {"AddMessage", AddMessage},
    {"ScrollUp", ScrollUp},
    {"ScrollDown", ScrollDown},
    {"PageUp", PageUp},
    {"PageDown", PageDown},
    {"ScrollToTop", ScrollToTop},
    {"ScrollToBottom", ScrollToBottom},
    {"SetScrollFromBottom", SetScrollFromBottom},
    {"AtBottom", AtBottom},
    {"UpdateColorByID", UpdateColorByID},
    {"GetFontHeight", GetFontHeight},
    {"SetFontHeight", SetFontHeight},
    {"GetNumMessages", GetNumMessages},
    {"GetNumLinesDisplayed", GetNumLinesDisplayed},
    {"GetCurrentScroll", GetCurrentScroll},
    {"GetCurrentLine", GetCurrentLine},
};

// Treats an empty attribute like an absent one, so the callers below keep the current value in
// both cases.
const char* Attr(const XMLNode* node, const char* name) {
  const char* v = node->GetAttributeByName(name);
  return v && *v ? v : nullptr;
}

}  // namespace

void CSimpleMessageScrollFrame::RegisterScriptMethods() {
  FrameScript_RegisterObjectMethods(kMethods, sizeof(kMethods) / sizeof(kMethods[0]), &s_classMethods);
}

void CSimpleMessageScrollFrame::UnregisterScriptMethods() { FrameScript_UnregisterObjectMethods(&s_classMethods); }

int CSimpleMessageScrollFrame::FindScriptMethod(lua_State* L, const char* name) {
  // This class's own table is searched first, so a method here hides one of the same name in the
  // base; the base is asked only when nothing was found.
  return FrameScript_PushObjectMethod(L, name, &s_classMethods) || CSimpleFrame::FindScriptMethod(L, name);
}

void CSimpleMessageScrollFrame::LoadXML(const XMLNode* node, CStatus* status) {
  CSimpleFrame::LoadXML(node, status);
  float insets[4];
  // The insets array is not initialised, so it may be read only when the loader returns true.
  if (WidgetRegion_LoadTextChildren(node, this, m_fontAttributes, insets, status))
    SetTextInsets(insets[0], insets[1], insets[2], insets[3]);
  if (const char* v = Attr(node, "fadeDuration")) {
    float f = SStrToFloat(v);
    // Zero, negative and NaN durations are ignored and the earlier value stays, 3 seconds unless
    // it was changed. displayDuration follows the same rule with 10 seconds.
    if (f > 0.0f) m_fadeDuration = f;
  }
  if (const char* v = Attr(node, "displayDuration")) {
    float f = SStrToFloat(v);
    if (f > 0.0f) m_displayDuration = f;
  }
  if (const char* v = Attr(node, "fade")) m_fade = FrameXML_StringToBool(v);
  if (const char* v = Attr(node, "maxLines")) {
    int32_t lines = SStrToInt(v);
    // Exceeding the limit only adds a message to the status; a value such as 70000 is still handed
    // to SetMaxLines below.
    if (lines > kMaxLines) {
      status->Add(1, "ScrollingMessageFrame %s: maxLines %s is more than %d", m_name ? m_name : "(unnamed)", v,
                  kMaxLines);
    }
    // Zero or a negative count leaves the ring as it was.
    if (lines > 0) SetMaxLines(lines);
  }
}

void CSimpleMessageScrollFrame::LoadScripts(const XMLNode* node, CStatus* status) {
  CSimpleHyperlinkedFrame::LoadScripts(node, status);
  for (const XMLNode* child = node->m_child; child; child = child->m_next)
    WidgetScript_LoadHandler(child, "OnMessageScrollChanged", "OnMessageScrollChanged", m_onMessageScrollChanged,
                             m_name);
}
