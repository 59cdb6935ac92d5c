// The game UI's script functions through which the interface acts for the
// player: target the nearest enemy, attack the target, show or hide the name
// plates over units.
#pragma once

void ScriptPlayerActionsRegister();
void ScriptPlayerActionsUnregister();
