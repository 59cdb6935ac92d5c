/*
 * Keeps a checked flag on top of the push button and shows at most one of two mark textures for
 * it. Clicks, script calls, texture changes and enabling all end in SetChecked, the one place that
 * decides which mark is visible. It skips its work when the flag is unchanged, so callers that
 * alter something else the choice depends on, a texture or the enabled state, must force it. The
 * button owns both marks and deletes them when they are replaced or when it is destroyed.
 */
#include "CSimpleCheckbox.h"

#include "FrameScriptApi.h"
#include "FrameXMLValues.h"
#include "SStr.h"
#include "WidgetRegions.h"
#include "XMLTree.h"

// Names the button's class as parent. Only its address is taken, so the order in which the files'
// statics are initialised does not matter.
const FrameScript_Class CSimpleCheckbox::s_class = {"CheckButton", &CSimpleButton::s_class};

namespace {

FrameScript_MethodTable s_classMethods;

CSimpleCheckbox* This(lua_State* L) { return FrameScript_GetThis<CSimpleCheckbox>(L); }

// A number is stored as it is, so 5 stays 5 and still counts as checked; a string becomes 1 or 0.
// With neither, as for nil, the box is unchecked. Numbers are tested first because the string test
// accepts them too.
int SetChecked(lua_State* L) {
  CSimpleCheckbox* box = This(L);
  int32_t checked = 0;
  if (FrameScriptApi_IsNumber(L, 2)) {
    checked = FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 2));
  } else if (FrameScriptApi_IsString(L, 2)) {
    checked = FrameXML_StringToBool(FrameScriptApi_ToString(L, 2)) ? 1 : 0;
  }
  box->SetChecked(checked, false);
  return 0;
}

int GetChecked(lua_State* L) { return FrameScriptApi_PushFlag(L, This(L)->m_checked); }

int SetCheckedTexture(lua_State* L) {
  CSimpleCheckbox* box = This(L);
  if (!FrameScriptApi_IsString(L, 2)) FrameScriptApi_Error(L, "Usage: SetCheckedTexture(\"texture\")");
  box->SetCheckedTextureFile(FrameScriptApi_ToString(L, 2));
  return 0;
}

int SetDisabledCheckedTexture(lua_State* L) {
  CSimpleCheckbox* box = This(L);
  if (!FrameScriptApi_IsString(L, 2)) FrameScriptApi_Error(L, "Usage: SetDisabledCheckedTexture(\"texture\")");
  box->SetDisabledCheckedTextureFile(FrameScriptApi_ToString(L, 2));
  return 0;
}

const FrameScript_Method kMethods[] = {
    {"SetChecked", SetChecked},
    {"GetChecked", GetChecked},
    {"SetCheckedTexture", SetCheckedTexture},
    {"SetDisabledCheckedTexture", SetDisabledCheckedTexture},
};

}  // namespace

CSimpleCheckbox::CSimpleCheckbox(CSimpleFrame* parent) : CSimpleButton(parent) {}

// Passing null to the setters deletes the marks and empties the slots.
CSimpleCheckbox::~CSimpleCheckbox() {
  SetCheckedTexture(nullptr);
  SetDisabledCheckedTexture(nullptr);
}

void CSimpleCheckbox::RegisterScriptMethods() {
  FrameScript_RegisterObjectMethods(kMethods, sizeof(kMethods) / sizeof(kMethods[0]), &s_classMethods);
}

void CSimpleCheckbox::UnregisterScriptMethods() { FrameScript_UnregisterObjectMethods(&s_classMethods); }

// Looks in the check button's table, then the button's, then the frame's, so the most derived
// entry wins.
int CSimpleCheckbox::FindScriptMethod(lua_State* L, const char* name) {
  return FrameScript_PushObjectMethod(L, name, &s_classMethods) || CSimpleButton::FindScriptMethod(L, name);
}

