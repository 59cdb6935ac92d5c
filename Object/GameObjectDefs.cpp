/*
 * Answers lookups about game-object types and properties from two constant tables, by id, by name
 * or by position in a type's list. One table describes a property independently of any type; the
 * other gives each type an ordered list of property ids with the value range each has there. The
 * position in that list ties them together: GameObjectDefsGetPropertyIndex turns a property id
 * into a position, and GameObjectDefsGetPropertyByNumber turns a position back into an id. Nothing
 * is written at run time, so calls need no order and returned table pointers stay valid for the
 * whole program.
 */
#include "GameObjectDefs.h"

#include "SStr.h"

namespace {

// The row number is the property id, so rows must stay in the order of the PROP_ constants. A row
// inserted in the middle would shift the name, kind and flag of every later id.
struct PROPINFO {
  const char* name;
  uint32_t kind;
  // In the table this is 1 exactly for kinds 0 and 1, and 0 for the rest.
  uint32_t flag;
};

// Kind 0 the type, 1 true/false, 2 a number; the others name what the number refers to.
const PROPINFO s_propInfo[NUM_PROP] = {
    {"type", 0, 1},
    {"startOpen", 1, 1},
    {"startDestroyed", 1, 1},
    {"autoClose", 3, 0},
    {"open", 5, 0},
    {"questList", 6, 0},
    {"chestLoot", 7, 0},
    {"chestRestockTime", 2, 0},
    {"consumable", 1, 1},
    {"charges", 2, 0},
    {"spell", 8, 0},
    {"chairslots", 2, 0},
    {"chairheight", 2, 0},
    {"lootedEvent", 2, 0},
    {"spellFocusType", 2, 0},
    {"pageID", 9, 0},
    {"language", 2, 0},
    {"pageMaterial", 10, 0},
    {"highlight", 1, 1},
    {"floatingTooltip", 1, 1},
    {"questID", 16, 0},
    {"eventID", 17, 0},
    {"customAnim", 2, 0},
    {"cooldown", 2, 0},
    {"radius", 2, 0},
    {"minRestock", 2, 0},
    {"maxRestock", 2, 0},
    {"damageMin", 2, 0},
    {"damageMax", 2, 0},
    {"damageSchool", 2, 0},
    {"linkedTrap", 11, 0},
    {"level", 2, 0},
    {"startDelay", 2, 0},
    {"camera", 12, 0},
    {"casters", 2, 0},
    {"taxiPathID", 2, 0},
    {"moveSpeed", 2, 0},
    {"serverOnly", 1, 1},
    {"gossipID", 13, 0},
    {"animSpell", 8, 0},
    {"ritualPersistent", 1, 1},
    {"actionHouseID", 14, 0},
    {"creatureID", 15, 0},
    {"accelRate", 2, 0},
    {"startEventID", 17, 0},
    {"stopEventID", 17, 0},
    {"invisible", 1, 1},
};

// Values belong to the pair of type and property, not to the property alone: PROP_AUTO_CLOSE has
// step 0.1 and default 3 for a door, but step 1 and default 0 for a trap.
struct PROPENTRY {
  uint32_t propId;
  GAMEOBJECTPROPVALUES values;
};

struct OBJECTINFO {
  const char* name;
  // Counted by hand, so it must be changed together with the list. Slots beyond it are zero-filled
  // and would read as property 0, which is PROP_TYPE; loops must therefore stop here and not at
  // GAMEOBJECT_MAX_PROPERTIES.
  uint32_t numProperties;
  PROPENTRY properties[GAMEOBJECT_MAX_PROPERTIES];
};

// The default is an index into the two names: Flag(PROP_HIGHLIGHT, 1) starts as "true". The float
// range stays 0 and has no meaning for such a property.
constexpr PROPENTRY Flag(uint32_t prop, uint32_t defaultIndex) {
  return {prop, {1, {"false", "true"}, defaultIndex, 0.0f, 0.0f, 0.0f, 0.0f}};
}
// Both names are null here, so a reader has to test isFlag before using them. The step is 0 in
// some rows, PROP_LINKED_TRAP among them, so it cannot be used as a divisor untested.
constexpr PROPENTRY Number(uint32_t prop, float minimum, float maximum, float step, float defaultValue) {
  return {prop, {0, {nullptr, nullptr}, 0, minimum, maximum, step, defaultValue}};
}

// Rows follow GAMEOBJECT_TYPE, and the order inside a row is the order of the record's data words.
// Reordering a list changes how received records are read, even though the code still compiles.
const OBJECTINFO s_objectInfo[NUM_GAMEOBJECT_TYPE] = {
    {"door",
     3,
     {Flag(PROP_START_OPEN, 0), Number(PROP_OPEN, 0, 65535, 1, 0), Number(PROP_AUTO_CLOSE, 0, 65535, 0.1f, 3)}},
    {"button",
     4,
     {Flag(PROP_START_OPEN, 0), Number(PROP_OPEN, 0, 65535, 1, 0), Number(PROP_AUTO_CLOSE, 0, 65535, 0.1f, 3),
      Number(PROP_LINKED_TRAP, 0, 100000000, 0, 0)}},
    {"questgiver",
     5,
     {Number(PROP_OPEN, 0, 65535, 0, 0), Number(PROP_QUEST_LIST, 0, 65535, 1, 0),
      Number(PROP_PAGE_MATERIAL, 0, 65535, 1, 0), Number(PROP_GOSSIP_ID, 0, 65535, 1, 0),
      Number(PROP_CUSTOM_ANIM, 0, 4, 1, 0)}},
    {"chest",
     10,
     {Number(PROP_OPEN, 0, 65535, 0, 0), Number(PROP_CHEST_LOOT, 0, 65535, 1, 0),
      Number(PROP_CHEST_RESTOCK_TIME, 0, 1800000, 1, 30), Flag(PROP_CONSUMABLE, 0),
      Number(PROP_MIN_RESTOCK, 0, 65535, 1, 0), Number(PROP_MAX_RESTOCK, 0, 65535, 1, 0),
      Number(PROP_LOOTED_EVENT, 0, 65535, 1, 0), Number(PROP_LINKED_TRAP, 0, 100000000, 0, 0),
      Number(PROP_QUEST_ID, 0, 65535, 1, 0), Number(PROP_LEVEL, 0, 65535, 0, 0)}},
    {"binder", 0, {}},
    {"generic", 3, {Flag(PROP_FLOATING_TOOLTIP, 0), Flag(PROP_HIGHLIGHT, 1), Flag(PROP_SERVER_ONLY, 0)}},
    {"trap",
     10,
     {Number(PROP_OPEN, 0, 65535, 0, 0), Number(PROP_LEVEL, 0, 65535, 0, 0), Number(PROP_RADIUS, 0, 50, 1, 0),
      Number(PROP_SPELL, 0, 65535, 0, 0), Number(PROP_CHARGES, 0, 65535, 1, 1), Number(PROP_COOLDOWN, 0, 65535, 1, 0),
      Number(PROP_AUTO_CLOSE, 0, 65535, 1, 0), Number(PROP_START_DELAY, 0, 65535, 1, 0), Flag(PROP_SERVER_ONLY, 0),
      Flag(PROP_INVISIBLE, 0)}},
    {"chair", 2, {Number(PROP_CHAIR_SLOTS, 1, 5, 1, 1), Number(PROP_CHAIR_HEIGHT, 0, 2, 1, 1)}},
    {"spellFocus",
     4,
     {Number(PROP_SPELL_FOCUS_TYPE, 0, 65535, 0, 0), Number(PROP_RADIUS, 0, 50, 1, 10),
      Number(PROP_LINKED_TRAP, 0, 100000000, 0, 0), Flag(PROP_SERVER_ONLY, 0)}},
    {"text",
     3,
     {Number(PROP_PAGE_ID, 0, 10000, 1, 0), Number(PROP_LANGUAGE, 0, 10000, 1, 0),
      Number(PROP_PAGE_MATERIAL, 0, 65535, 1, 0)}},
    {"goober",
     10,
     {Number(PROP_OPEN, 0, 65535, 1, 0), Number(PROP_QUEST_ID, -1, 65535, 1, 0), Number(PROP_EVENT_ID, 0, 65535, 1, 0),
      Number(PROP_AUTO_CLOSE, 0, 65535, 0.1f, 3), Number(PROP_CUSTOM_ANIM, 0, 4, 1, 0), Flag(PROP_CONSUMABLE, 0),
      Number(PROP_COOLDOWN, 0, 65535, 1, 0), Number(PROP_PAGE_ID, 0, 10000, 1, 0),
      Number(PROP_LANGUAGE, 0, 10000, 1, 0), Number(PROP_PAGE_MATERIAL, 0, 65535, 1, 0)}},
    {"transport", 0, {}},
    {"areaDamage",
     6,
     {Number(PROP_OPEN, 0, 65535, 0, 0), Number(PROP_RADIUS, 0, 50, 1, 3), Number(PROP_DAMAGE_MIN, 0, 65535, 1, 0),
      Number(PROP_DAMAGE_MAX, 0, 65535, 1, 0), Number(PROP_DAMAGE_SCHOOL, 0, 65535, 1, 0),
      Number(PROP_AUTO_CLOSE, 0, 65535, 1, 0)}},
    {"camera",
     3,
     {Number(PROP_OPEN, 0, 65535, 1, 0), Number(PROP_CAMERA, 0, 65535, 1, 0), Number(PROP_EVENT_ID, 0, 65535, 1, 0)}},
    {"mapobject", 0, {}},
    {"moTransport",
     5,
     {Number(PROP_TAXI_PATH_ID, 0, 65535, 1, 0), Number(PROP_MOVE_SPEED, 1, 60, 1, 1),
      Number(PROP_ACCEL_RATE, 1, 20, 1, 1), Number(PROP_START_EVENT_ID, 0, 65535, 1, 0),
      Number(PROP_STOP_EVENT_ID, 0, 65535, 1, 0)}},
    {"duelFlag", 0, {}},
    {"fishingNode", 0, {}},
    {"ritual",
     4,
     {Number(PROP_CASTERS, 1, 5, 1, 1), Number(PROP_SPELL, 1, 65536, 1, 1), Number(PROP_ANIM_SPELL, 0, 65536, 1, 0),
      Flag(PROP_RITUAL_PERSISTENT, 0)}},
    {"mailbox", 0, {}},
    {"auctionHouse", 1, {Number(PROP_ACTION_HOUSE_ID, 0, 65535, 1, 0)}},
    {"guardPost", 2, {Number(PROP_CREATURE_ID, 0, 65535, 0, 0), Number(PROP_CHARGES, 0, 65535, 1, 1)}},
};

}  // namespace

