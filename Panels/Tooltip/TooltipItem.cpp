// The item tooltip, first half: the record, the name, a charter's lines, binding
// and uniqueness, the lock, the slot line, damage, armour, resistances, stats and
// enchantments. TooltipItemRequirements.cpp carries on from the duration.
#include "CGItem_C.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "Player.h"
#include "SStr.h"
#include "SpellBookFrame.h"
#include "SpellValues.h"
#include "Tooltip.h"
#include "TooltipContentInternal.h"
#include "TooltipInternal.h"

namespace {

constexpr uint32_t kText = 256;
// The lock-opening spells examined at most.
constexpr uint32_t kMaxLockSpells = 64;
constexpr int32_t kSpellEffectOpenLock = 33;
constexpr int32_t kLockKeySkill = 2;

constexpr uint32_t kInventoryTypeOffHand = 22;

// Stat kinds in the order shown, with their keys (kinds 2, 8, 9 and 10 have none).
const struct {
  int32_t kind;
  const char* key;
} kStats[] = {
    {4, "ITEM_MOD_STRENGTH"}, {3, "ITEM_MOD_AGILITY"}, {7, "ITEM_MOD_STAMINA"}, {5, "ITEM_MOD_INTELLECT"},
    {6, "ITEM_MOD_SPIRIT"},   {1, "ITEM_MOD_HEALTH"},  {0, "ITEM_MOD_MANA"},
};

// A recipe's created item is built inside its recipe; it never opens recipes of its own.
uint32_t s_itemBuildDepth = 0;

// Scans the whole table for the class and subclass pair; a pair without a row gives null, which
// callers must handle.
const ItemSubClassRec* FindSubClass(uint32_t itemClass, uint32_t subClass) {
  for (int32_t i = 0; i < g_itemSubClassDB.GetNumRecords(); ++i) {
    const ItemSubClassRec* row = g_itemSubClassDB.GetRecordByIndex(i);
    if (uint32_t(row->m_classID) == itemClass && uint32_t(row->m_subClassID) == subClass) return row;
  }
  return nullptr;
}

// Returns the caller's buffer so that the call can stand inside a formatter's argument list.
// School 2 reads the key SPELL_SCHOOL2_CAP.
const char* SchoolName(int32_t school, char* out, uint32_t size) {
  char key[32];
  SStrPrintf(key, sizeof(key), "SPELL_SCHOOL%d_CAP", school);
  SStrCopy(out, TooltipKeyText(key), size);
  return out;
}

void AddName(TOOLTIPITEMBUILD& b, int32_t itemId, bool append) {
  CGTooltip* t = b.tooltip;
  int32_t propertyId = 0;
  // A wrapped item keeps property 0, so its name does not give away a random property. Otherwise
  // the details block takes precedence over the object's own word.
  if (!b.wrapped) {
    const ItemRandomPropertiesRec* row = nullptr;
    if (b.details) {
      row = g_itemRandomPropertiesDB.GetRecord(t->m_itemRandomProperty);
      if (row) {
        // The property's five enchantments go to slots 2 to 6, leaving 0 and 1 as they were.
        // AddEnchantments reads these slots when there is no object, so the name step has to run
        // first.
        for (uint32_t i = 0; i < 5; ++i) t->m_itemEnchants[2 + i] = row->m_col2[i];
      }
    } else if (b.hasObject) {
      row = g_itemRandomPropertiesDB.GetRecord(int32_t(TooltipItemWord(b, ITEM_WORD_RANDOM_PROPERTIES_ID)));
    }
    if (row) propertyId = row->m_ID;
  }
  char name[kText];
  ItemGetName(name, sizeof(name), itemId, propertyId);
  char line[kText];
  // An appended item starts with a line break, which sets it off from the lines already in the
  // tooltip.
  SStrPrintf(line, sizeof(line), append ? "\n%s" : "%s", name);
  const uint32_t quality = item::Quality(b.record);
  // Qualities past the colour table show white.
  const CImVector* color =
      b.nameOnly || quality >= NUM_ITEM_QUALITIES ? &TOOLTIP_COLOR_WHITE : &s_itemQualityColors[quality];
  t->AddColoredLine(line, color, false);
}

// False while the petition record is not cached.
bool AddCharter(TOOLTIPITEMBUILD& b) {
  CGTooltip* t = b.tooltip;
  const int32_t petitionId = int32_t(TooltipItemWord(b, ITEM_WORD_ENCHANTMENT));
  // If the petition is not cached, this request names TooltipItemRecordArrived, which builds the
  // whole item again once the record is there.
  const CGPetition* petition =
      g_petitionCache.GetRecord(petitionId, &b.itemGUID, TooltipItemRecordArrived, reinterpret_cast<uintptr_t>(t));
  if (!petition) return false;
  const bool guild = petition->m_values[0] & 1u;
  TooltipAddKeyLine(t, &TOOLTIP_COLOR_WHITE, true, guild ? "GUILD_CHARTER_TITLE" : "PETITION_TITLE", "S",
                    petition->m_title);
  // A missing owner name does not stop the build: the creator line is left out, and the callback
  // rebuilds the game tooltip when the name arrives. That callback takes the item's GUID as its
  // user value, not a tooltip pointer.
  const NameCache* owner =
      g_nameCache.GetRecord(petition->m_guid, &b.itemGUID, TooltipGameTooltipItemArrived, uintptr_t(t->m_itemGUID));
  if (owner) {
    TooltipAddKeyLine(t, &TOOLTIP_COLOR_WHITE, false, guild ? "GUILD_CHARTER_CREATOR" : "PETITION_CREATOR", "S",
                      owner->m_name);
  }
  // A charter keeps its petition id and signature count in the enchantment words, which is why
  // AddEnchantments reads no enchantments from a charter object.
  const int32_t signatures = int32_t(TooltipItemWord(b, ITEM_WORD_ENCHANTMENT + 1));
  if (signatures) {
    char text[kText];
    TooltipFormatCountKey(text, sizeof(text), "PETITION_NUM_SIGNATURES", signatures);
    t->AddColoredLine(text, &TOOLTIP_COLOR_WHITE, false);
  }
  return true;
}

// The object's state goes before the record's rule. An item with bonding 2 shows
// ITEM_BIND_ON_EQUIP until it is flagged or enchanted, then ITEM_SOULBOUND; bonding 4 or 5 shows
// the quest text either way. Bonding 0 or anything above 5 has no table text.
void AddBinding(TOOLTIPITEMBUILD& b) {
  const uint32_t bonding = item::Bonding(b.record);
  const char* key = nullptr;
  const CGItem_C* item = TooltipItemObject(b);
  if (item && !b.charter && item->IsFlaggedOrEnchanted())
    key = bonding == 4 || bonding == 5 ? "ITEM_BIND_QUEST" : "ITEM_SOULBOUND";
  if (!key) {
    static const char* const kBonding[] = {
        nullptr, "ITEM_BIND_ON_PICKUP", "ITEM_BIND_ON_EQUIP", "ITEM_BIND_ON_USE", "ITEM_BIND_QUEST", "ITEM_BIND_QUEST"};
    key = bonding < 6 ? kBonding[bonding] : nullptr;
  }
  if (key) b.tooltip->AddColoredLine(TooltipKeyText(key), &TOOLTIP_COLOR_WHITE, false);
}

void AddLock(TOOLTIPITEMBUILD& b) {
  const LockRec* lock = g_lockDB.GetRecord(item::LockId(b.record));
  // The lock belongs to an actual item: a record shown without its object gets no line, nor does
  // an object whose lock is already open.
  if (!lock || !b.hasObject || (TooltipItemWord(b, ITEM_WORD_FLAGS) & TOOLTIP_ITEMOBJ_LOCK_OPEN)) return;
  // Red stands unless a known lock spell matches the lock below.
  const CImVector* color = &s_skillDifficultyColors[TOOLTIP_SKILL_RED];
  if (lock->m_col1[0] == kLockKeySkill) {
    bool found = false;
    int32_t skill = 0, required = 0;
    for (uint32_t s = 0; s < SpellBookLockSpellCount() && s < kMaxLockSpells; ++s) {
      const SpellRec* spell = g_spellDB.GetRecord(int32_t(SpellBookGetLockSpell(s)));
      if (!spell) continue;
      for (uint32_t e = 0; e < 3; ++e) {
        if (spell->m_col56[e] != kSpellEffectOpenLock || spell->m_effectMiscValue[e] != lock->m_col5[0]) continue;
        found = true;
        int32_t most = 0;
        SpellGetEffectPointsRange(spell, e, &skill, &most, 0, false, false);
        // A lock without its own requirement takes five times the item level: level 30 needs 150,
        // so a skill of 175 shows yellow.
        required = lock->m_col9[0] ? lock->m_col9[0] : item::ItemLevel(b.record) * 5;
        if (skill >= required) break;
      }
    }
    if (found) color = TooltipGetSkillDifficultyColor(required, skill);
  }
  b.tooltip->AddColoredLine(TooltipKeyText("LOCKED"), color, false);
}

void AddSlotLine(TOOLTIPITEMBUILD& b) {
  const ItemStats_C* r = b.record;
  const ItemSubClassRec* sub = FindSubClass(r->m_class, r->m_subclass);
  const char* subName = sub ? TooltipLocalized(sub->m_col10) : "";
  const uint32_t inventoryType = item::InventoryType(r);
  // A bag gets a single line with its slot count and subclass name, or none without a name, and
  // skips the proficiency colours below.
  if (inventoryType == item::INVENTORY_TYPE_BAG) {
    if (*subName)
      TooltipAddKeyLine(b.tooltip, &TOOLTIP_COLOR_WHITE, false, "CONTAINER_SLOTS", "IS", item::ContainerSlots(r),
                        subName);
    return;
  }
  // Bit 0 of the subclass flags hides its name from the line.
  const char* right = sub && !(sub->m_flags & 1) && *subName ? subName : nullptr;
  const char* left = nullptr;
  if (r->m_class == item::CLASS_PROJECTILE) {
    const ItemClassRec* cls = g_itemClassDB.GetRecord(int32_t(item::CLASS_PROJECTILE));
    left = cls ? TooltipLocalized(cls->m_col3) : nullptr;
  } else if (const char* key = item::InventoryTypeKey(inventoryType)) {
    left = TooltipKeyText(key);
  } else {
    left = "";
  }
  if (left && !*left) left = nullptr;
  bool leftRed = false, rightRed = false;
  const uint32_t mask = PlayerGetItemProficiency(r->m_class);
  // An empty mask turns nothing red, and the limit of 32 keeps the shift defined. With mask 0x5
  // and subclass 1, bit 1 is missing: if the alternative is subclass 2, whose bit is set, the slot
  // text turns red; without a usable alternative the subclass name does.
  if (mask && r->m_subclass < 32 && !(mask & (1u << r->m_subclass))) {
    int32_t alternative = -1;
    // The second column stands in only when the first holds -1; if both do, there is no
    // alternative.
    if (r->m_class == item::CLASS_WEAPON && sub) alternative = sub->m_col2 != -1 ? sub->m_col2 : sub->m_col3;
    if (alternative >= 0 && alternative < 32 && (mask & (1u << alternative)))
      leftRed = true;
    else
      rightRed = true;
  }
  // This applies whatever the proficiency test found, so both columns can be red at once.
  if (inventoryType == kInventoryTypeOffHand && !SpellBookGetDualWieldSpell()) leftRed = true;
  const CImVector* leftColor = leftRed ? &TOOLTIP_COLOR_RED : &TOOLTIP_COLOR_WHITE;
  const CImVector* rightColor = rightRed ? &TOOLTIP_COLOR_RED : &TOOLTIP_COLOR_WHITE;
  // Without a slot text the subclass name moves to the left side but keeps the colour worked out
  // for the right.
  if (left)
    b.tooltip->AddLine(left, right, leftColor, rightColor, false);
  else if (right)
    b.tooltip->AddColoredLine(right, rightColor, false);
}

void AddDamage(TOOLTIPITEMBUILD& b) {
  const ItemStats_C* r = b.record;
  const int32_t lo = item::DamageMin(r), hi = item::DamageMax(r);
  if (!lo && !hi) return;
  char left[kText], right[kText] = "";
  const int32_t school = item::DamageSchool(r);
  // A damage school goes before the projectile test, so ammunition with a school shows its range
  // and not its average.
  if (school) {
    char name[32];
    TooltipFormatKey(left, sizeof(left), "DAMAGE_TEMPLATE_WITH_SCHOOL", "IIS", lo, hi,
                     SchoolName(school, name, sizeof(name)));
  } else if (r->m_class == item::CLASS_PROJECTILE) {
    TooltipFormatKey(left, sizeof(left), "AMMO_DAMAGE_TEMPLATE", "F", (double(lo) + double(hi)) * 0.5);
  } else if (lo != hi) {
    TooltipFormatKey(left, sizeof(left), "DAMAGE_TEMPLATE", "II", lo, hi);
  } else {
    TooltipFormatKey(left, sizeof(left), "SINGLE_DAMAGE_TEMPLATE", "I", lo);
  }
  const bool weapon = r->m_class == item::CLASS_WEAPON;
  // The delay is in milliseconds. Damage 10 to 20 with a delay of 2000 averages 15 over 2 seconds,
  // a rate of 7.5.
  const double seconds = double(item::Delay(r)) * 0.001;
  if (weapon) SStrPrintf(right, sizeof(right), "%s %.2f", TooltipKeyText("SPEED"), seconds);
  b.tooltip->AddLine(left, right, &TOOLTIP_COLOR_WHITE, &TOOLTIP_COLOR_WHITE, false);
  // A weapon without a delay has no rate to show.
  if (weapon && item::Delay(r))
    TooltipAddKeyLine(b.tooltip, &TOOLTIP_COLOR_WHITE, false, "DPS_TEMPLATE", "F",
                      (double(lo) + double(hi)) * 0.5 / seconds);
}

void AddDefences(TOOLTIPITEMBUILD& b) {
  const ItemStats_C* r = b.record;
  CGTooltip* t = b.tooltip;
  if (item::Armor(r) > 0) TooltipAddKeyLine(t, &TOOLTIP_COLOR_WHITE, false, "ARMOR_TEMPLATE", "I", item::Armor(r));
  if (item::Block(r) > 0)
    TooltipAddKeyLine(t, &TOOLTIP_COLOR_WHITE, false, "SHIELD_BLOCK_TEMPLATE", "I", item::Block(r));
  // Six equal values make one line, so 10 in each school shows a single ITEM_RESIST_ALL and six
  // zeros show nothing. One differing value gives each nonzero school its own line.
  const int32_t first = item::Resistance(r, 1);
  bool allEqual = true;
  for (uint32_t s = 2; s <= 6; ++s) allEqual = allEqual && item::Resistance(r, s) == first;
  if (allEqual) {
    if (first)
      TooltipAddKeyLine(t, &TOOLTIP_COLOR_WHITE, false, "ITEM_RESIST_ALL", "II", TooltipSign(first), TooltipAbs(first));
    return;
  }
  for (uint32_t s = 1; s <= 6; ++s) {
    const int32_t value = item::Resistance(r, s);
    if (!value) continue;
    char name[32];
    TooltipAddKeyLine(t, &TOOLTIP_COLOR_WHITE, false, "ITEM_RESIST_SINGLE", "IIS", TooltipSign(value),
                      TooltipAbs(value), SchoolName(int32_t(s), name, sizeof(name)));
  }
}

void AddStats(TOOLTIPITEMBUILD& b) {
  // The table drives the outer loop, so lines follow its order and not the record's. A kind that
  // the record holds twice gets two lines, since values are not summed.
  for (const auto& stat : kStats) {
    for (uint32_t i = 0; i < item::NUM_STATS; ++i) {
      const int32_t value = item::StatValue(b.record, i);
      if (item::StatType(b.record, i) != stat.kind || !value) continue;
      TooltipAddKeyLine(b.tooltip, &TOOLTIP_COLOR_WHITE, false, stat.key, "II", TooltipSign(value), TooltipAbs(value));
    }
  }
}

void AddEnchantments(TOOLTIPITEMBUILD& b) {
  CGTooltip* t = b.tooltip;
  // With neither object nor details the actual enchantments are unknown, and a wrapped item must
  // not reveal them. Both cases just say that a random one exists, if the record has one.
  if (b.wrapped || (!b.hasObject && !b.details)) {
    if (item::RandomProperty(b.record))
      t->AddColoredLine(TooltipKeyText("ITEM_RANDOM_ENCHANT"), &TOOLTIP_COLOR_GREEN, false);
    return;
  }
  const CGItem_C* item = TooltipItemObject(b);
  for (uint32_t slot = 0; slot < TOOLTIP_ITEM_ENCHANT_SLOTS; ++slot) {
    int32_t id;
    if (b.hasObject)
      id = b.charter ? 0 : int32_t(TooltipItemWord(b, ITEM_WORD_ENCHANTMENT + 3 * slot));
    else
      id = t->m_itemEnchants[slot];
    if (!id) continue;
    // The sign of the id is not part of the row number; it just picks green or red for slots 0 and
    // 1. Later slots are white.
    const SpellItemEnchantmentRec* row = g_spellItemEnchantmentDB.GetRecord(TooltipAbs(id));
    if (!row) continue;
    const CImVector* color = slot >= 2 ? &TOOLTIP_COLOR_WHITE : id > 0 ? &TOOLTIP_COLOR_GREEN : &TOOLTIP_COLOR_PURE_RED;
    const char* name = TooltipLocalized(row->m_col13);
    char text[kText];
    const uint32_t left = item ? item->GetEnchantExpirationRemaining(int32_t(slot)) : 0;
    // Minutes round up and seconds round down: 60000 ms shows 1 minute, 60001 shows 2, and 59999
    // shows 59 seconds.
    if (left >= 60000) {
      TooltipFormatKey(text, sizeof(text), "ITEM_ENCHANT_TIME_LEFT_MINUTES", "SI", name,
                       int32_t((left - 1) / 60000 + 1));
    } else if (left) {
      TooltipFormatKey(text, sizeof(text), "ITEM_ENCHANT_TIME_LEFT_SECONDS", "SI", name, int32_t(left / 1000));
    } else {
      SStrCopy(text, name, sizeof(text));
    }
    // BuildItem returns this flag to its caller at the end.
    if (left) b.timeShown = true;
    const int32_t charges = b.hasObject ? int32_t(TooltipItemWord(b, ITEM_WORD_ENCHANTMENT + 3 * slot + 2)) : 0;
    if (charges) {
      char count[64], suffix[72];
      TooltipFormatCountKey(count, sizeof(count), "ITEM_SPELL_CHARGES", charges);
      SStrPrintf(suffix, sizeof(suffix), " (%s)", count);
      SStrAppend(text, suffix, sizeof(text));
    }
    t->AddColoredLine(text, color, false);
  }
  // The proposed enchantment comes from the tooltip's details block, and an unknown spell leaves
  // out the disclaimer as well.
  if (b.details && t->m_itemProposedEnchant) {
    const SpellRec* spell = g_spellDB.GetRecord(t->m_itemProposedEnchant);
    if (spell) {
      TooltipAddKeyLine(t, &TOOLTIP_COLOR_GREEN, false, "ITEM_PROPOSED_ENCHANT", "S",
                        TooltipLocalized(spell->m_col111));
      t->AddColoredLine(TooltipKeyText("ITEM_ENCHANT_DISCLAIMER"), &TOOLTIP_COLOR_PURE_RED, false);
    }
  }
}

}  // namespace

