// The texts of a trainer service: icon, description, skill-step increase, the taught
// spell's mana, range, cast time and cooldown, its effects and the statistics of a
// recipe's item, from the client tables, the item cache and the interface's global
// strings (formats go through GameUIFormat: add-ons may overwrite them).
#include <cstdarg>
#include <cstring>

#include "CGItem_C.h"
#include "ClassTrainerFrameInternal.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameUIFormat.h"
#include "GameUITooltipHooks.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "QuestTextParser.h"
#include "SMem.h"
#include "SStr.h"
#include "SpellValues.h"

namespace {

// Each script function here turns its list index into a service with ClassTrainerServiceArg, finds
// the service's spell through ServiceSpell and, where the text is about the lesson, goes on to the
// taught spell through TaughtSpell. Results go onto the Lua stack and the C return value says how
// many there are, so each path must push exactly as many values as it returns. Effect sentences
// come through hook pointers that may be null, which leaves the zeroed buffers empty and the lines
// out. Item records are requested with a callback that updates the trainer list, so a text missing
// at first can be asked for again.
const char* Text(const char* token) { return FrameScript_GetText(token, -1, 0); }

// Formats the global string of token with program-chosen arguments of kinds.
const char* FormatText(char* buffer, uint32_t size, const char* token, const char* kinds, ...) {
  // kinds holds one letter per variadic argument, "S" for a string and "I" for a 32-bit integer.
  // Nothing converts variadic arguments to the expected width, so callers must cast 64-bit values
  // down to int32_t themselves. Returning the buffer lets the call sit directly inside a push.
  va_list args;
  va_start(args, kinds);
  GameUIVFormat(buffer, size, Text(token), kinds, args);
  va_end(args);
  return buffer;
}

// An id of zero or below is treated as no spell without asking the table, so empty effect columns
// can be passed straight in.
const SpellRec* SpellOf(int32_t id) { return id > 0 ? g_spellDB.GetRecord(id) : nullptr; }

// The tooltip's sentences (the tooltip sits above the panels); empty text without it.
void DescribeTargets(char* text, uint32_t size, const SpellRec* spell, uint32_t effect) {
  if (auto describe = GameUITooltip().describeSpellTargets) describe(text, size, spell, effect);
}

// The lasting flag picks the aura sentence over the direct one. Without a hook the buffer is left
// untouched, so the caller must zero it first and test its first character afterwards.
void DescribeEffect(char* text, uint32_t size, const SpellRec* spell, uint32_t effect, uint32_t level, bool lasting) {
  if (auto describe = lasting ? GameUITooltip().describeSpellAura : GameUITooltip().describeSpellEffect)
    describe(text, size, spell, effect, level, false, 1);
}

void DescribeEnchantment(char* text, uint32_t size, const SpellItemEnchantmentRec* enchantment, uint32_t effect) {
  if (auto describe = GameUITooltip().describeEnchantmentEffect) describe(text, size, enchantment, effect, 1);
}

// A non-null result also proves that s is non-null, which is why callers read s->spellId and
// s->state without another check.
const SpellRec* ServiceSpell(const TrainerServiceInfo* s) {
  return s && s->spellId != TRAINER_HEADER_SPELL ? SpellOf(s->spellId) : nullptr;
}

// The taught spell of the service's learn effect; null for none.
const SpellRec* TaughtSpell(const SpellRec* spell, int32_t* learn = nullptr) {
  // The effect index is handed out even when the taught spell has no record, so a learn value of 0
  // or more does not promise a non-null result.
  int32_t e = ClassTrainerLearnEffect(spell);
  if (learn) *learn = e;
  return e >= 0 ? SpellOf(spell->m_col101[e]) : nullptr;
}

// Looks at the first effect slot alone, which matches the created item being read from m_col95[0].
bool CreatesRecipeItem(const SpellRec* taught) {
  return taught && (taught->m_col5 & TRAINER_ATTR_RECIPE) && taught->m_col56[0] == TRAINER_EFFECT_CREATE_ITEM;
}

// The high word is 0xB0000000 ORed with the spell id's sign bit.
uint64_t SpellItemGUID(int32_t spellId) {
  // Narrowing to 32 bits first keeps a negative id from sign-extending over the high word. Spell
  // id 133 gives 0xB000000000000085.
  return uint64_t(uint32_t(spellId)) | uint64_t(0xB0000000u | (uint32_t(spellId) >> 31)) << 32;
}

int32_t OnItemRecord(uint32_t, const uint64_t*, uintptr_t, int32_t found) {
  if (found) ClassTrainerUpdateList();
  return 1;
}

const ItemStats_C* ItemRecord(int32_t item, int32_t spellId) { return ClassTrainerItemRecord(item, spellId); }

// The pushed lines of the effects list.
struct LINES {
  lua_State* L;
  int count;
  // Null and empty texts are dropped without being counted, so count stays equal to the number of
  // strings on the Lua stack. The number of lines is not known beforehand, so stack space is
  // reserved one slot at a time.
  void Push(const char* text) {
    if (!text || !*text) return;
    FrameScriptApi_CheckStack(L, 1);
    FrameScriptApi_PushString(L, text);
    ++count;
  }
};

// Works in two passes over the effect slots. The first picks the effects of this group and
// compares their target texts; the second pushes the lines. Targets can be printed once at the end
// only if they are known to agree before the first line goes out.
void PushEffectGroup(LINES* lines, const SpellRec* t, bool lasting, const char* duration) {
  const int32_t level = SpellGetCasterLevel(uint32_t(t->m_ID), false);
  const bool passive = (t->m_col5 & TRAINER_ATTR_PASSIVE) != 0;
  char targets[TRAINER_EFFECTS][128] = {};
  bool used[TRAINER_EFFECTS] = {};
  bool sameTargets = true;
  const char* firstTargets = nullptr;
  for (uint32_t e = 0; e < TRAINER_EFFECTS; ++e) {
    // A filled slot belongs to the lasting group when its m_col83 is non-zero and to the direct
    // group otherwise, so the two calls together cover each filled slot once. With m_col56 {6, 2,
    // 0} and m_col83 {3, 0, 0}, slot 0 is lasting, slot 1 direct and slot 2 in neither.
    used[e] = t->m_col56[e] != 0 && ((t->m_col83[e] != 0) == lasting);
    if (!used[e]) continue;
    DescribeTargets(targets[e], sizeof(targets[e]), t, e);
    // An effect without a target text does not count as a difference, so it cannot force the
    // others to repeat theirs.
    if (!targets[e][0]) continue;
    if (!firstTargets)
      firstTargets = targets[e];
    else if (SStrCmpI(firstTargets, targets[e]))
      sameTargets = false;
  }
  bool headed = false;
  for (uint32_t e = 0; e < TRAINER_EFFECTS; ++e) {
    if (!used[e]) continue;
    char line[256] = {};
    DescribeEffect(line, sizeof(line), t, e, uint32_t(level), lasting);
    if (!line[0]) continue;
    // The heading waits for the first effect that has a line, so a group without sentences gets no
    // heading. Direct effects of a passive spell are listed without one.
    if (!headed) {
      headed = true;
      char heading[256];
      if (lasting)
        lines->Push(passive ? Text("SPELL_PASSIVE_EFFECT")
                            : FormatText(heading, sizeof(heading), "SPELL_LASTING_EFFECT", "S", duration));
      else if (!passive)
        lines->Push(Text((t->m_col5 & TRAINER_ATTR_NEXT_SWING)    ? "SPELL_ON_NEXT_SWING"
                         : (t->m_col5 & TRAINER_ATTR_NEXT_RANGED) ? "SPELL_ON_NEXT_RANGED"
                                                                  : "SPELL_INSTANT_EFFECT"));
    }
    lines->Push(line);
    const int32_t kind = t->m_col56[e];
    if (!lasting && (kind == TRAINER_EFFECT_ENCHANT_ITEM || kind == TRAINER_EFFECT_ENCHANT_ITEM_TEMP)) {
      if (const SpellItemEnchantmentRec* enchantment = g_spellItemEnchantmentDB.GetRecord(t->m_effectMiscValue[e])) {
        for (uint32_t k = 0; k < 3; ++k) {
          // An empty enchantment slot is skipped rather than ending the loop, because a later slot
          // may still be filled.
          if (!enchantment->m_col1[k]) continue;
          char text[256] = {};
          DescribeEnchantment(text, sizeof(text), enchantment, k);
          lines->Push(text);
        }
      }
    }
    if (!sameTargets) lines->Push(targets[e]);
    // The headings of direct effects carry no duration, so these kinds get it as a line of their
    // own.
    if (!lasting && (kind == 28 || kind == 41 || kind == 42)) {
      char text[256];
      lines->Push(FormatText(text, sizeof(text), "SPELL_DURATION", "S", duration));
    }
  }
  // Still null when no effect had a target text; Push ignores it then.
  if (sameTargets) lines->Push(firstTargets);
}

}  // namespace

