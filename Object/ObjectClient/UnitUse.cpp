// A right click on a unit by the active player: the pet's attack, looting or
// skinning the dead, interacting with or attacking the living.
#include "ObjectClasses.h"
#include "UnitOverlayHooks.h"

void CGUnit_C::Use() {}
