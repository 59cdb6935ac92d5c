// The push button: three states, a state texture and a text per state, clicks on
// the mouse transitions the button is registered for, and OnClick. The base of the
// check button and of game button classes, which override its virtual operations.
#pragma once

#include <cstdint>

#include "CSimpleFrame.h"

class CObserver;
class CSimpleFontString;
class CSimpleTexture;

enum BUTTONSTATE : uint32_t {
  BUTTONSTATE_DISABLED = 0,
  BUTTONSTATE_NORMAL = 1,
  BUTTONSTATE_PUSHED = 2,
  NUM_BUTTONSTATES = 3
};

class CSimpleButton : public CSimpleFrame {
public:
  static const FrameScript_Class s_class;
  // 1 only while OnClick runs for a real mouse press or release.
  static uint32_t s_clickFromInput;

  explicit CSimpleButton(CSimpleFrame* parent);
  ~CSimpleButton() override;
  const FrameScript_Class* GetScriptClass() const override { return &s_class; }
  int FindScriptMethod(lua_State* L, const char* name) override;
  void LoadXML(const XMLNode* node, CStatus* status) override;
  void LoadScripts(const XMLNode* node, CStatus* status) override;
  void RunOnHide() override;
  void OnEnter() override;
  void OnLeave(bool cancelDrag) override;
  bool OnMouseDown(const CMouseEvent& e) override;
  bool OnMouseUp(const CMouseEvent& e) override;
  void OnDragStart(const CMouseEvent& e) override;
  void LockHighlight(bool lock) override;
  virtual void SetEnabled(bool enabled);
  virtual void OnClick(uint32_t mouseButton, bool fromScript);
  virtual void SetButtonState(uint32_t state, bool lock);
  static void RegisterScriptMethods();
  static void UnregisterScriptMethods();
  static bool IsClickFromInput() { return s_clickFromInput != 0; }

  void SetStateTexture(uint32_t state, CSimpleTexture* texture);
  bool SetStateTextureFile(uint32_t state, const char* file);
  void SetNormalText(CSimpleFontString* text);
  void SetDisabledText(CSimpleFontString* text);
  void SetHighlightText(CSimpleFontString* text);
  void SetText(const char* text);
  void SetTextColor(uint32_t color);
  void SetDisabledTextColor(uint32_t color);
  void SetHighlightTextColor(uint32_t color);
  void SetPushedTextOffset(float x, float y) { m_pushedTextOffset[0] = x, m_pushedTextOffset[1] = y; }
  void SetClickRegistration(uint32_t mask) { m_clickRegistration = mask; }
  void SetClickListener(uint32_t eventId, CObserver* listener);
  void SetEnterLeaveListener(uint32_t enterId, uint32_t leaveId, CObserver* listener);
  // The HIGHLIGHT layer: on while the pointer is over the button, or locked.
  bool IsHighlightOn() const { return m_drawLayerEnabled[DRAWLAYER_HIGHLIGHT] != 0; }

  CObserver* m_clickListener = nullptr;
  uint32_t m_clickEventId = 0;
  CObserver* m_enterLeaveListener = nullptr;
  uint32_t m_enterEventId = 0;
  uint32_t m_leaveEventId = 0;
  uint32_t m_state = BUTTONSTATE_DISABLED;
  uint32_t m_stateLocked = 0;
  uint32_t m_clickRegistration = 0x100;
  CSimpleFontString* m_disabledText = nullptr;
  CSimpleFontString* m_normalText = nullptr;
  CSimpleFontString* m_highlightText = nullptr;
  float m_pushedTextOffset[2] = {0.001f, -0.001f};
  CSimpleTexture* m_stateTextures[NUM_BUTTONSTATES] = {};
  CSimpleTexture* m_activeTexture = nullptr;
  int32_t m_onClick = 0;

protected:
  void UpdateTextForState(uint32_t state);

private:
  void ReplaceText(CSimpleFontString*& slot, CSimpleFontString* text, int32_t drawLayer);
};
