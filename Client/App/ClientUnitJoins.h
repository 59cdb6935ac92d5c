// The units' joins to the modules above the object layer: kit sounds, the hard-coded
// unit effects (level-up, mount, pet loyalty, breath and the footstep effects), the
// player's level-up, the loading screen, the chat's interface strings, the game
// clock and the pet the spell checks ask about. Installed last at start-up, over the
// tables the other installs filled.
#pragma once

void ClientUnitJoinsInstall();
