// Sentences of single spell effects, of item-enchantment effects and of an effect's
// targets, built from the interface's texts.
#include <cmath>

#include "DBClient.h"
#include "SStr.h"
#include "SpellValues.h"
#include "Tooltip.h"
#include "TooltipSpellText.h"

using namespace tooltipspell;

namespace {

// The position in the table is the effect kind itself, so a kind without a sentence must keep its
// null entry or the keys after it move to other kinds. The lookup also checks the kind against
// this bound before it indexes.
constexpr int32_t NUM_EFFECT_KEYS = 64;

// The key of each effect kind that has a sentence; kinds from 64 on have none.
const char* const s_effectKeys[NUM_EFFECT_KEYS] = {
    nullptr,
    "SPELL_EFFECT_INSTAKILL",
    "SPELL_EFFECT_SCHOOL_DAMAGE",
    "SPELL_EFFECT_DUMMY",
    "SPELL_EFFECT_PORTAL_TELEPORT",
    "SPELL_EFFECT_TELEPORT_UNITS",
    nullptr,
    nullptr,
    "SPELL_EFFECT_MANA_DRAIN",
    "SPELL_EFFECT_HEALTH_LEECH",
    "SPELL_EFFECT_HEAL",
    "SPELL_EFFECT_BIND",
    "SPELL_EFFECT_PORTAL",
    "SPELL_EFFECT_RITUAL_BASE",
    "SPELL_EFFECT_RITUAL_SPECIALIZE",
    "SPELL_EFFECT_RITUAL_ACTIVATE_PORTAL",
    nullptr,
    "SPELL_EFFECT_WEAPON_DAMAGE_NOSCHOOL",
    "SPELL_EFFECT_RESURRECT",
    "SPELL_EFFECT_ADD_EXTRA_ATTACKS",
    "SPELL_EFFECT_DODGE",
    "SPELL_EFFECT_EVADE",
    "SPELL_EFFECT_PARRY",
    "SPELL_EFFECT_BLOCK",
    "SPELL_EFFECT_CREATE_ITEM",
    nullptr,
    nullptr,
    nullptr,
    "SPELL_EFFECT_SUMMON",
    "SPELL_EFFECT_LEAP",
    "SPELL_EFFECT_ENERGIZE",
    "SPELL_EFFECT_WEAPON_PERCENT_DAMAGE",
    "SPELL_EFFECT_TRIGGER_MISSILE",
    "SPELL_EFFECT_OPEN_LOCK",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "SPELL_EFFECT_DISPEL",
    "SPELL_EFFECT_LANGUAGE",
    nullptr,
    "SPELL_EFFECT_SUMMON_WILD",
    "SPELL_EFFECT_SUMMON_GUARDIAN",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "SPELL_EFFECT_TRADE_SKILL",
    "SPELL_EFFECT_STEALTH",
    "SPELL_EFFECT_DETECT",
    "SPELL_EFFECT_SUMMON_OBJECT",
    "SPELL_EFFECT_FORCE_CRITICAL_HIT",
    nullptr,
    "SPELL_EFFECT_ENCHANT_ITEM",
    "SPELL_EFFECT_ENCHANT_ITEM_TEMPORARY",
    "SPELL_EFFECT_TAMECREATURE",
    "SPELL_EFFECT_SUMMON_PET",
    nullptr,
    "SPELL_EFFECT_WEAPON_DAMAGE",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "SPELL_EFFECT_THREAT",
};

// T of a key in a variant, looked up with the count n.
void Text(char* out, uint32_t size, uint32_t variant, const char* key, int32_t n) {
  TooltipGetGlobalText(variant, key, n, out, size, nullptr, 0);
}

// Fills the sentence for kinds 28, 41, 42 and 56. The caller has already emptied the text, so
// returning without writing leaves it empty. The key passed in is only a starting point: the
// singular and tamed cases below swap it before the lookup, which is why the sentence is looked up
// here and not taken from the caller.
void DescribeSummon(char* text, uint32_t size, const SpellRec* spell, uint32_t effect, int32_t kind, const char* key,
                    int32_t minimum, int32_t maximum, const char* value, int32_t n, uint32_t variant) {
  const int32_t misc = EffectMisc(spell, effect);
  const char* creature = nullptr;
  // A zero word means the spell names no creature, which is not the same as a name that has not
  // arrived; only the latter stops the sentence.
  if (misc != 0) {
    creature = CreatureName(misc);
    if (!creature) return;  // rebuilt once the record arrives
  }
  char t[LIST_CHARS];
  // Kinds 28 and 56 always use the form without a count. Kinds 41 and 42 use it only when both
  // bounds are 1: a range of 1 to 1 takes the _SINGLE key, while 2 to 3 falls through to the
  // plural sentence with "2-3" as its value.
  if ((minimum == 1 && maximum == 1) || kind == 28 || kind == 56) {
    if (kind == 41) key = "SPELL_EFFECT_SUMMON_WILD_SINGLE";
    if (kind == 42) key = "SPELL_EFFECT_SUMMON_GUARDIAN_SINGLE";
    if (kind == 56 && !creature) key = "SPELL_EFFECT_SUMMON_PET_TAMED";
    Text(t, sizeof(t), variant, key, n);
    if (creature)
      Format(text, size, t, "S", creature);
    else
      SStrCopy(text, t, size);
    return;
  }
  Text(t, sizeof(t), variant, key, n);
  // Several of a creature the record does not name: the count alone.
  if (creature)
    Format(text, size, t, "SS", value, creature);
  else
    Format(text, size, t, "S", value);
}

}  // namespace

