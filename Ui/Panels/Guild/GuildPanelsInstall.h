// Installs the guild roster, the registrar, petitions, the tabard designer and its model frame: their life-cycle hooks'
// and script functions' slots in the game UI and the entries of the lower layers' tables to the windows they own.
// Called once at start-up after PanelsInstall; GuildPanelsRemove empties the slots. Main thread only.
#pragma once

void GuildPanelsInstall();
void GuildPanelsRemove();
