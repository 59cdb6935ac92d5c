// Fills the game UI's slot of its table of general script functions (at start-up).
#pragma once

void GameUIScriptInstall();
void GameUIScriptRemove();