// Writes the sentence of one effect, or leaves the text empty when there is nothing to tell. The
// points range is worked out first, then turned into a value text and a count; the kind picks the
// key, and the switch decides which arguments go into the sentence found under it.
void TooltipDescribeSpellEffect(char* text, uint32_t size, const SpellRec* spell, uint32_t effectIndex,
                                uint32_t castingLevel, bool pet, uint32_t variant) {
  if (!text || !size) return;
  text[0] = 0;
  if (!spell || effectIndex >= 3) return;
  // An effect with an aura is described wholly by its aura, whatever its kind. This comes before
  // the variant test below, so TOOLTIP_VARIANT_GEN still reaches the aura builder and is turned
  // away only for effects without an aura.
  if (EffectAura(spell, effectIndex) != 0) {
    TooltipDescribeSpellAura(text, size, spell, effectIndex, castingLevel, pet, variant);
    return;
  }
  if (variant == TOOLTIP_VARIANT_GEN) return;
  const int32_t kind = EffectKind(spell, effectIndex);
  int32_t minimum = 0;
  int32_t maximum = 0;
  SpellGetEffectPointsRange(spell, effectIndex, &minimum, &maximum, int32_t(castingLevel), pet, true);
  // These two kinds store their points with an offset: 0 points of kind 19 become 1, and 50 points
  // of kind 31 become 150. The shift has to come before the value text and the count are made,
  // since both are derived from the shifted bounds.
  if (kind == 19) {
    ++minimum;
    ++maximum;
  } else if (kind == 31) {
    minimum += 100;
    maximum += 100;
  }
  char value[PART_CHARS];
  ValueText(value, sizeof(value), minimum, maximum);
  // The count for the text lookup is the number itself when there is just one, and -1 for a range:
  // 5 to 5 gives 5, 5 to 8 gives -1.
  const int32_t n = minimum == maximum ? minimum : -1;
  // Kinds outside the table and kinds with a null entry end the same way, with an empty text and
  // no message.
  const char* key = kind >= 0 && kind < NUM_EFFECT_KEYS ? s_effectKeys[kind] : nullptr;
  if (!key) return;
  char t[LIST_CHARS];
  // This is the sentence under the plain key; the school damage case may overwrite it with a more
  // specific one.
  Text(t, sizeof(t), variant, key, n);
  const int32_t misc = EffectMisc(spell, effectIndex);
  switch (kind) {
    case 1:
    case 3:
    case 4:
    case 5:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 20:
    case 21:
    case 22:
    case 23:
    case 29:
    case 51:
    case 53:
    // The sentences of these kinds take no argument, so they are copied without formatting.
    case 54: SStrCopy(text, t, size); return;
    case 2: {
      const int32_t school = spell->m_col1;
      char schoolName[SCHOOL_CHARS];
      // Copied into a local buffer because further texts are looked up before the name is used.
      // For school 0 the name is fetched but not shown.
      SStrCopy(schoolName, GlobalTextOf("SPELL_SCHOOL%d_NAME", school), sizeof(schoolName));
      const int32_t attributes = spell->m_col5;
      char built[PART_CHARS];
      // The _ADD sentence is chosen when bit 1 or bit 10 is set and bit 2 is clear. With school 0
      // that builds SPELL_EFFECT_SCHOOL_DAMAGE_NOSCHOOL_ADD, with school 2
      // SPELL_EFFECT_SCHOOL_DAMAGE_ADD. A school other than 0 without these bits keeps the
      // sentence already in t.
      if ((attributes & ((1 << 1) | (1 << 10))) && !(attributes & (1 << 2))) {
        SStrPrintf(built, sizeof(built), "%s%s_ADD", key, school == 0 ? "_NOSCHOOL" : "");
        Text(t, sizeof(t), variant, built, n);
      } else if (school == 0) {
        SStrPrintf(built, sizeof(built), "%s_NOSCHOOL", key);
        Text(t, sizeof(t), variant, built, n);
      }
      // The argument kinds must match the sentence chosen above, as Format only fills in a text
      // whose conversions take exactly those; hence no school name for school 0.
      if (school == 0)
        Format(text, size, t, "S", value);
      else
        Format(text, size, t, "SS", value, schoolName);
      return;
    }
    case 8:
    case 9:
    case 10:
    case 18:
    case 19:
    case 30:
    case 31:
    case 48:
    case 49:
    case 55: Format(text, size, t, "S", value); return;
    case 17:
    // A range of 0 to 0 is shown as an empty value, so that the sentence does not speak of 0
    // damage.
    case 58: Format(text, size, t, "S", minimum == 0 && maximum == 0 ? "" : value); return;
    case 24: {
      // Null means the item record is still awaited. The text stays empty until the request's
      // callback rebuilds the tooltip.
      const char* item = ItemName(spell->m_col95[effectIndex]);
      if (item) Format(text, size, t, "S", item);
      return;
    }
    case 28:
    case 41:
    case 42:
    // The sentence in t is not used here; the helper looks up its own because the key may change.
    case 56: DescribeSummon(text, size, spell, effectIndex, kind, key, minimum, maximum, value, n, variant); return;
    case 32: {
      const int32_t trigger = EffectTrigger(spell, effectIndex);
      const SpellRec* triggered = g_spellDB.GetRecord(trigger);
      // A trigger id without a spell row shows up as a visible message with the id in it, instead
      // of an empty line.
      if (triggered)
        Format(text, size, t, "S", SpellName(triggered));
      else
        SStrPrintf(text, size, "Invalid trigger spell (%d)!  Tell Tessar", trigger);
      return;
    }
    case 33:
      // The sentence gets three arguments in this order: the two localised columns of the lock
      // type, then the points value.
      if (const LockTypeRec* lock = g_lockTypeDB.GetRecord(misc))
        Format(text, size, t, "SSS", Localized(lock->m_col19), Localized(lock->m_col10), value);
      else
        SStrPrintf(text, size, "Invalid lock type (%d)!  Tell Tessar", misc);
      return;
    case 38:
      if (const SpellDispelTypeRec* dispel = g_spellDispelTypeDB.GetRecord(misc))
        Format(text, size, t, "SS", value, Localized(dispel->m_col1));
      else
        SStrPrintf(text, size, "Invalid dispel type (%d)!  Tell Tessar", misc);
      return;
    case 39:
      if (const LanguagesRec* language = g_languagesDB.GetRecord(misc))
        Format(text, size, t, "SS", value, Localized(language->m_col1));
      else
        SStrPrintf(text, size, "Invalid language ID (%d)!  Tell Tessar", misc);
      return;
    // The only kind whose sentence is filled with the name of the described spell itself.
    case 47: Format(text, size, t, "S", SpellName(spell)); return;
    case 50:
      if (const char* object = GameObjectName(misc)) Format(text, size, t, "S", object);
      return;
    default: return;
  }
}

