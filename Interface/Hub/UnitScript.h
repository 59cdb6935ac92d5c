// The unit script functions: through them the interface reads who a unit is, how
// it stands toward another, its health, power, level, statistics, auras and creature
// kind, a few values of the active player, and the time, the game time and console
// commands. Two tables (3 general rows, then 60 unit rows) registered in that order
// with every interface load. Main thread only.
#pragma once

void UnitScriptRegisterFunctions();
void UnitScriptUnregisterFunctions();
