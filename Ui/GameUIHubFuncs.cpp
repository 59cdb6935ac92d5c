/*
 * Holds the one hub table, handed out by reference for writing.
 */
#include "GameUIHubFuncs.h"

namespace {

GAMEUIHUBFUNCS s_hub;

}  // namespace

GAMEUIHUBFUNCS& GameUIHubFuncs() { return s_hub; }
