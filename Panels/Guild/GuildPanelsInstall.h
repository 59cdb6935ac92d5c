// Installs the guild roster, the registrar, petitions, the tabard designer and its model
// frame: their life-cycle hooks' and script functions'
// slots in the game UI. Their answers to the lower layers' tables are the functions
// the program names in the whole tables it builds. Called once at start-up after
// PanelsInstall; GuildPanelsRemove empties the slots. Main thread only.
#pragma once

void GuildPanelsInstall();
void GuildPanelsRemove();

// The tabard model's frame type, registered with the character window's.
void GuildPanelsRegisterTabardFrameType();