const ItemStats_C* ClassTrainerItemRecord(int32_t item, int32_t spellId) {
  if (item <= 0) return nullptr;
  uint64_t guid = SpellItemGUID(spellId);
  // Callers treat null as no record for now. OnItemRecord updates the list when a record is found,
  // and the texts can then be built from it.
  return g_itemCache.GetRecord(item, &guid, OnItemRecord, 0);
}

const SpellRec* ClassTrainerTaughtSpell(const SpellRec* spell) { return TaughtSpell(spell); }

int ClassTrainerScript_GetTrainerServiceIcon(lua_State* L) {
  const TrainerServiceInfo* s = ClassTrainerServiceArg(L, 1, "Usage: GetTrainerServiceIcon(index)");
  const SpellRec* spell = ServiceSpell(s);
  if (!spell) return FrameScriptApi_PushNils(L, 1);
  // Other trainer types leave taught null and so fall through to the service spell's own icon.
  const SpellRec* taught = ClassTrainerGetType() == TRAINER_TYPE_TRADESKILL ? TaughtSpell(spell) : nullptr;
  if (taught && taught->m_col95[0]) {
    const ItemStats_C* item = ItemRecord(taught->m_col95[0], s->spellId);
    if (!item) return FrameScriptApi_PushNils(L, 1);
    const char* folder = ClientDBGetStringLookup(3);
    // The separator is added only after a non-empty folder: folder "A" and icon "b" give "A\b", an
    // empty folder gives just "b".
    char path[260];
    SStrPrintf(path, sizeof(path), "%s%s%s", folder ? folder : "", folder && *folder ? "\\" : "",
               ItemGetInventoryIcon(item->m_values[0]));
    FrameScriptApi_PushString(L, path);
    return 1;
  }
  const SpellIconRec* icon = g_spellIconDB.GetRecord(spell->m_col108);
  if (!icon || !icon->m_col1) return FrameScriptApi_PushNils(L, 1);
  FrameScriptApi_PushString(L, icon->m_col1);
  return 1;
}

