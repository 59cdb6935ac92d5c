// A status bar bound to one unit: its health within 0 .. its maximum health,
// following both fields through the object manager's field handlers, green above a
// fifth and red at or below it until a colour is set from outside. The name
// plates' own. Main thread only.
#pragma once

#include <cstdint>

#include "CSimpleStatusBar.h"

class CGUnit_C;

class CGSimpleHealthBar : public CSimpleStatusBar {
public:
  static constexpr uint32_t kGreen = 0xFF00FF00u;
  static constexpr uint32_t kRed = 0xFFFF0000u;

  explicit CGSimpleHealthBar(CSimpleFrame* parent);
  ~CGSimpleHealthBar() override;

  // Null unbinds, keeping the last range, value and colour.
  void SetUnit(CGUnit_C* unit);
  static int32_t OnUnitFieldChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);

  void SetValue(float value) override;
  void SetStatusBarColor(uint32_t color) override;

  uint64_t m_unitGUID = 0;
  int32_t m_autoColor = 1;

private:
  void ApplyUnitHealth(CGUnit_C* unit);
};
