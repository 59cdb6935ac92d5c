// The trainer window's state and the helpers its list, script functions and texts
// share. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "ClassTrainerFrame.h"

class CGPlayer_C;
class CGUnit_C;
struct SpellRec;

enum : int32_t {
  TRAINER_HEADER_SPELL = -1,
  TRAINER_KNOWN_TALENTS_HEADER = -1,
  TRAINER_STEP_HEADER = 1,
  TRAINER_LEARN_HEADER = 2,
};

enum : int32_t {
  TRAINER_EFFECT_CREATE_ITEM = 24,
  TRAINER_EFFECT_LEARN_SPELL = 36,
  TRAINER_EFFECT_SKILL_STEP = 44,
  TRAINER_EFFECT_ENCHANT_ITEM = 53,
  TRAINER_EFFECT_ENCHANT_ITEM_TEMP = 54,
  TRAINER_EFFECT_LEARN_PET_SPELL = 57,
};

enum : int32_t {
  TRAINER_ATTR_NEXT_RANGED = 0x02,
  TRAINER_ATTR_NEXT_SWING = 0x404,
  TRAINER_ATTR_RECIPE = 0x20,
  TRAINER_ATTR_PASSIVE = 0x40,
};

#define TRAINER_EFFECTS 3u
#define TRAINER_GREETING_CHARS 512u
// More services than any trainer sells: a longer list is cut (its memory is the server's).
#define TRAINER_MAX_SERVICES 1024u

struct TrainerSkillLineInfo {
  int32_t skillLineId;
  int32_t counters[TRAINER_SERVICE_STATES];
  int32_t shown;
  int32_t collapsed;
  int32_t allHavePointCost;
};

struct CLASSTRAINERSTATE {
  uint64_t trainer;
  int32_t trainerType;
  int32_t selectedSpell;
  // The services first, then one header entry per header; records are reused.
  TSGrowableArray<TrainerServiceInfo*> entries;
  uint32_t entryCount;
  uint32_t visibleCount;
  TSGrowableArray<TrainerSkillLineInfo*> headers;
  uint32_t headerCount;
  uint32_t typeFilter;
  uint32_t skillLineFilter;
  uint32_t expandedMask;
  char greeting[TRAINER_GREETING_CHARS];
};
extern CLASSTRAINERSTATE g_classTrainer;

// A header position's bit in the masks: positions above 31 share bits.
inline uint32_t ClassTrainerBit(uint32_t position) { return 1u << (position & 31u); }

// The active player's skill slot of a line: step, value and maximum (both with the
// permanent bonus).
struct TRAINERSKILLSLOT {
  int32_t step;
  int32_t value;
  int32_t maximum;
};
bool ClassTrainerFindSkill(const CGPlayer_C* player, int32_t skillLine, TRAINERSKILLSLOT* slot);

const char* ClassTrainerLocalized(const char* const columns[8]);
// The first effect that learns a spell (kind 36 or 57); -1 for none.
int32_t ClassTrainerLearnEffect(const SpellRec* spell);
// The first effect of a kind; -1 for none.
int32_t ClassTrainerFindEffect(const SpellRec* spell, int32_t kind);
// The unit of a GUID field pair of the player (null when 0 or not in view).
CGUnit_C* ClassTrainerFieldUnit(const CGPlayer_C* player, uint32_t field);
// The unit knows the spell or a higher rank of it.
bool ClassTrainerKnows(const CGUnit_C* unit, int32_t spell);
// The position of the header with that id; -1 for none.
int32_t ClassTrainerHeaderPosition(int32_t skillLine);
// The SkillLine display name of a header id; null without a row.
const char* ClassTrainerSkillLineName(int32_t skillLine);

// Applies the filters, sorts the entries again and fires TRAINER_UPDATE.
void ClassTrainerRefilter();
void ClassTrainerApplyFilters();
// Sends the purchase of the entry at a 0-based position when it is an available service.
void ClassTrainerBuyService(uint32_t position);
// Stores the spell id of the entry at a 0-based position (0 outside the list).
void ClassTrainerSelectService(int64_t position);

// The texts of a service (the second script unit).
int ClassTrainerScript_GetTrainerServiceIcon(struct lua_State* L);
int ClassTrainerScript_GetTrainerServiceDescription(struct lua_State* L);
int ClassTrainerScript_GetTrainerServiceStepIncrease(struct lua_State* L);
int ClassTrainerScript_GetTrainerServiceSpellStats(struct lua_State* L);
int ClassTrainerScript_GetTrainerServiceEffects(struct lua_State* L);
int ClassTrainerScript_GetTrainerServiceItemStats(struct lua_State* L);
// The taught spell of a service's spell (its learn effect's trigger), null for none.
const SpellRec* ClassTrainerTaughtSpell(const SpellRec* spell);
// The item record of a spell's created item from the cache; a miss asks for it and
// refreshes the list when it arrives.
const struct ItemStats_C* ClassTrainerItemRecord(int32_t item, int32_t spellId);
// The 0-based entry of a 1-based index argument; raises the usage text when it is
// not a number; null outside the list.
const TrainerServiceInfo* ClassTrainerServiceArg(struct lua_State* L, int arg, const char* usage);
