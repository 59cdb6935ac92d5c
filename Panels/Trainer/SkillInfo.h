// The skill window: the active player's skill lines under their categories, with
// pending skill-ups that are sent only when accepted, tier purchases and abandon.
// The list is rebuilt (every category expanded, pending points dropped) at each
// entry into the world and whenever the player's skill fields change. Main thread
// only.
#pragma once

#include <cstdint>

// The module's hooks; the 13 script functions.
void SkillInfoInitialize();
void SkillInfoShutdown();
void SkillInfoEnterWorld();
void SkillInfoRegisterScriptFunctions();
void SkillInfoUnregisterScriptFunctions();

// Rebuilds the list from the player's skill slots; without an active player the
// previous list stays. Fires SKILL_LINES_CHANGED.
void SkillInfoUpdateList();

// Row operations by 0-based row position (a position outside the rows does nothing).
void SkillInfoCollapseHeader(int32_t row);
void SkillInfoExpandHeader(int32_t row);
void SkillInfoAddSkillUp(int32_t row);
void SkillInfoRemoveSkillUp(int32_t row);
void SkillInfoClearSkillUps();
// Recomputes visibility from the expanded mask and sorts; fires SKILL_LINES_CHANGED.
void SkillInfoApplyFilters();
