// Building a combat-log line: token forms, text lookup, argument formatting, the
// block trailer, the chat-type choosers and the spell record tests.
#include "CurrentLocale.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameUIFormat.h"
#include "ObjectClasses.h"
#include "SStr.h"
#include "UnitCombatLog.h"
#include "UnitCombatLogInternal.h"

namespace {

// Builds the text of combat log lines and picks the chat type each belongs to. A base and a form
// word make a token, the token finds a format, and the collected arguments are unpacked into a
// real variadic call before the line is passed on for display. The choosers map affiliations to
// chat types through small tables and answer COMBATLOG_NO_CHAT_TYPE for values outside them, which
// the writers take as no line. Tests on spell records decide between the damage and buff tables.
const char* const kFormWords[4] = {"SELFSELF", "OTHERSELF", "SELFOTHER", "OTHEROTHER"};
const int32_t kLocaleSlots = 8;
// One more than the argument limit, for the terminator of the kinds string.
const uint32_t kKinds = COMBATLOG_MAX_ARGS + 1;

// Spell attribute bits the log reads.
const int32_t kAttrAbility = 0x10;
const int32_t kAttrTradeSkill = 0x20;
const int32_t kAttrHidden = 0x180;
// This bit and the next are tested against m_col9, while the attribute bits above are tested
// against m_col5.
const int32_t kTargetsHelpful = 0x100;
const int32_t kTargetsHarmful = 0x80;

// Passes the arguments as real variadic arguments of their kinds: each call adds
// one, so every kind list of up to six arguments has its own instantiation.
template <typename... T>
void Expand(char* buffer, uint32_t size, const char* format, const char* kinds, const COMBATLOGARGS& a, uint32_t i,
            T... done) {
  // Decided at compile time: without this bound the template would instantiate itself without end.
  if constexpr (sizeof...(T) < COMBATLOG_MAX_ARGS) {
    if (i < a.count) {
      // The type added must agree with the kind letter, since the formatter reads its arguments by
      // that string. For kinds "SI" the calls grow from no arguments to (text), then (text,
      // number), and the third call formats.
      if (a.args[i].kind == 'S')
        Expand(buffer, size, format, kinds, a, i + 1, done..., a.args[i].text);
      else
        Expand(buffer, size, format, kinds, a, i + 1, done..., a.args[i].number);
      // The deepest call has already filled the buffer; going on would format again with too few
      // arguments.
      return;
    }
  }
  GameUIFormat(buffer, size, format, kinds, done...);
}

bool InList(int32_t value, const int32_t* list, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    if (list[i] == value) return true;
  return false;
}

// The choosers share one shape: by source affiliation, a creature source by its
// target's; rows are the values for pet/self, party, friendly, hostile and the
// three creature-source columns.
uint32_t ByPair(uint32_t source, uint32_t target, const uint32_t (&values)[8]) {
  // Only source 8 looks at the target. With the hit table, source 5 gives 33 for whatever target,
  // and source 8 with target 3 gives values[6], which is 39.
  switch (source) {
    case 0: return values[0];
    case 1: return values[1];
    case 2:
    case 3: return values[2];
    case 4:
    case 5: return values[3];
    case 6:
    case 7: return values[4];
    case 8:
      if (target <= 1) return values[5];
      if (target <= 3) return values[6];
      if (target <= 8) return values[7];
      return COMBATLOG_NO_CHAT_TYPE;
    default: return COMBATLOG_NO_CHAT_TYPE;
  }
}

uint32_t ByAffiliation(uint32_t affiliation, const uint32_t (&values)[5]) {
  // Affiliations 0 to 7 share entries in pairs, so 5 reads values[2], and 8 reads the last one.
  if (affiliation <= 8) return values[affiliation == 8 ? 4 : affiliation / 2];
  return COMBATLOG_NO_CHAT_TYPE;
}

}  // namespace

