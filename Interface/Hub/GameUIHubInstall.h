// Fills the game UI's hub table (GAMEUIHUBFUNCS) with the hub's modules.
#pragma once

void GameUIHubInstall();
// Puts the hub's and the portraits' tables back to their defaults.
void GameUIHubRemove();
