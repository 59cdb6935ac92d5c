// The dollar tokens of spell descriptions: numbers computed from a Spell row.
#include <cmath>
#include <cstring>

#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameUIFormat.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PlayerDispatch.h"
#include "QuestTextInternal.h"
#include "QuestTextParser.h"
#include "SErr.h"
#include "SStr.h"
#include "SpellValues.h"

namespace {

// Expands the dollar tokens of a spell description into numbers and words. ParseSpellDescription
// picks the text and hands it to QuestTextScan, which calls SpellToken at a token; that reads the
// optional factor, spell id, letter and effect digit, and Value prints the result. The parts share
// the scan cursor, which g and l read on from, and s_lastNumber, so a plural token depends on the
// tokens before it in the text.
#define SPELLTEXT_NUMBER_CHARS 32u
#define SPELLTEXT_DURATION_CHARS 64u
// A factor's number: at most this many characters before its ';'.
#define SPELLTEXT_FACTOR_CHARS 7u
// The period of an effect that names none, and of spells with the fixed-period flag.
#define SPELLTEXT_DEFAULT_PERIOD 5000
#define SPELLTEXT_FIXED_PERIOD_FLAG 0x8

// The caller's choices for one parse, handed down unchanged to each value computation.
struct SPELLTEXT {
  bool pet;
  int32_t casterLevel;
  uint32_t count;
  bool aura;
};

// The number the plural token reads: the last one a token printed.
int32_t s_lastNumber = 0;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Some columns hold a float's bits in an integer word. The bits are copied, not converted:
// 0x3F800000 gives 1.0, where a cast would give 1065353216.
float WordFloat(int32_t word) {
  float value;
  memcpy(&value, &word, sizeof(value));
  return value;
}

// The cast makes the argument match %lld wherever int64_t is another type. The longest value takes
// 20 characters, so the buffer holds it.
void AppendInt(QUESTTEXTOUT* out, int64_t value) {
  char text[SPELLTEXT_NUMBER_CHARS];
  SStrPrintf(text, sizeof(text), "%lld", static_cast<long long>(value));
  out->Append(text);
}

// %g drops trailing zeros: 12.0 prints as 12, 2.5 as 2.5.
void AppendDouble(QUESTTEXTOUT* out, double value) {
  char text[SPELLTEXT_NUMBER_CHARS];
  SStrPrintf(text, sizeof(text), "%g", value);
  out->Append(text);
}

// A global string used as a format of doubles; one that asks for anything else is
// shown as it stands.
void AppendFormat(QUESTTEXTOUT* out, const char* key, const char* kinds, double a, double b) {
  char text[SPELLTEXT_DURATION_CHARS];
  // Callers with a single number pass "F" and a 0.0 that fills the second place.
  GameUIFormat(text, sizeof(text), FrameScript_GetText(key, -1, 0), kinds, a, b);
  out->Append(text);
}

// Works on its own copy of the value, so the row stays as it is; for a pet the value comes back
// unmodified.
int32_t Modified(const SpellRec* spell, int32_t value, int32_t kind, const SPELLTEXT& t) {
  if (!t.pet) SpellApplyModifier(spell, &value, kind);
  return value;
}

// Returns its argument so it can wrap a value being printed. Tokens that bypass it, such as cost
// or radius, leave the earlier number in force for the plural.
int32_t Last(int32_t value) {
  s_lastNumber = value;
  return value;
}

int64_t Abs(int64_t value) { return value < 0 ? -value : value; }

void AppendPoints(QUESTTEXTOUT* out, const SpellRec* spell, uint32_t e, char letter, double factor,
                  const SPELLTEXT& t) {
  int32_t low = 0, high = 0;
  SpellGetEffectPointsRange(spell, e, &low, &high, t.casterLevel, t.pet, t.aura);
  // Widened before multiplying, so a large count cannot overflow 32 bits.
  int64_t minimum = int64_t(low) * t.count, maximum = int64_t(high) * t.count;
  if (letter == 'o' || letter == 'O') {
    int64_t period = spell->m_col86[e] ? spell->m_col86[e] : SPELLTEXT_DEFAULT_PERIOD;
    int64_t duration = SpellGetDuration(spell, t.pet, t.aura);
    // A zero period has become 5000 above; a negative one, or a spell without a duration, totals
    // 0.
    if (period <= 0 || duration <= 0) {
      minimum = maximum = 0;
    } else {
      // Multiplied first to keep the fraction until the end: 7 points over 10000 ms at a period of
      // 3000 give 23, while dividing first would give 7 * 3 = 21.
      minimum = minimum * duration / period;
      maximum = maximum * duration / period;
    }
  }
  // Negative points are shown by their size: -5 prints as 5.
  minimum = Abs(minimum);
  maximum = Abs(maximum);
  // A spread counts by its upper end for the plural: 3 to 5 stores 5, except for m, which stores
  // 3.
  s_lastNumber = int32_t(letter == 'm' ? minimum : maximum);
  if (letter == 'm') return AppendDouble(out, factor * double(minimum));
  if (letter == 'M') return AppendDouble(out, factor * double(maximum));
  if (minimum == maximum) return AppendDouble(out, factor * double(minimum));
  AppendFormat(out, "SPELL_POINTS_SPREAD_TEMPLATE", "FF", factor * double(minimum), factor * double(maximum));
}

void AppendDuration(QUESTTEXTOUT* out, const SpellRec* spell, const SPELLTEXT& t) {
  const int32_t ms = SpellGetDuration(spell, t.pet, t.aura);
  if (ms <= 0) return out->Append(FrameScript_GetText("SPELL_DURATION_UNTIL_CANCELLED", -1, 0));
  // 60000 ms is the first value shown in minutes, as 1; 90000 gives 1.5, and 59999 is still 59.999
  // seconds.
  if (ms > 59999) return AppendFormat(out, "SPELL_DURATION_MIN", "F", double(ms) * (1.0 / 60000.0), 0.0);
  AppendFormat(out, "SPELL_DURATION_SEC", "F", double(ms) * 0.001, 0.0);
}

uint32_t ActivePlayerSex() {
  const CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  // The sex is the third byte of the field: 0x00010000 gives 1. Without a player it is 0.
  return player ? (player->m_obj[UNIT_FIELD_BYTES_0] >> 16) & 0xFF : 0;
}

void AppendHome(QUESTTEXTOUT* out) {
  PLAYERBINDPOINT bind;
  // bind is read only after PlayerGetBindPoint has succeeded; a failure, a missing row and an
  // empty name all end at HOME_INN.
  const AreaTableRec* area = PlayerGetBindPoint(&bind) ? g_areaTableDB.GetRecord(int32_t(bind.areaId)) : nullptr;
  const char* name = area ? QuestTextLocalized(area->m_col11) : "";
  out->Append(*name ? name : FrameScript_GetText("HOME_INN", -1, 0));
}

// False means the letter has no case here, and nothing has been written. Only the points letters
// use the factor.
bool Value(QUESTTEXTOUT* out, const SpellRec* spell, char letter, uint32_t e, double factor, const SPELLTEXT& t) {
  switch (letter) {
    case 'A':
    case 'a': {
      const SpellRadiusRec* row = g_spellRadiusDB.GetRecord(spell->m_col80[e]);
      // The cast drops the fraction before the modifier applies: 7.5 becomes 7. A missing row
      // starts from 0.
      AppendInt(out, Modified(spell, row ? int32_t(WordFloat(row->m_col1)) : 0, SPELLMOD_RADIUS, t));
      return true;
    }
    case 'B':
    case 'b': AppendInt(out, Last(spell->m_col104[e])); return true;
    case 'C':
    case 'c': AppendInt(out, SpellGetPowerCost(uint32_t(spell->m_ID), t.pet)); return true;
    case 'D':
    case 'd': AppendDuration(out, spell, t); return true;
    case 'E':
    case 'e': AppendDouble(out, double(WordFloat(spell->m_col89[e]))); return true;
    case 'G':
    case 'g': QuestTextAlternatives(out, ActivePlayerSex() != 0); return true;
    case 'H':
    case 'h': AppendInt(out, Last(Modified(spell, spell->m_col21, SPELLMOD_PROC_CHANCE, t))); return true;
    case 'I':
    case 'i': AppendInt(out, Last(spell->m_col152)); return true;
    case 'L':
    case 'l': QuestTextAlternatives(out, FrameScript_GetPluralIndex(s_lastNumber) != 0); return true;
    case 'M':
    case 'm':
    case 'O':
    case 'o':
    case 'S':
    case 's': AppendPoints(out, spell, e, letter, factor, t); return true;
    case 'N':
    case 'n': AppendInt(out, Last(Modified(spell, spell->m_col22, SPELLMOD_CHARGES, t))); return true;
    case 'P':
    case 'p': AppendInt(out, SpellGetLevelScaledValue(uint32_t(spell->m_ID), t.pet)); return true;
    case 'R':
    case 'r': {
      const SpellRangeRec* row = g_spellRangeDB.GetRecord(spell->m_col32 < 1 ? 1 : spell->m_col32);
      float range = row ? WordFloat(row->m_col2) : 0.0f;
      if (!t.pet) SpellApplyModifierFloat(spell, &range, SPELLMOD_RANGE);
      // Rounded up for the plural, so a range of 1.5 counts as 2 while the text shows 1.5.
      s_lastNumber = int32_t(std::ceil(double(range)));
      AppendDouble(out, double(range));
      return true;
    }
    case 'T':
    case 't': {
      int64_t period = (spell->m_col20 & SPELLTEXT_FIXED_PERIOD_FLAG) ? SPELLTEXT_DEFAULT_PERIOD : spell->m_col86[e];
      // Milliseconds to whole seconds: 2500 prints as 2.
      AppendInt(out, period / 1000);
      return true;
    }
    case 'U':
    case 'u': AppendInt(out, Last(spell->m_col35)); return true;
    case 'V':
    case 'v': AppendInt(out, Last(spell->m_col150)); return true;
    case 'X':
    case 'x': AppendInt(out, Last(Modified(spell, spell->m_col92[e], SPELLMOD_CHAIN_TARGETS, t))); return true;
    case 'Z':
    case 'z': AppendHome(out); return true;
    default: return false;
  }
}

struct SPELLTOKENPARAM {
  const SpellRec* spell;
  SPELLTEXT text;
};

// Reads "/10;1234s2" as factor 0.1, spell 1234, letter s, effect index 1. The shared cursor stays
// put until the letter is found, so an unknown token can still be copied as text.
bool SpellToken(QUESTTEXTOUT* out, void* param) {
  const SPELLTOKENPARAM& p = *static_cast<const SPELLTOKENPARAM*>(param);
  const char* at = g_questTextCursor;
  double factor = 1.0;
  if (*at == '/' || *at == '*') {
    const char op = *at++;
    uint32_t n = 0;
    while (n < SPELLTEXT_FACTOR_CHARS && at[n] && at[n] != ';') ++n;
    if (at[n] != ';') return false;
    int64_t number = 0;
    for (uint32_t i = 0; i < n && IsDigit(at[i]); ++i) number = number * 10 + (at[i] - '0');
    // A zero or non-numeric factor leaves 1.0, which also avoids dividing by zero.
    if (number) factor = op == '/' ? 1.0 / double(number) : double(number);
    at += n + 1;
  }
  const SpellRec* spell = p.spell;
  if (IsDigit(*at)) {
    int64_t id = 0;
    // Ids beyond the table's range are unknown however long they are written.
    while (IsDigit(*at)) {
      if (id <= INT32_MAX) id = id * 10 + (*at - '0');
      ++at;
    }
    spell = id <= INT32_MAX ? g_spellDB.GetRecord(int32_t(id)) : nullptr;
    if (!spell) return false;
  }
  const char letter = *at;
  if (!((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z'))) return false;
  ++at;
  uint32_t effect = 0;
  if (*at >= '1' && *at <= '9') {
    // Digits 1 to 3 become indexes 0 to 2; 4 to 9 are consumed but read effect 0.
    effect = *at <= '3' ? uint32_t(*at - '1') : 0;
    ++at;
  }
  const char* saved = g_questTextCursor;
  // Moved before Value runs, because the g and l alternatives are read from the cursor; an unknown
  // letter puts it back.
  g_questTextCursor = at;
  if (Value(out, spell, letter, effect, factor, p.text)) return true;
  g_questTextCursor = saved;
  return false;
}

}  // namespace

bool ParseSpellDescription(const SpellRec* spell, char* buf, uint32_t size, bool pet, int32_t casterLevel,
                           bool auraText, uint32_t count, bool aura) {
  BRASK_ASSERT(spell);
  BRASK_ASSERT(buf);
  const char* text = auraText ? QuestTextLocalized(spell->m_col138) : "";
  if (!*text) text = QuestTextLocalized(spell->m_col129);
  // Lives on this stack frame, which outlasts the scan that uses it.
  SPELLTOKENPARAM param = {spell, {pet, casterLevel, count, aura}};
  QUESTTEXTOUT out = {buf, size, 0};
  return QuestTextScan(text, '$', &out, SpellToken, &param);
}
