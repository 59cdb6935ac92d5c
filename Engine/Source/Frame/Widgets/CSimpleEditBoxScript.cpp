// The edit box's XML attributes and handlers and its script methods. Numbers from
// scripts are checked before use: conversions saturate, NaN gives 0.
#include "Base/ScreenUnits.h"
#include "Base/Status.h"
#include "CSimpleEditBox.h"
#include "FrameScriptApi.h"
#include "FrameXMLValues.h"
#include "SStr.h"
#include "WidgetScript.h"
#include "XMLTree.h"

namespace {

// Connects the edit box to its two outside callers, Lua scripts and the XML loader. Script methods
// sit in kMethods and are registered in s_classMethods; FindScriptMethod searches that table first
// and CSimpleFrame after it. The script functions find the box through This, read their arguments
// from stack index 2 on, and return the number of values they push. LoadXML takes the base
// attributes, then the box's own, then child elements, while LoadScripts hands handler bodies to
// the m_editHandlers slots. Limits end up in the box as byte or letter counts where 0 means no
// limit.
FrameScript_MethodTable s_classMethods;

CSimpleEditBox* This(lua_State* L) { return FrameScript_GetThis<CSimpleEditBox>(L); }

// The position here is also the index into m_editHandlers, so reordering a name would put a script
// body into another event's slot.
const char* const kHandlerNames[CSimpleEditBox::NUM_EDIT_HANDLERS] = {
    "OnEnterPressed", "OnEscapePressed", "OnSpacePressed",    "OnTabPressed",
    "OnTextChanged",  "OnTextSet",       "OnEditFocusGained", "OnEditFocusLost"};
// Parallel to kHandlerNames and used only in the chunk name. The last two differ on purpose of
// lookup: the element OnEditFocusGained is labelled OnFocusGained.
const char* const kChunkNames[CSimpleEditBox::NUM_EDIT_HANDLERS] = {
    "OnEnterPressed", "OnEscapePressed", "OnSpacePressed", "OnTabPressed",
    "OnTextChanged",  "OnTextSet",       "OnFocusGained",  "OnFocusLost"};

int Insert(lua_State* L) {
  CSimpleEditBox* box = This(L);
  // The flags ask for the character handlers to run and for the new text not to be highlighted. An
  // argument that is not a string is ignored without an error.
  if (FrameScriptApi_IsString(L, 2)) box->Insert(FrameScriptApi_ToString(L, 2), true, false);
  return 0;
}

int SetText(lua_State* L) {
  CSimpleEditBox* box = This(L);
  if (FrameScriptApi_GetTop(L) != 2) FrameScriptApi_Error(L, "Usage: SetText(\"text\")");
  // A non-string argument such as nil becomes a null pointer, which the box treats as empty text,
  // so SetText(nil) clears it and still runs OnTextSet.
  box->SetText(FrameScriptApi_IsString(L, 2) ? FrameScriptApi_ToString(L, 2) : nullptr);
  return 0;
}

int GetText(lua_State* L) {
  FrameScriptApi_PushString(L, This(L)->GetText());
  return 1;
}

int HighlightText(lua_State* L) {
  CSimpleEditBox* box = This(L);
  int32_t start = FrameScriptApi_IsNumber(L, 2) ? FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 2)) : 0;
  // The missing end becomes -1, which lies below any start and so means the end of the text. With
  // both arguments left out, the whole text is highlighted.
  int32_t end = FrameScriptApi_IsNumber(L, 3) ? FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 3)) : -1;
  box->HighlightText(start, end);
  return 0;
}

int AddHistoryLine(lua_State* L) {
  CSimpleEditBox* box = This(L);
  if (FrameScriptApi_GetTop(L) != 2) FrameScriptApi_Error(L, "Usage: AddHistoryLine(\"text\")");
  if (FrameScriptApi_IsString(L, 2)) box->AddHistoryLine(FrameScriptApi_ToString(L, 2));
  return 0;
}

int SetTextInsets(lua_State* L) {
  CSimpleEditBox* box = This(L);
  float v[4];
  for (int i = 0; i < 4; ++i) {
    if (!FrameScriptApi_IsNumber(L, 2 + i)) FrameScriptApi_Error(L, "Usage: SetTextInsets(l, r, t, b)");
    // All four values are gathered before the box is touched, in the order left, right, top,
    // bottom from stack indices 2 to 5.
    v[i] = WidgetScript_ToLayout(FrameScriptApi_ToNumber(L, 2 + i));
  }
  box->SetTextInsets(v[0], v[1], v[2], v[3]);
  return 0;
}

int SetFocus(lua_State* L) {
  This(L)->SetFocus();
  return 0;
}

int ClearFocus(lua_State* L) {
  This(L)->ClearFocus();
  return 0;
}

int SetMaxLetters(lua_State* L) {
  CSimpleEditBox* box = This(L);
  if (FrameScriptApi_GetTop(L) != 2 || !FrameScriptApi_IsNumber(L, 2))
    FrameScriptApi_Error(L, "Usage: SetMaxLetters(max)");
  int32_t max = FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 2));
  // A negative count is taken as 0, no limit: SetMaxLetters(-5) and SetMaxLetters(0) store the
  // same value.
  box->SetMaxLetters(max > 0 ? max : 0);
  return 0;
}

