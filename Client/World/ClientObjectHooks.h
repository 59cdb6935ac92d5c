// The object classes' hooks into the game UI and the system messages: installed
// as the unit code starts on world entry, removed as it shuts down.
#pragma once

void ClientObjectHooksInstall();
void ClientObjectHooksRemove();
