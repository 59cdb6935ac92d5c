// The button's XML elements and handlers and its script methods.
#include "Base/Status.h"
#include "CSimpleButton.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "FrameXMLValues.h"
#include "SStr.h"
#include "WidgetRegions.h"
#include "WidgetScript.h"
#include "XMLTree.h"

namespace {

// Filled by RegisterScriptMethods, emptied by UnregisterScriptMethods and searched by
// FindScriptMethod. It is local to this file; the check button keeps a table of its own under the
// same name.
FrameScript_MethodTable s_classMethods;

CSimpleButton* This(lua_State* L) { return FrameScript_GetThis<CSimpleButton>(L); }

// Indexed by BUTTONSTATE value, so the order has to follow the enum. GetButtonState reads it
// forwards and SetButtonState searches it backwards, which keeps the names the same in both
// directions.
const char* const kStateNames[NUM_BUTTONSTATES] = {"DISABLED", "NORMAL", "PUSHED"};

int Enable(lua_State* L) {
  This(L)->SetEnabled(true);
  return 0;
}

int Disable(lua_State* L) {
  This(L)->SetEnabled(false);
  return 0;
}

// Pushes the number 1 or 0, not a boolean. Lua counts 0 as true, so a script has to compare the
// result with 1.
int IsEnabled(lua_State* L) {
  FrameScriptApi_PushNumber(L, This(L)->m_state != BUTTONSTATE_DISABLED ? 1 : 0);
  return 1;
}

int GetButtonState(lua_State* L) {
  uint32_t state = This(L)->m_state;
  FrameScriptApi_PushString(L, state < NUM_BUTTONSTATES ? kStateNames[state] : "UNKNOWN");
  return 1;
}

// The name is matched without regard to case, and NUM_BUTTONSTATES stands for "no match" because
// the real states are 0 to 2. A missing or unknown name raises the usage error.
int SetButtonState(lua_State* L) {
  CSimpleButton* button = This(L);
  const char* usage = "Usage: SetButtonState(\"state\", lock)";
  if (!FrameScriptApi_IsString(L, 2)) FrameScriptApi_Error(L, "%s", usage);
  const char* name = FrameScriptApi_ToString(L, 2);
  uint32_t state = NUM_BUTTONSTATES;
  for (uint32_t i = 0; i < NUM_BUTTONSTATES; ++i) {
    if (SStrCmpI(name, kStateNames[i], SSTR_UNBOUNDED) == 0) state = i;
  }
  if (state == NUM_BUTTONSTATES) FrameScriptApi_Error(L, "%s", usage);
  bool lock = false;
  // Numbers are tested first because the string test accepts them too. Only a number above zero
  // locks: 1 does, 0 and -1 do not. An argument that passes neither test leaves the state
  // unlocked.
  if (FrameScriptApi_IsNumber(L, 3)) {
    lock = FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 3)) > 0;
  } else if (FrameScriptApi_IsString(L, 3)) {
    lock = FrameXML_StringToBool(FrameScriptApi_ToString(L, 3));
  }
  button->SetButtonState(state, lock);
  return 0;
}

int SetText(lua_State* L) {
  CSimpleButton* button = This(L);
  if (!FrameScriptApi_IsString(L, 2)) FrameScriptApi_Error(L, "Usage: SetText(\"text\")");
  button->SetText(FrameScriptApi_ToString(L, 2));
  return 0;
}

int SetTextColor(lua_State* L) {
  CSimpleButton* button = This(L);
  button->SetTextColor(WidgetScript_ToColor(L, 2));
  return 0;
}

int SetDisabledTextColor(lua_State* L) {
  CSimpleButton* button = This(L);
  button->SetDisabledTextColor(WidgetScript_ToColor(L, 2));
  return 0;
}

int SetHighlightTextColor(lua_State* L) {
  CSimpleButton* button = This(L);
  button->SetHighlightTextColor(WidgetScript_ToColor(L, 2));
  return 0;
}

// Shared by the three setters below, which differ only in the state. A string names a file;
// anything else, nil included, clears the slot. The result of the file load is dropped, so the
// script gets no sign of a failure.
int SetStateTexture(lua_State* L, uint32_t state) {
  CSimpleButton* button = This(L);
  if (FrameScriptApi_IsString(L, 2)) {
    button->SetStateTextureFile(state, FrameScriptApi_ToString(L, 2));
  } else {
    button->SetStateTexture(state, nullptr);
  }
  return 0;
}

int SetNormalTexture(lua_State* L) { return SetStateTexture(L, BUTTONSTATE_NORMAL); }
int SetPushedTexture(lua_State* L) { return SetStateTexture(L, BUTTONSTATE_PUSHED); }
int SetDisabledTexture(lua_State* L) { return SetStateTexture(L, BUTTONSTATE_DISABLED); }

