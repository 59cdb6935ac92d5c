// The active player's own values: money, guild, rest, chances, control and combo
// points.
#include "FrameScriptApi.h"
#include "GameUI.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "UnitScriptInternal.h"

using namespace unitscript;

namespace {

#define CLASS_ROGUE 4u
#define CLASS_DRUID 11u

// Goes through the active player's guid on every call, so nothing is cached between calls.
uint32_t Word(uint32_t word) { return PlayerWord(ClntObjMgrGetActivePlayerIfPresent(), word); }

// With no active player the chance reads as 0 and the player's words are not touched.
int Percent(lua_State* L, uint32_t word) {
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  return Number(L, player ? PlayerFloat(player, word) : 0.0);
}

}  // namespace

int Script_GetMoney(lua_State* L) { return Number(L, Word(PLAYERWORD_COINAGE)); }

int Script_IsInGuild(lua_State* L) { return FrameScriptApi_PushFlag(L, Word(PLAYERWORD_GUILDID) != 0); }

int Script_IsGuildLeader(lua_State* L) {
  // Rank 0 is the leader's, but it only counts beside a nonzero guild id: a rank word of 0 alone
  // proves nothing.
  return FrameScriptApi_PushFlag(L, Word(PLAYERWORD_GUILDID) != 0 && Word(PLAYERWORD_GUILDRANK) == 0);
}

int Script_IsResting(lua_State* L) { return FrameScriptApi_PushFlag(L, Word(PLAYERWORD_BYTES_2) & 0x20); }

int Script_GetDodgeChance(lua_State* L) { return Percent(L, PLAYERWORD_DODGE_PERCENTAGE); }

int Script_GetBlockChance(lua_State* L) { return Percent(L, PLAYERWORD_BLOCK_PERCENTAGE); }

int Script_GetParryChance(lua_State* L) { return Percent(L, PLAYERWORD_PARRY_PERCENTAGE); }

// Answers nil without an active player. Otherwise any one of the tests takes control away: the
// unit flag, a unit object steered by someone else, health at or below 0 when read as signed, or
// the interface's own control state. A missing unit object skips only its own test.
int Script_HasFullControl(lua_State* L) {
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  if (!player) return FrameScriptApi_PushNils(L, 1);
  const CGUnit_C* unit = GameUIUnit(player);
  bool lost = (UnitWord(player, UNITWORD_FLAGS) & UNITFLAG_SCRIPT_NO_CONTROL) ||
              (unit && !unit->IsControlledByActivePlayer()) || int32_t(UnitWord(player, UNITWORD_HEALTH)) <= 0 ||
              !GameUIPlayerHasControl();
  return FrameScriptApi_PushFlag(L, !lost);
}

int Script_GetComboPoints(lua_State* L) {
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  uint32_t cls = UnitByte(player, UNITWORD_BYTES_0, 1);
  if (!player || (cls != CLASS_ROGUE && cls != CLASS_DRUID)) return Number(L, 0);
  // The guid spans two words, low half first.
  uint64_t comboTarget = uint64_t(Word(PLAYERWORD_COMBO_TARGET)) | (uint64_t(Word(PLAYERWORD_COMBO_TARGET + 1)) << 32);
  uint64_t target = W().targetGuid ? W().targetGuid() : 0;
  // Points belong to the unit they were built on, so with another target selected the answer is 0.
  return Number(L, comboTarget == target ? Word(PLAYERWORD_FIELD_BYTES) & 0xFF : 0);
}
