/*
 * Replaces tokens in quest and chat text and slurs drunken speech. One scanner copies plain text
 * to a bounded output and hands each token to a handler: '$' tokens describe a subject, '%' tokens
 * the current target. Scanner and handlers share the single global cursor, so a parse started
 * inside another has to save and restore it, as the gender token does. Output that does not fit is
 * cut, and the buffer stays terminated as long as its size is not zero.
 */
#include "QuestTextParser.h"

#include <cstring>

#include "CurrentLocale.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameUIObjects.h"
#include "GameUIServices.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "QuestTextInternal.h"
#include "Quorrel/CRandom.h"
#include "SErr.h"
#include "SStr.h"

// Starts at an empty string so that reading it before the first scan finds a terminator, not a
// null pointer.
const char* g_questTextCursor = "";

namespace {

// Class and race names are cut to this many characters.
#define QUESTTEXT_NAME_CHARS 32u
// The work copy a gender alternative's result is parsed again from.
#define QUESTTEXT_WORK_BYTES 1024u

// Gender alternatives parse their result again; a text whose names hold tokens
// of their own stops nesting here.
#define QUESTTEXT_MAX_NESTING 4u

// Null means the client's own generator is used.
uint32_t (*s_randomSource)() = nullptr;
uint32_t s_nesting = 0;

// What the quest tokens know of their subject.
struct QUESTSUBJECT {
  // Kept so that the gender token can start a nested parse for the same subject.
  uint64_t guid;
  CGObject_C* object;
  const NameCache* record;  // used only for an absent object or a player
};

// Null when the object is absent or is not a unit, which makes callers fall back to the object's
// own name or the cached record.
const CGUnit_C* UnitOf(const QUESTSUBJECT& s) {
  return s.object && s.object->IsA(TYPEMASK_UNIT) ? static_cast<const CGUnit_C*>(s.object) : nullptr;
}

// Byte n of the unit's UNIT_FIELD_BYTES_0 (race, class, sex), else the record's.
bool SubjectByte(const QUESTSUBJECT& s, uint32_t n, uint32_t* value) {
  // The lowest byte is number 0: a field of 0x00010804 gives race 4, class 8 and sex 1.
  if (const CGUnit_C* unit = UnitOf(s)) {
    *value = (unit->m_obj[UNIT_FIELD_BYTES_0] >> (8 * n)) & 0xFF;
    return true;
  }
  // A game object has no such bytes; an absent object or a player has its record's.
  if (!s.record) return false;
  *value = n == 0 ? s.record->m_race : n == 1 ? s.record->m_class : s.record->m_sex;
  return true;
}

// A live object comes before the cached record, and the result can be null while neither has a
// name.
const char* SubjectName(const QUESTSUBJECT& s) {
  if (const CGUnit_C* unit = UnitOf(s)) return unit->GetUnitName();
  if (s.object) return s.object->GetName();
  return s.record ? s.record->m_name : nullptr;
}

// Works on a copy, so lowering the case leaves the table's own string as it is.
void AppendName(QUESTTEXTOUT* out, const char* name, bool lower) {
  char text[QUESTTEXT_NAME_CHARS];
  SStrCopy(text, name ? name : "", sizeof(text));
  if (lower) SStrLower(text);
  out->Append(text);
}

bool QuestToken(QUESTTEXTOUT* out, void* param) {
  const QUESTSUBJECT& s = *static_cast<const QUESTSUBJECT*>(param);
  const char letter = *g_questTextCursor;
  // Without any subject data every token is refused, even the line break, and the scanner leaves
  // them all in the text.
  if (!s.object && !s.record) return false;
  // Only the class and race names follow the letter's case; the subject's name is written as it
  // stands for both.
  const bool lower = letter >= 'a' && letter <= 'z';
  uint32_t value = 0;
  switch (letter) {
    case 'B':
    case 'b':
      ++g_questTextCursor;
      out->Append("\n");
      return true;
    case 'N':
    case 'n': {
      const char* name = SubjectName(s);
      ++g_questTextCursor;
      out->Append(name ? name : "");
      return true;
    }
    case 'C':
    case 'c': {
      const ChrClassesRec* row = SubjectByte(s, 1, &value) ? g_chrClassesDB.GetRecord(int32_t(value)) : nullptr;
      // A class the table does not have stays a plain token.
      if (!row) return false;
      ++g_questTextCursor;
      AppendName(out, QuestTextLocalized(row->m_col5), lower);
      return true;
    }
    case 'R':
    case 'r': {
      // A present subject that is not a player has its name written in place of a race.
      if (s.object && !s.object->IsA(TYPEMASK_PLAYER)) {
        ++g_questTextCursor;
        const char* name = SubjectName(s);
        out->Append(name ? name : "");
        return true;
      }
      const ChrRacesRec* row = SubjectByte(s, 0, &value) ? g_chrRacesDB.GetRecord(int32_t(value)) : nullptr;
      if (!row) return false;
      ++g_questTextCursor;
      AppendName(out, QuestTextLocalized(row->m_col17), lower);
      return true;
    }
    case 'G':
    case 'g': {
      if (!SubjectByte(s, 2, &value)) return false;
      ++g_questTextCursor;
      // Remembered to see whether the alternative added anything; a malformed or empty one needs
      // no second parse.
      const uint32_t before = out->used;
      QuestTextAlternatives(out, value != 0);
      if (out->used == before || s_nesting >= QUESTTEXT_MAX_NESTING) return true;
      // Tokens inside the chosen text are replaced too: the whole output so far is
      // parsed again from a work copy.
      char work[QUESTTEXT_WORK_BYTES];
      // The nested parse clears out->buf before it writes, so it has to read from a copy. Output
      // beyond the work buffer's size is lost here.
      SStrCopy(work, out->buf, sizeof(work));
      ++s_nesting;
      // The cursor is restored because the outer scan has to go on in its own text, not at the end
      // of the work copy. In "$Gsir $N:madam $N;" the chosen "sir $N" gets its name in this pass.
      ParseQuestText(work, out->buf, out->size, s.guid, true);
      --s_nesting;
      // The nested parse wrote through its own output object, so this one's length has to be
      // brought back in line with the buffer.
      out->used = SStrLen(out->buf);
      return true;
    }
    default: return false;
  }
}

// Uniform in [0, 1).
float RandomUnit() { return QuestTextRandomOneToTwo() - 1.0f; }

bool IsSpace(char c) { return c == ' '; }

// The escape "|c...|r" at text: its length, 0 when it has no "|r".
uint32_t ColourEscapeLength(const char* text) {
  if (text[0] != '|' || text[1] != 'c') return 0;
  const char* end = SStrStr(text + 2, "|r");
  // The length includes the closing "|r": "|cX|r" gives 3 + 2 = 5.
  return end ? uint32_t(end - text) + 2 : 0;
}

bool TargetToken(QUESTTEXTOUT* out, void*) {
  const char letter = *g_questTextCursor;
  if (letter != 't' && letter != 'T' && letter != 'n' && letter != 'N') return false;
  ++g_questTextCursor;
  const GAMEUIWORLDHOOKS& w = GameUIWorld();
  const uint64_t target = w.targetGuid ? w.targetGuid() : 0;
  // The name comes from the object if there is one, then from the world hook, then from a
  // localised placeholder. The token therefore counts as known even without a target.
  const char* name = GameUIObjectName(target);
  if (!name && target && w.nameOf) name = w.nameOf(target);
  if (!name || !*name) name = FrameScript_GetText("TARGET_TOKEN_NOT_FOUND", -1, 0);
  out->Append(name ? name : "");
  return true;
}

}  // namespace