// Unlike the state textures, a call without a string is ignored and the present highlight stays.
int SetHighlightTexture(lua_State* L) {
  CSimpleButton* button = This(L);
  if (!FrameScriptApi_IsString(L, 2)) return 0;
  int32_t blend = 0;
  if (!FrameXML_StringToBlendMode("ADD", &blend)) blend = 0;
  // The optional third argument is parsed into its own variable, so a blend name that does not
  // parse leaves the ADD default in force.
  int32_t named = 0;
  if (FrameScriptApi_IsString(L, 3) && FrameXML_StringToBlendMode(FrameScriptApi_ToString(L, 3), &named)) blend = named;
  WidgetRegion_SetHighlightTextureFile(button, FrameScriptApi_ToString(L, 2), blend);
  return 0;
}

// Reads the normal text whatever state the button is in. No font string, no text and an empty text
// all come back as nil.
int GetText(lua_State* L) {
  CSimpleButton* button = This(L);
  const char* text = button->m_normalText ? WidgetRegion_GetFontStringText(button->m_normalText) : nullptr;
  if (text && *text) {
    FrameScriptApi_PushString(L, text);
  } else {
    FrameScriptApi_PushNil(L);
  }
  return 1;
}

// The width of the normal text, converted from frame units to script units; 0 when the button has
// no normal text. GetTextHeight works the same way.
int GetTextWidth(lua_State* L) {
  CSimpleButton* button = This(L);
  float w = button->m_normalText ? WidgetRegion_GetFontStringWidth(button->m_normalText) : 0.0f;
  FrameScriptApi_PushNumber(L, WidgetScript_ToScript(w));
  return 1;
}

int GetTextHeight(lua_State* L) {
  CSimpleButton* button = This(L);
  float h = button->m_normalText ? WidgetRegion_GetFontStringHeight(button->m_normalText) : 0.0f;
  FrameScriptApi_PushNumber(L, WidgetScript_ToScript(h));
  return 1;
}

// The mask starts from zero, so each call replaces the earlier registration and a call without
// names leaves no transition registered. Each "up" bit is its "down" bit shifted left by eight:
// "LeftButtonUp" and "RightButtonDown" give 0x100 | 0x4 = 0x104. An unknown name adds no bit, but
// the names after it are still read.
int RegisterForClicks(lua_State* L) {
  CSimpleButton* button = This(L);
  static const struct {
    const char* name;
    uint32_t bit;
  } kClicks[] = {{"LeftButtonDown", 0x1},   {"LeftButtonUp", 0x100},  {"MiddleButtonDown", 0x2},
                 {"MiddleButtonUp", 0x200}, {"RightButtonDown", 0x4}, {"RightButtonUp", 0x400},
                 {"Button4Down", 0x8},      {"Button4Up", 0x800},     {"Button5Down", 0x10},
                 {"Button5Up", 0x1000}};
  uint32_t mask = 0;
  // Only real strings: a number ends the list.
  for (int i = 2; FrameScriptApi_IsString(L, i) && !FrameScriptApi_IsNumber(L, i); ++i) {
    const char* name = FrameScriptApi_ToString(L, i);
    for (const auto& click : kClicks) {
      if (SStrCmpI(name, click.name, SSTR_UNBOUNDED) == 0) mask |= click.bit;
    }
  }
  button->SetClickRegistration(mask);
  return 0;
}

// Goes through the virtual OnClick, so a check button flips as well, and passes fromScript as
// true. With no name the left button (1) is assumed; a name outside the three known ones is passed
// on as 0.
int Click(lua_State* L) {
  CSimpleButton* button = This(L);
  uint32_t mouseButton = 1;
  if (FrameScriptApi_IsString(L, 2)) {
    const char* name = FrameScriptApi_ToString(L, 2);
    mouseButton = SStrCmpI(name, "LeftButton", SSTR_UNBOUNDED) == 0     ? 1
                  : SStrCmpI(name, "MiddleButton", SSTR_UNBOUNDED) == 0 ? 2
                  : SStrCmpI(name, "RightButton", SSTR_UNBOUNDED) == 0  ? 4
                                                                        : 0;
  }
  button->OnClick(mouseButton, true);
  return 0;
}

int LockHighlight(lua_State* L) {
  This(L)->LockHighlight(true);
  return 0;
}

int UnlockHighlight(lua_State* L) {
  This(L)->LockHighlight(false);
  return 0;
}