// A linear search, at most ten steps. For a chest, PROP_LEVEL gives 9; for a door, whose list
// lacks it, the answer is -1.
int32_t GameObjectDefsGetPropertyIndex(uint32_t typeId, uint32_t propId) {
  // Both ids are tested before the table is touched. A negative number passed in becomes a huge
  // unsigned one and fails the same test.
  if (typeId >= NUM_GAMEOBJECT_TYPE || propId >= NUM_PROP) return -1;
  const OBJECTINFO& info = s_objectInfo[typeId];
  for (uint32_t n = 0; n < info.numProperties; ++n)
    if (info.properties[n].propId == propId) return int32_t(n);
  return -1;
}

const char* GameObjectDefsGetPropertyName(uint32_t propId) {
  return propId < NUM_PROP ? s_propInfo[propId].name : nullptr;
}

// 0 is also the kind of PROP_TYPE, so this result alone does not tell an unknown id from that
// property.
uint32_t GameObjectDefsGetPropertyKind(uint32_t propId) { return propId < NUM_PROP ? s_propInfo[propId].kind : 0; }

uint32_t GameObjectDefsGetPropertyFlag(uint32_t propId) { return propId < NUM_PROP ? s_propInfo[propId].flag : 0; }

int32_t GameObjectDefsGetPropertyId(const char* name) {
  // The name is tested in the loop condition, so a null name ends the loop at once and gives -1.
  for (uint32_t id = 0; name && id < NUM_PROP; ++id)
    if (!SStrCmpI(s_propInfo[id].name, name)) return int32_t(id);
  return -1;
}

