// The active player's skills from its skill block (128 entries of three words: line
// id; rank; signed bonus low, unsigned bonus high), the weapon and defense skills,
// the skill behind a spell, cast times and the race's default language.
#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "PlayerClientHooks.h"
#include "PlayerWords.h"

namespace {

const uint32_t kItemClassWeapon = 2;
const int32_t kAttrRanged = 0x2;
// Two bits; the test below passes if either is set.
const int32_t kAttrWeapon = 0x404;
const int32_t kRangedCastDelayMs = 500;
const uint32_t kWeaponRanged = 2;

struct SKILLENTRY {
  int32_t rank;
  int32_t signedBonus;
  int32_t unsignedBonus;
};

// The casts matter: the low half is sign-extended, the high half is not. A third word of
// 0x0005FFFE gives a signed bonus of -2 and an unsigned bonus of 5.
SKILLENTRY EntryOf(const uint32_t* words) {
  return SKILLENTRY{int32_t(words[1] & 0xFFFF), int32_t(int16_t(words[2] & 0xFFFF)), int32_t(words[2] >> 16)};
}

uint32_t SkillSpellOfSubClass(uint32_t subClass) {
  const PLAYERCLIENTHOOKS& h = PlayerClientHooks();
  return h.weaponSkillSpell ? h.weaponSkillSpell(subClass) : 0;
}

uint32_t InfoByte(uint64_t info, uint32_t byte) { return uint32_t(info >> (8 * byte)) & 0xFF; }

}  // namespace

// Gives the entry's position in the block, or -1. The readers below go through here first, so an
// index of 0 or more also proves that m_playerData is not null. Only the low 16 bits of an entry's
// first word are compared.
int32_t CGPlayer_C::FindSkillIndex(uint32_t skillLine) const {
  if (!IsActivePlayer() || !m_playerData) return -1;
  for (uint32_t entry = 0; entry < PLAYER_SKILL_LINES; ++entry)
    if ((m_playerData[PLAYER_SKILL_INFO_1_1 + 3 * entry] & 0xFFFF) == skillLine) return int32_t(entry);
  return -1;
}

int32_t CGPlayer_C::GetSkillValue(uint32_t skillLine) const {
  int32_t index = FindSkillIndex(skillLine);
  if (index < 0) return 0;
  SKILLENTRY e = EntryOf(m_playerData + PLAYER_SKILL_INFO_1_1 + 3 * uint32_t(index));
  // Rank 300 with bonuses 5 and -10 gives 295; a sum below zero is returned as 0.
  int32_t value = e.rank + e.unsignedBonus + e.signedBonus;
  return value > 0 ? value : 0;
}

// Keeps the signed bonus apart from the value, unlike GetSkillValue. On 0 neither output is
// written.
uint32_t CGPlayer_C::GetSkillInfo(uint32_t skillLine, int32_t* value, int32_t* bonus) const {
  int32_t index = FindSkillIndex(skillLine);
  if (index < 0) return 0;
  SKILLENTRY e = EntryOf(m_playerData + PLAYER_SKILL_INFO_1_1 + 3 * uint32_t(index));
  *value = e.rank + e.unsignedBonus;
  *bonus = e.signedBonus;
  return 1;
}

uint32_t CGPlayer_C::GetWeaponSkillSpell(uint32_t hand) const {
  if (hand > 1) return 0;
  uint64_t info = 0;
  uint32_t subClass = 0;
  // Info byte 0 is the item class and byte 1 the sub-class. A shield in the off hand gives 0,
  // while an empty hand, or one whose weapon is hidden by disarming, counts as unarmed.
  if (GetWeaponInfo(hand, false, &info)) {
    if (InfoByte(info, 0) != kItemClassWeapon) return 0;
    subClass = InfoByte(info, 1);
  } else {
    subClass = uint32_t(ClientDBGetUnarmedWeaponSubclass());
  }
  return SkillSpellOfSubClass(subClass);
}

// Spell columns read here: 5 attributes, 14 cast-time index, 23 level.
int32_t CGPlayer_C::GetSpellSkillValue(uint32_t spell) const { return SpellSkillValue(spell, true); }

// A weapon-skill spell counts by its own line only, so odd tables cannot recurse.
int32_t CGPlayer_C::SpellSkillValue(uint32_t spell, bool withWeapon) const {
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
  const SkillLineAbilityRec* ability = rec && IsActivePlayer() ? GetSkillLineAbility(spell) : nullptr;
  if (!ability) return 0;
  // Held in 64 bits so that neither the sum with the weapon's skill nor the cap below can
  // overflow.
  int64_t value = GetSkillValue(uint32_t(ability->m_col1));
  if (withWeapon && (rec->m_col5 & (kAttrRanged | kAttrWeapon))) {
    uint32_t weaponSpell = 0;
    if (rec->m_col5 & kAttrRanged) {
      uint64_t info = 0;
      // A ranged spell without a ranged item has no skill at all, rather than half of its own.
      if (!GetWeaponInfo(kWeaponRanged, false, &info)) return 0;
      weaponSpell = SkillSpellOfSubClass(InfoByte(info, 1));
    } else {
      weaponSpell = GetWeaponSkillSpell(0);
    }
    int64_t weapon = weaponSpell ? SpellSkillValue(weaponSpell, false) : 0;
    // The mean of both skills: 300 and 250 give 275. A weapon without a skill spell counts as 0,
    // so 300 becomes 150.
    value = (value + weapon) / 2;
  }
  // Caps the skill at five times the spell's level: level 20 allows at most 100. A level of 0 or
  // less sets no cap.
  if (rec->m_col23 > 0 && value > 5 * int64_t(rec->m_col23)) value = 5 * int64_t(rec->m_col23);
  return value > 0 ? int32_t(value) : 0;
}