int ClassTrainerScript_GetTrainerServiceDescription(lua_State* L) {
  const TrainerServiceInfo* s = ClassTrainerServiceArg(L, 1, "Usage: GetTrainerServiceDescription(index)");
  const SpellRec* spell = ServiceSpell(s);
  if (!spell) return FrameScriptApi_PushNils(L, 1);
  int32_t learn = -1;
  const SpellRec* taught = TaughtSpell(spell, &learn);
  const bool learnPet = learn >= 0 && spell->m_col56[learn] == TRAINER_EFFECT_LEARN_PET_SPELL;
  const SpellRec* chosen = nullptr;
  bool pet = false;
  const bool knownTalent = ClassTrainerGetType() == TRAINER_TYPE_TALENT && s->state == TRAINER_SERVICE_USED;
  // A service's own description comes first, then the taught spell's, then that of the recipe's
  // item. An already known talent skips the first step so that the taught spell's text wins.
  if (!knownTalent && *ClassTrainerLocalized(spell->m_col129)) {
    chosen = spell;
    pet = learnPet;
  } else if (taught && *ClassTrainerLocalized(taught->m_col129)) {
    chosen = taught;
    pet = learnPet;
  } else if (CreatesRecipeItem(taught)) {
    const ItemStats_C* item = ItemRecord(taught->m_col95[0], s->spellId);
    if (item && item->m_description && *item->m_description) {
      FrameScriptApi_PushString(L, item->m_description);
      return 1;
    }
  }
  // Reached with a non-empty own description only for a known talent whose other sources gave
  // nothing; in the other cases an own text would have been chosen above.
  if (!chosen && *ClassTrainerLocalized(spell->m_col129)) {
    chosen = spell;
    pet = spell->m_col56[0] == TRAINER_EFFECT_LEARN_PET_SPELL;
  }
  if (!chosen) return FrameScriptApi_PushNils(L, 1);
  char text[1024];
  ParseSpellDescription(chosen, text, sizeof(text), pet, 0, false, 1, false);
  FrameScriptApi_PushString(L, text);
  return 1;
}

