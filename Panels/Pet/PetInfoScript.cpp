// The pet bar's and the pet status window's script functions.
#include <cstring>

#include "Base/CDataStore.h"
#include "CursorContents.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUIServices.h"
#include "GameUITarget.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "Os/OsTime.h"
#include "PetInfoInternal.h"
#include "SStr.h"
#include "ScriptEventIds.h"
#include "SpellCooldowns.h"

namespace {

const uint32_t kErrNoPet = 233;
const uint32_t kErrNotYourPet = 234;
const uint32_t kErrPetNotRenameable = 235;
const uint32_t kErrNullPetName = 236;
const uint32_t kFlagRenameable = 0x10;
const uint32_t kFlagAbandonable = 0x20;
// The longest name sent, in bytes; Script_PetRename adds one for the terminator and cuts what is
// longer.
const uint32_t kPetNameChars = 47;
// These are word indexes into the pet's m_obj, so they have to follow the unit field layout; 6 +
// 19 reads word 25.
const uint32_t kUnitFieldPower5 = 6 + 19;
const uint32_t kUnitFieldPetExperience = 6 + 135;
const uint32_t kUnitFieldPetNextLevelExp = 6 + 136;
const uint32_t kUnitTrainingPoints = 6 + 143;

// The 0-based slot of a 1-based argument; the usage error for a non-number.
int64_t SlotArg(lua_State* L, const char* usage) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", usage);
  double index = FrameScriptApi_ToNumber(L, 1);
  // The bounds are tested before the cast because converting a double that does not fit is
  // undefined. A NaN fails both comparisons and gives -1. Index 1 gives slot 0 and index 10 slot
  // 9.
  return index > -1e12 && index < 1e12 ? int64_t(index) - 1 : -1;
}

// As SlotArg, with the invalid-slot error outside 1-10.
uint32_t CheckedSlot(lua_State* L, const char* usage, const char* invalid) {
  int64_t slot = SlotArg(L, usage);
  // Callers index the action words with the result unchecked, so they count on
  // FrameScriptApi_Error not returning.
  if (slot < 0 || slot >= int64_t(PET_NUM_ACTIONS)) FrameScriptApi_Error(L, "%s", invalid);
  return uint32_t(slot);
}

// The pet's unit when it has a pet window.
CGUnit_C* WindowPet() { return g_petInfo.hasPetWindow ? PetInfoUnit() : nullptr; }

// Narrower than PetInfoIsPlayerOrOwnPet: a creature the player only charms fails, so it reports as
// neither renameable nor abandonable. A null pet gives false.
bool SummonedByPlayer(const CGUnit_C* pet) {
  return pet && PetInfoFieldGuid(pet, UNIT_FIELD_SUMMONEDBY) == ClntObjMgrGetActivePlayer();
}

const char* SpellIconPath(int32_t icon) {
  const SpellIconRec* rec = g_spellIconDB.GetRecord(icon);
  return rec ? rec->m_col1 : nullptr;
}

// What the cursor holds goes to the slot (a pet spell, a pet action); true when the
// cursor held anything, which is then cleared.
bool ExchangeWithCursor(uint32_t slot, bool pickup) {
  // Everything the cursor holds is read before CursorClear, which would otherwise lose it.
  uint32_t kind = CursorGetKind();
  uint32_t spell = kind == CURSOR_PETSPELL ? CursorGetSpellSlot() : 0;
  uint32_t action = CursorGetPetAction();
  if (kind != CURSOR_EMPTY) CursorClear(true);
  // The id field of an action word has 16 bits, so a larger spell number cannot be placed. The
  // cursor is cleared all the same, and the result is true.
  if (spell && spell <= 0xFFFF) {
    PetPlaceAction(PET_TYPE_SPELL << 24 | spell, slot);
  } else if (action) {
    PetPlaceAction(action, slot);
  } else if (kind == CURSOR_EMPTY && pickup && g_petInfo.pet) {
    // Reached only with an empty cursor and pickup set: the slot's action now goes onto the
    // cursor.
    uint32_t word = g_petInfo.actions[slot];
    uint32_t type = PET_ACTION_TYPE(word);
    if (type == PET_TYPE_SPELL && PET_ACTION_ID(word)) {
      CursorPickupSpell(PET_ACTION_ID(word), true);
      // The spell leaves its slot at once: 0xC1000123 becomes 0xC1000000, a spell word with id 0,
      // and PetSetAction tells the server.
      PetSetAction(slot, word & 0xFFFF0000u, true);
    } else if (type >= 2 && type <= 7) {
      // These actions stay in their slot while the cursor carries them. PetSetAction would refuse
      // to empty a mode or order slot, and it exchanges the two slots when the action is put down
      // elsewhere.
      CursorPickupPetAction(word);
    }
  }
  return kind != CURSOR_EMPTY;
}

