// The tooltip of a spell (its name, rank, cost, cast and recast times, range,
// reagents, tools, requirements, cooldown and description) and of an aura on a unit.
#include <cstdarg>
#include <cstring>

#include "CGBag_C.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "GameUIFormat.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "QuestTextParser.h"
#include "SStr.h"
#include "SpellTable.h"
#include "SpellValues.h"
#include "Tooltip.h"
#include "TooltipInternal.h"
#include "TooltipSpellText.h"

using namespace tooltipspell;

namespace {

// Attribute bits of word 5.
constexpr int32_t ATTR_RANGED = 1 << 1;
// Either bit is enough, since the mask is tested with a plain "and". It selects the on-next-swing
// text for a spell without a cast time and drops the range line.
constexpr int32_t ATTR_NEXT_SWING = (1 << 2) | (1 << 10);
constexpr int32_t ATTR_PASSIVE = 1 << 6;

// Player words of the active player.
constexpr uint32_t PLAYER_CHARACTER_POINTS1 = 600;
// The four chance words hold float bits in the integer array, so they are read through
// PlayerFloat.
constexpr uint32_t PLAYER_BLOCK_PERCENTAGE = 605;
constexpr uint32_t PLAYER_DODGE_PERCENTAGE = 606;
constexpr uint32_t PLAYER_PARRY_PERCENTAGE = 607;
constexpr uint32_t PLAYER_CRIT_PERCENTAGE = 608;

// Equipment slots a weapon requirement is met in: main hand and ranged.
constexpr uint32_t SLOT_MAIN_HAND = 15;
constexpr uint32_t SLOT_RANGED = 17;
constexpr uint32_t ITEM_CLASS_WEAPON = 2;

// Indexed by power type 0 to 4, in the same order as s_useAllKeys. A new power type needs an entry
// in both tables and a wider range test in CostKey and UseAllKey.
const char* const s_costKeys[] = {"MANA_COST", "RAGE_COST", "FOCUS_COST", "ENERGY_COST", "HAPPINESS_COST"};
const char* const s_useAllKeys[] = {"SPELL_USE_ALL_MANA", "SPELL_USE_ALL_RAGE", "SPELL_USE_ALL_FOCUS",
                                    "SPELL_USE_ALL_ENERGY", "SPELL_USE_ALL_HAPPINESS"};

// A power type outside 0 to 4, negative ones included, counts as health. AddSkillAndCost also
// appends "_PER_TIME" to this key, so a key added here needs a text of that form too.
const char* CostKey(int32_t power) { return power >= 0 && power <= 4 ? s_costKeys[power] : "HEALTH_COST"; }
const char* UseAllKey(int32_t power) { return power >= 0 && power <= 4 ? s_useAllKeys[power] : "SPELL_USE_ALL_HEALTH"; }

// The bits are copied, not converted: the word 0x3F800000 gives 1.0, where a cast would give
// 1065353216.0. Without player data the result is 0.
float PlayerFloat(const CGPlayer_C* player, uint32_t word) {
  float value = 0.0f;
  if (player->m_playerData) std::memcpy(&value, &player->m_playerData[word], sizeof(value));
  return value;
}

// Without player data this is 0, which keeps the learn hint of BuildSpell away.
uint32_t UnspentPoints(const CGPlayer_C* player) {
  return player->m_playerData ? player->m_playerData[PLAYER_CHARACTER_POINTS1] : 0;
}

// Null and empty texts are dropped here, so callers can pass a text that may not exist without
// leaving a blank line.
void AddText(CGTooltip* tooltip, const char* text, const CImVector& color, bool wrap) {
  if (text && *text) tooltip->AddColoredLine(text, &color, wrap);
}

// The interface's text of a key formatted with arguments of the given kinds.
void AddFormatted(CGTooltip* tooltip, const CImVector& color, bool wrap, const char* key, const char* kinds, ...) {
  char line[LINE_CHARS];
  va_list args;
  va_start(args, kinds);
  char t[LINE_CHARS];
  TooltipGetGlobalTextSimple(TOOLTIP_VARIANT_PLAIN, key, t, sizeof(t));
  GameUIVFormat(line, sizeof(line), t, kinds, args);
  va_end(args);
  AddText(tooltip, line, color, wrap);
}

void KeyText(char* out, uint32_t size, const char* key) {
  TooltipGetGlobalTextSimple(TOOLTIP_VARIANT_PLAIN, key, out, size);
}

// Skill line on the left, power cost on the right (or left when alone).
void AddSkillAndCost(CGTooltip* tooltip, const CGPlayer_C* player, const SpellRec* spell, bool showRank, bool pet,
                     bool talent) {
  char left[LINE_CHARS] = "";
  const SkillLineAbilityRec* ability = player->GetSkillLineAbility(uint32_t(spell->m_ID));
  const SkillLineRec* line = ability ? g_skillLineDB.GetRecord(ability->m_col1) : nullptr;
  // The two lowest bytes are separate keys of the rule lookup: a word ending in 0x0802 is looked
  // up with 2 and 8.
  const uint32_t bytes0 = player->m_obj[UNIT_FIELD_BYTES_0];
  const SkillRaceClassInfoRec* rule =
      line ? SpellTableGetSkillRaceClassInfo(bytes0 & 0xFF, (bytes0 >> 8) & 0xFF, uint32_t(line->m_ID)) : nullptr;
  if (line && rule && !(rule->m_col4 & 0x2)) {
    // Leaving early loses nothing, because the cost below is not filled in with showRank either.
    if (showRank) return;
    // A skill line with the spell's own name, letter case aside, would only repeat the title, so
    // it is left out.
    if (!talent && SStrCmpI(Localized(line->m_col3), SpellName(spell)) != 0) {
      char t[LINE_CHARS];
      KeyText(t, sizeof(t), "SPELL_SKILL_LINE");
      Format(left, sizeof(left), t, "S", Localized(line->m_col3));
    }
  }
  char right[LINE_CHARS] = "";
  if (!showRank) {
    // Costs may be kept in finer units than are shown. With a divisor of 10, a cost of 150 shows
    // as 15, and one of 5 becomes 0 and shows no cost. A divisor of 0 or less is replaced by 1,
    // which also avoids a division by zero.
    int32_t divisor = SpellGetPowerDisplayDivisor(spell->m_col27);
    if (divisor <= 0) divisor = 1;
    const int32_t cost = SpellGetPowerCost(uint32_t(spell->m_ID), pet) / divisor;
    const int32_t perTime = SpellGetLevelScaledValue(uint32_t(spell->m_ID), pet) / divisor;
    char t[LINE_CHARS];
    // A cost over time decides the text first, so the starting cost is printed with it even when
    // it is 0.
    if (perTime >= 1) {
      char key[PART_CHARS];
      SStrPrintf(key, sizeof(key), "%s_PER_TIME", CostKey(spell->m_col27));
      KeyText(t, sizeof(t), key);
      Format(right, sizeof(right), t, "II", cost, perTime);
    } else if (cost >= 1) {
      KeyText(t, sizeof(t), CostKey(spell->m_col27));
      Format(right, sizeof(right), t, "I", cost);
    }
  }
  if (!left[0] && !right[0]) return;
  if (!left[0])
    tooltip->AddLine(right, nullptr, &TOOLTIP_COLOR_WHITE, &TOOLTIP_COLOR_WHITE, false);
  else
    tooltip->AddLine(left, right, &TOOLTIP_COLOR_WHITE, &TOOLTIP_COLOR_WHITE, false);
}

// The larger of the spell's own and its category's recast time, in milliseconds: 8000 and 10000
// give 10000. Both are modified before the comparison, as a modifier can change which one is
// larger. For a pet's spell the modifiers are skipped.
int32_t Recast(const SpellRec* spell, bool pet) {
  int32_t recovery = spell->m_col15;
  int32_t category = spell->m_col16;
  if (!pet) {
    SpellApplyModifier(spell, &recovery, SPELLMOD_COOLDOWN);
    SpellApplyModifier(spell, &category, SPELLMOD_COOLDOWN);
  }
  return recovery > category ? recovery : category;
}

void AddCastAndRange(CGTooltip* tooltip, const SpellRec* spell, bool pet, int32_t recast) {
  const int32_t attributes = spell->m_col5;
  const int32_t first = EffectKind(spell, 0);
  // The recast time shares the cast time's line, so a spell left out here shows neither. Its range
  // can still follow below.
  if (first != 47 && first != 78 && !(attributes & ATTR_PASSIVE)) {
    const int32_t cast = SpellGetCastTime(uint32_t(spell->m_ID), pet);
    char left[LINE_CHARS];
    char t[LINE_CHARS];
    // With no cast time, the next-swing bits win over the ranged bit when both are set.
    if (cast <= 0) {
      KeyText(left, sizeof(left),
              (attributes & ATTR_NEXT_SWING) ? "SPELL_ON_NEXT_SWING"
              : (attributes & ATTR_RANGED)   ? "SPELL_ON_NEXT_RANGED"
                                             : "SPELL_CAST_TIME_INSTANT");
    } else if (attributes & ATTR_RANGED) {
      // Tested before the minute limit, so a ranged cast is given in seconds at any length: 90000
      // ms shows as 90.
      KeyText(t, sizeof(t), "SPELL_CAST_TIME_RANGED");
      Format(left, sizeof(left), t, "F", double(cast) * 0.001);
    } else if (cast >= 60000) {
      // Minutes keep their fraction: 90000 ms gives 1.5.
      KeyText(t, sizeof(t), "SPELL_CAST_TIME_MIN");
      Format(left, sizeof(left), t, "F", double(cast) / 60000.0);
    } else {
      KeyText(t, sizeof(t), "SPELL_CAST_TIME_SEC");
      Format(left, sizeof(left), t, "F", double(cast) * 0.001);
    }
    char right[LINE_CHARS] = "";
    // The unit is chosen apart from the cast time's: a cast of 1500 ms with a recast of 120000 ms
    // gives 1.5 seconds on the left and 2 minutes on the right.
    if (recast > 0) {
      KeyText(t, sizeof(t), recast >= 60000 ? "SPELL_RECAST_TIME_MIN" : "SPELL_RECAST_TIME_SEC");
      Format(right, sizeof(right), t, "F", recast >= 60000 ? double(recast) / 60000.0 : double(recast) * 0.001);
    }
    tooltip->AddLine(left, right, &TOOLTIP_COLOR_WHITE, &TOOLTIP_COLOR_WHITE, false);
  }
  if (attributes & ATTR_NEXT_SWING) return;
  float minRange = 0.0f;
  float maxRange = 0.0f;
  SpellGetRange(uint32_t(spell->m_ID), &minRange, &maxRange);
  // A largest range of 0 gives no line. Fractions are cut, so 8.0 and 35.9 read "8-35", and a
  // smallest range of 0 leaves just "35".
  if (maxRange > 0.0f) {
    char range[PART_CHARS];
    if (minRange > 0.0f)
      SStrPrintf(range, sizeof(range), "%d-%d", int32_t(minRange), int32_t(maxRange));
    else
      SStrPrintf(range, sizeof(range), "%d", int32_t(maxRange));
    AddFormatted(tooltip, TOOLTIP_COLOR_WHITE, false, "SPELL_RANGE", "S", range);
  }
}

// Reagents or tools: a list of names after the key's text; those the player does not
// carry in red. Returns whether one is missing.
bool AddItemList(CGTooltip* tooltip, const CGPlayer_C* player, const char* key, const int32_t* items,
                 const int32_t* counts, uint32_t slots, bool showRank, bool missingBefore) {
  // The list starts as the key's text and the names are appended to it, so an overlong list is cut
  // at LIST_CHARS.
  char list[LIST_CHARS];
  KeyText(list, sizeof(list), key);
  bool any = false;
  bool missing = false;
  for (uint32_t i = 0; i < slots; ++i) {
    // Ids of 0 or less are empty slots. They may lie between used ones, so every slot is visited.
    if (items[i] <= 0) continue;
    const char* name = ItemName(items[i]);
    // An item whose name is not available is skipped before the bag is searched, so it does not
    // count as missing.
    if (!name) continue;
    char entry[LINE_CHARS];
    // The count is added from 2 up: a count of 3 appends " (3)". The tools pass no counts at all.
    if (counts && counts[i] >= 2)
      SStrPrintf(entry, sizeof(entry), "%s (%d)", name, counts[i]);
    else
      SStrCopy(entry, name, sizeof(entry));
    const bool carried = player->GetBag()->FindItem(items[i], 0) != nullptr;
    // The flag, not the index, decides on the comma, since earlier slots may have been skipped.
    // The comma goes in before the colour code and so stays white.
    if (any) SStrAppend(list, ", ", sizeof(list));
    if (!carried) SStrAppend(list, "|cffff2020", sizeof(list));
    SStrAppend(list, entry, sizeof(list));
    // Ends the red begun above; without it the following names would turn red as well.
    if (!carried) SStrAppend(list, "|r", sizeof(list));
    any = true;
    missing = missing || !carried;
  }
  // With showRank the list appears only if something is missing, here or in the list before it.
  // The return value covers this list alone.
  if (any && (!showRank || missing || missingBefore)) AddText(tooltip, list, TOOLTIP_COLOR_WHITE, false);
  return missing;
}

// An empty slot, an unknown object and an item without cached stats all count as no match. The
// subclass is a bit number in the mask: subclass 7 needs bit 0x80. Masking it with 31 keeps the
// shift within the word.
bool ItemMatches(uint64_t guid, uint32_t itemClass, uint32_t mask) {
  CGObject_C* item = guid ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
  const ItemStats_C* stats =
      item ? g_itemCache.GetRecord(int32_t(item->m_obj[OBJECT_FIELD_ENTRY]), nullptr, nullptr, 0) : nullptr;
  return stats && stats->m_class == itemClass && (mask & (1u << (stats->m_subclass & 31)));
}

// A weapon counts only in the main-hand or ranged slot.
bool HasEquippedItem(const CGPlayer_C* player, uint32_t itemClass, uint32_t mask) {
  CGBag_C* bag = player->GetBag();
  if (itemClass != ITEM_CLASS_WEAPON) return bag->FindItemByClass(itemClass, mask, BAGWALK_EQUIPMENT) != nullptr;
  return ItemMatches(bag->SlotGUID(SLOT_MAIN_HAND), itemClass, mask) ||
         ItemMatches(bag->SlotGUID(SLOT_RANGED), itemClass, mask);
}

void AddEquippedItem(CGTooltip* tooltip, const CGPlayer_C* player, const SpellRec* spell, bool showRank) {
  const int32_t itemClass = spell->m_col54;
  const uint32_t mask = uint32_t(spell->m_col55);
  // A negative class or an empty mask means the spell asks for no item, and bit 4 of word 9
  // suppresses the line altogether.
  if ((spell->m_col9 & (1 << 4)) || itemClass < 0 || mask == 0) return;
  char names[LIST_CHARS] = "";
  // One name for exactly this class and mask is preferred, and the search ends at the first row
  // that supplies a non-empty one. Failing that, the subclasses in the mask are listed one by one
  // below.
  for (int32_t i = 0; i < g_itemSubClassMaskDB.GetNumRecords() && !names[0]; ++i) {
    const ItemSubClassMaskRec* row = g_itemSubClassMaskDB.GetRecordByIndex(i);
    if (row && row->m_col0 == itemClass && uint32_t(row->m_col1) == mask)
      SStrCopy(names, Localized(row->m_col2), sizeof(names));
  }
  if (!names[0]) {
    for (int32_t i = 0; i < g_itemSubClassDB.GetNumRecords(); ++i) {
      const ItemSubClassRec* row = g_itemSubClassDB.GetRecordByIndex(i);
      // The range is tested before the shift, because shifting by a negative number or by more
      // than 31 is undefined.
      if (!row || row->m_classID != itemClass || row->m_subClassID < 0 || row->m_subClassID > 31 ||
          !(mask & (1u << row->m_subClassID)))
        continue;
      // The second name column steps in when the first is empty.
      const char* name = Localized(row->m_col19);
      if (!*name) name = Localized(row->m_col10);
      if (names[0]) SStrAppend(names, ", ", sizeof(names));
      SStrAppend(names, name, sizeof(names));
    }
  }
  if (!names[0]) return;
  // A requirement that is met appears only in the full tooltip; an unmet one is shown in red in
  // both forms.
  if (HasEquippedItem(player, uint32_t(itemClass), mask)) {
    if (!showRank) AddFormatted(tooltip, TOOLTIP_COLOR_WHITE, true, "SPELL_EQUIPPED_ITEM", "S", names);
  } else {
    AddFormatted(tooltip, TOOLTIP_COLOR_RED, true, showRank ? "SPELL_EQUIPPED_ITEM_NOSPACE" : "SPELL_EQUIPPED_ITEM",
                 "S", names);
  }
}

void AddShapeshiftForms(CGTooltip* tooltip, const CGPlayer_C* player, const SpellRec* spell, bool showRank) {
  const uint32_t forms = uint32_t(spell->m_col8);
  const bool outOfForm = (spell->m_col7 & (1 << 19)) != 0;
  if (!forms || outOfForm) return;
  char names[LIST_CHARS] = "";
  // Bit n stands for the form with id n + 1: a mask of 0x10 names form 5. Ids without a record are
  // skipped.
  for (uint32_t bit = 0; bit < 32; ++bit) {
    if (!(forms & (1u << bit))) continue;
    const SpellShapeshiftFormRec* form = g_spellShapeshiftFormDB.GetRecord(int32_t(bit + 1));
    if (!form) continue;
    if (names[0]) SStrAppend(names, ", ", sizeof(names));
    SStrAppend(names, Localized(form->m_col2), sizeof(names));
  }
  if (!names[0]) return;
  // The current form is the third byte of the word, with 0 for none. Form 5 is therefore tested
  // against bit 4, the reverse of the step in the loop above.
  const uint32_t current = (player->m_obj[UNIT_FIELD_BYTES_1] >> 16) & 0xFF;
  const bool qualified =
      (current && (forms & (1u << ((current - 1) & 31)))) || (outOfForm && !player->IsShapeshifted());
  if (qualified) {
    if (!showRank) AddFormatted(tooltip, TOOLTIP_COLOR_WHITE, false, "SPELL_REQUIRED_FORM", "S", names);
  } else {
    AddFormatted(tooltip, TOOLTIP_COLOR_RED, false, showRank ? "SPELL_REQUIRED_FORM_NOSPACE" : "SPELL_REQUIRED_FORM",
                 "S", names);
  }
}

}  // namespace

