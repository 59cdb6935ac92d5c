// The unit code's settings and world-entry tables, read by the unit's effects,
// combat text, name plates and interaction code. Main thread only.
#pragma once

#include <cstdint>

#define UNIT_ENVIRONMENTAL_DAMAGE_KINDS 6u

// The visual kit of an environmental damage kind (0 for none or out of range).
int32_t UnitEnvironmentalDamageKit(uint32_t kind);
// "ShowBreath", "showfootprintparticles", "PetMeleeDamage", "PetSpellDamage",
// "PetNamePlates" ("AutoInteract" is read by name).
bool UnitShowBreath();
bool UnitShowFootprintParticles();
bool UnitShowPetMeleeDamage();
bool UnitShowPetSpellDamage();
bool UnitShowPetNamePlates();
