// The unit's animation ids, bones and the questions on ids alone; the operations on
// a unit's animation words are CGUnit_C's (ObjectClasses.h). Ids are the
// AnimationData record ids 0..169. Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

class CGUnit_C;

#define MAXID_ANIMATIONDATAENUM 169u
#define ANIMATION_COUNT 170u

// The animation bones, each driving one animated object of the model.
enum {
  ANIMBONE_ROOT = 0,   // object 26, the whole model
  ANIMBONE_SPINE = 1,  // object 4, SpineLow
  ANIMBONE_RIGHT = 2,  // object 3, ShoulderR
  ANIMBONE_LEFT = 3,   // object 2, ShoulderL
  ANIMBONE_OWN = 4,    // as a request: the record's own bone
};

// AnimationData column 3.
#define ANIMFLAG_MOUNT 0x1u
#define ANIMFLAG_BONE_RIGHT 0x2u
#define ANIMFLAG_BONE_LEFT 0x4u   // as a request: dropped instead of queued when it loses
#define ANIMFLAG_BONE_SPINE 0x8u  // as a request: cuts a 0x20 animation short
#define ANIMFLAG_HURRY 0x20u      // sped up to finish while a request waits
#define ANIMFLAG_MOVE_SPEED 0x40u
#define ANIMFLAG_BLOCKS_MOVEMENT 0x80u
#define ANIMFLAG_NO_HEAD_LOOK 0x100u

// The ids the unit code names.
enum {
  ANIM_STAND = 0,
  ANIM_DEATH = 1,
  ANIM_STOP = 3,
  ANIM_WALK = 4,
  ANIM_RUN = 5,
  ANIM_DEAD = 6,
  ANIM_STAND_WOUND = 8,
  ANIM_COMBAT_WOUND = 9,
  ANIM_SHUFFLE_LEFT = 11,
  ANIM_SHUFFLE_RIGHT = 12,
  ANIM_WALK_BACKWARDS = 13,
  ANIM_PARRY_1H = 21,
  ANIM_PARRY_2H = 22,
  ANIM_PARRY_2HL = 23,
  ANIM_JUMP_START = 37,
  ANIM_JUMP = 38,
  ANIM_JUMP_END = 39,
  ANIM_FALL = 40,
  ANIM_SWIM_IDLE = 41,
  ANIM_SWIM = 42,
  ANIM_SWIM_LEFT = 43,
  ANIM_SWIM_RIGHT = 44,
  ANIM_SWIM_BACKWARDS = 45,
  ANIM_LOOT = 50,
  ANIM_SHEATH = 89,
  ANIM_HIP_SHEATH = 90,
  ANIM_MOUNT = 91,
  ANIM_MOUNT_SPECIAL = 94,
  ANIM_SIT_GROUND_DOWN = 96,
  ANIM_SIT_GROUND = 97,
  ANIM_SIT_GROUND_UP = 98,
  ANIM_SLEEP_DOWN = 99,
  ANIM_SLEEP = 100,
  ANIM_SLEEP_UP = 101,
  ANIM_SIT_CHAIR_LOW = 102,
  ANIM_SIT_CHAIR_MED = 103,
  ANIM_SIT_CHAIR_HIGH = 104,
  ANIM_LOAD_BOW = 105,
  ANIM_LOAD_RIFLE = 106,
  ANIM_HOLD_BOW = 109,
  ANIM_HOLD_RIFLE = 110,
  ANIM_HOLD_THROWN = 111,
  ANIM_LOAD_THROWN = 112,
  ANIM_KNEEL_START = 114,
  ANIM_KNEEL_LOOP = 115,
  ANIM_KNEEL_END = 116,
  ANIM_STEALTH_WALK = 119,
  ANIM_STEALTH_STAND = 120,
  ANIM_DROWN = 131,
  ANIM_DROWNED = 132,
  ANIM_FLY = 135,
  ANIM_SPRINT = 143,
};

// The model object each bone drives (bones 0..3; the whole model for any other).
inline uint32_t UnitAnimBoneObject(uint32_t bone) {
  static constexpr uint32_t kObjects[4] = {26, 4, 3, 2};
  return bone < 4 ? kObjects[bone] : kObjects[0];
}

// Inline: every request and sheath step asks them.
inline bool IsRangedAnimation(uint32_t a) {
  return a == 46 || a == 49 || a == 105 || a == 106 || a == 107 || a == 109 || a == 110 || a == 111 || a == 112;
}
inline bool IsThrownAnimation(uint32_t a) { return a == 107 || a == 111 || a == 112; }
inline bool IsLoadOrHoldAnimation(uint32_t a) { return a == 105 || a == 106 || (a >= 109 && a <= 112); }
inline bool IsLoadAnimation(uint32_t a) { return a == 105 || a == 106 || a == 112; }
inline bool IsRifleAnimation(uint32_t a) { return a == 49 || a == 106 || a == 110; }
inline bool IsDeathAnimation(uint32_t a) { return a == ANIM_DEATH || a == ANIM_DROWN || a == ANIM_DROWNED; }

// Debugging: the creature entry whose units report their animation decisions (-1
// every unit, -2 none), and the active player's target as the one debugged unit.
void UnitSetAnimDebugEntry(int32_t entry);
void UnitSetAnimDebugTarget();

// The model callbacks of a unit's model: an event tag at a position, and the end
// of an animation. The user value is the unit's GUID.
void UnitOnModelEvent(CGUnit_C* unit, const char* name, const NQuorrel::C3Vector& position, int32_t argument);
// Installs both callbacks on a unit's model (the display code calls it for each
// model it builds).
void UnitAnimationAttachModel(CGUnit_C* unit);
