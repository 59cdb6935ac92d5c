// The player module's answers to the spell code below it: the one table the spell
// code reaches the player through, installed with the player module's
// initialisation and removed with its shutdown. Main thread only.
#pragma once

void PlayerSpellHooksInstall();
void PlayerSpellHooksRemove();