void QUESTTEXTOUT::Clear() {
  used = 0;
  // With size 0 the buffer is never touched, here or in the other methods.
  if (size) buf[0] = 0;
}

void QUESTTEXTOUT::Append(const char* text, uint32_t count) {
  if (!size) return;
  // One byte is always kept for the terminator: appending "abcdef" to an empty buffer of size 4
  // stores "abc" and drops the rest silently.
  for (uint32_t i = 0; i < count && text[i] && used + 1 < size; ++i) buf[used++] = text[i];
  buf[used] = 0;
}

void QUESTTEXTOUT::Append(const char* text) { Append(text, SSTR_UNBOUNDED); }

// The limit protects earlier text: spaces written before position from stay.
void QUESTTEXTOUT::TrimSpacesFrom(uint32_t from) {
  while (used > from && IsSpace(buf[used - 1])) --used;
  if (size) buf[used] = 0;
}

// Returns true only when every token was known. Unknown ones stay in the output but turn the
// result false.
bool QuestTextScan(const char* text, char tokenChar, QUESTTEXTOUT* out, QUESTTEXTTOKEN handler, void* param) {
  out->Clear();
  g_questTextCursor = text;
  bool all = true;
  for (;;) {
    const char* token = SStrChr(g_questTextCursor, tokenChar);
    if (!token) {
      out->Append(g_questTextCursor);
      return all;
    }
    out->Append(g_questTextCursor, uint32_t(token - g_questTextCursor));
    g_questTextCursor = token + 1;
    // Remembered so that anything a handler appended before refusing the token can be dropped
    // again.
    const uint32_t used = out->used;
    if (!handler(out, param)) {
      // An unknown token is plain text: its character, then the scan goes on after it.
      out->used = used;
      if (out->size) out->buf[used] = 0;
      // Only the token character is passed over, so the next one is scanned normally: in "%%t" the
      // first '%' stays as text and "%t" still becomes the target.
      g_questTextCursor = token + 1;
      out->Append(tokenChar);
      all = false;
    }
  }
}

