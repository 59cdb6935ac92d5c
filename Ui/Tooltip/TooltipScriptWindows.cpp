// The script method that describes an entry of a window whose entries this build's
// tooltip does not read yet (talents). It checks its arguments as scripts rely on
// and finds nothing: the tooltip keeps what it had.
#include "FrameScriptApi.h"
#include "TooltipScriptInternal.h"

namespace {

bool Number(lua_State* L, int index) { return FrameScriptApi_IsNumber(L, index); }

}  // namespace

int TooltipScript_SetTalent(lua_State* L) {
  FrameScript_GetThis<CGTooltip>(L);
  if (!Number(L, 2) || !Number(L, 3)) FrameScriptApi_Error(L, "Usage: SetTalent(tabIndex, talentIndex)");
  return 0;
}
