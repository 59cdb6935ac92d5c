// The script methods that describe an entry of a window whose entries this build
// does not keep yet (trade skills and crafts, talents, mail, auction house). Each
// checks its arguments as scripts rely on and finds nothing: the tooltip keeps
// what it had and the method answers its empty result.
#include "FrameScriptApi.h"
#include "SStr.h"
#include "TooltipScriptInternal.h"

namespace {

bool Number(lua_State* L, int index) { return FrameScriptApi_IsNumber(L, index); }

int Nil(lua_State* L, int count) {
  for (int i = 0; i < count; ++i) FrameScriptApi_PushNil(L);
  return count;
}

}  // namespace

int TooltipScript_SetTradeSkillItem(lua_State* L) {
  FrameScript_GetThis<CGTooltip>(L);
  FrameScriptApi_Error(L, "Invalid trade skill item in SetTradeSkillItem(index [,reagent])");
}

int TooltipScript_SetCraftItem(lua_State* L) {
  FrameScript_GetThis<CGTooltip>(L);
  FrameScriptApi_Error(L, "Invalid craft item in SetCraftItem(index, reagent)");
}

int TooltipScript_SetCraftSpell(lua_State* L) {
  FrameScript_GetThis<CGTooltip>(L);
  FrameScriptApi_Error(L, "Invalid craft in SetCraftSpell(index)");
}

int TooltipScript_SetTalent(lua_State* L) {
  FrameScript_GetThis<CGTooltip>(L);
  if (!Number(L, 2) || !Number(L, 3)) FrameScriptApi_Error(L, "Usage: SetTalent(tabIndex, talentIndex)");
  return 0;
}

int TooltipScript_SetSendMailItem(lua_State* L) {
  FrameScript_GetThis<CGTooltip>(L);
  return Nil(L, 1);
}

int TooltipScript_SetInboxItem(lua_State* L) {
  FrameScript_GetThis<CGTooltip>(L);
  if (!Number(L, 2)) FrameScriptApi_Error(L, "Usage: SetInboxItem(index)");
  return Nil(L, 1);
}