// True is returned only if a cooldown or chance line was added. Without a spell record or an
// active player it returns false before ClearLines, so the earlier lines stay. With showRank the
// result is the short form: name, rank, unmet requirements and cooldown.
bool CGTooltip::BuildSpell(int32_t spellId, bool showRank, uint32_t cooldownLeftMs, bool pet, const TalentRec* talent) {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  const SpellRec* spell = spellId ? g_spellDB.GetRecord(spellId) : nullptr;
  if (!spell || !player) return false;
  int32_t maxRank = -1;
  int32_t currentRank = -1;
  if (talent) {
    // Both are 0-based slots, -1 for none. The last used slot sets maxRank and the highest known
    // one currentRank: with slots 0 to 4 used and slot 2 known, they are 4 and 2, shown as rank 3
    // of 5.
    for (int32_t r = 0; r < 9; ++r) {
      if (talent->m_col4[r] == 0) continue;
      maxRank = r;
      if (player->HasSpell(uint32_t(talent->m_col4[r]))) currentRank = r;
    }
  }
  // Reset before any line is built, so nothing of the previous spell carries over into this one.
  s_tooltipSpellId = spellId;
  s_pendingSpellItems = 0;
  ClearLines();
  bool timed = false;
  AddText(this, SpellName(spell), TOOLTIP_COLOR_WHITE, false);
  if (showRank) AddText(this, SpellRank(spell), TOOLTIP_COLOR_GREY, false);
  bool learnable = true;
  if (talent) {
    AddFormatted(this, TOOLTIP_COLOR_WHITE, false, "TOOLTIP_TALENT_RANK", "II", currentRank + 1, maxRank + 1);
    // The requirements are added only while no rank is known; otherwise learnable keeps its true.
    if (currentRank < 0) learnable = AddTalentRequirements(talent);
  }
  AddSkillAndCost(this, player, spell, showRank, pet, talent != nullptr);
  const int32_t recast = Recast(spell, pet);
  if (!showRank) AddCastAndRange(this, spell, pet, recast);
  // The reagents must come first: their result makes the short tooltip list the tools too, even
  // when all the tools are carried.
  const bool missingReagent =
      AddItemList(this, player, "SPELL_REAGENTS", spell->m_col38, spell->m_col46, 8, showRank, false);
  AddItemList(this, player, "SPELL_TOTEMS", spell->m_col36, nullptr, 2, showRank, missingReagent);
  AddEquippedItem(this, player, spell, showRank);
  AddShapeshiftForms(this, player, spell, showRank);
  // The limit applies to the full recast time, not to the time left, so a spell with a recast of
  // 30 seconds gets no cooldown line.
  if (cooldownLeftMs > 0 && recast >= 60000) {
    // Minutes are rounded up: 60001 ms left gives 60000 / 60000 + 1 = 2. Subtracting 1 first keeps
    // exactly 60000 ms at 1 minute. Seconds are rounded down, so 59999 ms gives 59.
    if (cooldownLeftMs >= 60000)
      AddFormatted(this, TOOLTIP_COLOR_WHITE, false, "ITEM_COOLDOWN_TIME", "I",
                   int32_t((cooldownLeftMs - 1) / 60000 + 1));
    else
      AddFormatted(this, TOOLTIP_COLOR_WHITE, false, "ITEM_COOLDOWN_TIME_SEC", "I", int32_t(cooldownLeftMs / 1000));
    timed = true;
  }
  if (!showRank) {
    const int32_t first = EffectKind(spell, 0);
    const bool passive = (spell->m_col5 & ATTR_PASSIVE) != 0;
    const char* chanceKey = nullptr;
    uint32_t chanceWord = 0;
    // Kind 78 shows its chance whether or not the spell is passive; the other three kinds need the
    // passive bit.
    if (first == 78) {
      chanceKey = "CHANCE_TO_CRIT";
      chanceWord = PLAYER_CRIT_PERCENTAGE;
    } else if (passive && first == 20) {
      chanceKey = "CHANCE_TO_DODGE";
      chanceWord = PLAYER_DODGE_PERCENTAGE;
    } else if (passive && first == 22) {
      chanceKey = "CHANCE_TO_PARRY";
      chanceWord = PLAYER_PARRY_PERCENTAGE;
    } else if (passive && first == 23) {
      chanceKey = "CHANCE_TO_BLOCK";
      chanceWord = PLAYER_BLOCK_PERCENTAGE;
    }
    if (chanceKey) {
      AddFormatted(this, TOOLTIP_COLOR_WHITE, false, chanceKey, "F", double(PlayerFloat(player, chanceWord)));
      timed = true;
    }
    if (spell->m_col6 & (1 << 1)) {
      char t[LINE_CHARS];
      KeyText(t, sizeof(t), UseAllKey(spell->m_col27));
      AddText(this, t, TOOLTIP_COLOR_WHITE, false);
    }
    if (*SpellDescription(spell)) {
      char description[DESCRIPTION_CHARS];
      ParseSpellDescription(spell, description, sizeof(description), pet, 0, false, 1, false);
      // Tested again after parsing, since a description that is present may still come out empty.
      if (description[0]) AddDefaultLine(description, nullptr, true);
    }
    // The hint needs a talent whose requirements hold, a rank still to gain and an unspent point.
    if (talent && learnable && currentRank < maxRank && UnspentPoints(player) > 0) {
      char t[LINE_CHARS];
      KeyText(t, sizeof(t), "TOOLTIP_TALENT_LEARN");
      AddText(this, t, TOOLTIP_COLOR_GREEN, false);
    }
  }
  m_shown = 1;
  Show();
  return timed;
}

