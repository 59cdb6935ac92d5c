// The script methods that fill the tooltip with a link, a unit, an aura, a spell of
// the spell book, a quest's item or spell, or a trainer's service.
#include "CGObject_C.h"
#include "ClassTrainerFrame.h"
#include "ClientDBRecords.h"
#include "DBClient.h"
#include "FrameScriptApi.h"
#include "ObjectFields.h"
#include "Os/OsTime.h"
#include "QuestFrame.h"
#include "SStr.h"
#include "ScriptEvents.h"
#include "SpellBookFrame.h"
#include "SpellCooldowns.h"
#include "TooltipScriptInternal.h"

namespace {

// Spell effects that teach a spell, a pet's spell, and that create an item.
constexpr int32_t kEffectLearnSpell = 36;
constexpr int32_t kEffectLearnPetSpell = 57;
constexpr int32_t kEffectCreateItem = 24;
// Tested against m_col5 of the spell record.
constexpr int32_t kAttributeTradeSpell = 0x20;
// A spell record keeps three parallel effect entries: m_col56 holds the effect type and, at the
// same position, m_col101 the taught spell and m_col95 the created item.
constexpr uint32_t kEffects = 3;
// Aura slots: 32 buffs, then 8 debuffs.
constexpr uint32_t kBuffSlots = 32;
// Debuffs directly follow the buffs, so they take slots 32 to 39 of the same aura arrays.
constexpr uint32_t kDebuffSlots = 8;
// Scripts count from 1, so slots 1 to 1024 are accepted.
constexpr uint32_t kSpellBookSlots = 1024;

// Saturating keeps a huge script number within int32_t, and Index0 widens the result before
// subtracting 1, so even the lowest value cannot overflow.
int32_t IntArg(lua_State* L, int index) { return FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, index)); }

// A script index counted from 1, made 0-based (negative for 0 or less).
int64_t Index0(lua_State* L, int index) { return int64_t(IntArg(L, index)) - 1; }

// Unit fields pack four bytes to a word, lowest byte first: byteIndex 6 reads word firstWord + 1
// shifted right by 16.
uint8_t ByteAt(const CGObject_C* unit, uint32_t firstWord, uint32_t byteIndex) {
  return uint8_t(unit->m_obj[firstWord + byteIndex / 4] >> (8 * (byteIndex % 4)));
}

// The remaining cooldown, or 0 when start or duration is 0.
uint32_t Remaining(uint32_t start, uint32_t duration) {
  if (!start || !duration) return 0;
  // Signed 64-bit arithmetic lets the sum pass the 32-bit limit and lets an expired cooldown go
  // negative, which then becomes 0. Start 10000 and duration 6000 at tick 12500 leave 3500.
  int64_t left = int64_t(start) + int64_t(duration) - int64_t(OsGetTickCount());
  return left > 0 ? uint32_t(left) : 0;
}

}  // namespace

// SetHyperlink(link): "item:" id [":" enchantment [":" random property [":" seed]]].
int TooltipScript_SetHyperlink(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  if (!FrameScriptApi_IsString(L, 2)) FrameScriptApi_Error(L, "Usage: SetHyperlink(link)");
  const char* link = FrameScriptApi_ToString(L, 2);
  if (SStrCmpI(link, "item:", 5)) FrameScriptApi_Error(L, "Unknown link type");
  // Fields the link leaves out stay 0.
  int32_t fields[4] = {};
  const char* p = link + 5;
  // Each pass reads one number and moves past the next colon; the loop ends early when no colon is
  // left. "item:1234:0:55" gives 1234, 0, 55 and leaves the seed 0.
  for (uint32_t i = 0; i < 4 && p; ++i) {
    fields[i] = SStrToInt(p);
    p = SStrChr(p, ':');
    if (p) ++p;
  }
  // A second click on the link shown closes it (0 is no item shown, not a link to one).
  if (tooltip->m_visible && tooltip->m_itemId && fields[0] == tooltip->m_itemId) {
    tooltip->m_shown = 0;
    tooltip->Hide();
    return 0;
  }
  // Tested only after the toggle above, which needs a non-zero m_itemId and so cannot match an id
  // of 0.
  if (fields[0] <= 0) FrameScriptApi_Error(L, "Unknown link type");
  // Clear first, then set, then build: the details travel in the tooltip's own fields, and values
  // from an earlier item would otherwise mix with this link's. The true sixth argument of
  // BuildItem goes with details set this way.
  tooltip->ClearItemDetails();
  tooltip->m_itemEnchants[0] = fields[1];
  tooltip->m_itemRandomProperty = fields[2];
  tooltip->m_itemPropertySeed = fields[3];
  tooltip->BuildItem(fields[0], 0, 0, false, false, true, false);
  return 0;
}

