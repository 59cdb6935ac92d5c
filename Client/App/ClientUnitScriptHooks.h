// The unit code's answers behind the unit script functions' entries of the game
// UI's world table: skills and the name cache's race and sex.
#pragma once

struct GAMEUIWORLDHOOKS;

void ClientUnitScriptHooks(GAMEUIWORLDHOOKS* hooks);
