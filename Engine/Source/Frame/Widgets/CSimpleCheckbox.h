// The check button: a button with a checked flag that every click flips before
// the button's own click handling, and a check texture shown while checked.
#pragma once

#include <cstdint>

#include "CSimpleButton.h"

class CSimpleCheckbox : public CSimpleButton {
public:
  static const FrameScript_Class s_class;

  explicit CSimpleCheckbox(CSimpleFrame* parent);
  ~CSimpleCheckbox() override;
  const FrameScript_Class* GetScriptClass() const override { return &s_class; }
  int FindScriptMethod(lua_State* L, const char* name) override;
  void LoadXML(const XMLNode* node, CStatus* status) override;
  void SetEnabled(bool enabled) override;
  void OnClick(uint32_t mouseButton, bool fromScript) override;
  static void RegisterScriptMethods();
  static void UnregisterScriptMethods();

  void SetChecked(int32_t checked, bool force);
  void SetCheckedTexture(CSimpleTexture* texture);
  void SetDisabledCheckedTexture(CSimpleTexture* texture);
  bool SetCheckedTextureFile(const char* file);
  bool SetDisabledCheckedTextureFile(const char* file);

  int32_t m_checked = 0;
  CSimpleTexture* m_checkedTexture = nullptr;
  CSimpleTexture* m_disabledCheckedTexture = nullptr;

private:
  bool SetSlotFile(CSimpleTexture*& slot, const char* file, bool disabled);
};
