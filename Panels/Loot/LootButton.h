// The button of one loot slot (frame type "LootButton"): a push button that keeps
// its slot (SetSlot) and takes that slot of the loot window when clicked, after the
// scripts' OnClick. Main thread only.
#pragma once

#include <cstdint>

#include "CSimpleButton.h"

class CLootButton : public CSimpleButton {
public:
  static const FrameScript_Class s_class;

  explicit CLootButton(CSimpleFrame* parent) : CSimpleButton(parent) {}
  ~CLootButton() override = default;
  const FrameScript_Class* GetScriptClass() const override { return &s_class; }
  int FindScriptMethod(lua_State* L, const char* name) override;
  void OnClick(uint32_t mouseButton, bool fromScript) override;

  // The factory the interface loader calls for the tag.
  static CSimpleFrame* Create(CSimpleFrame* parent);
  static void RegisterScriptMethods();
  static void UnregisterScriptMethods();

  uint32_t m_slot = 0;  // the script slot, from 0
};
