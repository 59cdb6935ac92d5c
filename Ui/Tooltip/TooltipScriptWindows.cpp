// The script methods that describe an entry of a window whose entries this build
// does not keep yet (talents, mail, auction house). Each
// checks its arguments as scripts rely on and finds nothing: the tooltip keeps
// what it had and the method answers its empty result.
#include "FrameScriptApi.h"
#include "SStr.h"
#include "TooltipScriptInternal.h"

namespace {

bool Number(lua_State* L, int index) { return FrameScriptApi_IsNumber(L, index); }
bool String(lua_State* L, int index) { return FrameScriptApi_IsString(L, index); }

int Nil(lua_State* L, int count) {
  for (int i = 0; i < count; ++i) FrameScriptApi_PushNil(L);
  return count;
}

}  // namespace

int TooltipScript_SetTalent(lua_State* L) {
  FrameScript_GetThis<CGTooltip>(L);
  if (!Number(L, 2) || !Number(L, 3)) FrameScriptApi_Error(L, "Usage: SetTalent(tabIndex, talentIndex)");
  return 0;
}

int TooltipScript_SetAuctionSellItem(lua_State* L) {
  FrameScript_GetThis<CGTooltip>(L);
  return Nil(L, 1);
}

int TooltipScript_SetAuctionItem(lua_State* L) {
  FrameScript_GetThis<CGTooltip>(L);
  if (!String(L, 2) || !Number(L, 3)) FrameScriptApi_Error(L, "Usage: SetAuctionItem(\"type\", index)");
  return Nil(L, 1);
}
