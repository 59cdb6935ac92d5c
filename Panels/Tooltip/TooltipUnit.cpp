// The unit tooltip: name, owner title, race and class or creature subtitle, the
// level line, a pet's or inspected unit's details, skinning, a party member's zone,
// and the health bar that follows the unit.
#include <cmath>
#include <cstring>

#include "AreaList.h"
#include "CSimpleStatusBar.h"
#include "ClientServices/SupportInfo.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectMirror.h"
#include "PartyFrame.h"
#include "PlayerParty.h"
#include "PlayerWords.h"
#include "SStr.h"
#include "SpellBookFrame.h"
#include "SpellValues.h"
#include "Tooltip.h"
#include "TooltipContentInternal.h"
#include "UnitReaction.h"

namespace {

constexpr uint32_t kText = 128;
constexpr uint32_t kUnitFlagElite = 1u << 6;
constexpr uint32_t kUnitFlagDead = 1u << 14;
constexpr uint32_t kUnitFlagSkinnable = 1u << 26;
constexpr uint32_t kDynamicFlagDetails = 1u << 4;
// Word indexes are counted from the start of the object, so the unit's own fields begin after
// OBJECT_FIELD_WORDS.
constexpr uint32_t kUnitMinDamage = OBJECT_FIELD_WORDS + 130u;
constexpr uint32_t kUnitMaxDamage = OBJECT_FIELD_WORDS + 131u;
// The level line leaves out the name of this creature type.
constexpr uint32_t kCreatureTypeNotShown = 10;
constexpr int32_t kSpellEffectSkinning = 95;
constexpr uint32_t kNumResistances = 7;
// The health word's byte offset in the unit level.
constexpr uint32_t kHealthOffset = (UNIT_FIELD_HEALTH - OBJECT_FIELD_WORDS) * 4u;

// The present unit of the GUID; null for anything else.
const CGUnit_C* UnitObject(uint64_t guid) {
  return TooltipIsA(guid, TYPEMASK_UNIT) ? static_cast<const CGUnit_C*>(GameUIObject(guid)) : nullptr;
}

// Reads a field's bits as a float. Infinities and NaN become 0, so that the conversions to
// integers in AddDetails stay defined.
float FloatWord(uint64_t guid, uint32_t index) {
  const uint32_t bits = TooltipWord(guid, index);
  float value;
  memcpy(&value, &bits, sizeof(value));
  return std::isfinite(value) ? value : 0.0f;
}

// A party member out of sight is not marked as a player here, so the first branch is then entered
// through the cached name, and that is what makes reading race and class from it valid.
void AddRaceAndClass(CGTooltip* t, uint64_t g, bool isUnit, bool isPlayer, const NameCache* name) {
  if (isPlayer || name) {
    const uint32_t bytes0 = TooltipWord(g, UNIT_FIELD_BYTES_0);
    // For a present unit the lowest byte is the race and the next one the class: 0x0301 means race
    // 1, class 3.
    const int32_t race = isUnit ? int32_t(bytes0 & 0xFF) : int32_t(name->m_race);
    const int32_t cls = isUnit ? int32_t((bytes0 >> 8) & 0xFF) : int32_t(name->m_class);
    const ChrRacesRec* raceRow = g_chrRacesDB.GetRecord(race);
    const ChrClassesRec* classRow = g_chrClassesDB.GetRecord(cls);
    if (raceRow && classRow) {
      char text[kText];
      SStrPrintf(text, sizeof(text), "%s %s", TooltipLocalized(raceRow->m_col17), TooltipLocalized(classRow->m_col5));
      t->AddColoredLine(text, &TOOLTIP_COLOR_WHITE, false);
    }
    // Returns even when a row was missing, so a player does not fall through to the creature
    // subtitle.
    return;
  }
  const char* sub = isUnit ? UnitObject(g)->GetCreatureSubName() : nullptr;
  if (sub && *sub) t->AddColoredLine(sub, &TOOLTIP_COLOR_WHITE, false);
}

void AddLevel(CGTooltip* t, uint64_t g, bool isUnit, int32_t level, bool dead) {
  const uint64_t player = ClntObjMgrGetActivePlayer();
  const CreatureTypeRec* type = nullptr;
  // The type is fetched only when the player's reaction to the unit is below 4; for all others it
  // stays null and the plain keys are used.
  if (isUnit && player && UnitGetReaction(player, g) < 4) {
    const uint32_t kind = UnitObject(g)->GetCreatureType();
    if (kind != kCreatureTypeNotShown) type = g_creatureTypeDB.GetRecord(int32_t(kind));
  }
  // Lethal means the unit's reaction to the player is 1 or less and the player is at least 15
  // levels below it: a level 30 player and a level 45 unit qualify, a level 44 unit does not. The
  // 64-bit comparison keeps the subtraction from overflowing.
  const bool lethal = player && isUnit && UnitGetReaction(g, player) <= 1 &&
                      int64_t(int32_t(TooltipWord(player, UNIT_FIELD_LEVEL))) <= int64_t(level) - 15;
  const char* key;
  bool levelShown = true;
  if (dead) {
    key = lethal ? "UNIT_LETHAL_LEVEL_DEAD_TEMPLATE" : "UNIT_LEVEL_DEAD_TEMPLATE";
    levelShown = !lethal;
  } else if (lethal) {
    key = type ? "UNIT_TYPE_LETHAL_LEVEL_TEMPLATE" : "UNIT_LETHAL_LEVEL_TEMPLATE";
    // A lethal unit's level is withheld, and being lethal is tested ahead of the elite flag.
    levelShown = false;
  } else if (TooltipWord(g, UNIT_FIELD_FLAGS) & kUnitFlagElite) {
    key = type ? "UNIT_TYPE_PLUS_LEVEL_TEMPLATE" : "UNIT_PLUS_LEVEL_TEMPLATE";
  } else {
    key = type ? "UNIT_TYPE_LEVEL_TEMPLATE" : "UNIT_LEVEL_TEMPLATE";
  }
  if (levelShown && level > 0 && player) {
    // The second byte of this word lowers the level shown by up to 5: 100 takes off 5, 50 takes
    // off 2 as 2.5 is truncated, and values above 100 count as 100. It comes after the lethal
    // test, which must work with the true level.
    const uint32_t drunk = (TooltipWord(player, ObjectLevelByteBase(LEVEL_PLAYER) / 4 + PLAYER_BYTES_3) >> 8) & 0xFF;
    if (drunk) {
      level -= int32_t(double(drunk < 100 ? drunk : 100) * 0.01 * 5);
      if (level < 1) level = 1;
    }
  }
  char text[kText];
  if (type && levelShown)
    TooltipFormatKey(text, sizeof(text), key, "IS", level, TooltipLocalized(type->m_col1));
  else if (type)
    TooltipFormatKey(text, sizeof(text), key, "S", TooltipLocalized(type->m_col1));
  else
    TooltipFormatKey(text, sizeof(text), key, "I", levelShown ? level : -1);
  if (*text) t->AddColoredLine(text, &TOOLTIP_COLOR_WHITE, false);
}

// Needs a present unit, as it reads the object directly; the caller makes sure of that.
void AddDetails(CGTooltip* t, uint64_t g) {
  const CGUnit_C* unit = UnitObject(g);
  const float minDamage = FloatWord(g, kUnitMinDamage), maxDamage = FloatWord(g, kUnitMaxDamage);
  // Clamped to what the line's integers hold.
  const int32_t lo = int32_t(std::fmax(std::fmin(minDamage, 2.0e9f), -2.0e9f));
  // The upper bound is rounded up while the lower one is truncated, so 10.4 to 10.4 shows as 10 to
  // 11, and 10 to 10 as a single number.
  const int32_t hi = int32_t(std::fmax(std::fmin(std::ceil(maxDamage), 2.0e9f), -2.0e9f));
  if (lo == hi)
    TooltipAddKeyLine(t, &TOOLTIP_COLOR_WHITE, false, "SINGLE_DAMAGE_TEMPLATE", "I", lo);
  else
    TooltipAddKeyLine(t, &TOOLTIP_COLOR_WHITE, false, "DAMAGE_TEMPLATE", "II", lo, hi);
  const uint32_t physical = ClientDBGetPhysicalDamageClass();
  // Armour is the resistance entry of the physical class. An index outside the seven entries
  // counts as 0, and a negative armour is shown as 0.
  int32_t armor = physical < kNumResistances ? int32_t(TooltipWord(g, UNIT_FIELD_RESISTANCES + physical)) : 0;
  TooltipAddKeyLine(t, &TOOLTIP_COLOR_WHITE, false, "ARMOR_TEMPLATE", "I", armor < 0 ? 0 : armor);
  TooltipAddKeyLine(t, &TOOLTIP_COLOR_WHITE, false, "HP_TEMPLATE", "I", int32_t(TooltipWord(g, UNIT_FIELD_HEALTH)));
  for (uint32_t school = 0; school < kNumResistances; ++school) {
    // The physical entry already had its line as armour. The others appear only when above 0 and
    // when the interface has a name for them.
    if (school == physical) continue;
    const int32_t value = int32_t(TooltipWord(g, UNIT_FIELD_RESISTANCES + school));
    if (value <= 0) continue;
    char key[32];
    SStrPrintf(key, sizeof(key), "RESISTANCE%u_NAME", school);
    const char* name = TooltipKeyText(key);
    if (*name) TooltipAddKeyLine(t, &TOOLTIP_COLOR_WHITE, false, "RESISTANCE_TEMPLATE", "IS", value, name);
  }
  const CreatureFamilyRec* family = g_creatureFamilyDB.GetRecord(int32_t(unit->GetCreatureFamily()));
  if (family && family->m_col7) {
    char diet[256] = "";
    for (int32_t i = 0; i < g_itemPetFoodDB.GetNumRecords(); ++i) {
      const ItemPetFoodRec* food = g_itemPetFoodDB.GetRecordByIndex(i);
      // Food id n stands for bit n - 1, so id 3 needs mask 4. Ids outside 1 to 32 are skipped,
      // since they would shift beyond the 32 bits.
      if (food->m_ID < 1 || food->m_ID > 32 || !(uint32_t(family->m_col7) & (1u << (food->m_ID - 1)))) continue;
      if (*diet) SStrAppend(diet, ", ", sizeof(diet));
      SStrAppend(diet, TooltipLocalized(food->m_col1), sizeof(diet));
    }
    TooltipAddKeyLine(t, &TOOLTIP_COLOR_WHITE, false, "PET_DIET_TEMPLATE", "S", diet);
  }
  const PetPersonalityRec* personality = g_petPersonalityDB.GetRecord(int32_t(unit->GetPetPersonalityId()));
  // A unit whose personality has no row is shown with that of row 1.
  if (!personality) personality = g_petPersonalityDB.GetRecord(1);
  if (personality) t->AddColoredLine(TooltipLocalized(personality->m_col1), &TOOLTIP_COLOR_WHITE, false);
}

// Red is the colour unless a skinning spell with a positive skill is found, in which case the
// colour follows from the skill compared with what the level requires.
void AddSkinnable(CGTooltip* t, int32_t level) {
  const char* text = TooltipKeyText("UNIT_SKINNABLE");
  if (!*text) return;
  const CImVector* color = &s_skillDifficultyColors[TOOLTIP_SKILL_RED];
  const SpellRec* spell = g_spellDB.GetRecord(int32_t(SpellBookGetSkinningSpell()));
  for (uint32_t e = 0; spell && e < 3; ++e) {
    if (spell->m_col56[e] != kSpellEffectSkinning) continue;
    int32_t skill = 0, most = 0;
    SpellGetEffectPointsRange(spell, e, &skill, &most, 0, false, false);
    if (skill > 0) {
      // Up to level 10 the requirement is 1, then it rises by 10 a level, and from 20 on it is
      // five times the level: 15 needs 50, 19 needs 90, 20 needs 100.
      const int32_t required = level <= 10 ? 1 : level < 20 ? level * 10 - 100 : level * 5;
      color = TooltipGetSkillDifficultyColor(required, skill);
    }
    break;
  }
  char line[kText];
  SStrCopy(line, text, sizeof(line));
  t->AddColoredLine(line, color, false);
}

}  // namespace

