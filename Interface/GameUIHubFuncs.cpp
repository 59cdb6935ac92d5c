/*
 * Keeps one copied table; references handed out earlier see later replacements too.
 */
#include "GameUIHubFuncs.h"

namespace {

GAMEUIHUBFUNCS s_hub;

}  // namespace

void GameUISetHubFuncs(const GAMEUIHUBFUNCS* funcs) { s_hub = funcs ? *funcs : GAMEUIHUBFUNCS{}; }

const GAMEUIHUBFUNCS& GameUIHubFuncs() { return s_hub; }