int TooltipScript_SetUnit(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  if (!FrameScriptApi_IsString(L, 2)) FrameScriptApi_Error(L, "Usage: SetUnit(\"unit\")");
  uint64_t guid = GetGUIDFromName(FrameScriptApi_ToString(L, 2));
  // An unknown unit leaves the tooltip as it was; the script gets nil either way.
  if (guid) tooltip->BuildUnit(guid);
  FrameScriptApi_PushNil(L);
  return 1;
}

namespace {

// The index-th (from 1) shown aura of count slots from first on the unit.
void UnitAura(lua_State* L, const char* usage, uint32_t first, uint32_t count) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  if (!FrameScriptApi_IsString(L, 2) || !FrameScriptApi_IsNumber(L, 3)) FrameScriptApi_Error(L, "%s", usage);
  CGObject_C* unit = GetUnitFromName(FrameScriptApi_ToString(L, 2));
  int32_t n = IntArg(L, 3);
  // A missing unit or an index outside 1 to count returns quietly, while wrong argument types
  // raise the usage error.
  if (!unit || (unit->GetTypeMask() & TYPEMASK_UNIT) != TYPEMASK_UNIT || n < 1 || uint32_t(n) > count) return;
  for (uint32_t slot = first; slot < first + count; ++slot) {
    int32_t spell = int32_t(unit->m_obj[UNIT_FIELD_AURA + slot]);
    // Two slots share a flags byte, four bits each, the even slot in the low half: slot 5 reads
    // byte 2 shifted right by 4.
    uint32_t flags = (ByteAt(unit, UNIT_FIELD_AURAFLAGS, slot / 2) >> (4 * (slot % 2))) & 0xF;
    // An aura with none of the upper three flag bits set is passed over and does not use up the
    // index.
    if (spell <= 0 || !(flags & 0xE)) continue;
    const SpellRec* record = g_spellDB.GetRecord(spell);
    if (!record || (record->m_col5 & 0x80) || (uint32_t(record->m_col6) & 0x10000000u)) continue;
    // n counts down only on auras that passed the filters, so with slots 0, 3 and 4 shown, index 2
    // picks slot 3.
    if (--n) continue;
    uint32_t level = ByteAt(unit, UNIT_FIELD_AURALEVELS, slot);
    // The field holds one less than the number of applications, so a stored 0 is passed on as 1.
    uint32_t applications = uint8_t(ByteAt(unit, UNIT_FIELD_AURAAPPLICATIONS, slot) + 1);
    tooltip->BuildAura(spell, level, applications, flags);
    TooltipScriptShow(tooltip);
    return;
  }
}

}  // namespace

int TooltipScript_SetUnitBuff(lua_State* L) {
  UnitAura(L, "Usage: SetUnitBuff(\"unit\", index)", 0, kBuffSlots);
  return 0;
}

int TooltipScript_SetUnitDebuff(lua_State* L) {
  UnitAura(L, "Usage: SetUnitDebuff(\"unit\", index)", kBuffSlots, kDebuffSlots);
  return 0;
}