int Script_PetHasActionBar(lua_State* L) {
  FrameScriptApi_PushFlag(L, g_petInfo.pet != 0);
  return 1;
}

// Gives as many results as a filled slot does, so scripts can unpack both alike.
int PushEmptyAction(lua_State* L) {
  for (int i = 0; i < 7; ++i) FrameScriptApi_PushNil(L);
  return 7;
}

// The seven results are name, second text, texture, a 1 when name and texture are tokens, the
// active flag, autocast allowed and autocast on. Spells leave the fourth and fifth nil; a slot out
// of range, an empty slot or no pet gives seven nils.
int Script_GetPetActionInfo(lua_State* L) {
  int64_t slot = SlotArg(L, "Usage: GetPetActionInfo(index)");
  if (slot < 0 || slot >= int64_t(PET_NUM_ACTIONS) || !g_petInfo.pet) return PushEmptyAction(L);
  uint32_t word = g_petInfo.actions[slot];
  uint32_t type = PET_ACTION_TYPE(word), id = PET_ACTION_ID(word);
  // Types 1 to 5 are all looked up as spells, here as in PetInfoCommand.
  if (type >= 1 && type <= 5) {
    const SpellRec* spell = g_spellDB.GetRecord(int32_t(id));
    if (!spell) return PushEmptyAction(L);
    FrameScriptApi_PushString(L, spell->m_col111[PetInfoLocale()]);
    FrameScriptApi_PushString(L, spell->m_col120[PetInfoLocale()]);
    FrameScriptApi_PushStringOrNil(L, SpellIconPath(PetInfoHasCancellableAura(id) ? spell->m_col109 : spell->m_col108));
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
  } else if (type == PET_TYPE_MODE || type == PET_TYPE_ORDER) {
    const char* token = type == PET_TYPE_MODE ? PetGetModeToken(id) : PetGetOrderToken(id);
    if (!token) return PushEmptyAction(L);
    char name[64], texture[64];
    // Mode 1 gives PET_MODE_DEFENSIVE and PET_DEFENSIVE_TEXTURE; order 1 gives PET_ACTION_FOLLOW
    // and PET_FOLLOW_TEXTURE.
    SStrPrintf(name, sizeof(name), type == PET_TYPE_MODE ? "PET_MODE_%s" : "PET_ACTION_%s", token);
    SStrPrintf(texture, sizeof(texture), "PET_%s_TEXTURE", token);
    FrameScriptApi_PushString(L, name);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushString(L, texture);
    FrameScriptApi_PushNumber(L, 1);
    // With a mode word of 0x0102, mode 2 and order 1 are active. The order is compared with
    // everything above byte 0, so higher bytes must be zero for a match.
    bool active = type == PET_TYPE_MODE ? (g_petInfo.modeWord & 0xFF) == id : (g_petInfo.modeWord >> 8) == id;
    FrameScriptApi_PushFlag(L, active);
  } else {
    return PushEmptyAction(L);
  }
  FrameScriptApi_PushFlag(L, (word & PET_AUTOCAST_ALLOWED) != 0);
  FrameScriptApi_PushFlag(L, (word & PET_AUTOCAST_ON) != 0);
  return 7;
}

