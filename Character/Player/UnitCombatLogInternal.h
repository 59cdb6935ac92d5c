// What the combat log's line makers share: a line's arguments as a list of kinds,
// the token forms, the text lookup with its warning and the spell record tests.
#pragma once

#include <cstdint>

#include "UnitCombatLog.h"

class CGObject_C;
class CGUnit_C;
struct SpellRec;

// A line's two sides: their affiliations, objects and units (null when absent).
struct COMBATLOGPAIR {
  uint32_t sourceAff = AFFILIATION_NONE;
  uint32_t targetAff = AFFILIATION_NONE;
  CGObject_C* sourceObject = nullptr;
  CGObject_C* targetObject = nullptr;
  CGUnit_C* source = nullptr;
  CGUnit_C* target = nullptr;
};

// Fills the pair; false when the line's range settings leave it out.
inline bool CombatLogPairInRange(uint64_t sourceGuid, uint64_t targetGuid, COMBATLOGPAIR& p) {
  return CombatLogPairInRange(sourceGuid, &p.sourceAff, &p.sourceObject, &p.source, targetGuid, &p.targetAff,
                              &p.targetObject, &p.target);
}

// One argument of a line: a string ('S') or an integer ('I').
struct COMBATLOGARG {
  char kind;
  const char* text;
  int32_t number;
};
#define COMBATLOG_MAX_ARGS 6u

// A line's arguments in order.
struct COMBATLOGARGS {
  COMBATLOGARG args[COMBATLOG_MAX_ARGS];
  uint32_t count = 0;

  COMBATLOGARGS& S(const char* text) {
    if (count < COMBATLOG_MAX_ARGS) args[count++] = {'S', text ? text : "", 0};
    return *this;
  }
  COMBATLOGARGS& I(int32_t number) {
    if (count < COMBATLOG_MAX_ARGS) args[count++] = {'I', nullptr, number};
    return *this;
  }
};

// The form of a two-party line: (source is not the player ? 1 : 0) + (target is
// not the player ? 2 : 0).
uint32_t CombatLogForm(uint32_t sourceAffiliation, uint32_t targetAffiliation);
// base + "SELFSELF" / "OTHERSELF" / "SELFOTHER" / "OTHEROTHER" into token.
void CombatLogFormToken(const char* base, uint32_t form, char* token, uint32_t size);
// The interface text of token, or null after the missing-string warning when it
// is absent or empty.
const char* CombatLogFormat(const char* token);
// Formats the arguments into buffer (size ≤ the line size) with format, as the
// text's own conversions allow.
void CombatLogFormatArgs(char* buffer, uint32_t size, const char* format, const COMBATLOGARGS& args);
// Formats and writes a line, unless the chat type suppresses it.
void CombatLogWriteArgs(uint32_t chatType, const char* format, const COMBATLOGARGS& args);
// Writes a finished line to the chat frames and the open file.
void CombatLogWriteText(uint32_t chatType, const char* text);
// Appends the block trailer for blocked (the trailer cut to trailerSize) to line.
void CombatLogAppendBlockTrailer(char* line, uint32_t size, int32_t blocked, uint32_t trailerSize);

// The client locale's slot of localised texts (0 when outside the slots).
int32_t CombatLogLocale();
// The unit's name, or the "UNKNOWN" text without a unit.
const char* CombatLogUnitName(const CGUnit_C* unit);

// Spell records: hidden from the log, an ability ("PERFORM" wording), a trade-skill
// craft, the localised name.
const SpellRec* CombatLogSpell(uint32_t spell);
bool CombatLogSpellHidden(const SpellRec* spell);
bool CombatLogSpellIsAbility(const SpellRec* spell);
bool CombatLogSpellIsCraft(const SpellRec* spell);
bool CombatLogSpellHasEffect(const SpellRec* spell, int32_t effect);
const char* CombatLogSpellName(const SpellRec* spell);

// The avoidance line of a pair (VSBLOCK, VSABSORB …) with object names and the
// miss chat type; form 0 has none.
void CombatLogWriteAvoidance(const char* base, uint32_t sourceAffiliation, uint64_t sourceGuid,
                             uint32_t targetAffiliation, uint64_t targetGuid);

// Writes the line of a single token (no forms): the text or the warning, then the
// arguments formatted into at most size characters, unless the chat type is 79.
void CombatLogWriteToken(const char* token, uint32_t chatType, const COMBATLOGARGS& args,
                         uint32_t size = COMBATLOG_LINE_SIZE);

// Empties the queue of enchantment lines waiting for item records.
void CombatLogClearPendingEnchantments();
