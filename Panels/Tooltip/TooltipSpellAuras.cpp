// Sentences of aura effects: the aura kind's key (the internal name of its row in
// the aura-name table), decorated by the variant, formatted with the effect's values
// and the names the aura refers to.
#include "DBClient.h"
#include "SStr.h"
#include "SpellValues.h"
#include "Tooltip.h"
#include "TooltipSpellText.h"

using namespace tooltipspell;

namespace {

// The aura-name row of a kind, searched from the last row towards the first.
const SpellAuraNamesRec* AuraNameRow(int32_t kind) {
  // The index is lowered right after the test, so the rows run from count - 1 down to 0 and an
  // empty table is never entered. Of several rows for one kind, the last wins.
  for (int32_t i = g_spellAuraNamesDB.GetNumRecords(); i-- > 0;) {
    const SpellAuraNamesRec* row = g_spellAuraNamesDB.GetRecordByIndex(i);
    if (row && row->m_col0 == kind) return row;
  }
  return nullptr;
}

// The same backward search as AuraNameRow, by id; null when no row has it.
const SpellEffectNamesRec* EffectNameRow(int32_t kind) {
  for (int32_t i = g_spellEffectNamesDB.GetNumRecords(); i-- > 0;) {
    const SpellEffectNamesRec* row = g_spellEffectNamesDB.GetRecordByIndex(i);
    if (row && row->m_ID == kind) return row;
  }
  return nullptr;
}

// Indexed by power type 0 to 4. Kind 85 checks that range before it reads the table.
const char* const s_pointsKeys[] = {"MANA_POINTS", "RAGE_POINTS", "FOCUS_POINTS", "ENERGY_POINTS", "HAPPINESS_POINTS"};

// What one aura sentence is built from.
struct AURATEXT {
  // In the GEN variant the sentences leave out the effect's value, so the variant decides both the
  // pattern and the arguments that go with it.
  uint32_t variant;
  // Borrowed from the table row or a literal, not copied.
  const char* key;            // K
  char t[LIST_CHARS];         // T
  char tn[LIST_CHARS];        // Tn, the no-school text
  char value[PART_CHARS];     // V
  char school[SCHOOL_CHARS];  // S
  bool noSchool;              // ns
  int32_t period;             // P, seconds
  bool negated;               // the values were shown positive through the "_NEG" texts
  bool gen() const { return variant == TOOLTIP_VARIANT_GEN; }
};

// "%s" of T with the given name (GEN) or V and the name (the others).
void WithName(char* text, uint32_t size, const AURATEXT& a, const char* name, bool valueToo) {
  // The argument letters must fit the pattern: a GEN pattern has a place for the name only.
  // Callers pass false for valueToo when the pattern has no place for a value in the other
  // variants either.
  if (valueToo && !a.gen())
    Format(text, size, a.t, "SS", a.value, name);
  else
    Format(text, size, a.t, "S", name);
}

// Written as the sentence itself, so a reference to a row that does not exist shows up in the
// tooltip instead of a gap.
void Invalid(char* text, uint32_t size, const char* what, int32_t id) {
  SStrPrintf(text, size, "Invalid %s (%d)!  Tell Tessar", what, id);
}

// The proc text of the spell's proc flags ("" when the interface has none).
void ProcText(char* out, uint32_t size, const SpellRec* spell) {
  // The whole flag word is the number in the key, not a bit position: flags of 0x14 look up
  // PROC_EVENT20_DESC.
  SStrCopy(out, GlobalTextOf("PROC_EVENT%d_DESC", spell->m_col20), size);
}

}  // namespace

