// The unit's spell visuals: the twelve attachment slots of aura and kit effects,
// the spell-procedure records and their types, the aura decays, and the spell
// failure codes the cast checks report. The operations are CGUnit_C's
// (ObjectClasses.h). Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"

class CGUnit_C;
struct SpellRec;
struct SpellVisualKitRec;

// Attachment kinds; the seven first are the ones kits name.
enum {
  UNITEFFECT_ATTACHBASE = 0,
  UNITEFFECT_ATTACHHEAD = 1,
  UNITEFFECT_ATTACHLEFTHAND = 2,
  UNITEFFECT_ATTACHRIGHTHAND = 3,
  UNITEFFECT_ATTACHNONE = 4,  // placed in the world at the unit, not attached
  UNITEFFECT_ATTACHBREATH = 5,
  UNITEFFECT_ATTACHCHEST = 6,
  NUM_UNITEFFECTATTACHPOINTS = 12,
};
#define UNITEFFECT_KIT_KINDS 7u
// The model link point of a kind; ATTACH_NONE for the world-placed kind.
#define ATTACH_NONE 0xFFFFFFFFu
uint32_t UnitEffectLinkPoint(uint32_t kind);

// The animation ids of a kit at or above this value mean none.
#define KIT_NO_ANIMATION 170

// Spell-procedure types (SpellVisualKit m_charProc).
enum {
  SPELL_PROCEDURE_CHAINEFFECT = 0,
  SPELL_PROCEDURE_COLOR = 1,
  SPELL_PROCEDURE_SCALE = 2,
  SPELL_PROCEDURE_EMISSIVE = 5,
  SPELL_PROCEDURE_SPELLVISUALCOLOR = 6,
  SPELL_PROCEDURE_WEAPONTRAIL = 8,
  SPELL_PROCEDURE_FISHINGLINE = 10,
  SPELL_PROCEDURE_FREEZEANIM = 11,
  SPELL_PROCEDURE_CHAINIMPACTS = 12,
  SPELL_PROCEDURE_COLORFADE = 13,
  NUM_SPELL_PROCEDURES = 14,
};
bool SpellProcedureHasHandler(uint32_t type);
// A kit's procedure parameter k (0..3) of procedure i (0..3).
float SpellKitProcParam(const SpellVisualKitRec* kit, uint32_t i, uint32_t k);

// One attachment slot: an effect model on the unit's model, or a world doodad.
struct UNITEFFECTSLOT {
  uint32_t spell;
  uint32_t effectId;
  HMODEL hModel;
  void* worldObj;  // the world placement of ObjectWorldAddObject
};

// One running procedure, in its unit's list of its type.
struct SPELLEFFECTDESC {
  uint32_t color;  // 0xAARRGGBB
  float target;
  uint32_t rampStart;
  uint32_t rampEnd;
  uint32_t fadeStart;
  uint32_t fadeEnd;   // 0: not fading
  float pulsePeriod;  // ms, 0: no pulse
  int32_t slot;       // aura slot, -1 for the channel
  uint32_t procIndex;
  uint32_t spell;
};
// The blend weight 0..1 at now, and a scale record's value.
float SpellEffectDescWeight(const SPELLEFFECTDESC& desc, uint32_t now);
float SpellEffectDescScale(const SPELLEFFECTDESC& desc, uint32_t now);

// A pending impact of a caster, applied when its model releases the spell.
struct IMPACTEFFECTDESC {
  uint64_t victim;
  uint64_t caster;
  const SpellVisualKitRec* impactKit;
  uint32_t spell;
};
struct DEFERREDPROCIMPACT {
  uint32_t spell;
  uint64_t victim;
  const SpellVisualKitRec* impactKit;
};
// A missile a cast sends to one target, collected on the caster until its cast
// animation releases it (the caster fills in the caster and the start).
struct MISSILESTRUCT {
  uint64_t caster;
  uint32_t spell;
  uint64_t target;  // 0: the missile flies to targetPoint
  NQuorrel::C3Vector start;
  NQuorrel::C3Vector targetPoint;
  float speed;  // world units per second
  uint32_t itemDisplayId;
  uint32_t itemInventoryType;  // 24 ammunition, 25 thrown weapon
  uint32_t missileEffect;      // SpellVisualEffectName id
  uint32_t impactKit;          // SpellVisualKit id
  uint32_t pathMode;           // 0 straight, 1 hugging the ground
  uint8_t hit;
  uint32_t missReason;  // when not hit
  uint32_t sound;       // a looping sound following the missile, 0 for none
};

// The effect model's completion callback of its sequence 0: sequence 1 follows.
int UnitOnEffectSequenceDone(HMODEL model, void* user);
// A copy of a unit's model readied for the interface: no effect attachments,
// white, opaque, no head or body looks.
void UnitResetModelForDisplay(HMODEL model);
// The record exists and its column 5 has 0x4 or 0x400.
bool SpellRecHasFlags404(const SpellRec* spell);
// The aura decays running, of every unit.
uint32_t UnitAuraDecayCount();

// Spell failure codes the cast checks report.
enum {
  SPELL_FAILED_AFFECTING_COMBAT = 0,
  SPELL_FAILED_ALREADY_HAVE_CHARM = 1,
  SPELL_FAILED_ALREADY_HAVE_SUMMON = 2,
  SPELL_FAILED_CASTER_AURASTATE = 12,
  SPELL_FAILED_CONFUSED = 15,
  SPELL_FAILED_DONT_REPORT = 16,
  SPELL_FAILED_FLEEING = 21,
  SPELL_FAILED_ITEM_NOT_READY = 29,
  SPELL_FAILED_MOVING = 35,
  SPELL_FAILED_NOT_MOUNTED = 45,
  SPELL_FAILED_NOT_READY = 46,
  SPELL_FAILED_NOT_SHAPESHIFT = 47,
  SPELL_FAILED_NOT_STANDING = 48,
  SPELL_FAILED_NOT_UNSHEATHED = 51,
  SPELL_FAILED_NO_MOUNTS_ALLOWED = 59,
  SPELL_FAILED_NO_PET = 60,
  SPELL_FAILED_NO_POWER = 61,
  SPELL_FAILED_ONLY_ABOVEWATER = 62,
  SPELL_FAILED_ONLY_DAYTIME = 63,
  SPELL_FAILED_ONLY_MOUNTED = 65,
  SPELL_FAILED_ONLY_NIGHTTIME = 66,
  SPELL_FAILED_ONLY_SHAPESHIFT = 68,
  SPELL_FAILED_ONLY_STEALTHED = 69,
  SPELL_FAILED_ONLY_UNDERWATER = 70,
  SPELL_FAILED_PACIFIED = 72,
  SPELL_FAILED_SILENCED = 76,
  SPELL_FAILED_STUNNED = 80,
};
// Game time from 05:30 up to 21:00.
bool GameTimeIsDaytime();
// One effect applies aura kind 78 (mounted).
bool SpellIsMountSpell(const SpellRec* spell);
