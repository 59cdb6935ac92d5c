/*
 * Gives the button its SetSlot script method, which is found only between RegisterScriptMethods
 * and UnregisterScriptMethods, and passes each click on to the loot window.
 */
#include "LootButton.h"

#include "FrameScriptApi.h"
#include "LootFrame.h"

const FrameScript_Class CLootButton::s_class = {"LootButton", &CSimpleButton::s_class};

namespace {

// Not s_methods: in the class's member functions that name is the base frame's table.
FrameScript_MethodTable s_lootButtonMethods;

// SetSlot(index): the button stands for script slot index.
int SetSlot(lua_State* L) {
  CLootButton* button = FrameScript_GetThis<CLootButton>(L);
  if (!FrameScriptApi_IsNumber(L, 2)) FrameScriptApi_Error(L, "Usage: SetSlot(index)");
  // Scripts count from 1: slot 1 is stored as 0, and 0 wraps to 0xFFFFFFFF, for which the loot
  // window has no entry.
  button->m_slot = FrameScriptApi_SaturateUInt(FrameScriptApi_ToNumber(L, 2)) - 1;
  return 0;
}

const FrameScript_Method kMethods[] = {{"SetSlot", SetSlot}};

}  // namespace

CSimpleFrame* CLootButton::Create(CSimpleFrame* parent) { return new CLootButton(parent); }

int CLootButton::FindScriptMethod(lua_State* L, const char* name) {
  return FrameScript_PushObjectMethod(L, name, &s_lootButtonMethods) || CSimpleButton::FindScriptMethod(L, name);
}

void CLootButton::OnClick(uint32_t mouseButton, bool fromScript) {
  // m_slot is read after the base click, so a SetSlot made by the script's handler already applies
  // to this click.
  CSimpleButton::OnClick(mouseButton, fromScript);
  LootFrameClickSlot(m_slot);
}

void CLootButton::RegisterScriptMethods() {
  FrameScript_RegisterObjectMethods(kMethods, sizeof(kMethods) / sizeof(kMethods[0]), &s_lootButtonMethods);
}

void CLootButton::UnregisterScriptMethods() { FrameScript_UnregisterObjectMethods(&s_lootButtonMethods); }
