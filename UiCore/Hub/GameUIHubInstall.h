// Fills the game UI's hub table (GAMEUIHUBFUNCS) with the hub's modules.
#pragma once

void GameUIHubInstall();