// SetSpell(slot, book type): a spell of the spell book.
int TooltipScript_SetSpell(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  // A non-number becomes -1 and so fails the same range check as an index of 0 or less.
  int64_t slot = FrameScriptApi_IsNumber(L, 2) ? Index0(L, 2) : -1;
  if (!FrameScriptApi_IsString(L, 3) || slot < 0 || slot >= int64_t(kSpellBookSlots))
    FrameScriptApi_Error(L, "Invalid spell slot in SetSpell");
  const char* type = FrameScriptApi_ToString(L, 3);
  // A type that is neither "pet" nor "ability" reads the spell book; it is not an error.
  uint32_t book = !SStrCmpI(type, "pet")       ? SPELLBOOK_PET
                  : !SStrCmpI(type, "ability") ? SPELLBOOK_ABILITY
                                               : SPELLBOOK_SPELL;
  bool pet = book == SPELLBOOK_PET;
  int32_t spell = int32_t(SpellBookGetSpell(uint32_t(slot), book));
  if (spell <= 0) {
    FrameScriptApi_PushNil(L);
    return 1;
  }
  uint32_t duration = 0, start = 0;
  int32_t enabled = 0;
  // The duration comes before the start here, the reverse of the order Remaining takes.
  SpellGetCooldown(uint32_t(spell), pet, &duration, &start, &enabled);
  FrameScriptApi_PushFlag(L, tooltip->BuildSpell(spell, false, Remaining(start, duration), pet, nullptr));
  return 1;
}

// SetQuestItem(type, index): an item of the quest window's quest.
int TooltipScript_SetQuestItem(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  const char* usage = "Invalid quest item in SetQuestItem(\"type\", index)";
  if (!FrameScriptApi_IsString(L, 2) || !FrameScriptApi_IsNumber(L, 3)) FrameScriptApi_Error(L, "%s", usage);
  const char* type = FrameScriptApi_ToString(L, 2);
  int64_t index = Index0(L, 3);
  bool known = !SStrCmpI(type, "reward") || !SStrCmpI(type, "choice") || !SStrCmpI(type, "required");
  // An unknown type or an index outside 1 to 7 gives item 0, so these cases share the error below
  // with an empty entry.
  int32_t item = known && index >= 0 && index < 7 ? int32_t(QuestFrameGetItem(type, uint32_t(index))) : 0;
  if (item <= 0) FrameScriptApi_Error(L, "%s", usage);
  tooltip->BuildItem(item, QuestFrameGetGiver(), 0, false, false, false, false);
  return 0;
}

int TooltipScript_SetQuestRewardSpell(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  // With no reward spell the tooltip keeps its contents.
  if (uint32_t spell = QuestFrameGetRewardSpell()) tooltip->BuildSpell(int32_t(spell), false, 0, false, nullptr);
  return 0;
}

// SetTrainerService(index): what the service teaches.
int TooltipScript_SetTrainerService(lua_State* L) {
  CGTooltip* tooltip = FrameScript_GetThis<CGTooltip>(L);
  int64_t index = FrameScriptApi_IsNumber(L, 2) ? Index0(L, 2) : -1;
  const TrainerServiceInfo* service =
      index >= 0 && index <= 0xFFFFFFFF ? ClassTrainerGetService(uint32_t(index)) : nullptr;
  const SpellRec* spell = service ? g_spellDB.GetRecord(service->spellId) : nullptr;
  // One test covers a bad argument, a missing service and a spell without a record, since each
  // leaves spell null. The loop below reads spell unchecked, so it depends on the error call not
  // returning.
  if (!spell) FrameScriptApi_Error(L, "Invalid trainer service in SetTrainerService(index)");
  for (uint32_t i = 0; i < kEffects; ++i) {
    int32_t type = spell->m_col56[i];
    if (type != kEffectLearnSpell && type != kEffectLearnPetSpell) continue;
    int32_t taughtId = spell->m_col101[i];
    const SpellRec* taught = g_spellDB.GetRecord(taughtId);
    // A taught spell without a record is skipped, so a later effect can still supply the tooltip.
    if (!taught) continue;
    if ((taught->m_col5 & kAttributeTradeSpell) && taught->m_col56[0] == kEffectCreateItem) {
      tooltip->BuildItem(taught->m_col95[i], TooltipSpellPseudoGUID(taughtId), 0, false, false, false, false);
    } else {
      tooltip->BuildSpell(taughtId, false, 0, type == kEffectLearnPetSpell, nullptr);
    }
    return 0;
  }
  // Reached when no effect teaches a spell that has a record; the service's own spell is described
  // instead.
  tooltip->BuildSpell(service->spellId, false, 0, false, nullptr);
  return 0;
}
