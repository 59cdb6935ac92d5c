// The selection circle's textures and render states over the graphics device and
// the texture manager, for the objects' world table.
//
// Main thread only.
#pragma once

struct OBJECTPRESENTATIONHOOKS;

// Fills the table's selection entries.
void ClientObjectSelectionHooks(OBJECTPRESENTATIONHOOKS* hooks);