int SetMaxBytes(lua_State* L) {
  CSimpleEditBox* box = This(L);
  if (FrameScriptApi_GetTop(L) != 2 || !FrameScriptApi_IsNumber(L, 2))
    FrameScriptApi_Error(L, "Usage: SetMaxBytes(max)");
  int32_t max = FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 2));
  // Unlike SetMaxLetters, a negative count is a usage error here; 0 is accepted and turns the
  // limit off.
  if (max < 0) FrameScriptApi_Error(L, "Usage: SetMaxBytes(max)");
  box->SetMaxBytes(max);
  return 0;
}

int SetTextColor(lua_State* L) {
  CSimpleEditBox* box = This(L);
  box->SetTextColor(WidgetScript_ToColor(L, 2));
  return 0;
}

// Scripts can reach a function above only through a row in this table; the count passed at
// registration follows from its size.
const FrameScript_Method kMethods[] = {
    {"Insert", Insert},
    {"SetText", SetText},
    {"GetText", GetText},
    {"HighlightText", HighlightText},
    {"SetTextColor", SetTextColor},
    {"AddHistoryLine", AddHistoryLine},
    {"SetTextInsets", SetTextInsets},
    {"SetFocus", SetFocus},
    {"ClearFocus", ClearFocus},
    {"SetMaxLetters", SetMaxLetters},
    {"SetMaxBytes", SetMaxBytes},
};

// An empty attribute counts as a missing one, so letters="" keeps the current limit instead of
// setting it to 0.
const char* Attr(const XMLNode* node, const char* name) {
  const char* v = node->GetAttributeByName(name);
  return v && *v ? v : nullptr;
}

}  // namespace

void CSimpleEditBox::RegisterScriptMethods() {
  FrameScript_RegisterObjectMethods(kMethods, sizeof(kMethods) / sizeof(kMethods[0]), &s_classMethods);
}

void CSimpleEditBox::UnregisterScriptMethods() { FrameScript_UnregisterObjectMethods(&s_classMethods); }

int CSimpleEditBox::FindScriptMethod(lua_State* L, const char* name) {
  // The base class is asked only when this class's table has no such name, so a method here hides
  // a CSimpleFrame method of the same name.
  return FrameScript_PushObjectMethod(L, name, &s_classMethods) || CSimpleFrame::FindScriptMethod(L, name);
}

// Attributes that are absent leave their settings untouched, so values the box already has survive
// the load.
void CSimpleEditBox::LoadXML(const XMLNode* node, CStatus* status) {
  CSimpleFrame::LoadXML(node, status);
  if (const char* v = Attr(node, "letters")) {
    int32_t letters = SStrToInt(v);
    m_maxLetters = letters > 0 ? letters : 0;
  }
  if (const char* v = Attr(node, "blinkSpeed")) {
    float speed = SStrToFloat(v);
    // The comparison is false for NaN as well, so NaN and negative speeds both become 0.
    m_blinkSpeed = speed > 0.0f ? speed : 0.0f;
  }
  if (const char* v = Attr(node, "autoFocus")) SetAutoFocus(FrameXML_StringToBool(v));
  if (const char* v = Attr(node, "multiLine")) SetMultiLine(FrameXML_StringToBool(v));
  if (const char* v = Attr(node, "numeric")) SetNumeric(FrameXML_StringToBool(v));
  // Must come after multiLine: the check below reads the mode the box has by then, whether this
  // node set it or it was set earlier.
  if (const char* v = Attr(node, "password")) {
    bool on = FrameXML_StringToBool(v);
    // Highlights cannot be placed on wrapped asterisks: such a box stays one line.
    if (on && IsMultiline()) {
      status->Add(1, "EditBox %s: multiLine and password together; the box is a single-line password box",
                  m_name ? m_name : "(unnamed)");
      SetMultiLine(false);
    }
    SetPassword(on);
  }
  if (const char* v = Attr(node, "ignoreArrows")) SetIgnoreArrows(FrameXML_StringToBool(v));
  if (const char* v = Attr(node, "historyLines")) SetHistoryLines(SStrToInt(v));
  for (const XMLNode* child = node->m_child; child; child = child->m_next) {
    if (SStrCmpI(child->m_name, "FontString", SSTR_UNBOUNDED) == 0) {
      LoadFontStringXML(child, status);
    } else if (SStrCmpI(child->m_name, "HighlightColor", SSTR_UNBOUNDED) == 0) {
      uint32_t color = 0;
      if (FrameXML_LoadColor(child, &color, status)) SetHighlightColor(color);
    } else if (SStrCmpI(child->m_name, "TextInsets", SSTR_UNBOUNDED) == 0) {
      float l, r, t, b;
      // The four floats start uninitialised, so they are used only when the loader reports
      // success.
      if (FrameXML_LoadInset(child, &l, &r, &t, &b, status)) SetTextInsets(l, r, t, b);
    }
  }
}

void CSimpleEditBox::LoadScripts(const XMLNode* node, CStatus* status) {
  CSimpleFrame::LoadScripts(node, status);
  for (const XMLNode* child = node->m_child; child; child = child->m_next) {
    // Names are compared without regard to case, and a child that matches no handler is passed
    // over. If two children name the same handler, the later one is set last.
    for (uint32_t i = 0; i < NUM_EDIT_HANDLERS; ++i) {
      if (SStrCmpI(child->m_name, kHandlerNames[i], SSTR_UNBOUNDED) != 0) continue;
      char chunk[1024];
      SStrPrintf(chunk, sizeof(chunk), "%s:%s", m_name, kChunkNames[i]);
      FrameScript_Object::SetScriptHandler(m_editHandlers[i], child->m_body, chunk);
      break;
    }
  }
}
