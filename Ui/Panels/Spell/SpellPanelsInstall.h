// Installs the spell book, the action bar and the buffs: their life-cycle hooks' and
// script functions' slots in the game UI and the entries of the player module's table
// to the panels they own. Called once at start-up after PanelsInstall;
// SpellPanelsRemove empties the slots. Main thread only.
#pragma once

void SpellPanelsInstall();
void SpellPanelsRemove();
