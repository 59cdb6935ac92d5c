// The tooltip tests' fixture: the region fixture with the frame widgets, the game's
// event names, the tooltip's frame type and script methods, and a tooltip of a
// given number of line pairs loaded from XML. The lines use a monospaced font, so a
// text is as wide as its characters times one advance (Advance()).
#pragma once

#include <string>

#include "TestRegion.h"
#include "Tooltip.h"

class TooltipTest : public RegionTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // Loads "Tip" with lines pairs of font strings (and a status bar when asked), an
  // owner frame "Owner" and a UIParent covering the screen.
  CGTooltip* LoadTooltip(uint32_t lines, bool statusBar = true);
  // The width of n characters of the line font.
  float Advance(uint32_t n) const { return m_advance * float(n); }
  // The events fired since the last call, "NAME;" each.
  std::string TakeEvents();

  CGTooltip* m_tip = nullptr;
  float m_advance = 0.0f;
};