int ClassTrainerScript_GetTrainerServiceStepIncrease(lua_State* L) {
  const TrainerServiceInfo* s = ClassTrainerServiceArg(L, 1, "Usage: GetTrainerServiceStepIncrease(index)");
  const SpellRec* spell = ServiceSpell(s);
  int32_t step = ClassTrainerFindEffect(spell, TRAINER_EFFECT_SKILL_STEP);
  // The negative step must also cover a missing service, since s is read right after it.
  if (step < 0 || s->state == TRAINER_SERVICE_USED) return FrameScriptApi_PushNils(L, 1);
  int32_t previous = 0, minPoints = 0, newPoints = 0;
  const SpellRec* before = SpellOf(s->stepRequirement);
  int32_t beforeStep = ClassTrainerFindEffect(before, TRAINER_EFFECT_SKILL_STEP);
  // Without a required earlier step, or when that spell has no skill-step effect, previous stays 0
  // and the whole new value counts as the increase. minPoints is just a place for the unused lower
  // bound.
  if (beforeStep >= 0) SpellGetEffectPointsRange(before, uint32_t(beforeStep), &minPoints, &previous, 0, false, false);
  SpellGetEffectPointsRange(spell, uint32_t(step), &minPoints, &newPoints, 0, false, false);
  const char* line = ClassTrainerSkillLineName(spell->m_effectMiscValue[step]);
  // Points 15 before and 30 now give (30 - 15) * 5 = 75 in the text. Equal points mean there is no
  // increase to show, so the result is nil.
  if (newPoints == previous || !line) return FrameScriptApi_PushNils(L, 1);
  char text[256];
  FrameScriptApi_PushString(
      L, FormatText(text, sizeof(text), "INCREASE_POTENTIAL", "SI", line, int32_t((newPoints - previous) * 5)));
  return 1;
}