// The strings are the names scripts call.
const FrameScript_Method kMethods[] = {
    {"Enable", Enable},
    {"Disable", Disable},
    {"IsEnabled", IsEnabled},
    {"GetButtonState", GetButtonState},
    {"SetButtonState", SetButtonState},
    {"SetText", SetText},
    {"SetTextColor", SetTextColor},
    {"SetDisabledTextColor", SetDisabledTextColor},
    {"SetHighlightTextColor", SetHighlightTextColor},
    {"SetNormalTexture", SetNormalTexture},
    {"SetPushedTexture", SetPushedTexture},
    {"SetDisabledTexture", SetDisabledTexture},
    {"SetHighlightTexture", SetHighlightTexture},
    {"GetText", GetText},
    {"GetTextWidth", GetTextWidth},
    {"GetTextHeight", GetTextHeight},
    {"RegisterForClicks", RegisterForClicks},
    {"Click", Click},
    {"LockHighlight", LockHighlight},
    {"UnlockHighlight", UnlockHighlight},
};

}  // namespace

// The count comes from the array itself, so a new entry in kMethods needs no other change here.
void CSimpleButton::RegisterScriptMethods() {
  FrameScript_RegisterObjectMethods(kMethods, sizeof(kMethods) / sizeof(kMethods[0]), &s_classMethods);
}

void CSimpleButton::UnregisterScriptMethods() { FrameScript_UnregisterObjectMethods(&s_classMethods); }

// The button's own table is searched first, so its entry wins over a frame method of the same
// name. The frame is asked only when nothing was pushed.
int CSimpleButton::FindScriptMethod(lua_State* L, const char* name) {
  return FrameScript_PushObjectMethod(L, name, &s_classMethods) || CSimpleFrame::FindScriptMethod(L, name);
}

// The frame loads its part first, then the children are matched by tag without regard to case.
// Tags not known here are passed over, which lets a derived class walk the same children for its
// own.
void CSimpleButton::LoadXML(const XMLNode* node, CStatus* status) {
  CSimpleFrame::LoadXML(node, status);
  static const struct {
    const char* tag;
    uint32_t state;
  } kTextures[] = {{"NormalTexture", BUTTONSTATE_NORMAL},
                   {"PushedTexture", BUTTONSTATE_PUSHED},
                   {"DisabledTexture", BUTTONSTATE_DISABLED}};
  for (const XMLNode* child = node->m_child; child; child = child->m_next) {
    const char* tag = child->m_name;
    bool done = false;
    for (const auto& t : kTextures) {
      if (SStrCmpI(tag, t.tag, SSTR_UNBOUNDED) != 0) continue;
      // A texture that could not be made is not handed on, since a null would clear the slot
      // instead of leaving it alone.
      if (CSimpleTexture* texture = WidgetRegion_CreateTexture(child, this, status)) SetStateTexture(t.state, texture);
      // Set even when the creation failed: the tag has been recognised, so the tests below need
      // not run.
      done = true;
    }
    if (done) continue;
    if (SStrCmpI(tag, "HighlightTexture", SSTR_UNBOUNDED) == 0) {
      // The highlight keeps the blend mode its own element gave it; the ADD default applies only
      // to the script method.
      if (CSimpleTexture* texture = WidgetRegion_CreateTexture(child, this, status))
        WidgetRegion_SetHighlightTexture(this, texture, WidgetRegion_GetBlendMode(texture));
    } else if (SStrCmpI(tag, "NormalText", SSTR_UNBOUNDED) == 0) {
      SetNormalText(WidgetRegion_CreateFontString(child, this, status));
    } else if (SStrCmpI(tag, "HighlightText", SSTR_UNBOUNDED) == 0) {
      SetHighlightText(WidgetRegion_CreateFontString(child, this, status));
    } else if (SStrCmpI(tag, "DisabledText", SSTR_UNBOUNDED) == 0) {
      SetDisabledText(WidgetRegion_CreateFontString(child, this, status));
    } else if (SStrCmpI(tag, "PushedTextOffset", SSTR_UNBOUNDED) == 0) {
      float x = 0.0f, y = 0.0f;
      // The offset changes only when the element yields a dimension. Otherwise the initial 0.001
      // and -0.001 stay.
      if (FrameXML_LoadDimension(child, &x, &y, status)) SetPushedTextOffset(x, y);
    }
  }
  // Read after the children, so that the font strings they create are in place when SetText runs.
  const char* text = node->GetAttributeByName("text");
  if (text && *text) {
    // A text that names no global string is shown as it is.
    const char* localised = FrameScript_FindText(text);
    SetText(localised && *localised ? localised : text);
  }
}

// The frame's handlers load first. Each child is then offered to the loader, with m_onClick as the
// slot for the OnClick handler that the button adds.
void CSimpleButton::LoadScripts(const XMLNode* node, CStatus* status) {
  CSimpleFrame::LoadScripts(node, status);
  for (const XMLNode* child = node->m_child; child; child = child->m_next)
    WidgetScript_LoadHandler(child, "OnClick", "OnClick", m_onClick, m_name);
}