int Script_GetPetActionCooldown(lua_State* L) {
  int64_t slot = SlotArg(L, "Usage: GetPetActionCooldown(index)");
  // A slot out of range is read as an empty word, which has type 0, so the results are zeros and
  // no error is raised.
  uint32_t word = slot >= 0 && slot < int64_t(PET_NUM_ACTIONS) ? g_petInfo.actions[slot] : 0;
  uint32_t type = PET_ACTION_TYPE(word);
  uint32_t duration = 0, start = 0;
  int32_t enabled = 0;
  if (type >= 1 && type <= 5) SpellGetCooldown(PET_ACTION_ID(word), true, &duration, &start, &enabled);
  // Start and duration are scaled by a thousandth for the scripts: 1500 becomes 1.5.
  FrameScriptApi_PushNumber(L, start * 0.001);
  FrameScriptApi_PushNumber(L, duration * 0.001);
  FrameScriptApi_PushNumber(L, enabled);
  return 3;
}

int Script_PickupPetAction(lua_State* L) {
  uint32_t slot = CheckedSlot(L, "Usage: PickupPetAction(index)", "Invalid slot in PickupPetAction");
  ExchangeWithCursor(slot, true);
  return 0;
}

int Script_TogglePetAutocast(lua_State* L) {
  uint32_t slot = CheckedSlot(L, "Usage: TogglePetAutocast(index)", "Invalid slot in TogglePetAutocast");
  // The first slot skips the exchange and toggles even with a full cursor. On the others, a held
  // cursor is put down or cleared and the toggle does not happen.
  if (slot == 0 || !ExchangeWithCursor(slot, false)) PetInfoToggleAutocast(slot);
  return 0;
}

int Script_CastPetAction(lua_State* L) {
  uint32_t slot = CheckedSlot(L, "Usage: CastPetAction(index)", "Invalid slot in CastPetAction");
  // As with the toggle, a full cursor turns the click into a placement, except on the first slot,
  // which runs its action regardless.
  if (slot != 0 && ExchangeWithCursor(slot, false)) return 0;
  if (!g_petInfo.pet) return 0;
  PetInfoCommand(g_petInfo.actions[slot], GameUIGetTarget());
  GameUIPlayUISound("GAMEABILITYACTIVATE");
  return 0;
}

// Builds the same word a bar slot would hold: order 1 is 0x07000001. Without a pet nothing
// happens. The script functions below pass ids that follow the token order in PetInfo.cpp.
int Command(uint32_t type, uint32_t id, uint64_t target) {
  if (g_petInfo.pet) PetInfoCommand(type << 24 | id, target);
  return 0;
}

int Script_PetPassiveMode(lua_State*) { return Command(PET_TYPE_MODE, 0, 0); }
int Script_PetDefensiveMode(lua_State*) { return Command(PET_TYPE_MODE, 1, 0); }
int Script_PetAggressiveMode(lua_State*) { return Command(PET_TYPE_MODE, 2, 0); }
int Script_PetWait(lua_State*) { return Command(PET_TYPE_ORDER, 0, 0); }
int Script_PetFollow(lua_State*) { return Command(PET_TYPE_ORDER, 1, 0); }
// The one order here that passes the player's target; PetInfoCommand refuses it when there is none
// or it may not be attacked.
int Script_PetAttack(lua_State*) { return Command(PET_TYPE_ORDER, 2, GameUIGetTarget()); }

int Script_PetDismiss(lua_State*) {
  // Command also tests for a pet, but the event below must not fire without one either.
  if (!g_petInfo.pet) return 0;
  Command(PET_TYPE_ORDER, 3, 0);
  FrameScript_SignalEventArgs(EVENT_PET_DISMISS_START, "%d", 10000);
  return 0;
}

// Only sends the request; g_petInfo keeps the pet until PetSetPet is called with another.
int Script_PetAbandon(lua_State*) {
  if (!g_petInfo.pet) return 0;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_PET_ABANDON)).Put64(g_petInfo.pet);
  msg.Finalize();
  GameUISend(&msg);
  return 0;
}

