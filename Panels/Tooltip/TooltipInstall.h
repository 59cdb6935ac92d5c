// Installs the game tooltip: its frame type, its script methods' slot in the
// interface's registration order and the table the game UI's hub drives it through.
// Called once at start-up; TooltipRemove empties both tables. Main thread only.
#pragma once

void TooltipInstall();
void TooltipRemove();
