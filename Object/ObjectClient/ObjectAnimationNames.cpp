/*
 * Holds the constant name tables and picks among them by type mask, handing out a pointer and a
 * count rather than a copy. ObjectModelCreateOptions puts the chosen lists into a model's creation
 * options, and CGObject_C uses the same lists to name animations and bones in its messages. The
 * position of a name is its id, so the tables, the header's counts and the type bits have to
 * change together.
 */
#include "ObjectAnimationNames.h"

namespace {

// The animation vocabularies by object type: the index is the animation id the
// objects ask for, the name the sequence a model file gives it.
const char* const kGameObjectAnimations[] = {"Stand",   "Spawn",   "Closed",    "Open",    "Opened",
                                             "Close",   "Destroy", "Destroyed", "Rebuild", "Custom0",
                                             "Custom1", "Custom2", "Custom3",   "Despawn"};
const char* const kDynamicObjectAnimations[] = {"Stand", "Hold", "Decay"};
// Ids follow position from 0, so "Stand" is 0 and "Death" is 1; inserting or reordering a name
// shifts the ids after it. Some names also occur in the shorter lists under other ids: "Hold" is 1
// for a dynamic object but sits near the end here.
const char* const kAnimations[] = {
    "Stand",
    "Death",
    "Spell",
    "Stop",
    "Walk",
    "Run",
    "Dead",
    "Rise",
    "StandWound",
    "CombatWound",
    "CombatCritical",
    "ShuffleLeft",
    "ShuffleRight",
    "Walkbackwards",
    "Stun",
    "HandsClosed",
    "AttackUnarmed",
    "Attack1H",
    "Attack2H",
    "Attack2HL",
    "ParryUnarmed",
    "Parry1H",
    "Parry2H",
    "Parry2HL",
    "ShieldBlock",
    "ReadyUnarmed",
    "Ready1H",
    "Ready2H",
    "Ready2HL",
    "ReadyBow",
    "Dodge",
    "SpellPrecast",
    "SpellCast",
    "SpellCastArea",
    "NPCWelcome",
    "NPCGoodbye",
    "Block",
    "JumpStart",
    "Jump",
    "JumpEnd",
    "Fall",
    "SwimIdle",
    "Swim",
    "SwimLeft",
    "SwimRight",
    "SwimBackwards",
    "AttackBow",
    "FireBow",
    "ReadyRifle",
    "AttackRifle",
    "Loot",
    "ReadySpellDirected",
    "ReadySpellOmni",
    "SpellCastDirected",
    "SpellCastOmni",
    "BattleRoar",
    "ReadyAbility",
    "Special1H",
    "Special2H",
    "ShieldBash",
    "EmoteTalk",
    "EmoteEat",
    "EmoteWork",
    "EmoteUseStanding",
    "EmoteTalkExclamation",
    "EmoteTalkQuestion",
    "EmoteBow",
    "EmoteWave",
    "EmoteCheer",
    "EmoteDance",
    "EmoteLaugh",
    "EmoteSleep",
    "EmoteSitGround",
    "EmoteRude",
    "EmoteRoar",
    "EmoteKneel",
    "EmoteKiss",
    "EmoteCry",
    "EmoteChicken",
    "EmoteBeg",
    "EmoteApplaud",
    "EmoteShout",
    "EmoteFlex",
    "EmoteShy",
    "EmotePoint",
    "Attack1HPierce",
    "Attack2HLoosePierce",
    "AttackOff",
    "AttackOffPierce",
    "Sheath",
    "HipSheath",
    "Mount",
    "RunRight",
    "RunLeft",
    "MountSpecial",
    "Kick",
    "SitGroundDown",
    "SitGround",
    "SitGroundUp",
    "SleepDown",
    "Sleep",
    "SleepUp",
    "SitChairLow",
    "SitChairMed",
    "SitChairHigh",
    "LoadBow",
    "LoadRifle",
    "AttackThrown",
    "ReadyThrown",
    "HoldBow",
    "HoldRifle",
    "HoldThrown",
    "LoadThrown",
    "EmoteSalute",
    "KneelStart",
    "KneelLoop",
    "KneelEnd",
    "AttackUnarmedOff",
    "SpecialUnarmed",
    "StealthWalk",
    "StealthStand",
    "Knockdown",
    "EatingLoop",
    "UseStandingLoop",
    "ChannelCastDirected",
    "ChannelCastOmni",
    "Whirlwind",
    "Birth",
    "UseStandingStart",
    "UseStandingEnd",
    "CreatureSpecial",
    "Drown",
    "Drowned",
    "FishingCast",
    "FishingLoop",
    "Fly",
    "EmoteWorkNoSheathe",
    "EmoteStunNoSheathe",
    "EmoteUseStandingNoSheathe",
    "SpellSleepDown",
    "SpellKneelStart",
    "SpellKneelLoop",
    "SpellKneelEnd",
    "Sprint",
    "InFlight",
    "Spawn",
    "Close",
    "Closed",
    "Open",
    "Opened",
    "Destroy",
    "Destroyed",
    "Rebuild",
    "Custom0",
    "Custom1",
    "Custom2",
    "Custom3",
    "Despawn",
    "Hold",
    "Decay",
    "BowPull",
    "BowRelease",
    "ShipStart",
    "ShipMoving",
    "ShipStop",
    "GroupArrow",
    "Arrow",
    "CorpseArrow",
    "GuideArrow",
    "Sway",
};
// 27 names, ids 0 to 26, with "Root" last. The length is taken from the array itself, so adding a
// name needs no count elsewhere.
const char* const kKeyBones[] = {
    "ArmL",          "ArmR",         "ShoulderL",     "ShoulderR",    "SpineLow",    "Waist",  "Head",
    "Jaw",           "IndexFingerR", "MiddleFingerR", "PinkyFingerR", "RingFingerR", "ThumbR", "IndexFingerL",
    "MiddleFingerL", "PinkyFingerL", "RingFingerL",   "ThumbL",       "$BTH",        "$CSR",   "$CSL",
    "_Breath",       "_Name",        "_NameMount",    "$CHD",         "$CCH",        "Root"};
const char* const kCameras[] = {"Portrait", "Paperdoll"};

// ObjectAnimationCount checks requests against the header's constants while the names come from
// these arrays. If the two differed, a valid id could be refused or an accepted one have no name.
// The check covers length only, not order.
static_assert(sizeof(kGameObjectAnimations) / sizeof(*kGameObjectAnimations) == OBJECT_GAMEOBJECT_ANIMATIONS &&
                  sizeof(kDynamicObjectAnimations) / sizeof(*kDynamicObjectAnimations) ==
                      OBJECT_DYNAMICOBJECT_ANIMATIONS &&
                  sizeof(kAnimations) / sizeof(*kAnimations) == OBJECT_ANIMATIONS,
              "the counts in the header name every list's length");

// ObjectAnimationCount in the header tests the same two bits as plain numbers, so a change here
// must be made there too.
constexpr uint32_t kGameObjectBit = 0x20;
constexpr uint32_t kDynamicObjectBit = 0x40;

// N is deduced from the array's type, so the count always matches the table. Passing a plain
// pointer would not compile.
template <uint32_t N>
OBJECTNAMELIST List(const char* const (&names)[N]) {
  return {names, N};
}

bool OwnVocabulary(uint32_t typeMask) { return typeMask & (kGameObjectBit | kDynamicObjectBit); }

}  // namespace