// Prepares the text, value, school and period for every kind first; the switch then picks the
// arguments the kind's pattern takes. The patterns come from the interface texts, so the letters
// given to Format must agree with them in kind and order.
void TooltipDescribeSpellAura(char* text, uint32_t size, const SpellRec* spell, uint32_t effectIndex,
                              uint32_t castingLevel, bool pet, uint32_t variant) {
  if (!text || !size) return;
  // Cleared before the other checks, so an empty text is the answer for a bad index and for kinds
  // without a sentence.
  text[0] = 0;
  if (!spell || effectIndex >= 3) return;
  const int32_t kind = EffectAura(spell, effectIndex);
  const int32_t misc = EffectMisc(spell, effectIndex);
  const SpellAuraNamesRec* row = AuraNameRow(kind);
  AURATEXT a = {};
  a.variant = variant;
  a.key = row && row->m_col2 && *row->m_col2 ? row->m_col2 : "INVALID_SPELL_AURA_EFFECT";
  // Kind 12 is one aura with two texts: either of the two lowest bits of word 18 selects the sleep
  // text. This must precede the lookups below, which use the key.
  if (kind == 12 && (spell->m_col18 & 0x3)) a.key = "SPELL_AURA_MOD_SLEEP";
  int32_t schoolNumber = spell->m_col1;
  // For rows marked 3 the effect's misc value names the school; for the others it is the spell's
  // own. A negative misc value takes the general magical name.
  if (row && row->m_col1 == 3) {
    schoolNumber = misc;
    SStrCopy(a.school, misc < 0 ? GlobalText("SPELL_SCHOOLMAGICAL") : GlobalTextOf("SPELL_SCHOOL%d_NAME", misc),
             sizeof(a.school));
  } else {
    SStrCopy(a.school, GlobalTextOf("SPELL_SCHOOL%d_NAME", schoolNumber), sizeof(a.school));
  }
  // Taken from the number, not the name: only school 0 selects the no-school text, so a negative
  // misc value still counts as having a school.
  a.noSchool = schoolNumber == 0;
  int32_t minimum = 0;
  int32_t maximum = 0;
  SpellGetEffectPointsRange(spell, effectIndex, &minimum, &maximum, int32_t(castingLevel), pet, true);
  // Kind 33 is shown as the remainder to 100, which swaps the ends: 40 to 50 becomes 50 to 60. The
  // new low end is saved first because maximum is overwritten before minimum.
  if (kind == 33) {
    const int32_t low = 100 - maximum;
    maximum = 100 - minimum;
    minimum = low;
  } else if (kind == 9) {
    const int32_t low = -maximum;
    maximum = -minimum;
    minimum = low;
  }
  char noSchoolKey[PART_CHARS];
  SStrPrintf(noSchoolKey, sizeof(noSchoolKey), "%s_NOSCHOOL", a.key);
  // The one value both ends share, or -1 for a range, handed to each text lookup for this aura.
  const int32_t n = minimum == maximum ? minimum : -1;
  char neg[LIST_CHARS];
  char negNoSchool[LIST_CHARS];
  TooltipGetGlobalText(variant, a.key, n, a.t, sizeof(a.t), neg, sizeof(neg));
  TooltipGetGlobalText(variant, noSchoolKey, n, a.tn, sizeof(a.tn), negNoSchool, sizeof(negNoSchool));
  // Applies only when the whole range is below zero and a negative text exists: -20 to -10 becomes
  // 10 to 20 and that text carries the sense. A range of -5 to 3 keeps its signs and the ordinary
  // text.
  if (maximum < 0 && neg[0]) {
    SStrCopy(a.t, neg, sizeof(a.t));
    SStrCopy(a.tn, negNoSchool, sizeof(a.tn));
    const int32_t low = -maximum;
    maximum = -minimum;
    minimum = low;
    a.negated = true;
  }
  // Made after the last change of sign, since the sentences below insert it as finished text.
  ValueText(a.value, sizeof(a.value), minimum, maximum);
  // Milliseconds to whole seconds, the fraction dropped: 2500 gives 2.
  a.period = spell->m_col86[effectIndex] / 1000;
  const int32_t trigger = EffectTrigger(spell, effectIndex);
  switch (kind) {
    // These kinds have no sentence; the text stays empty.
    case 0:
    case 1:
    case 4:
    case 70:
    case 71:
    case 72:
    case 73:
    case 74:
    case 77:
    case 83:
    case 86: return;
    // The text is complete in itself and is copied in every variant, without any values put in.
    case 5:
    case 7:
    case 9:
    case 11:
    case 12:
    case 25:
    case 26:
    case 27:
    case 60:
    case 61:
    case 62:
    case 63:
    case 64:
    case 65:
    case 66:
    case 67:
    case 68:
    case 76:
    case 78:
    case 82:
    case 84:
    case 88: SStrCopy(text, a.t, size); return;
    case 20:
    case 21: SStrCopy(text, "ERROR: Bad spell effect!  Tell Tessar", size); return;
    case 2:
    case 6:
    case 10:
    case 16:
    case 17:
    case 18:
    case 19:
    case 28:
    case 31:
    case 32:
    case 33:
    case 34:
    case 35:
    case 46:
    case 47:
    case 48:
    case 49:
    case 50:
    case 51:
    case 52:
    case 54:
    case 55:
    case 57:
    case 58:
      if (a.gen())
        SStrCopy(text, a.t, size);
      else
        Format(text, size, a.t, "S", a.value);
      return;
    case 3:
      // School 0 uses the shorter pattern, which has no place for a school name. Outside GEN, a
      // value of 10 in a named school every 3000 ms passes "10", the school's name and 3, in that
      // order.
      if (a.gen()) {
        if (a.noSchool)
          Format(text, size, a.tn, "I", a.period);
        else
          Format(text, size, a.t, "SI", a.school, a.period);
      } else if (a.noSchool) {
        Format(text, size, a.tn, "SI", a.value, a.period);
      } else {
        Format(text, size, a.t, "SSI", a.value, a.school, a.period);
      }
      return;
    case 8:
    case 24:
    case 53:
      if (a.gen()) {
        const char* t = a.t;
        // Power type 1 has a GEN text of its own; it takes the period just like the one it
        // replaces.
        if (kind == 24 && spell->m_col27 == 1) t = GlobalText("SPELL_AURA_PERIODIC_RAGE_GEN");
        Format(text, size, t, "I", a.period);
      } else {
        Format(text, size, a.t, "SI", a.value, a.period);
      }
      return;
    case 13:
    case 14:
    case 15:
    case 69:
    case 79:
    case 81:
    case 87:
      if (a.gen()) {
        if (a.noSchool)
          SStrCopy(text, a.tn, size);
        else
          Format(text, size, a.t, "S", a.school);
      } else if (a.noSchool) {
        Format(text, size, a.tn, "S", a.value);
      } else {
        Format(text, size, a.t, "SS", a.value, a.school);
      }
      return;
    case 22:
      // A misc value of 0 stands for armor, which has its own text instead of a school name.
      if (misc != 0) {
        WithName(text, size, a, a.school, true);
      } else {
        char armor[LIST_CHARS];
        char armorNeg[LIST_CHARS];
        TooltipGetGlobalText(TOOLTIP_VARIANT_PLAIN, "SPELL_AURA_MOD_ARMOR", n, armor, sizeof(armor), armorNeg,
                             sizeof(armorNeg));
        // The value has already been made positive, so the negative text has to be chosen here as
        // well, or a loss would read as a gain.
        const char* t = a.negated && armorNeg[0] ? armorNeg : armor;
        if (a.gen())
          SStrCopy(text, t, size);
        else
          Format(text, size, t, "S", a.value);
      }
      return;
    case 23:
      if (const SpellRec* triggered = g_spellDB.GetRecord(trigger))
        Format(text, size, a.t, "SI", SpellName(triggered), a.period);
      else
        Invalid(text, size, "trigger spell", trigger);
      return;
    case 29:
    case 80:
      // A negative misc value means all stats; otherwise it is the number in the stat's key.
      WithName(text, size, a, misc < 0 ? GlobalText("SPELL_STATALL") : GlobalTextOf("SPELL_STAT%d_NAME", misc), true);
      return;
    case 30:
      if (const SkillLineRec* skill = g_skillLineDB.GetRecord(misc))
        WithName(text, size, a, Localized(skill->m_col3), true);
      else
        Invalid(text, size, "skill line", misc);
      return;
    case 36:
      if (const SpellShapeshiftFormRec* form = g_spellShapeshiftFormDB.GetRecord(misc))
        WithName(text, size, a, Localized(form->m_col2), false);
      else
        Invalid(text, size, "shapeshift form", misc);
      return;
    case 37:
      if (const SpellEffectNamesRec* effect = EffectNameRow(misc))
        WithName(text, size, a, Localized(effect->m_col1), false);
      else
        Invalid(text, size, "spell effect", misc);
      return;
    case 38:
      // The misc value is an aura kind itself, so it goes through the same search, but the row's
      // localized name is shown instead of its key.
      if (const SpellAuraNamesRec* aura = AuraNameRow(misc))
        WithName(text, size, a, Localized(aura->m_col3), false);
      else
        Invalid(text, size, "spell aura", misc);
      return;
    case 39:
    case 40: Format(text, size, a.t, "S", a.school); return;
    case 41:
      if (const SpellDispelTypeRec* dispel = g_spellDispelTypeDB.GetRecord(misc))
        WithName(text, size, a, Localized(dispel->m_col1), false);
      else
        Invalid(text, size, "dispel type", misc);
      return;
    case 42: {
      const SpellRec* triggered = g_spellDB.GetRecord(trigger);
      if (!triggered) {
        Invalid(text, size, "proc spell", trigger);
        return;
      }
      char proc[PART_CHARS];
      ProcText(proc, sizeof(proc), spell);
      if (!proc[0]) {
        SStrCopy(proc, "Proc flag not found in global strings. Tell Jorvath.", sizeof(proc));
      } else if (spell->m_col20 & ((1 << 9) | (1 << 11))) {
        char formatted[PART_CHARS];
        Format(formatted, sizeof(formatted), proc, "S", a.school);
        SStrCopy(proc, formatted, sizeof(proc));
      }
      Format(text, size, a.t, "SS", SpellName(triggered), proc);
      return;
    }
    case 43: {
      // Outside GEN the value comes first, and school 0 drops the school and takes the no-school
      // pattern. The proc text is the last argument in each form.
      char proc[PART_CHARS];
      ProcText(proc, sizeof(proc), spell);
      if (!proc[0])
        Format(text, size, a.t, "SSS", a.value, a.school, "Proc flag not found in global strings. Tell Jorvath.");
      else if (a.gen() && a.noSchool)
        Format(text, size, a.tn, "S", proc);
      else if (a.gen())
        Format(text, size, a.t, "SS", a.school, proc);
      else if (a.noSchool)
        Format(text, size, a.tn, "SS", a.value, proc);
      else
        Format(text, size, a.t, "SSS", a.value, a.school, proc);
      return;
    }
    case 44:
    case 59:
      // Both kinds name a creature type, but only kind 59 has a value to show with it.
      if (const CreatureTypeRec* type = g_creatureTypeDB.GetRecord(misc))
        WithName(text, size, a, Localized(type->m_col1), kind == 59);
      else
        Invalid(text, size, "creature type", misc);
      return;
    case 45:
      if (const LockTypeRec* lock = g_lockTypeDB.GetRecord(misc))
        WithName(text, size, a, Localized(lock->m_col10), false);
      else
        Invalid(text, size, "resource type", misc);
      return;
    case 56:
      // An unknown creature leaves the text empty instead of giving an error sentence.
      if (const char* creature = CreatureName(misc)) WithName(text, size, a, creature, false);
      return;
    case 75:
      if (const LanguagesRec* language = g_languagesDB.GetRecord(misc))
        WithName(text, size, a, Localized(language->m_col1), false);
      else
        Invalid(text, size, "language ID", misc);
      return;
    case 85: {
      // The aura's own key (not its text) with the points key of the power its misc
      // value names; a power type without one has no sentence.
      const int32_t power = misc;
      if (power < 0 || power > 4) return;
      char built[PART_CHARS];
      // Power type 1 turns a key K into K_RAGE_POINTS. The text is looked up in the plain variant,
      // so the value is passed for GEN as well.
      SStrPrintf(built, sizeof(built), "%s_%s", a.key, s_pointsKeys[power]);
      char t[LIST_CHARS];
      TooltipGetGlobalText(TOOLTIP_VARIANT_PLAIN, built, n, t, sizeof(t), nullptr, 0);
      Format(text, size, t, "S", a.value);
      return;
    }
    default:  // 89 and above
      return;
  }
}