const CGItem_C* TooltipItemObject(const TOOLTIPITEMBUILD& b) {
  // The cast relies on hasObject, which BuildItem sets after testing the GUID for the item type.
  // The object is looked up again on each call, so the build state holds no pointer to it.
  return b.hasObject ? static_cast<const CGItem_C*>(GameUIObject(b.itemGUID)) : nullptr;
}

uint32_t TooltipItemWord(const TOOLTIPITEMBUILD& b, uint32_t itemWord) {
  // Item words are counted from the end of the base object's fields, hence the added offset.
  return b.hasObject ? TooltipWord(b.itemGUID, OBJECT_FIELD_WORDS + itemWord) : 0;
}

uint64_t TooltipItemGUIDWord(const TOOLTIPITEMBUILD& b, uint32_t itemWord) {
  // The low half comes first: words 1 and 2 give 0x200000001.
  return uint64_t(TooltipItemWord(b, itemWord)) | uint64_t(TooltipItemWord(b, itemWord + 1)) << 32;
}

// The result says whether a remaining time is shown, not whether the build succeeded: a complete
// tooltip without a timer returns false, just like a missing record.
bool CGTooltip::BuildItem(int32_t itemId, uint64_t requesterGUID, uint64_t itemGUID, bool nameOnly, bool companion,
                          bool useDetails, bool append) {
  if (!append) m_useItemDetails = useDetails;
  if (!itemId || !ClntObjMgrGetActivePlayer()) return false;
  // The identity is stored before the record is requested, because the arrival callback rebuilds
  // from it. An appended build leaves it alone, so a later rebuild starts from the main item.
  if (!append) {
    s_tooltipItemNameOnly = nameOnly;
    s_tooltipItemCompanion = companion;
    m_itemGUID = itemGUID;
    m_itemId = itemId;
  }
  const ItemStats_C* record =
      g_itemCache.GetRecord(itemId, &requesterGUID, TooltipItemRecordArrived, reinterpret_cast<uintptr_t>(this));
  if (!record) return false;
  // Clearing waits until the record is at hand; while it is still on its way, the earlier lines
  // stay.
  if (!append) ClearLines();

  TOOLTIPITEMBUILD b = {};
  b.tooltip = this;
  b.record = record;
  b.itemGUID = itemGUID;
  // This has to be set before the flag reads below, since TooltipItemWord returns 0 while
  // hasObject is false.
  b.hasObject = TooltipIsA(itemGUID, TYPEMASK_ITEM);
  b.details = useDetails;
  b.nameOnly = nameOnly;
  b.nested = s_itemBuildDepth > 0;
  b.charter = TooltipItemWord(b, ITEM_WORD_FLAGS) & TOOLTIP_ITEMOBJ_CHARTER;
  // The details block has no object flags to read, so any nonzero m_itemFlags counts as wrapped
  // there.
  b.wrapped = (TooltipItemWord(b, ITEM_WORD_FLAGS) & TOOLTIP_ITEMOBJ_WRAPPED) || (useDetails && m_itemFlags);

  AddName(b, itemId, append);
  // Without the petition the build ends here with the name line alone, until the callback repeats
  // it.
  if (b.charter && !AddCharter(b)) return false;
  if (item::Flags(record) & item::FLAG_SIGNABLE)
    AddColoredLine(TooltipKeyText("ITEM_SIGNABLE"), &TOOLTIP_COLOR_GREEN, false);
  if (!nameOnly) {
    if (item::Flags(record) & item::FLAG_CONJURED)
      AddColoredLine(TooltipKeyText("ITEM_CONJURED"), &TOOLTIP_COLOR_WHITE, false);
    AddBinding(b);
    const int32_t maxCount = item::MaxCount(record);
    if (maxCount == 1)
      AddColoredLine(TooltipKeyText("ITEM_UNIQUE"), &TOOLTIP_COLOR_WHITE, false);
    else if (maxCount > 1)
      TooltipAddKeyLine(this, &TOOLTIP_COLOR_WHITE, false, "ITEM_UNIQUE_MULTIPLE", "I", maxCount);
    if (item::StartQuest(record)) AddColoredLine(TooltipKeyText("ITEM_STARTS_QUEST"), &TOOLTIP_COLOR_WHITE, false);
    AddLock(b);
  }
  // The slot line is shown for name-only builds too, while the damage, defence, stat and
  // enchantment steps are skipped.
  AddSlotLine(b);
  if (!nameOnly) {
    AddDamage(b);
    AddDefences(b);
    AddStats(b);
    AddEnchantments(b);
  }
  // An item built inside these two steps sees a depth above 0 and is marked nested. The early
  // returns lie above the increment, so the count stays balanced.
  ++s_itemBuildDepth;
  TooltipBuildItemRequirements(b);
  TooltipBuildItemSpells(b);
  --s_itemBuildDepth;
  TooltipBuildItemTail(b);
  return b.timeShown;
}
