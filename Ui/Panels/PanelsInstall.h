// Fills the tables through which the player module (PLAYERPANELHOOKS) and the game
// UI (GAMEUIPANELHOOKS, the panel entries of GAMEUIWORLDHOOKS) reach the panels.
// It keeps the entries others installed: the program calls it after the world
// table is set (ClientHooks), tests after installing their own.
#pragma once

void PanelsInstall();
// Empties the game UI's panel table (the others' owners empty theirs).
void PanelsRemove();
