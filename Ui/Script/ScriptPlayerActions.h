// The game UI's script functions through which the interface acts for the
// player: target the nearest enemy and attack the target.
#pragma once

void ScriptPlayerActionsRegister();
void ScriptPlayerActionsUnregister();