// Matches the table's spelling, not the constants': "duelFlag" yields 16, which is
// GAMEOBJECT_TYPE_DUEL_ARBITER. The "UNKNOWN" that GameObjectDefsGetTypeName may return is no row,
// so it comes back as -1.
int32_t GameObjectDefsGetTypeId(const char* name) {
  for (uint32_t id = 0; name && id < NUM_GAMEOBJECT_TYPE; ++id)
    if (!SStrCmpI(s_objectInfo[id].name, name)) return int32_t(id);
  return -1;
}

const char* GameObjectDefsGetTypeName(uint32_t typeId) {
  return typeId < NUM_GAMEOBJECT_TYPE ? s_objectInfo[typeId].name : "UNKNOWN";
}

uint32_t GameObjectDefsGetNumProperties(uint32_t typeId) {
  return typeId < NUM_GAMEOBJECT_TYPE ? s_objectInfo[typeId].numProperties : 0;
}

int32_t GameObjectDefsGetPropertyByNumber(uint32_t typeId, uint32_t n) {
  // One test covers both arguments: an unknown type has 0 properties, so any n is refused before
  // typeId is used as an index.
  if (n >= GameObjectDefsGetNumProperties(typeId)) return -1;
  return int32_t(s_objectInfo[typeId].properties[n].propId);
}

const GAMEOBJECTPROPVALUES* GameObjectDefsGetPropertyValues(uint32_t typeId, uint32_t n) {
  if (n >= GameObjectDefsGetNumProperties(typeId)) return nullptr;
  return &s_objectInfo[typeId].properties[n].values;
}