// The checks run from pet to name and the first that fails picks the one error shown, so an empty
// name is reported only for a pet that could be renamed. An argument that is not a string counts
// as no name.
int Script_PetRename(lua_State* L) {
  const char* name = FrameScriptApi_IsString(L, 1) ? FrameScriptApi_ToString(L, 1) : nullptr;
  CGUnit_C* pet = PetInfoUnit();
  if (!pet) {
    DisplayGameError(kErrNoPet);
  } else if (!SummonedByPlayer(pet)) {
    DisplayGameError(kErrNotYourPet);
  } else if (!(pet->m_obj[UNIT_FIELD_FLAGS] & kFlagRenameable)) {
    DisplayGameError(kErrPetNotRenameable);
  } else if (!name || !*name) {
    DisplayGameError(kErrNullPetName);
  } else {
    char cut[kPetNameChars + 1];
    SStrCopy(cut, name, sizeof(cut));
    CDataStore msg;
    msg.Put32(uint32_t(CMSG_PET_RENAME)).Put64(g_petInfo.pet).PutString(cut);
    msg.Finalize();
    GameUISend(&msg);
  }
  return 0;
}

int Script_PetCanBeAbandoned(lua_State* L) {
  CGUnit_C* pet = PetInfoUnit();
  // SummonedByPlayer is false for null, so the flags are read only when there is a pet.
  FrameScriptApi_PushFlag(L, SummonedByPlayer(pet) && (pet->m_obj[UNIT_FIELD_FLAGS] & kFlagAbandonable));
  return 1;
}

int Script_PetCanBeRenamed(lua_State* L) {
  CGUnit_C* pet = PetInfoUnit();
  FrameScriptApi_PushFlag(L, SummonedByPlayer(pet) && (pet->m_obj[UNIT_FIELD_FLAGS] & kFlagRenameable));
  return 1;
}

int Script_GetPetTimeRemaining(lua_State* L) {
  if (!g_petInfo.hasExpiry) {
    FrameScriptApi_PushNil(L);
    return 1;
  }
  // The unsigned difference read as signed survives the tick counter's wrap: expiry 0x10 with the
  // clock at 0xFFFFFFF0 leaves 32. A pet past its end gives 0, while nil means it has no end.
  int32_t left = int32_t(g_petInfo.expiry - OsGetTickCount());
  FrameScriptApi_PushNumber(L, left > 0 ? left : 0);
  return 1;
}

int Script_HasPetUI(lua_State* L) {
  // Works the answer out afresh, where WindowPet uses the flag stored when the pet last changed.
  FrameScriptApi_PushFlag(L, PetInfoIsPlayerOrOwnPet(PetInfoUnit()));
  return 1;
}

int Script_GetPetLoyalty(lua_State* L) {
  CGUnit_C* pet = WindowPet();
  // The loyalty record's id is byte 1 of the field: 0x00000300 reads record 3.
  const PetLoyaltyRec* rec =
      pet ? g_petLoyaltyDB.GetRecord(int32_t(pet->m_obj[UNIT_FIELD_BYTES_1] >> 8 & 0xFF)) : nullptr;
  FrameScriptApi_PushStringOrNil(L, rec ? rec->m_col1[PetInfoLocale()] : nullptr);
  return 1;
}

// One field packs both results, the upper half first: 0x000A0003 gives 10 and then 3. Without a
// pet window both are 0.
int Script_GetPetTrainingPoints(lua_State* L) {
  CGUnit_C* pet = WindowPet();
  uint32_t points = pet ? pet->m_obj[kUnitTrainingPoints] : 0;
  FrameScriptApi_PushNumber(L, points >> 16);
  FrameScriptApi_PushNumber(L, points & 0xFFFF);
  return 2;
}

int Script_GetPetExperience(lua_State* L) {
  CGUnit_C* pet = WindowPet();
  FrameScriptApi_PushNumber(L, pet ? pet->m_obj[kUnitFieldPetExperience] : 0);
  FrameScriptApi_PushNumber(L, pet ? pet->m_obj[kUnitFieldPetNextLevelExp] : 0);
  return 2;
}