// Works like the spell effect builder, but the type of the effect picks the key and also what its
// argument means: a spell id for types 1 and 3, a school number for types 2 and 4.
void TooltipDescribeEnchantmentEffect(char* text, uint32_t size, const SpellItemEnchantmentRec* enchantment,
                                      uint32_t effectIndex, uint32_t variant) {
  if (!text || !size) return;
  text[0] = 0;
  if (!enchantment || effectIndex >= 3 || variant == TOOLTIP_VARIANT_GEN) return;
  // Indexed by the effect type. Type 0 marks an unused slot, and its null key leaves the text
  // empty.
  static const char* const kKeys[] = {nullptr, "ITEM_ENCHANTMENT_PROC", "ITEM_ENCHANTMENT_DAMAGE",
                                      "ITEM_ENCHANTMENT_BUFF_EQUIPPED", "ITEM_ENCHANTMENT_ADD_ARMOR"};
  const int32_t type = enchantment->m_col1[effectIndex];
  char value[PART_CHARS];
  ValueText(value, sizeof(value), enchantment->m_col4[effectIndex], enchantment->m_col7[effectIndex]);
  // Must come before the table is indexed. Unlike type 0, which stays silent, a type outside 0 to
  // 4 puts a message into the tooltip.
  if (type < 0 || type > 4) {
    SStrCopy(text, "Missing tooltip info! Please /bug", size);
    return;
  }
  const char* key = kKeys[type];
  if (!key) return;
  char t[LIST_CHARS];
  TooltipGetGlobalTextSimple(variant, key, t, sizeof(t));
  const int32_t argument = enchantment->m_col10[effectIndex];
  switch (type) {
    case 1:
    case 3:
      if (const SpellRec* spell = g_spellDB.GetRecord(argument))
        Format(text, size, t, "S", SpellName(spell));
      else
        SStrPrintf(text, size, "Invalid enchantment spell (%d)!  Tell Tessar", argument);
      return;
    case 2:
      // For a school other than 0 the value and the school name are filled in; for school 0 the
      // sentence is replaced by ITEM_ENCHANTMENT_DAMAGE_NOSCHOOL, which gets the value alone.
      if (argument != 0) {
        Format(text, size, t, "SS", value, GlobalTextOf("SPELL_SCHOOL%d_NAME", argument));
      } else {
        char built[PART_CHARS];
        SStrPrintf(built, sizeof(built), "%s_NOSCHOOL", key);
        TooltipGetGlobalTextSimple(variant, built, t, sizeof(t));
        Format(text, size, t, "S", value);
      }
      return;
    default:  // 4
      // Argument 0 keeps the armour sentence. Any other argument is a school and switches to the
      // resistance sentence: value 10 with argument 2 gives "10" and the text of
      // SPELL_SCHOOL2_NAME.
      if (argument == 0) {
        Format(text, size, t, "S", value);
      } else {
        TooltipGetGlobalTextSimple(variant, "ITEM_ENCHANTMENT_ADD_RESISTANCE", t, sizeof(t));
        Format(text, size, t, "SS", value, GlobalTextOf("SPELL_SCHOOL%d_NAME", argument));
      }
      return;
  }
}

