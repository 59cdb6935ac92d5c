// Least forms of the panels' spell texts until the spell book and talent windows
// land: a spell's description as it stands, and the talent window's points per tab.
// Main thread only.
#pragma once

#include <cstdint>

struct SpellRec;

// Copies the spell's description, or with auraText its aura text (the description
// when that is empty), into text (always terminated); its $ tokens stay as they are.
// True when it has none left to resolve. pet, level, applications and aura are the
// expansion's inputs, unused while no token is expanded.
bool SpellFormatDescription(const SpellRec* spell, char* text, uint32_t size, bool pet, int32_t level, bool auraText,
                            uint32_t applications, bool aura);
// The points the active player has spent in a talent tab: 0 while the talent window
// lists no tabs.
uint32_t TalentTabsGetPointsSpent(int32_t tabId);
