// The active player's code and the client services behind the player's-action
// script functions (SCRIPTACTIONHOOKS), installed with the interface's tables.
#pragma once

void ClientScriptActionHooksInstall();
void ClientScriptActionHooksRemove();
