// Least form of the talent window's points per tab, until the talent window lands.
// Main thread only.
#pragma once

#include <cstdint>

// The points the active player has spent in a talent tab: 0 while the talent window
// lists no tabs.
uint32_t TalentTabsGetPointsSpent(int32_t tabId);
