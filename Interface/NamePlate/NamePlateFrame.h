// The frame floating over a unit in the 3-D view: the unit's name, its level (or
// a skull for a far stronger enemy, a sheep for a trivial one), a health bar in
// the unit's reaction colour, a border and a glow while the mouse is over it. A
// click acts on the unit as a click on the unit itself. The unit code's pool
// (UnitNamePlates.h) makes, binds, shows, places and hides plates through the
// overlay hooks the program fills with NamePlates.h's functions; the plate's link keeps it in the list of
// live plates those hooks check. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "CSimpleButton.h"
#include "Quorrel/CImVector.h"

class CGSimpleHealthBar;
class CGUnit_C;
class CSimpleFontString;
class CSimpleTexture;

class CGNamePlateFrame : public TSLinkedNode<CGNamePlateFrame>, public CSimpleButton {
public:
  static constexpr float kWidth = 0.1f;
  static constexpr float kHeight = 0.025f;
  static constexpr int32_t kFlashMs = 5000;

  explicit CGNamePlateFrame(CSimpleFrame* parent);
  // Leaves the list it is linked in after the button's destruction.
  ~CGNamePlateFrame() override;

  // Binds the plate to a unit (never null) and lays it out.
  void SetUnit(CGUnit_C* unit);
  // The level text (rewritten with updateText), the skull and the sheep.
  void UpdateLevelDisplay(bool updateText, CGUnit_C* unit);
  // The unit took damage: the name shows red for five seconds.
  void Flash();

  void RunOnUpdate(float elapsed) override;
  void OnEnter() override;
  void OnLeave(bool cancelDrag) override;
  void OnClick(uint32_t mouseButton, bool fromScript) override;

  uint64_t m_unitGUID = 0;
  CSimpleTexture* m_glow = nullptr;
  CSimpleTexture* m_skull = nullptr;
  CSimpleTexture* m_sheep = nullptr;
  CSimpleFontString* m_nameText = nullptr;
  CSimpleFontString* m_levelText = nullptr;
  CGSimpleHealthBar* m_healthBar = nullptr;
  float m_screenX = 0.0f;
  float m_screenY = 0.0f;
  NQuorrel::CImVector m_barColor = NQuorrel::CImVector(0, 0, 0, 0);
  int32_t m_flashTime = 0;
};
