/*
 * Shared helpers that turn script arguments into tokens and numbers, and guids into the words
 * stored for their objects. A script function takes its token first, resolves it to a guid, then
 * reads words, bytes, floats or guid pairs, which all go through UnitWord or LevelWord. The two
 * functions outside the namespace build on these reads: one gives the divisor of a power type, the
 * other splits a resistance into its parts.
 */
#include <cstring>

#include "CurrentLocale.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "ObjectMgrClient.h"
#include "UnitScriptInternal.h"

namespace unitscript {

// The usage text is passed as an argument to "%s", so a percent sign in it is not taken as a
// format.
const char* Token(lua_State* L, int index, const char* usage) {
  if (!FrameScriptApi_IsString(L, index)) FrameScript_RaiseError("%s", usage);
  return FrameScriptApi_ToString(L, index);
}

const char* TokenOrEmpty(lua_State* L, int index) {
  return FrameScriptApi_IsString(L, index) ? FrameScriptApi_ToString(L, index) : "";
}

int32_t Index(lua_State* L, int index, const char* usage) {
  if (!FrameScriptApi_IsNumber(L, index)) FrameScript_RaiseError("%s", usage);
  // A plain cast of a double beyond the int32_t range would be undefined, hence the call.
  return FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, index));
}

// The 1 is the count of results a Lua C function reports, so callers can return this directly.
int Number(lua_State* L, double value) {
  FrameScriptApi_PushNumber(L, value);
  return 1;
}

const GAMEUIWORLDHOOKS& W() { return GameUIWorld(); }

uint32_t TypeMask(uint64_t guid) { return GameUIObjectTypeMask(guid); }

bool IsUnit(uint64_t guid) { return TypeMask(guid) & GAMEUI_TYPEMASK_UNIT; }

bool IsPlayer(uint64_t guid) { return TypeMask(guid) & GAMEUI_TYPEMASK_PLAYER; }

// The guid test comes first so that guid 0 never matches when there is no active player.
bool IsActivePlayer(uint64_t guid) { return guid && guid == ClntObjMgrGetActivePlayerIfPresent(); }

uint32_t UnitWord(uint64_t guid, uint32_t word) { return GameUIUnitField(guid, word); }

uint64_t UnitGuidWord(uint64_t guid, uint32_t word) {
  return uint64_t(UnitWord(guid, word)) | (uint64_t(UnitWord(guid, word + 1)) << 32);
}

// Byte 0 is the lowest: byte 3 of 0x03000000 is 3. A byte above 3 would shift past the word.
uint32_t UnitByte(uint64_t guid, uint32_t word, uint32_t byte) { return (UnitWord(guid, word) >> (8 * byte)) & 0xFF; }

float UnitFloat(uint64_t guid, uint32_t word) {
  // The word holds the bits of a float, so they are copied, not converted: 0x3F800000 reads as
  // 1.0.
  uint32_t bits = UnitWord(guid, word);
  float value;
  memcpy(&value, &bits, sizeof(value));
  return value;
}

uint32_t LevelWord(uint64_t guid, uint32_t level, uint32_t word) { return GameUIObjectLevelWord(guid, level, word); }

uint32_t PlayerWord(uint64_t guid, uint32_t word) { return LevelWord(guid, OBJECT_LEVEL_PLAYER, word); }

float PlayerFloat(uint64_t guid, uint32_t word) {
  uint32_t bits = PlayerWord(guid, word);
  float value;
  memcpy(&value, &bits, sizeof(value));
  return value;
}

uint32_t Locale() { return g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? uint32_t(g_currentLocale) : 0; }

const char* NonEmpty(const char* text) { return text && *text ? text : nullptr; }

}  // namespace unitscript

uint32_t PowerTypeGetDivisor(uint32_t powerType) {
  // Mana, rage, focus, energy, happiness: rage is kept in tenths, happiness in thousandths.
  static const uint32_t kDivisors[5] = {1, 10, 1, 1, 1000};
  // A 0 means the type has no divisor, so callers must test it before dividing.
  return powerType < 5 ? kDivisors[powerType] : 0;
}

bool GetResistanceParts(uint32_t damageClass, int32_t* base, int32_t* total, int32_t* positive, int32_t* negative) {
  using namespace unitscript;
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  // On false the four outputs are left unwritten.
  if (damageClass > 6 || !player) return false;
  *total = int32_t(UnitWord(player, UNITWORD_RESISTANCES + damageClass));
  *positive = int32_t(PlayerWord(player, PLAYERWORD_RESISTANCEBUFFMODSPOSITIVE + damageClass));
  *negative = int32_t(PlayerWord(player, PLAYERWORD_RESISTANCEBUFFMODSNEGATIVE + damageClass));
  *base = *total - *positive - *negative;
  // The base is what remains without the modifiers, the negative one carrying its sign: total 50,
  // positive 30 and negative -10 give 50 - 30 + 10 = 30.
  return true;
}