// The integer column carries a float's bit pattern, so it is copied bit by bit; 0x3F800000 gives
// 1.0, where a plain cast would convert the number.
float FloatColumn(int32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

int Script_GetPetHappiness(lua_State* L) {
  CGUnit_C* pet = WindowPet();
  const PetPersonalityRec* rec = pet ? g_petPersonalityDB.GetRecord(int32_t(pet->GetPetPersonalityId())) : nullptr;
  // A pet whose personality has no record uses record 1.
  if (pet && !rec) rec = g_petPersonalityDB.GetRecord(1);
  uint32_t level = 0;
  if (rec) {
    // The level is the count of limits reached in a row, up to three. With limits 0, 100 and 200,
    // a value of 150 gives level 2. The comparison is made in 64 bits so that a negative limit is
    // not taken for a huge unsigned one.
    uint32_t happiness = pet->m_obj[kUnitFieldPower5];
    while (level < 3 && int64_t(happiness) >= rec->m_col10[level]) ++level;
  }
  // Covers no pet, no record and a value below the first limit. It also keeps level - 1 below from
  // becoming a negative index.
  if (!level) {
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNumber(L, 100);
    FrameScriptApi_PushNumber(L, 0);
    return 3;
  }
  FrameScriptApi_PushNumber(L, level);
  // The column holds a factor and the script gets a percentage: 1.25 becomes 125.
  FrameScriptApi_PushNumber(L, double(FloatColumn(rec->m_col13[level - 1])) * 100.0);
  FrameScriptApi_PushNumber(L, double(FloatColumn(rec->m_col16[level - 1])));
  return 3;
}

// The number of results varies: one name for each matching food type, none without a pet window.
int Script_GetPetFoodTypes(lua_State* L) {
  CGUnit_C* pet = WindowPet();
  return pet ? PetInfoPushFoodTypes(L, pet->GetCreatureFamily()) : 0;
}

int Script_GetPetIcon(lua_State* L) {
  // Needs only the pet's unit, not a pet window, unlike the food types above.
  CGUnit_C* pet = PetInfoUnit();
  const CreatureFamilyRec* rec = pet ? g_creatureFamilyDB.GetRecord(int32_t(pet->GetCreatureFamily())) : nullptr;
  FrameScriptApi_PushStringOrNil(L, rec ? rec->m_col17 : nullptr);
  return 1;
}

// Registering and unregistering both walk this table, so a function added here is covered by both;
// the count asserted below has to change with it.
const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"PetHasActionBar", Script_PetHasActionBar},
    {"GetPetActionInfo", Script_GetPetActionInfo},
    {"GetPetActionCooldown", Script_GetPetActionCooldown},
    {"PickupPetAction", Script_PickupPetAction},
    {"TogglePetAutocast", Script_TogglePetAutocast},
    {"CastPetAction", Script_CastPetAction},
    {"PetPassiveMode", Script_PetPassiveMode},
    {"PetDefensiveMode", Script_PetDefensiveMode},
    {"PetAggressiveMode", Script_PetAggressiveMode},
    {"PetWait", Script_PetWait},
    {"PetFollow", Script_PetFollow},
    {"PetAttack", Script_PetAttack},
    {"PetDismiss", Script_PetDismiss},
    {"PetAbandon", Script_PetAbandon},
    {"PetRename", Script_PetRename},
    {"PetCanBeAbandoned", Script_PetCanBeAbandoned},
    {"PetCanBeRenamed", Script_PetCanBeRenamed},
    {"GetPetTimeRemaining", Script_GetPetTimeRemaining},
    {"HasPetUI", Script_HasPetUI},
    {"GetPetLoyalty", Script_GetPetLoyalty},
    {"GetPetTrainingPoints", Script_GetPetTrainingPoints},
    {"GetPetExperience", Script_GetPetExperience},
    {"GetPetHappiness", Script_GetPetHappiness},
    {"GetPetFoodTypes", Script_GetPetFoodTypes},
    {"GetPetIcon", Script_GetPetIcon},
};
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 25, "the pet module has 25 script functions");

}  // namespace

void PetInfoRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void PetInfoUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
