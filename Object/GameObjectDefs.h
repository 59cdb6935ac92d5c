// The game-object types and their properties: which property each of a server
// record's ten data words holds for each type, and each property's value range.
// Constant data; every lookup is pure. Ids arrive from server records, so the
// lookups are unsigned and answer -1 (or "UNKNOWN") for ids they do not know.
#pragma once

#include <cstdint>

#define NUM_PROP 47u
#define NUM_GAMEOBJECT_TYPE 22u
#define GAMEOBJECT_MAX_PROPERTIES 10u

enum GAMEOBJECT_TYPE : uint32_t {
  GAMEOBJECT_TYPE_DOOR = 0,
  GAMEOBJECT_TYPE_BUTTON = 1,
  GAMEOBJECT_TYPE_QUESTGIVER = 2,
  GAMEOBJECT_TYPE_CHEST = 3,
  GAMEOBJECT_TYPE_BINDER = 4,
  GAMEOBJECT_TYPE_GENERIC = 5,
  GAMEOBJECT_TYPE_TRAP = 6,
  GAMEOBJECT_TYPE_CHAIR = 7,
  GAMEOBJECT_TYPE_SPELL_FOCUS = 8,
  GAMEOBJECT_TYPE_TEXT = 9,
  GAMEOBJECT_TYPE_GOOBER = 10,
  GAMEOBJECT_TYPE_TRANSPORT = 11,
  GAMEOBJECT_TYPE_AREADAMAGE = 12,
  GAMEOBJECT_TYPE_CAMERA = 13,
  GAMEOBJECT_TYPE_MAP_OBJECT = 14,
  GAMEOBJECT_TYPE_MO_TRANSPORT = 15,
  GAMEOBJECT_TYPE_DUEL_ARBITER = 16,
  GAMEOBJECT_TYPE_FISHINGNODE = 17,
  GAMEOBJECT_TYPE_RITUAL = 18,
  GAMEOBJECT_TYPE_MAILBOX = 19,
  GAMEOBJECT_TYPE_AUCTIONHOUSE = 20,
  GAMEOBJECT_TYPE_GUARDPOST = 21,
};

enum GAMEOBJECT_PROP : uint32_t {
  PROP_TYPE = 0,
  PROP_START_OPEN = 1,
  PROP_START_DESTROYED = 2,
  PROP_AUTO_CLOSE = 3,
  PROP_OPEN = 4,
  PROP_QUEST_LIST = 5,
  PROP_CHEST_LOOT = 6,
  PROP_CHEST_RESTOCK_TIME = 7,
  PROP_CONSUMABLE = 8,
  PROP_CHARGES = 9,
  PROP_SPELL = 10,
  PROP_CHAIR_SLOTS = 11,
  PROP_CHAIR_HEIGHT = 12,
  PROP_LOOTED_EVENT = 13,
  PROP_SPELL_FOCUS_TYPE = 14,
  PROP_PAGE_ID = 15,
  PROP_LANGUAGE = 16,
  PROP_PAGE_MATERIAL = 17,
  PROP_HIGHLIGHT = 18,
  PROP_FLOATING_TOOLTIP = 19,
  PROP_QUEST_ID = 20,
  PROP_EVENT_ID = 21,
  PROP_CUSTOM_ANIM = 22,
  PROP_COOLDOWN = 23,
  PROP_RADIUS = 24,
  PROP_MIN_RESTOCK = 25,
  PROP_MAX_RESTOCK = 26,
  PROP_DAMAGE_MIN = 27,
  PROP_DAMAGE_MAX = 28,
  PROP_DAMAGE_SCHOOL = 29,
  PROP_LINKED_TRAP = 30,
  PROP_LEVEL = 31,
  PROP_START_DELAY = 32,
  PROP_CAMERA = 33,
  PROP_CASTERS = 34,
  PROP_TAXI_PATH_ID = 35,
  PROP_MOVE_SPEED = 36,
  PROP_SERVER_ONLY = 37,
  PROP_GOSSIP_ID = 38,
  PROP_ANIM_SPELL = 39,
  PROP_RITUAL_PERSISTENT = 40,
  PROP_ACTION_HOUSE_ID = 41,
  PROP_CREATURE_ID = 42,
  PROP_ACCEL_RATE = 43,
  PROP_START_EVENT_ID = 44,
  PROP_STOP_EVENT_ID = 45,
  PROP_INVISIBLE = 46,
};

// A property's value description within one type: a true/false property has two
// value names and a default index; any other a float range, a step and a default.
struct GAMEOBJECTPROPVALUES {
  uint32_t isFlag;
  const char* names[2];
  uint32_t defaultIndex;
  float minimum;
  float maximum;
  float step;
  float defaultValue;
};

// The data word of a property in a type's list, or -1 (unknown type or property,
// or a type whose list lacks it).
int32_t GameObjectDefsGetPropertyIndex(uint32_t typeId, uint32_t propId);
// By property id: the name, kind and flag; null or 0 beyond NUM_PROP.
const char* GameObjectDefsGetPropertyName(uint32_t propId);
uint32_t GameObjectDefsGetPropertyKind(uint32_t propId);
uint32_t GameObjectDefsGetPropertyFlag(uint32_t propId);
// Case-insensitive, first match in id order; -1 for none.
int32_t GameObjectDefsGetPropertyId(const char* name);
int32_t GameObjectDefsGetTypeId(const char* name);
// The type's name, "UNKNOWN" beyond the table.
const char* GameObjectDefsGetTypeName(uint32_t typeId);
// The number of properties of a type (0 beyond the table), the property id of the
// n-th (-1 beyond the list) and its value description (null beyond the list).
uint32_t GameObjectDefsGetNumProperties(uint32_t typeId);
int32_t GameObjectDefsGetPropertyByNumber(uint32_t typeId, uint32_t n);
const GAMEOBJECTPROPVALUES* GameObjectDefsGetPropertyValues(uint32_t typeId, uint32_t n);
