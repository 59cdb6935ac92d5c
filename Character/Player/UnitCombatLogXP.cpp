// The combat log's experience lines: a loss, an unnamed gain and a kill's gain,
// rested when the player's rest state multiplies experience.
#include <cmath>
#include <cstdint>

#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIFormat.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PlayerWords.h"
#include "UnitCombatLog.h"
#include "UnitCombatLogInternal.h"

namespace {

const uint32_t kChatXp = 27;
const uint32_t kBonusChars = 32;
const float kMultiplierEpsilon = 1.0f / 4194304.0f;  // 2^-22
// The rested tokens of rest states 1..5; state 0 has none.
const char* const kRestTokens[] = {nullptr,
                                   "COMBATLOG_XPGAIN_EXHAUSTION1",
                                   "COMBATLOG_XPGAIN_EXHAUSTION2",
                                   "COMBATLOG_XPGAIN_EXHAUSTION3",
                                   "COMBATLOG_XPGAIN_EXHAUSTION4",
                                   "COMBATLOG_XPGAIN_EXHAUSTION5"};
const uint32_t kRestStates = sizeof(kRestTokens) / sizeof(kRestTokens[0]);

bool Near(float value, float target) { return std::fabs(value - target) <= kMultiplierEpsilon; }

// The rested line when the rest state has a token and its row a bonus multiplier.
bool WriteRested(const CGPlayer_C& player, const CGUnit_C& unit, uint32_t amount, uint32_t baseAmount) {
  uint32_t restState = player.m_playerData ? player.m_playerData[PLAYER_BYTES_2] >> 24 : 0;
  // Rest states past the table's tokens get the plain line.
  if (restState == 0 || restState >= kRestStates) return false;
  const ExhaustionRec* rec = g_exhaustionDB.GetRecord(int32_t(restState));
  if (!rec || Near(rec->m_col2, 0.0f) || Near(rec->m_col2, 1.0f)) return false;
  char bonus[kBonusChars];
  int32_t difference = int32_t(amount - baseAmount);
  GameUIFormat(bonus, sizeof(bonus), "%s%d", "SI", difference >= 0 ? "+" : "", difference);
  const char* restName = rec->m_col5[CombatLogLocale()];
  COMBATLOGARGS args;
  args.S(CombatLogUnitName(&unit)).I(int32_t(baseAmount)).S(bonus).S(restName ? restName : "");
  CombatLogWriteToken(kRestTokens[restState], kChatXp, args);
  return true;
}

}  // namespace

void CombatLogWriteXpLoss(int32_t amount) {
  COMBATLOGARGS args;
  // The server's most negative amount has no positive twin: shown as the largest loss.
  args.I(amount == INT32_MIN ? INT32_MAX : -amount);
  CombatLogWriteToken("COMBATLOG_XPLOSS_FIRSTPERSON_UNNAMED", kChatXp, args);
}

void CombatLogWriteXpGain(int32_t amount) {
  COMBATLOGARGS args;
  args.I(amount);
  CombatLogWriteToken("COMBATLOG_XPGAIN_FIRSTPERSON_UNNAMED", kChatXp, args);
}

void CombatLogWriteKillExperience(uint64_t unitGuid, uint32_t amount, uint32_t baseAmount) {
  CGObject_C* object = unitGuid ? ClntObjMgrFindObject(unitGuid) : nullptr;
  if (!object || !object->IsA(TYPEMASK_UNIT)) {
    CombatLogWriteXpGain(int32_t(amount));
    return;
  }
  const CGUnit_C* unit = static_cast<const CGUnit_C*>(object);
  const CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  if (!player || WriteRested(*player, *unit, amount, baseAmount)) return;
  COMBATLOGARGS args;
  args.S(CombatLogUnitName(unit)).I(int32_t(amount));
  CombatLogWriteToken("COMBATLOG_XPGAIN_FIRSTPERSON", kChatXp, args);
}
