// Spell missiles: the models a cast sends from its caster to each target, flying
// straight or hugging the ground. Each frame a missile is placed from its launch
// time, so it arrives on time whatever the frame rate; on arrival the target unit
// plays the impact kit or its reaction to the miss. A missile aimed at a game
// object flies to the object's position and ends there without a reaction.
// Main thread, inside the world render pass.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "UnitSpellVisuals.h"

class CGUnit_C;

// Where on a unit a missile lands (SpellVisual column 9).
enum {
  SPELL_VISUAL_ATTACH_HEAD = 0,   // the model's key object "$CHD"
  SPELL_VISUAL_ATTACH_CHEST = 1,  // the model's key object "$CCH"
  SPELL_VISUAL_ATTACH_BASE = 2,   // the unit's base position
};

// The hit location of the spell's visual as the caster (when it is a unit) chooses
// it, else of the spell's own visual; 1 for an unknown spell or visual.
uint32_t SpellGetMissileHitLocation(uint64_t caster, uint32_t spell);
// The world point of a hit location on a unit. A unit without a model, or whose
// model lacks the key object, gives its base raised by half its height; a location
// beyond 2 is taken as the chest.
void UnitGetImpactPoint(const CGUnit_C* unit, uint32_t hitLocation, NQuorrel::C3Vector* point);

// A missile from a released descriptor; prepared is the model the caster keeps for
// its ranged weapon (may be null; the missile takes its own reference).
void MissileLaunch(const MISSILESTRUCT* missile, HMODEL prepared);
// Once per rendered frame with the world camera: every missile moves, arrives or
// joins the scene.
void MissilesRender(const NQuorrel::C3Vector& cameraPosition, const NQuorrel::C3Vector& cameraForward);
void MissilesUpdateAndDraw(const NQuorrel::C3Vector& cameraPosition, const NQuorrel::C3Vector& cameraForward);
// World leave: every missile goes without an impact.
void MissilesDestroyAll();
uint32_t MissilesCount();

// The world's ground under a vertical segment from top to bottom: the hit point and
// the surface normal. Tests install their own; null restores the world's.
typedef bool (*MISSILEGROUNDQUERY)(const NQuorrel::C3Vector& top, const NQuorrel::C3Vector& bottom,
                                   NQuorrel::C3Vector* hit, NQuorrel::C3Vector* normal);
void MissilesSetGroundQuery(MISSILEGROUNDQUERY query);
