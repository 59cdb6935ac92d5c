// The unit code's world-entry and world-exit steps and its configuration
// variables. The shell's enter-world step registers the pet variables and
// initialises; its leave-world step releases the lists and shuts down. Main thread only.
#pragma once

class NetClient;

// "PetMeleeDamage", "PetSpellDamage", "AutoInteract", "PetNamePlates".
void UnitRegisterPetCVars();
// The unit messages on a connection (none without one), the field handlers, the
// talk animations, "ShowBreath", the environmental-damage kits, the module state
// and "showfootprintparticles".
void UnitClientInitialize(NetClient* connection);
void UnitClientShutdown(NetClient* connection);
void UnitClientReleaseLists();