// With force the marks are worked out again even for an equal flag. Both are hidden first, so two
// can never show together. A disabled box prefers its disabled mark but falls back to the normal
// one when it has none.
void CSimpleCheckbox::SetChecked(int32_t checked, bool force) {
  if (!force && checked == m_checked) return;
  m_checked = checked;
  if (m_checkedTexture) WidgetRegion_Show(m_checkedTexture, false);
  if (m_disabledCheckedTexture) WidgetRegion_Show(m_disabledCheckedTexture, false);
  if (!checked) return;
  if (m_disabledCheckedTexture && m_state == BUTTONSTATE_DISABLED) {
    WidgetRegion_Show(m_disabledCheckedTexture, true);
  } else if (m_checkedTexture) {
    WidgetRegion_Show(m_checkedTexture, true);
  }
}

// Takes ownership; pass a new texture or null, not the one already held, because the old one is
// deleted first. The forced SetChecked must follow the assignment, as it reads the slot to show or
// hide the new mark.
void CSimpleCheckbox::SetCheckedTexture(CSimpleTexture* texture) {
  if (m_checkedTexture) WidgetRegion_DeleteTexture(m_checkedTexture);
  if (texture) WidgetRegion_Attach(texture, this, WIDGET_LAYER_OVERLAY, false);
  m_checkedTexture = texture;
  SetChecked(m_checked, true);
}

void CSimpleCheckbox::SetDisabledCheckedTexture(CSimpleTexture* texture) {
  if (m_disabledCheckedTexture) WidgetRegion_DeleteTexture(m_disabledCheckedTexture);
  if (texture) WidgetRegion_Attach(texture, this, WIDGET_LAYER_OVERLAY, false);
  m_disabledCheckedTexture = texture;
  SetChecked(m_checked, true);
}

// A filled slot only gets another file, so its layout, blend mode and visibility stay, and the
// result is true. An empty one gets a new texture that covers the button and blends additively;
// false means it could not be made. The disabled flag must match the slot passed in, because it
// picks the setter that stores the texture.
bool CSimpleCheckbox::SetSlotFile(CSimpleTexture*& slot, const char* file, bool disabled) {
  if (slot) {
    WidgetRegion_SetTextureFile(slot, file);
    return true;
  }
  CSimpleTexture* texture = WidgetRegion_CreateTextureFile(file);
  if (!texture) return false;
  WidgetRegion_SetAllPoints(texture, this);
  WidgetRegion_SetBlendModeAdd(texture);
  if (disabled) {
    SetDisabledCheckedTexture(texture);
  } else {
    SetCheckedTexture(texture);
  }
  return true;
}

bool CSimpleCheckbox::SetCheckedTextureFile(const char* file) { return SetSlotFile(m_checkedTexture, file, false); }

bool CSimpleCheckbox::SetDisabledCheckedTextureFile(const char* file) {
  return SetSlotFile(m_disabledCheckedTexture, file, true);
}

// The base goes first so that SetChecked sees the state it leaves behind. Force is needed because
// the flag itself has not changed, only the mark that suits it.
void CSimpleCheckbox::SetEnabled(bool enabled) {
  CSimpleButton::SetEnabled(enabled);
  SetChecked(m_checked, true);
}

// Any nonzero flag turns to 0 and 0 turns to 1, so a stored 5 goes to 0 and then to 1. Code run by
// the base click already sees the new flag.
void CSimpleCheckbox::OnClick(uint32_t mouseButton, bool fromScript) {
  // The flip comes before the button's own test for a disabled button.
  SetChecked(m_checked == 0, false);
  CSimpleButton::OnClick(mouseButton, fromScript);
}

// Each setter applies the current flag, so with m_checked still at its initial 0 the loaded marks
// start out hidden. A texture that fails to load leaves its slot as it was.
void CSimpleCheckbox::LoadXML(const XMLNode* node, CStatus* status) {
  CSimpleButton::LoadXML(node, status);
  for (const XMLNode* child = node->m_child; child; child = child->m_next) {
    if (SStrCmpI(child->m_name, "CheckedTexture", SSTR_UNBOUNDED) == 0) {
      if (CSimpleTexture* texture = WidgetRegion_CreateTexture(child, this, status)) SetCheckedTexture(texture);
    } else if (SStrCmpI(child->m_name, "DisabledCheckedTexture", SSTR_UNBOUNDED) == 0) {
      if (CSimpleTexture* texture = WidgetRegion_CreateTexture(child, this, status)) SetDisabledCheckedTexture(texture);
    }
  }
}