// Only the lines are filled: unlike BuildSpell, this neither sets m_shown nor calls Show. An
// unknown spell leaves the earlier lines in place.
void CGTooltip::BuildAura(int32_t spellId, uint32_t casterLevel, uint32_t applications, uint32_t activeEffectsMask) {
  const SpellRec* spell = spellId ? g_spellDB.GetRecord(spellId) : nullptr;
  if (!spell) return;
  ClearLines();
  const SpellDispelTypeRec* dispel = spell->m_col4 ? g_spellDispelTypeDB.GetRecord(spell->m_col4) : nullptr;
  AddDefaultLine(SpellName(spell), dispel ? Localized(dispel->m_col1) : nullptr, false);
  // A spell with its own aura text shows just that, with the caster's level and the applications
  // passed to the parser. The effect sentences below are the fallback.
  if (*SpellAuraText(spell)) {
    char description[DESCRIPTION_CHARS];
    ParseSpellDescription(spell, description, sizeof(description), false, int32_t(casterLevel), true, applications,
                          true);
    AddText(this, description, TOOLTIP_COLOR_WHITE, true);
    return;
  }
  for (uint32_t i = 0; i < 3; ++i) {
    if (EffectKind(spell, i) == 0) continue;
    char sentence[DESCRIPTION_CHARS];
    TooltipDescribeSpellEffect(sentence, sizeof(sentence), spell, i, 0, false, TOOLTIP_VARIANT_GEN);
    // The bits run against the effect order: effect 0 is bit 3, effect 1 bit 2 and effect 2 bit 1.
    // A mask of 0x8 shows the first effect in white and the others in grey. Effects without a
    // sentence leave no line, as AddText drops empty texts.
    const bool active = (activeEffectsMask & (1u << (3 - i))) != 0;
    AddText(this, sentence, active ? TOOLTIP_COLOR_WHITE : TOOLTIP_COLOR_GREY, false);
  }
}