// Shows a present unit from its object fields, or a party member out of sight from the party's
// statistics and the name cache. Asking again for the unit already recorded does nothing, and the
// result is 0 on every path.
int32_t CGTooltip::BuildUnit(uint64_t g) {
  if (g == m_unitGUID) return 0;
  const uint32_t unitMask = uint32_t(TYPEMASK_UNIT);
  // The old unit's health handler has to go while m_unitGUID still holds the old GUID; once it is
  // overwritten, nothing here knows which unit the status bar was tied to.
  if (m_unitGUID && m_statusBar && TooltipIsA(m_unitGUID, unitMask))
    ClntObjMgrRemoveObjectFieldHandler(m_unitGUID, LEVEL_UNIT, kHealthOffset, TooltipHealthChanged, m_statusBar);
  m_unitGUID = g;
  // The unit shown is the one whose debug AI-state lines are awaited.
  m_debugGUID = g;
  const uint32_t mask = GameUIObjectTypeMask(g);
  // All bits of the unit mask must be present, not just one of them.
  const bool isUnit = (mask & unitMask) == unitMask;
  const bool isPlayer = (mask & uint32_t(TYPEMASK_PLAYER)) == uint32_t(TYPEMASK_PLAYER);
  // A member out of sight is shown from the party's statistics.
  const PARTYMEMBERSTATS* party = isUnit ? nullptr : PartyFrameGetMemberData(g);
  // Past this point either isUnit holds or party is not null, which the reads of party below rely
  // on. On this way out the health bar is hidden, but the lines are not cleared.
  if ((mask && !isUnit) || (!isUnit && !party)) {
    if (m_statusBar) {
      m_statusBar->m_shown = 0;
      m_statusBar->Hide();
    }
    return 0;
  }
  const NameCache* name = g_nameCache.GetRecord(g, nullptr, nullptr, 0);
  // An entry with an empty name is treated as if there were none, so neither its name nor its race
  // and class are used.
  if (name && !name->m_name[0]) name = nullptr;
  const uint32_t health = isUnit ? TooltipWord(g, UNIT_FIELD_HEALTH) : party->health;
  const uint32_t maxHealth = isUnit ? TooltipWord(g, UNIT_FIELD_MAXHEALTH) : party->maxHealth;
  if (m_statusBar) {
    // Only a present unit has fields to follow. A member out of sight gets the values of this
    // moment, and the bar is not tied to later changes.
    if (isUnit) ClntObjMgrAddObjectFieldHandler(g, LEVEL_UNIT, kHealthOffset, 4, TooltipHealthChanged, m_statusBar, 0);
    m_statusBar->SetMinMaxValues(0.0f, float(maxHealth));
    m_statusBar->SetValue(float(health));
    m_statusBar->m_shown = 1;
    m_statusBar->Show();
  }
  ClearLines();
  const char* shownName = isUnit ? GameUIObject(g)->GetName() : name ? name->m_name : nullptr;
  if (shownName) AddColoredLine(shownName, &TOOLTIP_COLOR_NORMAL, false);
  if (isUnit) {
    char title[kText] = "";
    TooltipFormatUnitTitle(UnitObject(g), title, sizeof(title));
    if (*title) AddColoredLine(title, &TOOLTIP_COLOR_WHITE, false);
  }
  AddRaceAndClass(this, g, isUnit, isPlayer, name);
  const int32_t level = isUnit ? int32_t(TooltipWord(g, UNIT_FIELD_LEVEL)) : int32_t(party->level);
  // A unit also counts as dead when its flag says so while it still has health; for an absent
  // member, health alone decides.
  const bool dead = int32_t(health) < 1 || (isUnit && (TooltipWord(g, UNIT_FIELD_FLAGS) & kUnitFlagDead));
  AddLevel(this, g, isUnit, level, dead);
  if (isUnit && (TooltipWord(g, UNIT_DYNAMIC_FLAGS) & kDynamicFlagDetails)) AddDetails(this, g);
  if (isUnit && (TooltipWord(g, UNIT_FIELD_FLAGS) & kUnitFlagSkinnable)) AddSkinnable(this, level);
  const uint64_t player = ClntObjMgrGetActivePlayer();
  // The zone line is for party members out of sight, other than the player, who are on the
  // player's current map.
  if (!isUnit && g != player && party->mapId == PlayerGetCurrentMapId()) {
    char zone[kText];
    if (AreaListGetAreaName(int32_t(party->areaId), zone, sizeof(zone), false))
      AddColoredLine(zone, &TOOLTIP_COLOR_WHITE, false);
  }
  TooltipShowBuilt(this);
  return 0;
}