namespace {

// The target kind (0-15) an implicit target gives, with its caster-centred and cone
// marks; -1 leaves the kind as it was.
int32_t TargetKind(int32_t target, float radius, bool* casterCentred, bool* cone) {
  // The marks are only ever set here, never cleared, so after two calls they hold what either
  // target asked for, while the kind comes from the last target that had one.
  switch (target) {
    case 1: *casterCentred = true; return 0;
    case 22: *casterCentred = true; return -1;
    case 2:
    case 6: return 3;
    case 3:
    case 21:
    case 45: return 2;
    case 4:
    case 35: return 4;
    case 5: return 8;
    case 7: *casterCentred = true; return 12;
    case 8: return 12;
    case 13: return 9;
    case 14: return 10;
    case 15: *casterCentred = true; return 13;
    case 16: return 13;
    // The caller passes the radius after truncation, so a stored radius of 0.5 counts as 0 and
    // gives kind 11, not 14.
    case 20: *casterCentred = true; return radius > 0.0f ? 14 : 11;
    case 23:
    case 26: return 7;
    case 24:
      *cone = true;
      *casterCentred = true;
      return 13;
    case 25: return 1;
    case 27: return 15;
    default: return -1;
  }
}

}  // namespace

// Settles a target kind first, from the implicit targets or else from the spell's flags, then
// builds the words for who is hit and puts them into a chain, single-target or area template.
void TooltipDescribeSpellTargets(char* text, uint32_t size, const SpellRec* spell, uint32_t effectIndex) {
  if (!text || !size) return;
  text[0] = 0;
  if (!spell || effectIndex >= 3) return;
  const SpellRadiusRec* radiusRow = g_spellRadiusDB.GetRecord(spell->m_col80[effectIndex]);
  const float radiusValue = radiusRow ? WordFloat(radiusRow->m_col1) : 0.0f;
  // Truncated towards zero; a radius beyond any integer (or not a number) is none.
  const int32_t radius = std::isfinite(radiusValue) && std::fabs(radiusValue) < 2.0e9f ? int32_t(radiusValue) : 0;
  int32_t kind = -1;
  bool casterCentred = false;
  bool cone = false;
  // The second target wins over the first unless it gives no kind. Targets 22 and 15 give kind 13
  // centred on the caster; targets 1 and 25 give kind 1 but keep the caster mark of the first.
  for (int32_t target : {spell->m_col74[effectIndex], spell->m_col77[effectIndex]}) {
    const int32_t k = TargetKind(target, float(radius), &casterCentred, &cone);
    if (k >= 0) kind = k;
  }
  const int32_t flags = spell->m_col9;
  // Effect kind 35 overrides whatever the two targets gave.
  if (EffectKind(spell, effectIndex) == 35) {
    kind = radius > 0 ? 14 : 11;
  } else if (kind < 0) {
    // Reached only when neither target gave a kind. The first match in this order wins, so flags
    // with bits 1 and 8 both set give kind 1. With none of the bits set the text stays empty.
    if (flags & (1 << 0))
      kind = 0;
    else if (flags & (1 << 1))
      kind = 1;
    else if (flags & (1 << 3))
      kind = 4;
    else if (flags & (1 << 4))
      kind = 5;
    else if (flags & ((1 << 5) | (1 << 6)))
      kind = 6;
    else if (flags & (1 << 7))
      kind = 3;
    else if (flags & (1 << 8))
      kind = 2;
    else if (flags & (1 << 11))
      kind = 7;
    else
      return;
  }
  // A spell of kind 0 whose range row holds 0 gets no target text. A missing range row does not
  // suppress it.
  if (kind == 0) {
    const SpellRangeRec* range = g_spellRangeDB.GetRecord(spell->m_col32);
    if (range && WordFloat(range->m_col2) == 0.0f) return;
  }
  const char* dead = (flags & (1 << 10)) ? "_DEAD" : "";
  char targetText[LIST_CHARS];
  const int32_t creatureTypes = spell->m_col10;
  char key[PART_CHARS];
  if (creatureTypes == 0) {
    SStrPrintf(key, sizeof(key), "SPELL_TARGET_TYPE%s%d_DESC", dead, kind);
    const char* t = GlobalText(key);
    SStrCopy(targetText, *t ? t : "ERROR", sizeof(targetText));
  } else {
    char names[LIST_CHARS] = "";
    for (int32_t bit = 0; bit < 32; ++bit) {
      // The mask is tested unsigned so that bit 31 works like the others; bits above the table's
      // highest id are passed over.
      if (!(uint32_t(creatureTypes) & (1u << bit)) || bit > g_creatureTypeDB.GetMaxID()) continue;
      const CreatureTypeRec* type = g_creatureTypeDB.GetRecord(bit);
      if (names[0]) SStrAppend(names, ", ", sizeof(names));
      SStrAppend(names, type ? Localized(type->m_col1) : "ERROR", sizeof(names));
    }
    // Happens when every set bit was passed over, so the sentence still has something to name.
    if (!names[0]) SStrCopy(names, "<invalid creature type>", sizeof(names));
    SStrPrintf(key, sizeof(key), "SPELL_TARGET_CREATURE_TYPE%s%d_DESC", dead, kind);
    const char* t = GlobalText(key);
    if (*t)
      Format(targetText, sizeof(targetText), t, "S", names);
    else
      SStrCopy(targetText, "ERROR", sizeof(targetText));
  }
  const int32_t chain = spell->m_col92[effectIndex];
  // A chain count takes precedence over the radius, which is then not mentioned at all.
  if (chain >= 1) {
    Format(text, size, GlobalText("SPELL_TARGET_CHAIN_TEMPLATE"), "SI", targetText, chain);
  } else if (radius == 0) {
    Format(text, size, GlobalText("SPELL_TARGET_TEMPLATE"), "S", targetText);
  } else {
    const char* centre = GlobalText(casterCentred ? "SPELL_TARGET_CENTER_CASTER" : "SPELL_TARGET_CENTER_LOC");
    Format(text, size, GlobalText(cone ? "SPELL_TARGET_CONE_TEMPLATE" : "SPELL_TARGET_MULTIPLE_TEMPLATE"), "SIS",
           targetText, radius, centre);
  }
}