// Only zero or nonzero matters: source 4 with target 0 gives form 1, OTHERSELF, and source 0 with
// target 4 gives form 2, SELFOTHER.
uint32_t CombatLogForm(uint32_t sourceAffiliation, uint32_t targetAffiliation) {
  return (sourceAffiliation ? 1u : 0u) + (targetAffiliation ? 2u : 0u);
}

// Two texts joined: copied, without a pass through the formatter.
void CombatLogFormToken(const char* base, uint32_t form, char* token, uint32_t size) {
  SStrCopy(token, base, size);
  // The mask keeps the index inside the four words. VSDODGE with form 3 becomes VSDODGEOTHEROTHER.
  SStrAppend(token, kFormWords[form & 3], size);
}

const char* CombatLogFormat(const char* token) {
  const char* text = FrameScript_GetText(token, -1, 0);
  // An empty text counts as missing too: the token is reported and the caller gets null, which it
  // must test for.
  if (text && *text) return text;
  CombatLogMissingString(token);
  return nullptr;
}

void CombatLogFormatArgs(char* buffer, uint32_t size, const char* format, const COMBATLOGARGS& args) {
  // Holds one letter per argument and the terminator, so args.count must not exceed
  // COMBATLOG_MAX_ARGS.
  char kinds[kKinds];
  uint32_t n = 0;
  for (; n < args.count; ++n) kinds[n] = args.args[n].kind;
  kinds[n] = 0;
  Expand(buffer, size, format, kinds, args, 0);
}

void CombatLogWriteArgs(uint32_t chatType, const char* format, const COMBATLOGARGS& args) {
  if (chatType == COMBATLOG_NO_CHAT_TYPE) return;
  char line[COMBATLOG_LINE_SIZE];
  CombatLogFormatArgs(line, sizeof(line), format, args);
  CombatLogWriteText(chatType, line);
}

// size is the capacity of the whole line buffer, including the text already in it; trailerSize
// limits the trailer alone and is cut to the local buffer.
void CombatLogAppendBlockTrailer(char* line, uint32_t size, int32_t blocked, uint32_t trailerSize) {
  char trailer[128];
  if (trailerSize > sizeof(trailer)) trailerSize = sizeof(trailer);
  GameUIFormat(trailer, trailerSize, FrameScript_GetText("BLOCK_TRAILER", -1, 0), "I", blocked);
  SStrAppend(line, trailer, size);
}

// A locale outside 0 to 7 falls back to 0, so the result can index the name columns directly.
int32_t CombatLogLocale() { return g_currentLocale >= 0 && g_currentLocale < kLocaleSlots ? g_currentLocale : 0; }

const char* CombatLogUnitName(const CGUnit_C* unit) {
  return unit ? unit->GetUnitName() : FrameScript_GetText("UNKNOWN", -1, 0);
}

const SpellRec* CombatLogSpell(uint32_t spell) { return g_spellDB.GetRecord(int32_t(spell)); }

// Either bit of the mask is enough. This and the tests below read the record at once, so it must
// not be null.
bool CombatLogSpellHidden(const SpellRec* spell) { return spell->m_col5 & kAttrHidden; }

bool CombatLogSpellIsAbility(const SpellRec* spell) { return spell->m_col5 & kAttrAbility; }

bool CombatLogSpellIsCraft(const SpellRec* spell) { return spell->m_col5 & kAttrTradeSkill; }

bool CombatLogSpellHasEffect(const SpellRec* spell, int32_t effect) { return InList(effect, spell->m_col56, 3); }

const char* CombatLogSpellName(const SpellRec* spell) {
  const char* name = spell->m_col111[CombatLogLocale()];
  // A missing name becomes an empty string, which can be passed on as a text argument.
  return name ? name : "";
}