void QuestTextAlternatives(QUESTTEXTOUT* out, bool second) {
  const char* at = g_questTextCursor;
  while (IsSpace(*at)) ++at;
  const char* colon = SStrChr(at, ':');
  const char* semi = colon ? SStrChr(colon + 1, ';') : nullptr;
  // The cursor does not move for an incomplete form, so the text after the token is copied as
  // plain text: "$gsir" comes out as "sir".
  if (!*at || !semi) return;
  const char* begin = at;
  const char* end = colon;
  if (second) {
    begin = colon + 1;
    while (IsSpace(*begin)) ++begin;
    end = semi;
  }
  const uint32_t from = out->used;
  // Leading spaces were skipped above and trailing ones are trimmed below, so " he : she ;" yields
  // "he" or "she" with no padding.
  out->Append(begin, uint32_t(end - begin));
  out->TrimSpacesFrom(from);
  g_questTextCursor = semi + 1;
}

const char* QuestTextLocalized(const char* const columns[8]) {
  const int32_t locale = g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? g_currentLocale : 0;
  return columns[locale] ? columns[locale] : "";
}

int QuestPushRewardSpell(lua_State* L, int32_t spellId) {
  const SpellRec* spell = spellId ? g_spellDB.GetRecord(spellId) : nullptr;
  if (!spell) return FrameScriptApi_PushNils(L, 2);
  const SpellIconRec* icon = g_spellIconDB.GetRecord(spell->m_col108);
  FrameScriptApi_PushStringOrNil(L, icon ? icon->m_col1 : nullptr);
  FrameScriptApi_PushString(L, QuestTextLocalized(spell->m_col111));
  return 2;
}

bool ParseQuestText(const char* text, char* buf, uint32_t size, uint64_t subject, bool restoreCursor) {
  BRASK_ASSERT(text);
  BRASK_ASSERT(buf);
  const char* saved = g_questTextCursor;
  QUESTSUBJECT s = {subject, subject ? ClntObjMgrObjectPtr(subject, __FILE__, __LINE__) : nullptr, nullptr};
  // The name cache is asked only for an absent subject or a player. Other present objects are
  // described by their own fields.
  if (subject && (!s.object || s.object->IsA(TYPEMASK_PLAYER)))
    s.record = g_nameCache.GetRecord(subject, nullptr, nullptr, 0);
  QUESTTEXTOUT out = {buf, size, 0};
  const bool all = QuestTextScan(text, '$', &out, QuestToken, &s);
  if (restoreCursor) g_questTextCursor = saved;
  return all;
}

// Null arguments just return false here, while ParseQuestText asserts on them. The cursor is not
// restored, so this must not be called from inside another scan.
bool ParseChatTargetTokens(const char* text, char* buf, uint32_t size) {
  if (!text || !buf) return false;
  QUESTTEXTOUT out = {buf, size, 0};
  return QuestTextScan(text, '%', &out, TargetToken, nullptr);
}

int32_t SlurDrunkText(const char* text, char* buf, uint32_t size, float strength) {
  if (!text) return 0;
  if (!buf || !size) return 1;
  uint32_t used = 0;
  bool wordStart = true;
  // Each round needs room for one character and the terminator.
  for (const char* p = text; *p && used + 2 <= size;) {
    if (uint32_t escape = ColourEscapeLength(p)) {
      // Copied unchanged, cut to the room left.
      for (uint32_t i = 0; i < escape && used + 2 <= size; ++i) buf[used++] = p[i];
      p += escape;
      wordStart = false;
      continue;
    }
    const char c = *p;
    if (c == ' ') {
      buf[used++] = c;
      wordStart = true;
      ++p;
      continue;
    }
    bool slur = false;
    if (c == 's' || c == 'S') {
      const char next = p[1];
      // At the start of a word an 's' may slur unless another 's' or a space follows; elsewhere it
      // may slur only before a space. So "so" can become "sho", and "this " can become "thish ".
      const bool fits = wordStart ? (next != 's' && next != 'S' && next != ' ') : next == ' ';
      // Needs room for the letter, the 'h' and the terminator. The random number comes last, so it
      // is drawn only for letters that could slur.
      slur = fits && used + 3 <= size && RandomUnit() < strength;
    }
    buf[used++] = c;
    if (slur) buf[used++] = 'h';
    wordStart = false;
    ++p;
  }
  buf[used] = 0;
  // A quarter of the slur chance: strength 0.8 adds the hiccup one time in five. Append cuts it to
  // the room left.
  if (RandomUnit() < strength * 0.25f) {
    QUESTTEXTOUT out = {buf, size, used};
    out.Append(" ...hic!");
  }
  return 1;
}

void QuestTextSetRandomSource(uint32_t (*next)()) { s_randomSource = next; }

float QuestTextRandomOneToTwo() {
  const uint32_t bits = s_randomSource ? s_randomSource() : NQuorrel::CRandomNextUInt32(NQuorrel::g_random);
  // Places 23 random bits in the mantissa of 1.0f, which gives an even spread from 1 up to but not
  // including 2. Bits of 0x400000 make 0x3FC00000, which is 1.5.
  const uint32_t word = 0x3F800000u | (bits & 0x7FFFFFu);
  float value;
  // Copying the bytes reads the bits as a float without breaking the aliasing rules a pointer cast
  // would.
  memcpy(&value, &word, sizeof(value));
  return value;
}
