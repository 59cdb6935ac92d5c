// Start-up of the plate frames: fills the unit code's plate entries of the overlay
// hooks (make, bind, show, refresh the level, flash, place, mouse input) with the
// plate frames of this library, children of the frame the given callback names
// (the world frame); the other entries stay as installed. Main thread only.
#pragma once

class CSimpleFrame;

void NamePlatesInstall(CSimpleFrame* (*parentFrame)());
