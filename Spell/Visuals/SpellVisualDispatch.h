// The cast visuals of a spell: which kit plays where and when as a spell starts,
// goes off or stops (the precast kit while casting, the cast kit, impact kits on
// the hit targets, missiles per target), impacts delayed to a place in the world,
// and the camera shakes kits ask for. A spell or visual the tables lack is a
// system message; a missing kit, effect name or object skips that piece. Main
// thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

class CGObject_C;
class CGUnit_C;
struct SpellRec;

// Target-block flags the visuals read.
#define SPELLVISUAL_TARGET_UNIT 0x2u
#define SPELLVISUAL_TARGET_SOURCE 0x20u
#define SPELLVISUAL_TARGET_DEST 0x40u
#define SPELLVISUAL_TARGET_OBJECTS 0x802u  // a unit or a game object

// Cast flags of the spell messages.
#define SPELLVISUAL_CAST_NO_PRECAST 0x1u      // the release plays its impacts at once
#define SPELLVISUAL_CAST_OBJECT_VISUAL 0x10u  // a game object's release

// Visual flags (SpellVisual column 15).
#define SPELLVISUAL_FLAG_POINT_MISSILES 0x1u    // per-target missiles for spells aimed at a point
#define SPELLVISUAL_FLAG_INSTANT_CAST_KIT 0x2u  // the active player's instant spell plays its cast kit at start

// Cast-stop kinds.
#define SPELLVISUAL_STOP_RESULT 0u
#define SPELLVISUAL_STOP_CANCEL 1u
#define SPELLVISUAL_STOP_FAILURE 2u
// A failure of this code leaves the channel's visual to the unit.
#define SPELLVISUAL_STOP_REASON_CHANNEL 25u

// What of a cast's target block the visuals read.
struct SPELLVISUALTARGETS {
  uint32_t targetFlags;
  uint64_t unitTarget;
  NQuorrel::C3Vector source;
  NQuorrel::C3Vector destination;
};

// A cast starts: the caster's cast (and fizzle timer) for the cast time, its
// precast kit, or for an instant spell of the active player possibly its cast kit.
// Nothing for a null caster or one that is not a unit.
void SpellVisualOnCastStart(uint32_t spell, const SPELLVISUALTARGETS* targets, CGObject_C* caster, uint32_t castTimeMs);
// A cast ends with a kind (SPELLVISUAL_STOP_*) and a reason (a failure's code).
void SpellVisualOnCastStop(uint32_t spell, CGObject_C* caster, uint32_t kind, uint32_t reason);
// A unit's spell goes off on its hit targets, then on its missed ones (their
// reasons adjusted in place: a hand holding nothing displayable becomes 9).
void SpellVisualOnCastGoHits(const SpellRec* spell, const SPELLVISUALTARGETS* targets, CGUnit_C* caster,
                             const uint64_t* hits, uint32_t hitCount, uint32_t itemDisplayId,
                             uint32_t itemInventoryType, uint32_t castFlags);
void SpellVisualOnCastGoMisses(const SpellRec* spell, const SPELLVISUALTARGETS* targets, CGUnit_C* caster,
                               const uint64_t* misses, uint8_t* missReasons, uint32_t missCount, uint32_t itemDisplayId,
                               uint32_t itemInventoryType, uint32_t castFlags);
// A caster that is not a unit (a game object): impacts on the hit list's units and
// the location impact (unless skipLocation).
void SpellVisualOnCastGo(uint32_t spell, const SPELLVISUALTARGETS* targets, CGObject_C* caster, const uint64_t* guids,
                         uint32_t count, bool skipLocation, bool hitList);
// Queues the missiles of a release on the caster (16 words of the visual); the
// unit launches them when its cast animation releases them. missReasons null:
// every target was hit.
void SpellVisualLaunchMissiles(CGUnit_C* caster, const SpellRec* spell, const int32_t visual[16],
                               uint32_t itemDisplayId, uint32_t itemInventoryType, const SPELLVISUALTARGETS* targets,
                               const uint64_t* guids, uint32_t count, const uint8_t* missReasons);

// The visual's location impact at to: at once for a speed not above 0, else when
// a missile of that speed from from would arrive.
void SpellVisualQueueLocationImpact(const NQuorrel::C3Vector& from, const NQuorrel::C3Vector& to,
                                    const int32_t visual[16], float speed);
// The effect name standing at the point and the kit's sound there.
void SpellVisualPlayLocationImpact(uint32_t effectNameId, const NQuorrel::C3Vector& point, uint32_t kitId);
// Plays every location impact due by now (tick ms); frees every pending one; the
// allocator's leak report and release (shutdown).
void SpellVisualUpdateLocationImpacts(uint32_t now);
void SpellVisualFreeLocationImpacts();
void SpellVisualDestroyLocationImpacts();
uint32_t SpellVisualPendingLocationImpacts();

// One of the spell's effects applies aura 36 or 56: no impact kit plays.
bool SpellSkipsImpactKit(const SpellRec* spell);
// Every effect is 6, 27 or 35 (auras).
bool SpellHasOnlyAuraEffects(const SpellRec* spell);