// Returns 2 for harmful, 1 for helpful and 0 when there is no record or nothing matches. The
// target bits in m_col9 decide first, helpful before harmful, and the effect lists are read only
// when neither is set.
uint32_t CombatLogGetSpellKind(uint32_t spell) {
  const SpellRec* rec = CombatLogSpell(spell);
  if (!rec) return 0;
  if (rec->m_col9 & kTargetsHelpful) return 1;
  if (rec->m_col9 & kTargetsHarmful) return 2;
  static const int32_t kHarmful[] = {2, 6, 15, 16, 24, 28};
  static const int32_t kHelpful[] = {1, 3, 4, 5, 7, 8, 20, 21, 27, 29, 30, 31, 33, 34, 35, 45};
  // All three slots are searched for harmful values before helpful ones: m_col74 holding 8, 2, 0
  // gives 2, although its first slot is in the helpful list.
  for (uint32_t e = 0; e < 3; ++e)
    if (InList(rec->m_col74[e], kHarmful, 6) || InList(rec->m_col77[e], kHarmful, 6)) return 2;
  for (uint32_t e = 0; e < 3; ++e)
    if (InList(rec->m_col74[e], kHelpful, 16) || InList(rec->m_col77[e], kHelpful, 16)) return 1;
  return 0;
}

uint32_t CombatLogHitChatType(uint32_t source, uint32_t target) {
  return ByPair(source, target, {27, 29, 31, 33, 35, 37, 39, 41});
}

// Each entry is one above its counterpart in the hit table.
uint32_t CombatLogMissChatType(uint32_t source, uint32_t target) {
  return ByPair(source, target, {28, 30, 32, 34, 36, 38, 40, 42});
}

uint32_t CombatLogSpellDamageChatType(uint32_t source, uint32_t target) {
  return ByPair(source, target, {45, 47, 49, 51, 53, 55, 57, 59});
}

uint32_t CombatLogSpellBuffChatType(uint32_t source, uint32_t target) {
  return ByPair(source, target, {46, 48, 50, 52, 54, 56, 58, 60});
}

uint32_t CombatLogSpellChatType(uint32_t source, uint32_t target, uint32_t spell) {
  // Kinds 0 and 1 both take the buff table, so an unknown spell lands there as well.
  return CombatLogGetSpellKind(spell) == 2 ? CombatLogSpellDamageChatType(source, target)
                                           : CombatLogSpellBuffChatType(source, target);
}

uint32_t CombatLogPeriodicDamageChatType(uint32_t affiliation) {
  return ByAffiliation(affiliation, {69, 71, 73, 75, 77});
}

uint32_t CombatLogPeriodicBuffChatType(uint32_t affiliation) {
  return ByAffiliation(affiliation, {70, 72, 74, 76, 78});
}

// Has no out-of-range answer: everything from 6 up gives 44.
uint32_t CombatLogDeathChatType(uint32_t affiliation) { return affiliation < 6 ? 43 : 44; }

uint32_t CombatLogAuraGoneChatType(int32_t affiliation) {
  // Must come first, or a negative value would pass the next test and give 64.
  if (affiliation < 0) return 66;
  if (affiliation <= 1) return 64;
  if (affiliation <= 3) return 65;
  return 66;
}

uint32_t CombatLogDamageShieldChatType(uint32_t sourceAffiliation) { return sourceAffiliation <= 1 ? 62 : 63; }

void CombatLogWriteToken(const char* token, uint32_t chatType, const COMBATLOGARGS& args, uint32_t size) {
  // Looked up before the chat type is tested, so a missing text is reported even when no line
  // would be written.
  const char* format = CombatLogFormat(token);
  if (!format || chatType == COMBATLOG_NO_CHAT_TYPE) return;
  char line[COMBATLOG_LINE_SIZE];
  // A caller may shorten the line through size but cannot go past the buffer.
  CombatLogFormatArgs(line, size < sizeof(line) ? size : sizeof(line), format, args);
  CombatLogWriteText(chatType, line);
}
