// The statistics of the item a trainer's recipe makes: quality, binding, uniqueness,
// quest, slot and kind (red where the player lacks the proficiency), damage and
// speed, armor, resistances, statistics, spells, races and classes, levels and
// skill. The item record's words are read by their meaning through the tooltip's
// accessors, which describe the same record.
#include <cstdarg>

#include "ClassTrainerFrameInternal.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameUIFormat.h"
#include "ItemStatsWords.h"
#include "ItemUserNames.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "Player.h"
#include "SStr.h"

namespace {

// Size in characters of the buffers a line is built in, terminator included. Every formatting call
// is given this limit.
const uint32_t kLine = 128;

const char* Text(const char* token) { return FrameScript_GetText(token, -1, 0); }

// Collects the function's results on the Lua stack. The final count is what the script function
// returns, so each line must go through Push, which keeps stack and count in step.
struct ITEMLINES {
  lua_State* L;
  int count;
  // Pushes a line unless empty; a red one in the red colour code.
  void Push(const char* text, bool red = false) {
    // Absent texts are dropped here and not counted, so callers can pass a null or empty name
    // without testing it.
    if (!text || !*text) return;
    char line[kLine];
    SStrPrintf(line, sizeof(line), "%s%s%s", red ? "|cffff2020" : "", text, red ? "|r" : "");
    // The number of lines depends on the item, so room is asked for one value at a time.
    FrameScriptApi_CheckStack(L, 1);
    FrameScriptApi_PushString(L, line);
    ++count;
  }
  // Formats a global string with program-chosen arguments, then pushes it.
  void Format(bool red, const char* token, const char* kinds, ...) {
    char text[kLine];
    va_list args;
    va_start(args, kinds);
    GameUIVFormat(text, sizeof(text), Text(token), kinds, args);
    va_end(args);
    Push(text, red);
  }
};

const char* SchoolText(int32_t school, char* buffer, uint32_t size) {
  // School 2 looks up SPELL_SCHOOL2_CAP. The text is copied to the caller's buffer so that the
  // caller may append to it.
  char token[32];
  SStrPrintf(token, sizeof(token), "SPELL_SCHOOL%d_CAP", school);
  SStrCopy(buffer, Text(token), size);
  return buffer;
}

void PushSlotAndKind(ITEMLINES* lines, const ItemStats_C* r) {
  const ItemSubClassRec* sub = ClientDBGetItemSubClass(r->m_class, r->m_subclass);
  const char* subName = sub ? ClassTrainerLocalized(sub->m_col10) : "";
  const uint32_t inventoryType = item::InventoryType(r);
  // A bag gets one line with its slot count and kind, and skips the proficiency test.
  if (inventoryType == item::INVENTORY_TYPE_BAG) {
    if (*subName) lines->Format(false, "CONTAINER_SLOTS", "IS", item::ContainerSlots(r), subName);
    return;
  }
  // One bit per subclass of the item's class. A mask of 0 turns the test off, so nothing is marked
  // red.
  const uint32_t mask = PlayerGetItemProficiency(r->m_class);
  bool redA = false, redB = false;
  // A subclass of 32 or more has no bit and counts as lacking; the test before the shift also
  // keeps the shift in range.
  if (mask && !(r->m_subclass < 32 && (mask & (1u << r->m_subclass)))) {
    const int32_t group = sub ? sub->m_col2 : -1;
    // A weapon's subclass can belong to a wider group. With subclass 8, group 7 and mask 0x80, bit
    // 8 is missing but bit 7 is set: the slot turns red and the kind stays plain. Without the
    // group's bit both are red. Other items only mark the kind.
    if (r->m_class == item::CLASS_WEAPON && group != -1) {
      redA = true;
      redB = !(group >= 0 && group < 32 && (mask & (1u << group)));
    } else {
      redB = true;
    }
  }
  // Projectiles show the name of their item class where other items show the slot.
  if (r->m_class == item::CLASS_PROJECTILE) {
    const ItemClassRec* cls = g_itemClassDB.GetRecord(int32_t(item::CLASS_PROJECTILE));
    lines->Push(cls ? ClassTrainerLocalized(cls->m_col3) : nullptr, redA);
  } else if (const char* key = item::InventoryTypeKey(inventoryType)) {
    lines->Push(Text(key), redA);
  }
  lines->Push(subName, redB);
}

void PushDamageArmorResistances(ITEMLINES* lines, const ItemStats_C* r) {
  const int32_t lo = item::DamageMin(r), hi = item::DamageMax(r);
  if (lo || hi) {
    char school[32] = "", text[kLine];
    // School 0 adds no name. Any other name gets a trailing blank, so the format below needs no
    // case for a missing school.
    if (item::DamageSchool(r)) {
      SchoolText(item::DamageSchool(r), school, sizeof(school));
      SStrAppend(school, " ", sizeof(school));
    }
    SStrPrintf(text, sizeof(text), "%d - %d %s%s", lo, hi, school, Text("DAMAGE"));
    lines->Push(text);
    if (r->m_class == item::CLASS_WEAPON) {
      // The division is in whole numbers: a delay of 2600 shows as 26.
      SStrPrintf(text, sizeof(text), "%s %d", Text("SPEED"), int32_t(item::Delay(r) / 100));
      lines->Push(text);
    }
  }
  if (item::Armor(r) > 0) {
    char text[kLine];
    SStrPrintf(text, sizeof(text), "%d %s", item::Armor(r), Text("ARMOR"));
    lines->Push(text);
  }
  // Six equal resistances become one line. Schools 2 to 6 are compared with school 1, and the
  // value must not be 0, or an item without resistances would show a line. If one differs, each
  // non-zero school gets its own line.
  bool allSame = true;
  for (uint32_t s = 2; s <= 6; ++s) allSame = allSame && item::Resistance(r, s) == item::Resistance(r, 1);
  if (allSame && item::Resistance(r, 1)) {
    const int32_t v = item::Resistance(r, 1);
    lines->Format(false, "ITEM_RESIST_ALL", "II", TooltipSign(v), TooltipAbs(v));
    return;
  }
  for (uint32_t s = 1; s <= 6; ++s) {
    const int32_t v = item::Resistance(r, s);
    char school[32];
    if (v)
      lines->Format(false, "ITEM_RESIST_SINGLE", "IIS", TooltipSign(v), TooltipAbs(v),
                    SchoolText(int32_t(s), school, sizeof(school)));
  }
}

void PushStatsAndSpells(ITEMLINES* lines, const ItemStats_C* r) {
  // Indexed by statistic type. Type 1 is chosen separately below, and type 2 has no text and so
  // gives no line.
  static const char* const kStats[] = {
      "ITEM_MOD_MANA",      nullptr,           nullptr,           "ITEM_MOD_AGILITY", "ITEM_MOD_STRENGTH",
      "ITEM_MOD_INTELLECT", "ITEM_MOD_SPIRIT", "ITEM_MOD_STAMINA"};
  for (uint32_t i = 0; i < item::NUM_STATS; ++i) {
    const int32_t type = item::StatType(r, i), v = item::StatValue(r, i);
    const char* token = type == 1 ? "ITEM_MOD_HEALTH" : type >= 0 && type < 8 ? kStats[type] : nullptr;
    if (v && token) lines->Format(false, token, "II", TooltipSign(v), TooltipAbs(v));
  }
  for (uint32_t i = 0; i < item::NUM_SPELLS; ++i) {
    // Empty spell slots and ids without a row are skipped along with their charges.
    const SpellRec* spell = item::SpellId(r, i) > 0 ? g_spellDB.GetRecord(item::SpellId(r, i)) : nullptr;
    if (!spell) continue;
    lines->Format(false, "ITEM_SPELL_EFFECT", "S", ClassTrainerLocalized(spell->m_col111));
    const int32_t charges = item::SpellCharges(r, i);
    // Charges of 0 add no line and -1 has a text of its own. Others show their size without the
    // sign, so -5 and 5 both read 5.
    if (charges == -1)
      lines->Push(Text("ITEM_SPELL_CHARGE_SINGLE"));
    else if (charges)
      lines->Format(false, "ITEM_SPELL_CHARGES", "I", TooltipAbs(charges));
  }
}

// Reads the player's race and class without a null test, so the caller must have an active player.
void PushRacesAndClasses(ITEMLINES* lines, const ItemStats_C* r, const CGPlayer_C* player) {
  const uint32_t races = item::AllowedRaces(r), classes = item::AllowedClasses(r);
  const uint32_t bytes = player->m_obj[UNIT_FIELD_BYTES_0];
  const int32_t race = int32_t(bytes & 0xFF), classId = int32_t(bytes >> 8 & 0xFF);
  // The combined race and class line replaces the two separate lists, hence the return.
  if (ItemUsersSingle(races, classes)) {
    char text[kLine];
    const bool usable = ItemUsersSingleText(races, classes, race, classId, text, sizeof(text));
    if (*text) lines->Format(!usable, "RACE_CLASS_ONLY", "S", text);
    return;
  }
  // Both lists use this buffer in turn, so the race line has to be pushed before the class list
  // overwrites it.
  char list[512];
  ITEMUSERLIST users = ItemUsersRaces(races, race, list, sizeof(list));
  if (users.missing) lines->Format(!users.usable, "ITEM_RACES_ALLOWED", "S", list);
  users = ItemUsersClasses(classes, classId, list, sizeof(list));
  if (users.missing) lines->Format(!users.usable, "ITEM_CLASSES_ALLOWED", "S", list);
}

void PushLevelsAndSkill(ITEMLINES* lines, const ItemStats_C* r, const CGPlayer_C* player) {
  const int32_t required = item::RequiredLevel(r);
  // A required level of 1 shows the item level only; the minimum level line starts at 2 and is red
  // below that level. Without a player nothing here is red.
  if (required > 0) lines->Format(false, "ITEM_LEVEL", "I", item::ItemLevel(r));
  if (required > 1)
    lines->Format(player && int32_t(player->m_obj[UNIT_FIELD_LEVEL]) < required, "ITEM_MIN_LEVEL", "I", required);
  const int32_t skill = item::RequiredSkill(r);
  if (!skill) return;
  const char* name = ClassTrainerSkillLineName(skill);
  if (!name) name = "UNKNOWN";
  const int32_t rank = item::RequiredSkillRank(r);
  const bool red = player && player->GetSkillValue(uint32_t(skill)) < rank;
  // A required rank of 0 names the skill alone; otherwise the rank is shown with it.
  if (rank == 0)
    lines->Format(red, "ITEM_REQ_SKILL", "S", name);
  else
    lines->Format(red, "ITEM_MIN_SKILL", "SI", name, rank);
}

}  // namespace

