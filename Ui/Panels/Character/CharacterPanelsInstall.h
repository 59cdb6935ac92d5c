// Installs the character window: the character model frame, the equipped slots, the bags and reputation: their
// life-cycle hooks' and script functions' slots in the game UI and the entries of the lower layers' tables to the
// windows they own. Called once at start-up after PanelsInstall; CharacterPanelsRemove empties the slots. Main thread
// only.
#pragma once

void CharacterPanelsInstall();
void CharacterPanelsRemove();