// The game object bit is tested first, in the same order as ObjectAnimationCount, so a mask with
// both bits gets the same list from each. Mask 0x21 gives 14 names, 0x41 gives 3 and 0x09 gives
// 170.
OBJECTNAMELIST ObjectAnimationNames(uint32_t typeMask) {
  if (typeMask & kGameObjectBit) return List(kGameObjectAnimations);
  if (typeMask & kDynamicObjectBit) return List(kDynamicObjectAnimations);
  return List(kAnimations);
}

// An empty list also steers ObjectModelCreateOptions, which sets both the bone-name and
// camera-name flags from the bone count alone. Bones and cameras must therefore be present or
// absent for the same types.
OBJECTNAMELIST ObjectKeyBoneNames(uint32_t typeMask) {
  return OwnVocabulary(typeMask) ? OBJECTNAMELIST{nullptr, 0} : List(kKeyBones);
}

OBJECTNAMELIST ObjectCameraNames(uint32_t typeMask) {
  return OwnVocabulary(typeMask) ? OBJECTNAMELIST{nullptr, 0} : List(kCameras);
}

// Takes no type mask, so it answers from the shared list whatever the object is. Index 26 gives
// "Root"; 27 gives "", which ReportMissingItem can still print as a string.
const char* ObjectKeyBoneName(uint32_t index) {
  return index < sizeof(kKeyBones) / sizeof(kKeyBones[0]) ? kKeyBones[index] : "";
}