int ClassTrainerScript_GetTrainerServiceSpellStats(lua_State* L) {
  const TrainerServiceInfo* s = ClassTrainerServiceArg(L, 1, "Usage: GetTrainerServiceSpellStats(index)");
  const SpellRec* spell = ServiceSpell(s);
  const SpellRec* t = spell ? TaughtSpell(spell) : nullptr;
  // Scripts read five results by position: passive flag, cost, range, cast time, cooldown. A
  // missing value must therefore be pushed as nil and not left out.
  if (!t) return FrameScriptApi_PushNils(L, 5);
  if (spell->m_col5 & TRAINER_ATTR_PASSIVE) {
    FrameScriptApi_PushNumber(L, 1);
    FrameScriptApi_PushNils(L, 4);
    return 5;
  }
  FrameScriptApi_PushNil(L);
  const uint32_t id = uint32_t(t->m_ID);
  char text[256];
  int32_t perTime = SpellGetLevelScaledValue(id, false), cost = SpellGetPowerCost(id, false);
  if (perTime < 1)
    FormatText(text, sizeof(text), "TRAINER_MANA_COST", "I", cost);
  else
    FormatText(text, sizeof(text), "TRAINER_MANA_COST_PER_TIME", "II", cost, perTime);
  FrameScriptApi_PushString(L, text);

  // An index below 1 reads row 1 of the table; the cast time lookup below does the same.
  const SpellRangeRec* range = g_spellRangeDB.GetRecord(t->m_col32 < 1 ? 1 : t->m_col32);
  if (range) {
    float maxRange = 0;
    // The column holds the bits of a float in another type, so they are copied and not converted:
    // 0x41F00000 becomes 30.0.
    memcpy(&maxRange, &range->m_col2, sizeof(maxRange));
    // Converting a float outside the integer range is undefined in C++, so such values give 0. NaN
    // fails both comparisons and gives 0 as well.
    int32_t yards = maxRange > -2e9f && maxRange < 2e9f ? int32_t(maxRange) : 0;
    FormatText(text, sizeof(text), "TRAINER_RANGE", "SI", ClassTrainerLocalized(range->m_col4), yards);
    FrameScriptApi_PushString(L, text);
  } else {
    FrameScriptApi_PushNil(L);
  }

  const SpellCastTimesRec* cast = g_spellCastTimesDB.GetRecord(t->m_col14 < 1 ? 1 : t->m_col14);
  if (cast) {
    // Base plus a per-level part, computed in 64 bits so the product cannot overflow, with m_col3
    // as the lower limit. Base 3000, -100 per level at level 20 gives 1000, which a limit of 1500
    // raises to 1500.
    int64_t time = int64_t(cast->m_col1) + int64_t(cast->m_col2) * SpellGetCasterLevel(id, false);
    if (time < cast->m_col3) time = cast->m_col3;
    if (time < 1)
      SStrCopy(text, Text("TRAINER_CAST_TIME_INSTANT"), sizeof(text));
    else if (time < 60000)
      FormatText(text, sizeof(text), "TRAINER_CAST_TIME_SEC", "I", int32_t(time / 1000));
    else
      FormatText(text, sizeof(text), "TRAINER_CAST_TIME_MIN", "I", int32_t(time / 60000));
    FrameScriptApi_PushString(L, text);
  } else {
    FrameScriptApi_PushNil(L);
  }

  // The longer of the two cooldowns is shown, in milliseconds and rounded down: 0 and 90000 give 1
  // minute.
  int32_t cooldown = t->m_col15 > t->m_col16 ? t->m_col15 : t->m_col16;
  if (cooldown < 1)
    SStrCopy(text, Text("TRAINER_COOLDOWN_TIME_INSTANT"), sizeof(text));
  else if (cooldown < 60000)
    FormatText(text, sizeof(text), "TRAINER_COOLDOWN_TIME_SEC", "I", cooldown / 1000);
  else
    FormatText(text, sizeof(text), "TRAINER_COOLDOWN_TIME_MIN", "I", cooldown / 60000);
  FrameScriptApi_PushString(L, text);
  return 5;
}

int ClassTrainerScript_GetTrainerServiceEffects(lua_State* L) {
  const TrainerServiceInfo* s = ClassTrainerServiceArg(L, 1, "Usage: GetTrainerServiceEffects(index)");
  const SpellRec* spell = ServiceSpell(s);
  const SpellRec* t = spell ? TaughtSpell(spell) : nullptr;
  // No results at all here, unlike the nils of the other functions, because the result is a list
  // of variable length.
  if (!t) return 0;
  char duration[64] = {};
  if (const SpellDurationRec* row = g_spellDurationDB.GetRecord(t->m_col26)) {
    int64_t d = int64_t(row->m_col1) + int64_t(row->m_col2) * SpellGetCasterLevel(uint32_t(t->m_ID), false);
    // Here m_col3 is an upper limit, where the cast time uses it as a lower one. Base 10000 plus
    // 1000 per level at level 30 gives 40000, and a limit of 30000 makes it 30 seconds. Zero or
    // less reads as until cancelled.
    if (d > row->m_col3) d = row->m_col3;
    if (d <= 0)
      SStrCopy(duration, Text("SPELL_DURATION_UNTIL_CANCELLED"), sizeof(duration));
    else if (d <= 59999)
      FormatText(duration, sizeof(duration), "SPELL_DURATION_SEC", "I", int32_t(d / 1000));
    else
      FormatText(duration, sizeof(duration), "SPELL_DURATION_MIN", "I", int32_t(d / 60000));
  }
  LINES lines = {L, 0};
  // Both calls share one counter, so the direct lines come first, the lasting ones follow, and
  // count covers both groups.
  PushEffectGroup(&lines, t, false, duration);
  PushEffectGroup(&lines, t, true, duration);
  return lines.count;
}
