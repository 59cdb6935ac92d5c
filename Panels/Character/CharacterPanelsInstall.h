// Installs the character window: the character model frame, the equipped slots, the bags and
// reputation: their life-cycle hooks' and script functions'
// slots in the game UI. Their answers to the lower layers' tables are the functions
// the program names in the whole tables it builds. Called once at start-up after
// PanelsInstall; CharacterPanelsRemove empties the slots. Main thread only.
#pragma once

void CharacterPanelsInstall();
void CharacterPanelsRemove();

// The character model's frame type, registered when the interface loads its frames.
void CharacterPanelsRegisterFrameTypes();
