// Fills the world overlays' table of smart screen rectangles at start-up (the search,
// the grids' life cycle) and empties it at shutdown, freeing the grids.
#pragma once

void SmartScreenRectsInstall();
void SmartScreenRectsRemove();