// Both outputs are zeroed first, so they can be read even when it returns 0.
uint32_t CGPlayer_C::GetCurrentSpellSkillInfo(uint32_t* value, uint32_t* bonus) const {
  *value = *bonus = 0;
  const PLAYERCLIENTHOOKS& h = PlayerClientHooks();
  uint32_t defense = h.defenseSkillSpell ? h.defenseSkillSpell() : 0;
  const SkillLineAbilityRec* ability = defense && IsActivePlayer() ? GetSkillLineAbility(defense) : nullptr;
  // The ability row must name this very spell, or its line would not be the defense skill's.
  if (!ability || uint32_t(ability->m_col2) != defense) return 0;
  int32_t v = 0, b = 0;
  if (!GetSkillInfo(uint32_t(ability->m_col1), &v, &b)) return 0;
  *value = uint32_t(v);
  *bonus = uint32_t(b);
  return 1;
}

// The weapon counterpart of the function above, for hand 0 or 1; any other hand gives spell 0 and
// so fails.
uint32_t CGPlayer_C::GetSpellSkillInfo(uint32_t hand, uint32_t* value, uint32_t* bonus) const {
  *value = *bonus = 0;
  uint32_t spell = GetWeaponSkillSpell(hand);
  const SkillLineAbilityRec* ability = spell && IsActivePlayer() ? GetSkillLineAbility(spell) : nullptr;
  if (!ability || uint32_t(ability->m_col2) != spell) return 0;
  int32_t v = 0, b = 0;
  if (!GetSkillInfo(uint32_t(ability->m_col1), &v, &b)) return 0;
  *value = uint32_t(v);
  *bonus = uint32_t(b);
  return 1;
}

// Works in a fixed order: base and skill steps, the row's minimum, cast speed, then the ranged
// delay. With base 3000, -50 a step, skill 100 and minimum 1500, 20 steps give 2000; a cast speed
// of -10 makes it 1800, and a ranged spell ends at 2300. A missing spell or cast-time row gives 0.
int32_t CGPlayer_C::GetSpellCastTime(uint32_t spell) const {
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
  const SpellCastTimesRec* row = rec ? g_spellCastTimesDB.GetRecord(rec->m_col14) : nullptr;
  if (!row) return 0;
  int64_t t = int64_t(row->m_col1) + int64_t(row->m_col2) * int64_t(uint32_t(GetSpellSkillValue(spell)) / 5u);
  if (t < row->m_col3) t = row->m_col3;
  // The word is read as signed, so a negative percentage shortens the cast. It applies after the
  // minimum and can go below it.
  int32_t castSpeed = int32_t(m_obj[UNIT_MOD_CAST_SPEED]);
  if (t > 0 && castSpeed != 0) t += t * castSpeed / 100;
  // Added after the speed change, so cast speed does not scale the delay.
  if (rec->m_col5 & kAttrRanged) t += kRangedCastDelayMs;
  if (t < 0) t = 0;
  return t > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(t);
}

// The language is chat data: one the spell book has no spell for is simply unknown.
uint32_t CGPlayer_C::GetKnownLanguage(uint32_t language, int32_t* skill) const {
  const PLAYERCLIENTHOOKS& h = PlayerClientHooks();
  uint32_t spell = IsActivePlayer() && h.languageSpell ? h.languageSpell(language) : 0;
  const SkillLineAbilityRec* ability = spell ? GetSkillLineAbility(spell) : nullptr;
  // The skill line must exist in the table and in the player's block; otherwise the index is -1
  // and skill stays unwritten.
  int32_t index = ability && g_skillLineDB.GetRecord(ability->m_col1) ? FindSkillIndex(uint32_t(ability->m_col1)) : -1;
  if (index < 0) return 0;
  // The full sum with both bonuses, not clamped at 0 as in GetSkillValue.
  SKILLENTRY e = EntryOf(m_playerData + PLAYER_SKILL_INFO_1_1 + 3 * uint32_t(index));
  *skill = e.rank + e.unsignedBonus + e.signedBonus;
  return 1;
}

// Race column read here: 8 default language.
uint32_t CGPlayer_C::GetDefaultLanguage() const {
  // The race id is the lowest byte of the word; an unknown race gives language 0.
  const ChrRacesRec* race = g_chrRacesDB.GetRecord(int32_t(m_obj[UNIT_FIELD_BYTES_0] & 0xFF));
  return race ? uint32_t(race->m_col8) : 0;
}
