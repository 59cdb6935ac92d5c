// The talent window: the talent tabs of the active player's race and class, each
// tab's talents with their grid place, reached rank and prerequisites, the points
// spent per tab, and the request to learn a talent's next rank. The tabs are built
// at entry into the world and built again when the player's race or class differs
// from the one they were built for. Main thread only.
#pragma once

#include <cstdint>

struct TalentRec;

// The module's hooks; the 6 script functions.
void TalentInfoShutdown();
void TalentInfoEnterWorld();
void TalentInfoRegisterScriptFunctions();
void TalentInfoUnregisterScriptFunctions();

// Recomputes every tab's points spent from the spells the player knows (the
// player's spell messages call it); fires nothing.
void TalentInfoUpdatePoints();

// The points spent in the tab with this TalentTab id; 0 for a tab not listed.
uint32_t TalentInfoGetPointsSpent(int32_t tabId);

// The talent at the 0-based place talentIndex of the window's tab at the 0-based
// place tabIndex (the tooltip's talent method reads it); null for a place not listed.
const TalentRec* TalentInfoGetTalent(int64_t tabIndex, int64_t talentIndex);
