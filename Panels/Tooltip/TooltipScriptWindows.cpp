// The script method that describes a talent of the talent window: a talent that
// teaches a spell as that spell, any other with its ranks and requirements.
#include "DBClient.h"
#include "FrameScriptApi.h"
#include "TalentInfo.h"
#include "TooltipScriptInternal.h"

namespace {

// The talent flag of a talent that teaches its first rank's spell.
const int32_t kTalentTeachesSpell = 0x1;

// A 1-based index argument as a 0-based place (-1 for one far out of range).
int64_t Place(lua_State* L, int index) {
  return int64_t(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, index))) - 1;
}

}  // namespace

int TooltipScript_SetTalent(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  if (!FrameScriptApi_IsNumber(L, 2) || !FrameScriptApi_IsNumber(L, 3))
    FrameScriptApi_Error(L, "Usage: SetTalent(tabIndex, talentIndex)");
  const TalentRec* talent = TalentInfoGetTalent(Place(L, 2), Place(L, 3));
  if (!talent) return 0;
  if (talent->m_col19 & kTalentTeachesSpell)
    tooltip->BuildSpell(talent->m_col4[0], false, 0, false, talent);
  else
    tooltip->BuildTalent(talent);
  return 0;
}