int ClassTrainerScript_GetTrainerServiceItemStats(lua_State* L) {
  const TrainerServiceInfo* s = ClassTrainerServiceArg(L, 1, "Usage: GetTrainerServiceItemStats(index)");
  const SpellRec* spell =
      s && s->spellId != TRAINER_HEADER_SPELL && s->spellId > 0 ? g_spellDB.GetRecord(s->spellId) : nullptr;
  const SpellRec* t = spell ? ClassTrainerTaughtSpell(spell) : nullptr;
  // Only a recipe whose first effect creates an item has lines to show. The path runs from the
  // service's spell to the spell it teaches, and from there to the item id in m_col95[0].
  if (!t || !(t->m_col5 & TRAINER_ATTR_RECIPE) || t->m_col56[0] != TRAINER_EFFECT_CREATE_ITEM) return 0;
  const ItemStats_C* r = ClassTrainerItemRecord(t->m_col95[0], s->spellId);
  // A record not yet in the cache gives no results this time. The lookup has already asked for it,
  // and the list refresh on arrival lets the script call again.
  if (!r) return 0;
  ITEMLINES lines = {L, 0};
  char token[64];
  // Items without an inventory slot type show no quality line. Quality 3 looks up
  // ITEM_QUALITY3_DESC.
  if (item::InventoryType(r) != 0) {
    SStrPrintf(token, sizeof(token), "ITEM_QUALITY%u_DESC", item::Quality(r));
    lines.Push(Text(token));
  }
  static const char* const kBindings[] = {
      nullptr, "ITEM_BIND_ON_PICKUP", "ITEM_BIND_ON_EQUIP", "ITEM_BIND_ON_USE", "ITEM_BIND_QUEST", "ITEM_BIND_QUEST"};
  // The bound is tested before the table is indexed. Binding 0 has no text, and 4 and 5 share the
  // quest text.
  if (item::Bonding(r) < 6 && kBindings[item::Bonding(r)]) lines.Push(Text(kBindings[item::Bonding(r)]));
  if (item::MaxCount(r) > 0 && r->m_class != 1) {
    if (item::MaxCount(r) == 1)
      lines.Push(Text("ITEM_UNIQUE"));
    else
      lines.Format(false, "ITEM_UNIQUE_MULTIPLE", "I", item::MaxCount(r));
  }
  if (item::StartQuest(r)) lines.Push(Text("ITEM_STARTS_QUEST"));
  // The results are positional, so the order of these calls is the order in which a script
  // receives the lines.
  PushSlotAndKind(&lines, r);
  PushDamageArmorResistances(&lines, r);
  PushStatsAndSpells(&lines, r);
  const CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  if (player) PushRacesAndClasses(&lines, r, player);
  PushLevelsAndSkill(&lines, r, player);
  return lines.count;
}
