// Start-up of the plate frames: the plate frames of this library are children of
// the frame the given callback names (the world frame), and they answer the unit
// code's plate entries of the overlay table being built (make, bind, show, refresh
// the level, flash, place, mouse input); its other entries are left as they are.
// Main thread only.
#pragma once

class CSimpleFrame;
struct UNITOVERLAYHOOKS;

void NamePlatesInstall(CSimpleFrame* (*parentFrame)(), UNITOVERLAYHOOKS* hooks);
